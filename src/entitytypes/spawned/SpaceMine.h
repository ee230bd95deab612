#pragma once
// A player's mine at an orbit body: it arms after a change of owner, follows
// enemies that come close and harms them through its first ability (the
// space-mine facet and its order AI). It can be damaged, buffed, scuttled
// and pushed around. Killed by damage it plays its explosion while dying,
// keeps its mesh until the explosion hides it, then breaks into debris,
// and leaves the galaxy when the explosion is over; any other death
// removes it at the first dying step.
//
// The presentation facets (HUD, icons, mesh, render, sound, the empire
// window) join with the issue that builds them.

#include "entity/model/Entity.h"
#include "entitytypes/bases/AbilityHolder.h"
#include "entitytypes/bases/UnitPresentation.h"
#include "facets/FacetState.h"
#include "facets/ICheckSum.h"
#include "facets/IRelease.h"
#include "facets/IScuttle.h"
#include "facets/OwnedByPlayer.h"
#include "facets/combat/IDamage.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ILinearVelocity.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbiter.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/orders/IOrder.h"
#include "facets/presentation/FlairEffects.h"
#include "facets/presentation/HeldMesh.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IRender.h"
#include "facets/spawned/ISpaceMine.h"
#include "foundation/space/GalaxyBasis.h"
#include "particles/effects/ExplosionEffect.h"

#include <cstdint>

namespace Tarv {

class SpaceMineDef;

class SpaceMine final : public Entity,
                        public SummedEntityState<SpaceMine>,
                        public AbilityHolder,
                        public IChild,
                        public IDamage,
                        public ILinearVelocity,
                        public IMove,
                        public IOrbiter,
                        public IOrder,
                        public OwnedByPlayer,
                        public IRelease,
                        public IRigidBody,
                        public IScuttle,
                        public IShipPhysics,
                        public ISpaceMine,
                        public ISpatial,
                        public ISpatialModification,
                        public UnitPresentation,
                        public IMesh,
                        public IRender {
public:
    explicit SpaceMine(EntityDef& definition);
    ~SpaceMine() override;

    // A mine holds still for trails and shots, whatever its body does.
    Vector3 GetLinearVelocity() const override { return {}; }

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ABILITY_HOLDER_ANSWERS
    TARV_ENTITY_ANSWERS(IChild, GetIChild)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IDamage, GetIDamage)
    TARV_ENTITY_ANSWERS(ILinearVelocity, GetILinearVelocity)
    TARV_ENTITY_ANSWERS(IMainViewIcon, GetIMainViewIcon)
    TARV_ENTITY_ANSWERS(IMove, GetIMove)
    TARV_ENTITY_ANSWERS(IOrbiter, GetIOrbiter)
    TARV_ENTITY_ANSWERS(IOrder, GetIOrder)
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    TARV_ENTITY_ANSWERS(IRelease, GetIRelease)
    TARV_ENTITY_ANSWERS(IRigidBody, GetIRigidBody)
    TARV_ENTITY_ANSWERS(IScuttle, GetIScuttle)
    TARV_ENTITY_ANSWERS(IShipPhysics, GetIShipPhysics)
    TARV_ENTITY_ANSWERS(ISpaceMine, GetISpaceMine)
    TARV_ENTITY_ANSWERS(ISpatial, GetISpatial)
    TARV_ENTITY_ANSWERS(IMesh, GetIMesh)
    TARV_ENTITY_ANSWERS(IRender, GetIRender)
    TARV_ENTITY_ANSWERS(ISpatialModification, GetISpatialModification)

    // --- Antimatter and damage: the definition's figures ---
    float GetBaseMaxAntiMatter() const override;
    float GetBaseRestoreRate() const override;
    bool CanRestore() const override;
    bool CanRegenerate() const override;
    float GetBaseMaxHullPoints() const override;
    float GetBaseMaxShieldPoints() const override;
    float GetBaseHullRestoreRate() const override;
    float GetBaseShieldRestoreRate() const override;
    float GetBaseArmorPoints() const override;
    float GetMaxShieldMitigation() const override;
    float GetExperienceForDestroying() const override;
    // Killed by damage, the explosion starts; the buffs hear of the death.
    // A mine pays no reward and counts no kill here.
    void OnDestroyed(Entity* killer) override;
    void UpdateDying(float seconds) override;

    // --- Scuttling ---
    std::u16string_view GetScuttleName() const override;
    float GetScuttleDuration() const override;

    // --- Place ---
    const GalaxyBasis& GetBasis() const override { return basis_; }
    float GetRadius() const override { return mesh_.Radius(); }
    // Drawn with the ships within its radius times the mine multiplier of
    // the visibility distances.
    int32_t GetMeshKind() const override { return kMeshKindShip; }
    Mesh* GetMesh() const override { return mesh_.Get(); }
    // None while the explosion hides the mesh; else the flair effects whose
    // delay has passed start or keep running.
    Mesh* RefreshMesh() override;
    bool IsMeshVisibleInView(int32_t view) override;
    float GetRenderRadius() const override { return GetRadius(); }
    Entity* GetLightingStar() const override { return GetStar(); }
    float GetViewOpacity(int32_t /*view*/) const override { return 1.0f; }
    GalaxyBasis& GetModifiableBasis() override { return basis_; }
    // A quarter of the radius, as for ships.
    float GetArrivalTolerance() const override { return GetRadius() * 0.25f; }
    // While the explosion has not hidden it.
    bool IsMeshShown() { return explosion_.IsMeshVisible(); }
    const ExplosionEffect& Explosion() const { return explosion_; }

    // The flair, the buff container's points and the mesh go.
    void Release() override;
    // Flair effects start within ten seconds of the mesh.
    static constexpr float kFlairMaxStartDelay = 10.0f;
    const FlairEffects<1>& Flair() const { return flair_; }

private:
    friend ArchivedEntityState<SpaceMine>;
    template <class Fields>
    void ArchiveState(Fields& fields);
    template <class Fields>
    void ArchiveMineState(Fields& fields);

    SpaceMineDef& Def() const;
    bool HasExplosionName() const;
    // The flair, damage and buff effects stop.
    void StopEffects();

    GalaxyBasis basis_;
    HeldMesh mesh_;
    FlairEffects<1> flair_{kFlairMaxStartDelay};
    ExplosionEffect explosion_;
};

} // namespace Tarv
