#include "facets/movement/ICollidable.h"

#include "entity/model/Entity.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/ISpatial.h"
#include "media/mesh/Mesh.h"

namespace Tarv {

namespace {

// A velocity counts as motion above 0.1 units a second.
constexpr float kRestingSpeedSquared = 0.01f;

} // namespace

void ICollidable::UpdateShapes()
{
    const GalaxyBasis& basis = owner_.GetISpatial()->GetBasis();
    const Matrix3& orientation = basis.orientation;
    if (const Mesh* mesh = GetCollisionMesh()) {
        meshBox.orientation = orientation;
        meshBox.centre = RotateVector3(mesh->data.extentsCenter, orientation);
        meshBox.halfExtents = mesh->data.extentsHalfSize;
    }
    const IMove* move = owner_.GetIMove();
    if (!move)
        return;
    const GalaxyPosition destination = move->GetFinalDestinationPosition();
    const Vector3 way = destination.GetOffsetTo(basis.position);
    const float length = Vector3Length(way);
    const Vector3 forward = orientation.Row(2);
    const Vector3 direction = length > 0.0f ? Vector3{way.x / length, way.y / length, way.z / length} : forward;
    const float radius = owner_.GetISpatial()->GetRadius();
    const float half = length / 2.0f;

    pathSphereCentre = basis.position.Offset(direction * half);
    pathSphereRadius = radius + half;

    pathCapsuleStart = -direction * radius;
    pathCapsuleEnd = length > 0.0f ? pathCapsuleStart + direction * (radius + length)
                                   : pathCapsuleStart + direction * (2.0f * radius);
    pathCapsuleRadius = radius;

    pathBox = meshBox;
    if (length > 0.0f) {
        Vector3 heading = NormalizedVector3(way - meshBox.centre);
        if (LengthSquared(heading) == 0.0f)
            heading = forward;
        pathBox.orientation = MakeBasisFromForwardUp(heading, orientation.Row(1));
        pathBox.halfExtents.z += half;
        pathBox.centre += direction * half;
    }
}

bool ICollidable::IsActive() const
{
    const IMove* move = owner_.GetIMove();
    if (move && !move->IsEmpty())
        return true;
    if (const IRigidBody* body = owner_.GetIRigidBody()) {
        if (LengthSquared(body->LinearVelocity()) > kRestingSpeedSquared ||
            LengthSquared(body->AngularVelocity()) > kRestingSpeedSquared)
            return true;
    }
    return owner_.GetIStarBase() != nullptr;
}

} // namespace Tarv
