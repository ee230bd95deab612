#pragma once
// The orbit body players colonise and fight over: its place and look (the
// mesh of its mesh info, drawn from the simulation's stream as it is made),
// its children and parent, the orbit body with every player's knowledge of
// it, its collision sphere, its abilities and buffs, and the planet facet
// with its health, allegiance, bombing and colonising; its owner may
// scuttle it (abandon it once the countdown runs out) and its shield mesh
// shows hits on its shields. It answers the
// planet facet's questions of its other parts (PlanetPartsCallback) from
// its resources, bonuses, artifact and ruin (PlanetFeatures), its upgrade
// paths and its orbit body's culture, and of its modules.

#include "entity/model/Entity.h"
#include "entitytypes/PlanetUpgradeLinks.h"
#include "entitytypes/bases/OrbitBodyPresentation.h"
#include "entitytypes/bases/ShipSounds.h"
#include "facets/FacetState.h"
#include "facets/ICheckSum.h"
#include "facets/IRelease.h"
#include "facets/IScuttle.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IShield.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ICollidable.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/planets/PlanetPartsCallback.h"
#include "facets/planets/PlanetUpgrade.h"
#include "facets/planets/features/PlanetFeatureHost.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/presentation/HeldMesh.h"
#include "archive/Archivable.h"
#include "facets/display/PipCloudContainer.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IPipCloudContainer.h"
#include "facets/presentation/IName.h"
#include "facets/presentation/IRender.h"
#include "facets/production/IShipBuilder.h"
#include "player/knowledge/AllPlayerOrbitBodyInfo.h"

namespace Tarv {

class PlanetDef;
class IPlanetDefinition;

class Planet final : public Entity,
                     private HoldsPlayerOrbitBodyInfo,
                     public SummedEntityState<Planet>,
                     public IAbilityContainer,
                     public IBuffContainer,
                     public IChild,
                     public ICollidable,
                     public IName,
                     public IOrbitBody,
                     public IParent,
                     public IPlanet,
                     public OwnedByPlayer,
                     public IRelease,
                     public IScuttle,
                     public IShield,
                     public IShipBuilder,
                     public ISpatial,
                     public ISpatialModification,
                     public PlanetPartsCallback,
                     public IMesh,
                     public IRender,
                     public IPipCloudContainer,
                     private PlanetFeatureHost,
                     public OrbitBodyPresentation,
                     public IMovingSound {
public:
    explicit Planet(EntityDef& definition);
    ~Planet() override;

    TARV_ENTITY_ANSWERS(IAbilityContainer, GetIAbilityContainer)
    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(IBuffContainer, GetIBuffContainer)
    TARV_ENTITY_ANSWERS(IChild, GetIChild)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(ICollidable, GetICollidable)
    TARV_ENTITY_ANSWERS(IName, GetIName)
    TARV_ENTITY_ANSWERS(IOrbitBody, GetIOrbitBody)
    TARV_ENTITY_ANSWERS(IParent, GetIParent)
    TARV_ENTITY_ANSWERS(IPlanet, GetIPlanet)
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    TARV_ENTITY_ANSWERS(IRelease, GetIRelease)
    TARV_ENTITY_ANSWERS(IScuttle, GetIScuttle)
    TARV_ENTITY_ANSWERS(IShield, GetIShield)
    TARV_ENTITY_ANSWERS(IShipBuilder, GetIShipBuilder)
    TARV_ENTITY_ANSWERS(ISpatial, GetISpatial)
    TARV_ENTITY_ANSWERS(ISpatialModification, GetISpatialModification)
    TARV_ENTITY_ANSWERS(IMesh, GetIMesh)
    TARV_ENTITY_ANSWERS(IRender, GetIRender)
    TARV_ENTITY_ANSWERS(IPipCloudContainer, GetIPipCloudContainer)
    TARV_ORBIT_BODY_PRESENTATION_ANSWERS
    TARV_ENTITY_ANSWERS(IMovingSound, GetIMovingSound)

    // The icons of its mesh info; null without one.
    Brush* GetHUDIcon() override;
    Brush* GetSmallHUDIcon() override;
    Brush* GetInfoCardIcon() override;
    // The empire window draws planets in their own style and colour.
    bool IsPlanetStyleIcon() const override { return true; }
    Color GetIconColor(float alphaFactor) const override;
    // Its ambience, while the local player sees it and it is either owned
    // and lively (a traffic count above 1) or no colony's place at all.
    Sound3D* GetMovingSound() override;

    // Applies the mesh of its mesh info (none for an empty name), as the
    // galaxy does once it has built the planet into itself; a load applies
    // it again. The buffs attach to the mesh's points.
    void ApplyMesh() override;
    // The ruined look after a nuke: the mesh "RuinedPlanetAfterNuke".
    void BecomeRuinedAfterNuke();
    // The mesh's radius, or the mesh info's "nullMeshRadius" without one.
    float GetMeshRadius() const override;
    // An asteroid field is drawn with the asteroids, a planet with the
    // planets, once its view is within the radius times the asteroid or
    // planet multiplier and the local player has explored it.
    int32_t GetMeshKind() const override;
    Mesh* GetMesh() const override { return mesh_.Get(); }
    // The buffs' lasting effects run again as the planet is drawn.
    Mesh* RefreshMesh() override
    {
        RefreshBuffEffects();
        return mesh_.Get();
    }
    bool IsMeshVisibleInView(int32_t view) override;
    float GetRenderRadius() const override { return GetMeshRadius(); }
    Entity* GetLightingStar() const override { return GetStar(); }
    float GetViewOpacity(int32_t /*view*/) const override { return 1.0f; }
    // Saved with the orbit body's state.
    PipCloudContainer& GetPipCloudContainer() override { return pipClouds_; }

    const GalaxyBasis& GetBasis() const override { return basis_; }
    // Half as much again as the mesh radius.
    float GetRadius() const override { return GetMeshRadius() * 1.5f; }
    GalaxyBasis& GetModifiableBasis() override { return basis_; }
    Vector3 GetVelocity() const override { return {}; }
    const Mesh* GetCollisionMesh() const override { return mesh_.Get(); }
    bool HasMesh() const override { return mesh_.Get() != nullptr; }

    std::span<EntityDefName> GetPlanetBonusDefNames(int32_t list) override;
    int32_t GetArtifactLevelCount() const override;
    bool IsColonizable() const override;
    std::u16string_view GetTypeNameStringID() const override;
    float GetSurfaceDistanceAlong(const Vector3& localDirection) const override;

    std::span<EntityDefName, kSlotCount> GetAbilityDefNames() override;

    PlanetUpgrade* GetPlanetUpgrade() override { return &upgrade_; }
    PlanetFeatures* GetFeatures() override { return &features_; }
    PlanetModules* GetModules() override { return &features_.modules; }
    // The owner's ship-factory modules of the kind, in the order the planet
    // keeps its modules.
    void CollectModuleFactories(FactoryList& factories, bool frigates, bool includeUnfinished) override;
    // Slower or quicker by the culture penalty of foreign leaders here.
    float GetBuildTimeMultiplier() const override;
    // A module constructor it built becomes one of its own.
    void OnShipSpawned(Entity& ship) override;

    // What the planet facet asks of the other parts.
    float GetPopulation() const override { return features_.resources.population; }
    float GetMaxPopulation() const override { return GetPopulationInfo().modifiedMaxPopulation; }
    void AddPopulation(float amount) override;
    void TakePopulationDamage(float amount) override { features_.resources.TakePopulationDamage(amount); }
    void UpdateResources(float dt) override { features_.resources.Update(dt); }
    void OnResourcesOwnerChanged() override { features_.resources.OnOwnerChanged(); }
    void SetupResourceAsteroids() override;
    float GetInfrastructureMaxHealth() const override;
    void UpdateUpgrades(float dt) override { upgrade_.Update(dt); }
    void OnUpgradesOwnerChanged(int32_t oldOwner) override { upgrade_.OnOwnerChanged(oldOwner); }
    void UpdateRuin(float dt) override { features_.ruin.Update(dt); }
    float GetAdditivePlanetHealth() const override;
    void TryDiscoverArtifact(int32_t playerIndex) override { features_.artifacts.TryDiscover(playerIndex, false); }
    void OnArtifactOwnerChanged(int32_t oldOwner, int32_t newOwner) override
    {
        features_.artifacts.OnOwnerChanged(oldOwner, newOwner);
    }
    void UpdateModules(float) override { features_.modules.Update(); }
    void ReleaseModules() override { features_.modules.Release(); }
    void OnModulesOwnerChanged(int32_t oldOwner) override { features_.modules.OnOwnerChanged(oldOwner); }
    void SpawnModuleConstructorNow() override { features_.modules.SpawnModuleConstructor(); }
    float GetAverageConnectionCulture(int32_t playerIndex) const override;
    bool LeadsCultureOnAnyLane(int32_t playerIndex) const override;
    // Over the player's star bases in the planet's gravity well.
    bool HasStarBaseFlag(int32_t playerIndex, StarBaseUpgradeBoolPropertyType flag) const override;
    float GetStarBaseMaxAllegianceBonus(int32_t playerIndex) const override;
    void ApplyBuffToPlanet(std::u16string_view buffName, Entity* spawnerPlayer) override;
    Archivable& GetPartRecord(Part part) override;
    int32_t ComputePartsCheckSum() const override;
    void Release() override { ReleaseWithPlanet(); }

    // Its own name; the countdown of the gameplay constants' planet
    // "scuttleTime".
    std::u16string_view GetScuttleName() const override { return GetName(); }
    float GetScuttleDuration() const override;

    int32_t MeshNameIndex() const { return meshNameIndex_; }
    int32_t GetMaxNameLength() const override { return 13; }

protected:
    void OnPlayerIndexChanged(int32_t oldPlayerIndex, bool byCulture) override;

private:
    friend ArchivedEntityState<Planet>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    const IPlanetDefinition& PlanetDefinition() const;
    PlanetDef& Def() const;
    void ApplyMeshNamed(std::u16string_view name);
    void ReleaseMesh();

    // What the features read of the planet.
    Entity& GetPlanetEntity() override { return *this; }
    int32_t GetPlanetOwnerIndex() const override { return GetPlayerIndex(); }
    PlanetPopulationInfo GetPopulationInfo() const override;
    float GetUpgradeResourceBonus(int32_t resource) const override { return upgrade_.GetResourceBonus(resource); }
    int32_t GetArtifactLevelStage() const override;
    int32_t GetHighestArtifactLevelStage(int32_t playerIndex) const override;
    float GetAllegiance() const override { return allegiance; }
    bool IsRecentlyBombedForPopulation() const override { return IsRecentlyBombed(false); }
    Vector3 GetRandomAxisOffset(int32_t moduleType) override { return IPlanet::GetRandomAxisOffset(moduleType); }
    Entity* CreateNeutralExtractor(Entity& asteroid, std::u16string_view moduleName) override;
    void BecomeRuined(int32_t /*ruinType*/) override { BecomeRuinedAfterNuke(); }
    Entity* SpawnShipForPlayer(EntityDefName& name, int32_t playerIndex) override;

    GalaxyBasis basis_;
    HeldMesh mesh_;
    PipCloudContainer pipClouds_;
    ArchivableBlock<PipCloudContainer> pipCloudBlock_{pipClouds_};
    int32_t meshNameIndex_ = -1;
    // The moving-sound facet's, never saved.
    Sound3D ambience_;
    PlanetUpgradeLinks upgradeLinks_;
    PlanetUpgrade upgrade_;
    PlanetFeatures features_{static_cast<PlanetFeatureHost&>(*this)};
};

} // namespace Tarv
