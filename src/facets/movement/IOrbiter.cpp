/*
 * Turns an entity by a small angle about its parent's up axis, swinging its position round the
 * parent and its orientation by the same turn, then stores the velocity that step amounted to.
 */
#include "facets/movement/IOrbiter.h"

#include "entity/model/Entity.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ISpatial.h"
#include "foundation/math/Matrix3.h"

namespace Tarv {

namespace {

// One degree a second.
constexpr float kOrbitRate = 0.017453292f;

} // namespace

void IOrbiter::Orbit(Entity& entity, IOrbiter& orbiter, float dt)
{
    const IChild* child = entity.GetIChild();
    const Entity* parent = child ? child->GetParent() : nullptr;
    ISpatialModification* spatial = entity.GetISpatialModification();
    if (!parent || !parent->GetISpatial() || !spatial)
        return;
    const GalaxyBasis& centre = parent->GetISpatial()->GetBasis();
    GalaxyBasis& basis = spatial->GetModifiableBasis();
    Matrix3 turn;
    // Over half a second the angle is 0.0087 radians, or half a degree.
    MakeAxisAngleMatrix(turn, centre.orientation.Row(1), kOrbitRate * dt);
    const Vector3 offset = basis.position.GetOffsetTo(centre.position);
    const float distance = Vector3Length(offset);
    const GalaxyPosition before = basis.position;
    // Only the direction is turned; the distance measured beforehand scales it again.
    basis.position = centre.position.Offset(RotateVector3(NormalizedVector3(offset), turn) * distance);
    MultiplyMatrix3InPlace(basis.orientation, turn);
    // The orientation is multiplied anew at each step, so rounding errors would pile up and skew
    // its axes.
    OrthonormalizeBasis(basis.orientation);
    const Vector3 moved = basis.position.GetOffsetTo(before);
    orbiter.orbitVelocity = {moved.x / dt, moved.y / dt, moved.z / dt};
}

} // namespace Tarv
