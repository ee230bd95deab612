/*
 * Answers questions about arrival, collision shape and contact by asking the entity's other facets
 * afresh on each call, with a fallback where one is absent.
 */
#include "entitytypes/bases/ShipMotion.h"

#include "facets/movement/ISpatial.h"
#include "facets/orders/IOrder.h"
#include "facets/presentation/IMesh.h"

namespace Tarv {

ShipMotion::ShipMotion(Entity& owner, const IRigidBodyDefinition& rigidBody, const IShipPhysicsDefinition& physics,
                       const IShieldDefinition& shield)
    : ICollidable(owner), IMove(owner), IRigidBody(owner, rigidBody), IShield(shield), IShipPhysics(owner, physics)
{
}

float ShipMotion::GetArrivalTolerance() const
{
    const ISpatial* spatial = Mover().GetISpatial();
    // A radius of 200 gives a tolerance of 50.
    return spatial ? spatial->GetRadius() * 0.25f : 0.0f;
}

const Mesh* ShipMotion::GetCollisionMesh() const
{
    const IMesh* mesh = Mover().GetIMesh();
    return mesh ? mesh->GetMesh() : nullptr;
}

bool ShipMotion::CanCollideWith(const Entity&) const
{
    // The current order alone decides, so the answer is the same whichever entity is asked about.
    const IOrder* order = Mover().GetIOrder();
    return !order || order->CanCollideWithOrderTarget();
}

} // namespace Tarv
