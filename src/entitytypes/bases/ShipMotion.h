#pragma once
// Moving under one's own power, as ships and star bases do: a rigid body
// moved by the ship physics, a move queue, collision shapes and the shield
// shown when hit. The class answers the six facet queries with
// TARV_SHIP_MOTION_ANSWERS and lists the move queue (ArchiveMoveQueue),
// the rigid body and the physics state at their places in its saved state.
// The shapes take the entity's mesh; arrival is within a quarter of its
// radius.

#include "entity/model/Entity.h"
#include "facets/combat/IShield.h"
#include "facets/movement/ICollidable.h"
#include "facets/movement/ILinearVelocity.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysics.h"

namespace Tarv {

class IRigidBodyDefinition;
class IShieldDefinition;
class IShipPhysicsDefinition;

class ShipMotion : public ICollidable,
                   public ILinearVelocity,
                   public IMove, public IRigidBody, public IShield, public IShipPhysics {
public:
    // A quarter of the radius.
    float GetArrivalTolerance() const override;
    Vector3 GetVelocity() const override { return LinearVelocity(); }
    Vector3 GetLinearVelocity() const override { return LinearVelocity(); }
    // The entity's mesh.
    const Mesh* GetCollisionMesh() const override;
    // Not while an ability order forbids touching its target.
    bool CanCollideWith(const Entity& other) const override;

protected:
    ShipMotion(Entity& owner, const IRigidBodyDefinition& rigidBody, const IShipPhysicsDefinition& physics,
               const IShieldDefinition& shield);
    ~ShipMotion() override = default;

private:
    // The entity, as the collision facet holds it: the shapes' refresh and
    // the collision tests read that line already, where a reference of
    // this class's own would lie apart from every facet.
    Entity& Mover() const { return ICollidable::Owner(); }
};

} // namespace Tarv

#define TARV_SHIP_MOTION_ANSWERS                                                                                       \
    TARV_ENTITY_ANSWERS(ICollidable, GetICollidable)                                                                   \
    TARV_ENTITY_ANSWERS(ILinearVelocity, GetILinearVelocity)                                                           \
    TARV_ENTITY_ANSWERS(IMove, GetIMove)                                                                               \
    TARV_ENTITY_ANSWERS(IRigidBody, GetIRigidBody)                                                                     \
    TARV_ENTITY_ANSWERS(IShield, GetIShield)                                                                           \
    TARV_ENTITY_ANSWERS(IShipPhysics, GetIShipPhysics)
