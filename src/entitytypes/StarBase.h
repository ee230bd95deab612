#pragma once
// A player's station at an orbit body. Its hull, shields, armour,
// antimatter and mesh follow the totals of its upgrades' stages (the
// star-base facet); it carries abilities and buffs, and pays its worth to
// the other players at the orbit body when it is destroyed.
//
// It is built over time where it stands: until finished it takes no
// damage, restores no antimatter and is not operational. It builds
// frigates for its owner's orders at its orbit body when its upgrades give
// "FrigateBuildRate", carries squads (its hangar), opposes enemy culture,
// can be scuttled for its worth, and is named from its owner's star-base
// name pool (its name facet).
//
// It fires the weapons of its definition from the points of its mesh, its
// damage raised by its upgrades' "WeaponDamage" and its owner's research,
// and takes orders while operational. With trade income from its upgrades
// it is a trade port of its owner's network and sends cargo ships from its
// orbit body.
//
// It keeps a formation slot and the orbit velocity its parent gives it
// (star bases do not orbit by themselves), and moves under its own power
// as far as its ship physics lets it, with a ship's collision shapes and
// shield. Still to join as their facets are built: sounds and the
// interface's facets.

#include "entity/model/Entity.h"
#include "entitytypes/bases/AbilityHolder.h"
#include "entitytypes/bases/ShipMotion.h"
#include "entitytypes/bases/StarBaseHangar.h"
#include "entitytypes/bases/UnitPresentation.h"
#include "entitytypes/bases/StructureArmament.h"
#include "entitytypes/bases/StructureOrders.h"
#include "facets/FacetState.h"
#include "facets/ICheckSum.h"
#include "facets/IScuttle.h"
#include "facets/IRelease.h"
#include "facets/OwnedByPlayer.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IStats.h"
#include "facets/display/IPing.h"
#include "facets/movement/IAutoRotate.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbiter.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/orders/IFormation.h"
#include "facets/planets/culture/ICultureRepel.h"
#include "facets/presentation/HeldMesh.h"
#include "facets/presentation/FlairEffects.h"
#include "facets/presentation/IChangeMesh.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IRender.h"
#include "facets/production/IBuildEffectHolder.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/presentation/IName.h"
#include "facets/production/IShipBuilderFactory.h"
#include "facets/production/IStarBase.h"
#include "facets/trade/ITradePort.h"
#include "foundation/space/GalaxyBasis.h"
#include "particles/effects/ExplosionEffect.h"

#include <cstdint>

namespace Tarv {

class StarBaseDef;

class StarBase final : public Entity,
                       public SummedEntityState<StarBase>,
                       public AbilityHolder,
                       public StructureArmament,
                       public IAutoRotate,
                       public IBuildOverTime,
                       public IBuildEffectHolder,
                       public IChangeMesh<25>,
                       public IChild,
                       public ICultureRepel,
                       public ShipMotion,
                       public IDamage,
                       public IFormationMember,
                       public IName,
                       public IOrbiter,
                       public StructureOrders,
                       public IParent,
                       public IPing,
                       public OwnedByPlayer,
                       public IRelease,
                       public IScuttle,
                       public IShipBuilderFactory,
                       public ISpatial,
                       public ISpatialModification,
                       public IStarBase,
                       public IStats,
                       public StarBaseHangar,
                       public IMesh,
                       public IRender,
                       public UnitPresentation,
                       public ITradePort {
public:
    explicit StarBase(EntityDef& definition);
    ~StarBase() override;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ABILITY_HOLDER_ANSWERS
    TARV_ENTITY_ANSWERS(IAttacker, GetIAttacker)
    TARV_ENTITY_ANSWERS(IAutoRotate, GetIAutoRotate)
    TARV_ENTITY_ANSWERS(IBuildEffectHolder, GetIBuildEffectHolder)
    TARV_ENTITY_ANSWERS(IBuildOverTime, GetIBuildOverTime)
    TARV_ENTITY_ANSWERS(IChangeMesh<25>, GetStarBaseChangeMesh)
    TARV_ENTITY_ANSWERS(IMesh, GetIMesh)
    TARV_ENTITY_ANSWERS(IRender, GetIRender)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IChild, GetIChild)
    TARV_ENTITY_ANSWERS(ICultureRepel, GetICultureRepel)
    TARV_SHIP_MOTION_ANSWERS
    TARV_ENTITY_ANSWERS(IDamage, GetIDamage)
    TARV_ENTITY_ANSWERS(IFormationMember, GetIFormationMember)
    TARV_ENTITY_ANSWERS(IName, GetIName)
    TARV_ENTITY_ANSWERS(IOrbiter, GetIOrbiter)
    TARV_ENTITY_ANSWERS(IOrder, GetIOrder)
    TARV_ENTITY_ANSWERS(IParent, GetIParent)
    TARV_ENTITY_ANSWERS(IPing, GetIPing)
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    TARV_ENTITY_ANSWERS(IRelease, GetIRelease)
    TARV_ENTITY_ANSWERS(IScuttle, GetIScuttle)
    TARV_ENTITY_ANSWERS(IShipBuilderFactory, GetIShipBuilderFactory)
    TARV_ENTITY_ANSWERS(ISpatial, GetISpatial)
    TARV_ENTITY_ANSWERS(ISpatialModification, GetISpatialModification)
    TARV_ENTITY_ANSWERS(IStarBase, GetIStarBase)
    TARV_ENTITY_ANSWERS(IStats, GetIStats)
    TARV_ENTITY_ANSWERS(ISquadOwner, GetISquadOwner)
    TARV_UNIT_PRESENTATION_ANSWERS
    TARV_ENTITY_ANSWERS(ITradePort, GetITradePort)
    TARV_ENTITY_ANSWERS(IWeaponOwner, GetIWeaponOwner)

    // --- Built or not ---
    float GetBaseBuildTime() const override;
    // The base time scaled for the orbit body and the galaxy's build speed.
    float GetBuildTime() const override;
    bool CanKeepBuilding() const override { return true; }
    void OnBuildComplete(Entity* player) override;
    bool IsSparedDamage() const override { return !IsConstructionFinished(); }
    // Buffs that stop construction.
    bool IsConstructionDisabled() const;
    bool IsOperational() const override;
    bool IsUnderConstruction() const override { return !IsConstructionFinished(); }
    // Half of the maximum antimatter, and the message of a local player's
    // star base at an orbit body.
    void OnConstructionFinished();

    // --- Antimatter: from the upgrades ---
    bool UsesAntiMatter() const override { return true; }
    float GetBaseMaxAntiMatter() const override;
    float GetBaseRestoreRate() const override;
    bool CanRestore() const override;

    // --- Damage: from the upgrades ---
    bool CanRegenerate() const override;
    float GetBaseMaxHullPoints() const override;
    float GetBaseMaxShieldPoints() const override;
    float GetBaseHullRestoreRate() const override;
    float GetBaseShieldRestoreRate() const override;
    float GetBaseArmorPoints() const override;
    // The largest of the upgrades'.
    float GetMaxShieldMitigation() const override;
    float GetExperienceForDestroying() const override;
    // The kill for the killer, the buffs' reaction, the worth paid to the
    // other players at the orbit body, and the message of a local loss.
    void OnDestroyed(Entity* killer) override;
    // Its explosion plays; as it hides the star base, the definition's
    // debris is spawned; it leaves once the explosion is over (at once
    // without one, or when it did not die by damage).
    void UpdateDying(float elapsed) override;
    const ExplosionEffect& Explosion() const { return explosion_; }

    // --- Mesh: the last entry whose upgrade levels are met ---
    void PreloadMeshes() override;
    void UpdateMesh() override;
    int32_t CurrentMeshIndex() const { return meshIndex_; }
    // Drawn with the ships, within its radius times the star-base
    // multiplier of the visibility distances.
    int32_t GetMeshKind() const override { return kMeshKindShip; }
    Mesh* GetMesh() const override { return mesh_.Get(); }
    // The flair effects whose delay has passed start or keep running.
    Mesh* RefreshMesh() override;
    bool IsMeshVisibleInView(int32_t view) override;
    void ApplyMesh() override { ApplyMeshIndex(meshIndex_); }
    const FlairEffects<25>& Flair() const { return flair_; }
    float GetRenderRadius() const override { return mesh_.Radius(); }
    Entity* GetLightingStar() const override { return GetStar(); }
    float GetViewOpacity(int32_t /*view*/) const override { return 1.0f; }

    // --- Culture: the "EnemyCultureRepelRate" total ---
    float GetBaseRepelRate() const override;

    // --- Scuttling for its worth ---
    std::u16string_view GetScuttleName() const override { return GetDisplayName(); }
    // The build time times "percOfBuildTimeForScuttleTime" once built; none
    // before.
    float GetScuttleDuration() const override;
    Price GetScuttleBasePrice() const override { return GetTotalValue(); }

    // --- Building frigates for its owner's orders at its orbit body ---
    // 1 / the "FrigateBuildRate" total; 1 without one.
    float GetBuildTimeMultiplier() const override;
    bool RequiresOrbitBodyOwnership() const override { return false; }

    // --- Weapons ---
    const Mesh* GetWeaponMesh() const override { return mesh_.Get(); }
    // f("WeaponDamage" total + the owner's "StarBaseWeaponDamageAdjustment").
    float GetDamageMultiplier() const override;
    // The whole part of the owner's "StarBaseWeaponTargetPerBankAdjustment".
    int32_t GetExtraTargetsPerBank() const override;
    // The whole part of the "WeaponUpgradeLevel" total.
    int32_t GetUpgradeWeaponLevel() const override;

    // --- Trade: the "BaseTradeIncomeRate" total ---
    float GetBaseTradeIncome() const override { return Total(StarBaseUpgradePropertyType::BaseTradeIncomeRate); }
    bool IsActive() const override { return IsOperational() && GetBaseTradeIncome() > 0.0f; }
    bool IsInTradeNetwork() const override { return GetBaseTradeIncome() > 0.0f; }

    // --- Place ---
    const GalaxyBasis& GetBasis() const override { return basis_; }
    float GetRadius() const override { return mesh_.Radius(); }
    GalaxyBasis& GetModifiableBasis() override { return basis_; }

    std::u16string_view GetDisplayName() const override { return GetName(); }
    int32_t GetMaxNameLength() const override { return 13; }
    // The upgrades and the weapons go with the star base; it leaves its
    // formation.
    void Release() override;

protected:
    // Its build effects and the ship it shows follow the request it builds.
    void OnBuildingChanged(bool) override { SetBuildingRequest(IShipBuilderFactory::GetBuildingRequest()); }
    void UpdateBeforeUpgrades(float dt) override;
    // Cargo ships from the orbit body; without an order it turns as its
    // definition faces it to its orbit body.
    void UpdateAfterUpgrades(float dt) override;
    void OnTradeIncomeCrossed(bool nowTrading) override;
    // A culture source at the orbit body changed: its rates again.
    void OnCultureSpreadChanged() override;
    // The squads follow the owner.
    void OnPlayerIndexChanged(int32_t oldPlayerIndex, bool flag) override;
    const Mesh* HangarMesh() const override { return mesh_.Get(); }
    bool IsHangarBuilt() const override { return IsConstructionFinished(); }
    void OnInitializedFromCreator(Entity* creator) override;

private:
    friend ArchivedEntityState<StarBase>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    StarBaseDef& Def() const;
    float Total(StarBaseUpgradePropertyType type) const { return GetUpgradePropertyTotal(false, type); }
    void ApplyMeshIndex(int32_t index);
    void TakeOwnerName();

    GalaxyBasis basis_;
    HeldMesh mesh_;
    int32_t meshIndex_ = -1;
    // Started within ten seconds of the mesh.
    FlairEffects<25> flair_{10.0f};
    ExplosionEffect explosion_;
};

} // namespace Tarv
