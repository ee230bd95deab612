#pragma once
// What every orbital planet module shares: abilities, antimatter and buffs;
// turning; construction; its meshes by level; a place in orbit of its
// planet with the slow orbit; hull and shields from its definition that
// grow useful only once it is built; an order queue and a formation slot;
// its owner, statistics and scuttling; and its explosion while it dies.
//
// Each kind (a file of its own) adds its facets, answers IArchive and
// ICheckSum from the shared record here with its own after it, and binds
// its own mesh points when a mesh level is applied.
//
// The planet's module list (slots, placement, build time, advancing the
// construction) keeps it; it leaves that list as it dies and is removed.

#include "entity/model/Entity.h"
#include "entitytypes/bases/AbilityHolder.h"
#include "entitytypes/bases/UnitPresentation.h"
#include "entitytypes/bases/StructureOrders.h"
#include "facets/IRelease.h"
#include "facets/IScuttle.h"
#include "facets/OwnedByPlayer.h"
#include "facets/Price.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IShield.h"
#include "facets/combat/IStats.h"
#include "facets/display/IPing.h"
#include "facets/movement/IAutoRotate.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ICollidable.h"
#include "facets/movement/ILinearVelocity.h"
#include "facets/movement/IOrbiter.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/orders/IFormation.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/presentation/HeldMesh.h"
#include "facets/presentation/FlairEffects.h"
#include "facets/presentation/IChangeMesh.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IRender.h"
#include "facets/production/IBuildOverTime.h"
#include "foundation/space/GalaxyBasis.h"
#include "particles/effects/ExplosionEffect.h"

#include <cstdint>

namespace Tarv {

class PlanetModuleOrbitDef;
class PlanetModules;

class PlanetModuleOrbit : public Entity,
                          public AbilityHolder,
                          public IAutoRotate,
                          public IBuildOverTime,
                          public IChangeMesh<10>,
                          public IChild,
                          public ICollidable,
                          public ILinearVelocity,
                          public IDamage,
                          public IFormationMember,
                          public IOrbiter,
                          public StructureOrders,
                          public IParent,
                          public IPing,
                          public IPlanetModule,
                          public OwnedByPlayer,
                          public IRelease,
                          public IShield,
                          public ISpatial,
                          public ISpatialModification,
                          public IStats,
                          public IScuttle,
                          public IMesh,
                          public IRender,
                          public UnitPresentation {
public:
    TARV_ABILITY_HOLDER_ANSWERS
    TARV_UNIT_PRESENTATION_ANSWERS
    TARV_ENTITY_ANSWERS(IAutoRotate, GetIAutoRotate)
    TARV_ENTITY_ANSWERS(IBuildOverTime, GetIBuildOverTime)
    TARV_ENTITY_ANSWERS(IChangeMesh<10>, GetPlanetModuleChangeMesh)
    TARV_ENTITY_ANSWERS(IMesh, GetIMesh)
    TARV_ENTITY_ANSWERS(IRender, GetIRender)
    TARV_ENTITY_ANSWERS(IChild, GetIChild)
    TARV_ENTITY_ANSWERS(ICollidable, GetICollidable)
    TARV_ENTITY_ANSWERS(ILinearVelocity, GetILinearVelocity)
    TARV_ENTITY_ANSWERS(IDamage, GetIDamage)
    TARV_ENTITY_ANSWERS(IFormationMember, GetIFormationMember)
    TARV_ENTITY_ANSWERS(IOrbiter, GetIOrbiter)
    TARV_ENTITY_ANSWERS(IOrder, GetIOrder)
    TARV_ENTITY_ANSWERS(IParent, GetIParent)
    TARV_ENTITY_ANSWERS(IPing, GetIPing)
    TARV_ENTITY_ANSWERS(IPlanetModule, GetIPlanetModule)
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    TARV_ENTITY_ANSWERS(IRelease, GetIRelease)
    TARV_ENTITY_ANSWERS(IShield, GetIShield)
    TARV_ENTITY_ANSWERS(ISpatial, GetISpatial)
    TARV_ENTITY_ANSWERS(ISpatialModification, GetISpatialModification)
    TARV_ENTITY_ANSWERS(IStats, GetIStats)
    TARV_ENTITY_ANSWERS(IScuttle, GetIScuttle)

    // --- Construction ---
    // Buffs that stop construction.
    bool IsConstructionDisabled() const;
    // The definition's build time, divided for an owned module by its
    // owner's "ModuleBuildRateAdjustment" factor.
    float GetBaseBuildTime() const override;
    // Its planet's module build time; without a planet, the base time at
    // the galaxy's build speed.
    float GetBuildTime() const override;
    // The owner's research still meets the prerequisites, and its planet
    // has the slots for it.
    bool CanKeepBuilding() const override;
    // The player's lab counts; the message for the local owner; the
    // culture of its orbit body; half the maximum antimatter; the
    // tutorial's record; and the swap for a mine when the definition names
    // one.
    void OnBuildComplete(Entity* player) override;

    // --- Module ---
    std::span<ResearchPrerequisite> GetResearchPrerequisites() override;
    PlanetModuleRoleType GetPlanetModuleType() const override;
    bool IsOperational() const override { return IsOperationalNow(); }
    ResourceType GetResourceExtractionType() const override;
    // Once built and working on its asteroid, what the asteroid yields its
    // owner; 0 otherwise.
    float GetExtractionRate() const override;
    const IPlanetModuleDefinition* GetModuleDefinition() const override;
    // Null when the saved reference names no planet or no asteroid.
    Entity* GetModulePlanet() const override;
    void SetModulePlanet(Entity* planetEntity) override { planet_ = planetEntity; }
    Entity* GetModuleResourceAsteroid() const override;
    void SetModuleResourceAsteroid(Entity* asteroid) override { resourceAsteroid_ = asteroid; }
    // The base price, less the owner's "ModuleCostForSimilarTypesAdjustment"
    // (within 0 to 1) for a definition affected by it.
    Price GetPrice() const;
    // Places the module at the planet: its child at the position given,
    // with the mesh of its level and what a kind makes with it (weapons).
    void PlaceAtPlanet(Entity& planetEntity, const GalaxyBasis& where);

    // --- Antimatter ---
    float GetBaseMaxAntiMatter() const override;
    float GetBaseRestoreRate() const override;
    bool CanRestore() const override;

    // --- Damage: the definition's, once built ---
    bool CanRegenerate() const override;
    float GetBaseMaxHullPoints() const override;
    float GetBaseMaxShieldPoints() const override;
    float GetBaseHullRestoreRate() const override;
    float GetBaseShieldRestoreRate() const override;
    float GetBaseArmorPoints() const override;
    float GetMaxShieldMitigation() const override;
    // In proportion to its construction while unfinished.
    float GetExperienceForDestroying() const override;
    // The kill for the killer; for a death by damage the explosion, the
    // buffs' reaction and the salvage of its price; leaves its formation.
    void OnDestroyed(Entity* killer) override;
    // The explosion plays while it dies; a module that was not destroyed
    // by damage, or whose explosion is over or has none, leaves.
    void UpdateDying(float elapsed) override;
    // Leaves its planet's working lists; the owner's lab counts and the
    // orbit body's culture follow the loss.
    void OnDetachedFromGalaxy() override;
    // Hits leave lasting damage effects on it, as on ships.
    bool HasPersistentDamageEffects() const override { return true; }

    // --- Mesh by level ---
    void PreloadMeshes() override;
    // The level the definition's conditions choose, applied when it is not
    // the one shown.
    void UpdateMesh() override;
    int32_t CurrentMeshIndex() const { return meshIndex_; }
    const Mesh* GetCurrentMesh() const { return mesh_.Get(); }
    // Drawn with the ships while its planet's mesh is drawn, within its
    // radius times the module multiplier of the visibility distances.
    int32_t GetMeshKind() const override { return kMeshKindShip; }
    Mesh* GetMesh() const override { return mesh_.Get(); }
    // Once built, the flair effects whose delay has passed start or keep
    // running.
    Mesh* RefreshMesh() override;
    bool IsMeshVisibleInView(int32_t view) override;
    void ApplyMesh() override { ApplyMeshIndex(meshIndex_); }
    const FlairEffects<10>& Flair() const { return flair_; }
    float GetRenderRadius() const override { return mesh_.Radius(); }
    Entity* GetLightingStar() const override { return GetStar(); }
    float GetViewOpacity(int32_t /*view*/) const override { return 1.0f; }

    // --- Place ---
    const GalaxyBasis& GetBasis() const override { return basis_; }
    float GetRadius() const override { return mesh_.Radius(); }
    GalaxyBasis& GetModifiableBasis() override { return basis_; }
    Vector3 GetVelocity() const override { return orbitVelocity; }
    Vector3 GetLinearVelocity() const override { return orbitVelocity; }
    const Mesh* GetCollisionMesh() const override { return mesh_.Get(); }

    // --- Scuttle ---
    std::u16string_view GetScuttleName() const override;
    // The build time's share of "percOfBuildTimeForScuttleTime" once
    // built, else none.
    float GetScuttleDuration() const override;
    Price GetScuttleBasePrice() const override { return GetPrice(); }
    float GetConstructionFraction() const override { return GetConstructionPerc(); }

    // Leaves its planet's module list and its formation.
    void Release() override;

    // The explosion's state, for the checks and tests.
    const ExplosionEffect& Explosion() const { return explosion_; }

protected:
    explicit PlanetModuleOrbit(EntityDef& definition);
    ~PlanetModuleOrbit() override;

    PlanetModuleOrbitDef& ModuleDef() const;

    // A kind binds its weapons, hangars or build points to the level's mesh
    // after the shared points, and lets go of them before.
    virtual void AttachMeshPoints(int32_t /*level*/) {}
    virtual void DetachMeshPoints() {}
    // Once placed, with its mesh.
    virtual void OnPlaced() {}

    // The shared record, in its order, with the kind's records after it;
    // the checksum leaves out the empire window and adds the explosion's
    // length and the spatial sum.
    template <class Fields>
    void ArchiveModuleState(Fields& fields);

private:
    void ApplyMeshIndex(int32_t index);
    // Its planet's module list; null without a planet.
    PlanetModules* PlanetModuleList() const;
    // Completion messages wait for the last of several mines at a planet.
    bool IsMessageHeldBack() const;
    void SwapForMine();
    // The culture rates of its planet's orbit body, for a culture source.
    void UpdatePlanetCulture();

    GalaxyBasis basis_;
    Entity* planet_ = nullptr;
    Entity* resourceAsteroid_ = nullptr;
    HeldMesh mesh_;
    int32_t meshIndex_ = -1;
    // Started within ten seconds of the mesh.
    FlairEffects<10> flair_{10.0f};
    ExplosionEffect explosion_;
};

} // namespace Tarv
