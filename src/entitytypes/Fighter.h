#pragma once
// One strike craft of a squad: a small ship with its own hull, weapons,
// buffs and physics. It is made docked by its carrier's fighter building,
// joins its squad at once and launches from a hangar point of the carrier;
// it dies through its damage facet, crediting the kill to the killer (or
// the killer's squad) and leaving its squad, and explodes: its debris is
// thrown out as the explosion hides its mesh, and it leaves the galaxy
// when the explosion is over. The explosion played is drawn from the
// simulation stream when the fighter is made. The facets of the interface
// and its effects (mesh drawing, exhaust, engine sound) join it with the
// presentation layer.
//
// Prototypes load no meshes: a fighter takes its definition's mesh when its
// carrier builds it and when its saved state is read.

#include "entity/model/Entity.h"
#include "entitytypes/bases/CraftExhaust.h"
#include "entitytypes/bases/EntityUserInterface.h"
#include "entitytypes/bases/ShipSounds.h"
#include "facets/FacetState.h"
#include "facets/ICheckSum.h"
#include "facets/IRelease.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ILinearVelocity.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/presentation/HeldMesh.h"
#include "facets/presentation/IHUD.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IRender.h"
#include "facets/squads/IFighter.h"
#include "foundation/space/GalaxyBasis.h"
#include "particles/effects/ExplosionEffect.h"

#include <cstdint>

namespace Tarv {

class FighterDef;

class Fighter final : public Entity,
                      public SummedEntityState<Fighter>,
                      public IAttacker,
                      public IBuffContainer,
                      public IChild,
                      public IDamage,
                      public IFighter,
                      public ILinearVelocity,
                      public IMove,
                      public OwnedByPlayer,
                      public IRelease,
                      public IRigidBody,
                      public IShipPhysics,
                      public ISpatial,
                      public ISpatialModification,
                      public IWeaponOwner,
                      public IHUD,
                      public ShipSounds,
                      public EntityUserInterface,
                      public IMesh,
                      public IRender {
public:
    explicit Fighter(EntityDef& definition);
    ~Fighter() override;

    // The engine, silent while docked.
    Sound3D* GetMovingSound() override { return IsDocked() ? nullptr : ShipSounds::GetMovingSound(); }

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(IHUD, GetIHUD)
    TARV_ENTITY_ANSWERS(IMovingSound, GetIMovingSound)
    TARV_ENTITY_ANSWERS(IUserInterface, GetIUserInterface)
    TARV_ENTITY_ANSWERS(IAttacker, GetIAttacker)
    TARV_ENTITY_ANSWERS(IBuffContainer, GetIBuffContainer)
    TARV_ENTITY_ANSWERS(IChild, GetIChild)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IDamage, GetIDamage)
    TARV_ENTITY_ANSWERS(IFighter, GetIFighter)
    TARV_ENTITY_ANSWERS(ILinearVelocity, GetILinearVelocity)
    TARV_ENTITY_ANSWERS(IMove, GetIMove)
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    TARV_ENTITY_ANSWERS(IRelease, GetIRelease)
    TARV_ENTITY_ANSWERS(IRigidBody, GetIRigidBody)
    TARV_ENTITY_ANSWERS(IShipPhysics, GetIShipPhysics)
    TARV_ENTITY_ANSWERS(ISpatial, GetISpatial)
    TARV_ENTITY_ANSWERS(IMesh, GetIMesh)
    TARV_ENTITY_ANSWERS(IRender, GetIRender)
    TARV_ENTITY_ANSWERS(ISpatialModification, GetISpatialModification)
    TARV_ENTITY_ANSWERS(IWeaponOwner, GetIWeaponOwner)

    // A fighter takes its targets from its squad and fires from its own
    // fast step.
    void CollectTargetsInRange(EntityList*) override { TakeSquadTarget(); }
    bool CanAttackNow() const override { return false; }

    Vector3 GetLinearVelocity() const override { return LinearVelocity(); }
    const GalaxyBasis& GetBasis() const override { return basis_; }
    // The mesh's radius; 0 without a mesh.
    float GetRadius() const override { return mesh_.Radius(); }
    // Drawn with the ships while out of its hangar and within its radius
    // times the fighter multiplier of the visibility distances.
    int32_t GetMeshKind() const override { return kMeshKindShip; }
    Mesh* GetMesh() const override { return mesh_.Get(); }
    // None once the explosion hides the mesh; out of its hangar the engines
    // bind to the mesh and move on for the view.
    Mesh* RefreshMesh() override;
    bool IsMeshVisibleInView(int32_t view) override;
    float GetRenderRadius() const override { return GetRadius(); }
    Entity* GetLightingStar() const override { return GetStar(); }
    float GetViewOpacity(int32_t /*view*/) const override { return 1.0f; }
    GalaxyBasis& GetModifiableBasis() override { return basis_; }
    float GetArrivalTolerance() const override { return GetRadius() * 0.25f; }
    // Takes the definition's mesh (once) and sets up the weapon points.
    void ApplyMesh() override;
    // The engines in the owner's own colour.
    void ApplyPlayerColor() override;
    const CraftExhaust& Exhaust() const { return exhaust_; }

    bool CanRegenerate() const override;
    float GetBaseMaxHullPoints() const override;
    float GetBaseMaxShieldPoints() const override { return 0.0f; }
    float GetBaseHullRestoreRate() const override;
    float GetBaseShieldRestoreRate() const override { return 0.0f; }
    float GetBaseArmorPoints() const override;
    float GetMaxShieldMitigation() const override;
    float GetExperienceForDestroying() const override;
    // The kill for the killer (its squad's statistics for a fighter), the
    // buffs told of a death shown, and the squad left.
    void OnDestroyed(Entity* killer) override;
    // Its weapons go with it; the explosion plays on, throws out the debris
    // as it hides the mesh, and the fighter leaves the galaxy when it is
    // over (at once when it died unseen). A fighter without an explosion to
    // play breaks up and leaves at once.
    void UpdateDying(float elapsed) override;
    const ExplosionEffect& DeathExplosion() const { return explosion_; }

    const IWeaponOwnerDefinition& GetWeaponOwnerDefinition() const override;
    const Mesh* GetWeaponMesh() const override { return mesh_.Get(); }

    // Whether the fighter is drawn as a mesh for a view at the camera
    // distance: never while docked or while its squad stands as an icon;
    // otherwise while its radius times "fighterRadiusMultiplier" is beyond
    // the distance.
    bool IsMeshVisibleAtDistance(float cameraDistance, bool squadIconShown) const;

    // The weapons leave the galaxy with the fighter, while their owner
    // still exists.
    void Release() override;

private:
    friend ArchivedEntityState<Fighter>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    FighterDef& Def() const;
    // The damage effects of a burning fighter stop as its mesh goes.
    void StopDeathEffects();

    GalaxyBasis basis_;
    HeldMesh mesh_;
    ExplosionEffect explosion_;
    CraftExhaust exhaust_{static_cast<Entity&>(*this)};
};

} // namespace Tarv
