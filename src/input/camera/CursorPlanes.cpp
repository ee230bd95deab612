/*
 * Answers questions about the cursor and an entity by intersecting the cursor ray with a plane
 * chosen for the question. Both cursor queries take the entity's basis as the view draws it, let
 * MeetCursorRay find the hit, then read the answer from the hit's offset to a point of the entity.
 * The orbit query lays the plane along the entity's own; the height query turns it to the camera.
 * view.camera must be set for both.
 */
#include "input/camera/CursorPlanes.h"

#include "entity/model/Entity.h"
#include "facets/movement/ISpatial.h"
#include "facets/presentation/IRender.h"
#include "foundation/math/CoreMath.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/Ray.h"
#include "input/camera/GalaxyCamera.h"

namespace Tarv {

namespace {

// Where the cursor ray from the camera meets the plane: the hit position
// and the ray's distance to it; false when parallel or behind the camera.
bool MeetCursorRay(const GalaxyCamera& camera, const Plane& plane, GalaxyPosition& hit)
{
    // The origin is the zero vector because planes arrive relative to the camera; a plane in
    // another frame would give a wrong distance.
    const Ray ray{{}, GetCursorRayDirection(camera)};
    const RayHits hits = IntersectRayPlane(ray, plane);
    if (hits.count == 0 || hits.distance[0] < 0.0f)
        return false;
    hit = camera.Position().Offset(ray.direction * hits.distance[0]);
    return true;
}

} // namespace

GalaxyBasis GetViewRenderBasis(const Entity& entity, int32_t viewIndex, int32_t frame)
{
    const ISpatial* spatial = entity.GetISpatial();
    if (!spatial)
        return {};
    const IRender* render = entity.GetIRender();
    return render ? render->GetRenderBasis(viewIndex, frame, spatial->GetBasis()) : spatial->GetBasis();
}

Vector3 GetCursorRayDirection(const GalaxyCamera& camera)
{
    return NormalizedVector3(camera.GetCursorPickPosition().GetOffsetTo(camera.Position()));
}

bool IntersectCursorWithOrbitPlane(const CameraViewFrame& view, const Entity& entity, GalaxyPosition& position,
                                   Vector3* offset, float height, float minimum, float maximum, bool clamp)
{
    const GalaxyCamera& camera = *view.camera;
    const GalaxyBasis basis = GetViewRenderBasis(entity, view.viewIndex, view.frame);
    const Vector3 up = basis.orientation.Row(1);
    const Vector3 lift = up * height;
    const Vector3 centre = basis.position.GetOffsetTo(camera.Position());
    GalaxyPosition hit;
    if (!MeetCursorRay(camera, PlaneFromNormalAndPoint(up, centre + lift), hit))
        return false;
    // Taking lift away brings the hit down to the entity's level. With clamp set, a length of 50
    // and limits 100 to 400, kept points the same way but is 100 long.
    const Vector3 inPlane = hit.GetOffsetTo(basis.position) - lift;
    float length = Vector3Length(inPlane);
    if (clamp)
        length = Clamp(length, minimum, maximum);
    const Vector3 kept = NormalizedVector3(inPlane) * length;
    position = basis.position.Offset(kept);
    if (offset)
        *offset = kept;
    return true;
}

bool GetCursorHeightChange(const CameraViewFrame& view, const Entity& entity, float& change, const Vector3& offset,
                           float height, float maximum)
{
    const GalaxyCamera& camera = *view.camera;
    const GalaxyBasis basis = GetViewRenderBasis(entity, view.viewIndex, view.frame);
    const Vector3 up = basis.orientation.Row(1);
    GalaxyPosition point = basis.position.Offset(offset);
    point.Add(up * height);
    GalaxyPosition hit;
    if (!MeetCursorRay(camera, PlaneFromNormalAndPoint(camera.Forward(), point.GetOffsetTo(camera.Position())), hit))
        return false;
    const Vector3 along = ProjectVectorOnto(hit.GetOffsetTo(point), up);
    float length = Vector3Length(along);
    // The limit applies to the magnitude, before the sign returns: 5 below the point with a
    // maximum of 4 gives -4. A negative maximum makes length negative here, and the next test
    // turns that into 0.
    if (maximum < length)
        length = maximum;
    if (length < 0.0f)
        length = 0.0f;
    change = Dot(up, along) < 0.0f ? -length : length;
    return true;
}

Vector3 TargetPoint::GetTargetOffset(const CameraViewFrame& view) const
{
    if (!target)
        return position;
    const GalaxyBasis basis = GetViewRenderBasis(*target, view.viewIndex, view.frame);
    // position is added as it stands, not turned by the target's basis; only the raise follows its
    // up axis.
    return position + basis.orientation.Row(1) * height;
}

GalaxyPosition TargetPoint::GetTargetPosition(const CameraViewFrame& view) const
{
    GalaxyPosition result;
    const ISpatial* spatial = target ? target->GetISpatial() : nullptr;
    if (!spatial)
        return result;
    result = spatial->GetBasis().position;
    if (hasPosition)
        result.Add(GetTargetOffset(view));
    return result;
}

float CircleRadiusAtHeight(float radius, float height)
{
    // Keeps the root's argument above zero. Past this test, radius 5 with height 3 or -3 gives 4,
    // the root of 25 - 9.
    if (radius <= 0.0f || AbsFloat(height) >= radius)
        return 0.0f;
    return Sqrt(radius * radius - height * height);
}

} // namespace Tarv
