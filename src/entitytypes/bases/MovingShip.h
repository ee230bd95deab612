#pragma once
// What capital ships and frigates share: a place in space, a rigid body
// moved by the ship physics, a move queue, a hyperspace drive, collision
// shapes, a slow orbit, a parent and children, an owner, and the mesh of
// its mesh list the ship qualifies for, whose radius gives its size. Each
// class lists its saved state, its checksum and its answers to the
// class-specific facets itself; the facets of later issues join both.

#include "entity/model/Entity.h"
#include "entitytypes/bases/ShipMotion.h"
#include "entitytypes/definitions/MeshChoicePointTables.h"
#include "facets/OwnedByPlayer.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IStats.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IOrbiter.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IFormation.h"
#include "facets/orders/IOrder.h"
#include "facets/presentation/HeldMesh.h"
#include "facets/presentation/IChangeMesh.h"
#include "facets/presentation/FlairEffects.h"
#include "facets/presentation/IChangeMeshDef.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IRender.h"
#include "foundation/space/GalaxyBasis.h"
#include "particles/effects/ExhaustParticleEffect.h"

#include <cstdint>

namespace Tarv {

class IAttackerDefinition;
class IBombPlanetDefinition;
class IDamageDefinition;
class IFleetMemberDefinition;
class IFormationMemberDefinition;
class IRenderDefinition;
class IRigidBodyDefinition;
class IShieldDefinition;
class IShipPhysicsDefinition;
class Price;

// The definition parts a ship's facets are made from.
struct MovingShipParts {
    const IRigidBodyDefinition& rigidBody;
    const IShipPhysicsDefinition& physics;
    const IChangeMeshDef<10>& meshes;
    const IDamageDefinition& damage;
    const IAttackerDefinition& attacker;
    const IBombPlanetDefinition& bomb;
    const IShieldDefinition& shield;
    const IRenderDefinition& render;
    // The exhaust's particles, and the definition's point tables per mesh.
    ParticleSimulationDefinitionRef& exhaustParticles;
    MeshChoicePointTables& pointTables;
};

// The definition parts of a ship's fleet and formation membership.
struct MovingShipOrderParts {
    const IFleetMemberDefinition& fleetMember;
    const IFormationMemberDefinition& formationMember;
    float slotCount;
};

class MovingShip : public Entity,
                   public IAttacker,
                   public IBombPlanet,
                   public IChild,
                   public ShipMotion,
                   // Next to the ship physics, whose every step reads them
                   // with the damage facet's life: a few lines, not four.
                   public ISpatialModification,
                   public IHyperspace,
                   public IDamage,
                   public IFleetMember,
                   public IFormationMember,
                   public IOrbiter,
                   public IOrder,
                   public IParent,
                   public OwnedByPlayer,
                   public ISpatial,
                   public IStats,
                   public IWeaponOwner,
                   public IChangeMesh<10>,
                   public IMesh,
                   public IRender {
public:
    TARV_ENTITY_ANSWERS(IAttacker, GetIAttacker)
    TARV_ENTITY_ANSWERS(IBombPlanet, GetIBombPlanet)
    TARV_ENTITY_ANSWERS(IChild, GetIChild)
    TARV_SHIP_MOTION_ANSWERS
    TARV_ENTITY_ANSWERS(IDamage, GetIDamage)
    TARV_ENTITY_ANSWERS(IFleetMember, GetIFleetMember)
    TARV_ENTITY_ANSWERS(IFormationMember, GetIFormationMember)
    TARV_ENTITY_ANSWERS(IHyperspace, GetIHyperspace)
    TARV_ENTITY_ANSWERS(IOrbiter, GetIOrbiter)
    TARV_ENTITY_ANSWERS(IOrder, GetIOrder)
    TARV_ENTITY_ANSWERS(IParent, GetIParent)
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    TARV_ENTITY_ANSWERS(ISpatial, GetISpatial)
    TARV_ENTITY_ANSWERS(ISpatialModification, GetISpatialModification)
    TARV_ENTITY_ANSWERS(IStats, GetIStats)
    TARV_ENTITY_ANSWERS(IWeaponOwner, GetIWeaponOwner)
    TARV_ENTITY_ANSWERS(IMesh, GetIMesh)
    TARV_ENTITY_ANSWERS(IRender, GetIRender)

    const GalaxyBasis& GetBasis() const override { return basis_; }
    GalaxyPosition GetReturnPosition() const override { return GetPreAutoActionPosition(); }
    // The mesh's radius; 0 until a mesh is applied.
    float GetRadius() const override { return mesh_.Radius(); }
    GalaxyBasis& GetModifiableBasis() override { return basis_; }
    // The basis and the mesh the spatial and mesh facets answer, without
    // asking for the facets.
    const GalaxyBasis& GetCollisionBasis() const override { return basis_; }
    const Mesh* GetCollisionMesh() const override { return mesh_.Get(); }

    // Lists every mesh of the list with the mesh system once.
    void PreloadMeshes() override;
    // Takes the mesh of the last choice the ship qualifies for, when it is
    // not the one shown.
    void UpdateMesh() override;
    int32_t CurrentMeshIndex() const { return meshIndex_; }
    // Flair effects start within ten seconds of the mesh.
    static constexpr float kFlairMaxStartDelay = 10.0f;
    const FlairEffects<10>& Flair() const { return flair_; }
    const ExhaustParticleEffect& Exhaust() const { return exhaust_; }

    // Drawn with the ships; near enough to draw within the radius times
    // the capital-ship or frigate multiplier of the visibility distances.
    int32_t GetMeshKind() const override { return kMeshKindShip; }
    Mesh* GetMesh() const override { return mesh_.Get(); }
    // The flair effects whose delay has passed start or keep running.
    Mesh* RefreshMesh() override;
    bool IsMeshVisibleInView(int32_t view) override;
    // The current choice's mesh, taken again.
    void ApplyMesh() override { ApplyMeshIndex(meshIndex_); }
    float GetRenderRadius() const override { return mesh_.Radius(); }
    // The star of the system the ship is in.
    Entity* GetLightingStar() const override { return GetStar(); }
    float GetViewOpacity(int32_t /*view*/) const override { return 1.0f; }
    // The exhaust in the owner's own colour.
    void ApplyPlayerColor() override;

    // Out of hyperspace, or charging for a jump.
    bool CanRegenerate() const override;
    const Mesh* GetWeaponMesh() const override { return mesh_.Get(); }
    // The weapons go with the ship, which leaves at once: its explosion
    // joins with the effects.
    void UpdateDying(float elapsed) override;
    bool HasPersistentDamageEffects() const override { return true; }

protected:
    MovingShip(EntityDef& definition, const MovingShipParts& parts, const MovingShipOrderParts& orderParts);
    ~MovingShip() override;

    // The mesh of the index, or none outside the list: what hangs on the
    // old mesh's points lets go, then binds to the new mesh's.
    void ApplyMeshIndex(int32_t index);
    // The exhaust at the current mesh's "Exhaust" points, in the owner's
    // colour; none without a named particle system or a mesh.
    void BindExhaust();
    // The saved mesh index of a load: the mesh of the index is applied;
    // one outside the list applies none.
    template <class Fields>
    void ArchiveMeshIndex(Fields& fields)
    {
        fields(u"oldMeshNameIndex", meshIndex_);
        if constexpr (Fields::kReading)
            ApplyMeshIndex(meshIndex_);
    }
    // The fleet and formation memberships, at their place in the state.
    template <class Fields>
    void ArchiveMemberships(Fields& fields)
    {
        ArchiveFleetMember(fields);
        ArchiveFormationMember(fields);
    }
    // The order queue at its place in the state.
    template <class Fields>
    void ArchiveOrders(Fields& fields)
    {
        ArchiveFacetState(fields, static_cast<IOrder&>(*this));
    }
    // The facets of combat, at their place in the state: the attacker, the
    // damage, the statistics and the weapons (not summed).
    template <class Fields>
    void ArchiveCombatState(Fields& fields)
    {
        ArchiveFacetState(fields, static_cast<IAttacker&>(*this));
        ArchiveFacetState(fields, static_cast<IDamage&>(*this));
        ArchiveFacetState(fields, static_cast<IStats&>(*this));
        ArchiveFacetState(fields.Unsummed(), static_cast<IWeaponOwner&>(*this));
    }
    // The kill for the killer's statistics, and salvage of the price for
    // the other players at the orbit body.
    void OnShipDestroyed(Entity* killer, StatType killKind, const Price& price);
    // A dying ship's visuals leave it as it breaks up: the flair, exhaust,
    // persistent damage and buff effects stop.
    void DetachDeathVisuals();

    GalaxyBasis basis_;

private:
    // The exhaust, the bombing points, the flair and the buff attach
    // points let go of the current mesh.
    void DetachMeshBindings();
    // In order: the buff attach points (the buffs' running effects follow),
    // the flair, the weapon, hangar and bombing points; the exhaust binds
    // at the next draw.
    void AttachMeshBindings();

    const IChangeMeshDef<10>& meshes_;
    HeldMesh mesh_;
    int32_t meshIndex_ = -1;
    FlairEffects<10> flair_{kFlairMaxStartDelay};
    ParticleSimulationDefinitionRef& exhaustParticles_;
    MeshChoicePointTables& pointTables_;
    ExhaustParticleEffect exhaust_{static_cast<Entity&>(*this)};
};

} // namespace Tarv
