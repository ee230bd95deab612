/*
 * Keeps an entity's collision shapes in step with its basis, mesh, radius and destination.
 * UpdateMeshBox and UpdateShapes compare the present inputs to the bit with those recorded at the
 * last build, and rebuild only on a difference. The path shapes are derived from the mesh box, so
 * the box is refreshed first and a rebuilt box makes them due. A box's test shape is worked out
 * lazily, which is why writes to a box end in MarkChanged.
 */
#include "facets/movement/ICollidable.h"

#include "entity/model/Entity.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/ISpatial.h"
#include "foundation/math/SameBits.h"
#include "media/mesh/Mesh.h"

namespace Tarv {

namespace {

// A velocity counts as motion above 0.1 units a second.
constexpr float kRestingSpeedSquared = 0.01f;

// The same sector and the same float parts to the bit.
bool SameBits(const GalaxyPosition& a, const GalaxyPosition& b)
{
    return a.SameSector(b) && SameBits(a.local, b.local);
}

} // namespace

void CollisionBox::TakeShape() const
{
    // The radii are computed from shape_, so the shape must be written first; the members are
    // mutable because a const read triggers this.
    Orient(shape_);
    radii_ = OwnRadiiOf(shape_);
    shapeTaken_ = true;
}

const GalaxyBasis& ICollidable::GetCollisionBasis() const
{
    return owner_.GetISpatial()->GetBasis();
}

void ICollidable::UpdateShapes()
{
    // Must come before the comparison below: a rebuilt box clears pathSource_.built, and
    // BuildPaths copies meshBox.
    UpdateMeshBox();
    if (!owner_.GetIMove())
        return;
    const GalaxyBasis& basis = GetCollisionBasis();
    const GalaxyPosition destination = owner_.GetIMove()->GetFinalDestinationPosition();
    const float radius = owner_.GetISpatial()->GetRadius();
    if (pathSource_.built && SameBits(pathSource_.position, basis.position) &&
        SameBits(pathSource_.orientation, basis.orientation) && SameBits(pathSource_.destination, destination) &&
        SameBits(pathSource_.radius, radius))
        return;
    BuildPaths(basis, destination, radius);
    pathSource_ = PathSource{basis.position, basis.orientation, destination, radius, true};
}

void ICollidable::UpdateMeshBox()
{
    const Matrix3& orientation = GetCollisionBasis().orientation;
    const Mesh* mesh = GetCollisionMesh();
    // The mesh's box too, as it would be taken: another mesh may come to
    // stand where a freed one stood. The same centre turned by the same
    // orientation gives the box's centre again; a centre of other bits
    // builds the box anew, which at worst writes the same box.
    const auto sameBox = [this, mesh] {
        // Reads the present mesh only; the remembered pointer is compared but never followed, as
        // its mesh may be gone.
        return !mesh || (SameBits(meshBox.halfExtents, mesh->data.extentsHalfSize) &&
                         SameBits(boxSource_.meshCentre, mesh->data.extentsCenter));
    };
    if (boxSource_.built && SameBits(boxSource_.orientation, orientation) && boxSource_.mesh == mesh && sameBox())
        return;
    BuildMeshBox(orientation, mesh);
    boxSource_ = BoxSource{orientation, mesh, mesh ? mesh->data.extentsCenter : Vector3{}, true};
    // PathSource does not record the mesh, so without this a new mesh on an unmoved entity would
    // leave pathBox on the old one.
    pathSource_.built = false;
}

void ICollidable::BuildMeshBox(const Matrix3& orientation, const Mesh* mesh)
{
    if (!mesh)
        return;
    meshBox.orientation = orientation;
    meshBox.centre = RotateVector3(mesh->data.extentsCenter, orientation);
    meshBox.halfExtents = mesh->data.extentsHalfSize;
    meshBox.MarkChanged();
}

void ICollidable::BuildPaths(const GalaxyBasis& basis, const GalaxyPosition& destination, float radius)
{
    const Matrix3& orientation = basis.orientation;
    const Vector3 way = destination.GetOffsetTo(basis.position);
    const float length = Vector3Length(way);
    const Vector3 forward = orientation.Row(2);
    const Vector3 direction = length > 0.0f ? Vector3{way.x / length, way.y / length, way.z / length} : forward;
    const float half = length / 2.0f;
    // The sphere sits halfway along the way and covers both ends: with radius 10 and length 100
    // the centre is 50 ahead and the radius 60.
    pathSphereCentre = basis.position.Offset(direction * half);
    pathSphereRadius = radius + half;

    // With radius 10 and length 100 the capsule runs from -10 to -10 + 110 = 100 along the
    // direction; with length 0 it runs from -10 to 10 along the forward axis.
    pathCapsuleStart = -direction * radius;
    pathCapsuleEnd = length > 0.0f ? pathCapsuleStart + direction * (radius + length)
                                   : pathCapsuleStart + direction * (2.0f * radius);
    pathCapsuleRadius = radius;

    pathBox = meshBox;
    if (length > 0.0f) {
        // Aimed from the box's own centre, not the entity's position; a destination exactly on
        // that centre gives no heading, so the forward axis serves.
        Vector3 heading = NormalizedVector3(way - meshBox.centre);
        if (LengthSquared(heading) == 0.0f)
            heading = forward;
        pathBox.orientation = MakeBasisFromForwardUp(heading, orientation.Row(1));
        // The box's z axis now lies along the heading, so only z grows: a half extent of 20 and a
        // length of 100 give 70, with the centre moved 50 ahead.
        pathBox.halfExtents.z += half;
        pathBox.centre += direction * half;
        // The copy took over meshBox's kept shape and its flag, which no longer fit the stretched
        // box.
        pathBox.MarkChanged();
    }
}

bool ICollidable::IsActive() const
{
    const IMove* move = owner_.GetIMove();
    if (move && !move->IsEmpty())
        return true;
    if (const IRigidBody* body = owner_.GetIRigidBody()) {
        // Speeds are compared squared, 0.1 * 0.1 = 0.01, which spares a square root; turning is
        // held to the same number as drifting.
        if (LengthSquared(body->LinearVelocity()) > kRestingSpeedSquared ||
            LengthSquared(body->AngularVelocity()) > kRestingSpeedSquared)
            return true;
    }
    return owner_.GetIStarBase() != nullptr;
}

} // namespace Tarv
