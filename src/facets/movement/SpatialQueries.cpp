/*
 * Measures distance, offset and facing by reading position, axes and radius from each entity's
 * ISpatial facet. The entity queries reduce to a GalaxyPosition offset, whose length gives a
 * distance and whose angle to a forward axis gives facing. Surface distances take radii off the
 * centre distance and are not clamped at 0.
 */
#include "facets/movement/SpatialQueries.h"

#include "entity/model/Entity.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ISpatial.h"
#include "foundation/math/FloatMath.h"

namespace Tarv {

namespace {

const ISpatial& SpatialOf(const Entity& entity)
{
    return *entity.GetISpatial();
}

const GalaxyPosition& PositionOf(const Entity& entity)
{
    return SpatialOf(entity).GetBasis().position;
}

Vector3 ForwardOf(const Entity& entity)
{
    return SpatialOf(entity).GetBasis().orientation.Row(2);
}

// The angle between two directions, each normalised first; a direction too
// short to normalise is at a right angle to everything.
float AngleBetween(const Vector3& a, const Vector3& b)
{
    // Clamping keeps rounding from pushing the dot product outside -1 to 1, where the arc cosine
    // is undefined.
    return Acos(ClampedDot(NormalizedVector3(a), NormalizedVector3(b)));
}

} // namespace

float GetEntityDistance(const Entity& a, const Entity& b, bool betweenSurfaces)
{
    // Without this exit an entity of radius 30 would be at -60 from its own surface.
    if (&a == &b)
        return 0.0f;
    const float distance = Vector3Length(PositionOf(b).GetOffsetTo(PositionOf(a)));
    if (!betweenSurfaces)
        return distance;
    return distance - (SpatialOf(b).GetRadius() + SpatialOf(a).GetRadius());
}

// The entity must outlive this object, since its address is kept for the self test in PartsTo. The
// radius is a copy, so a later change to it goes unseen.
SurfaceDistancesFrom::SurfaceDistancesFrom(const Entity& from)
    : from_(from), position_(PositionOf(from)), radius_(SpatialOf(from).GetRadius())
{
}

SurfaceDistancesFrom::Parts SurfaceDistancesFrom::PartsTo(const Entity& target) const
{
    if (&target == &from_)
        return {};
    const ISpatial& spatial = SpatialOf(target);
    Parts parts;
    parts.centres = Vector3Length(position_.GetOffsetTo(spatial.GetBasis().position));
    parts.targetRadius = spatial.GetRadius();
    parts.surfaces = parts.centres - (radius_ + parts.targetRadius);
    parts.measured = true;
    return parts;
}

float GetEntityDistanceToPosition(const Entity& entity, const GalaxyPosition& position, bool fromSurface)
{
    const ISpatial& spatial = SpatialOf(entity);
    const float distance = Vector3Length(position.GetOffsetTo(spatial.GetBasis().position));
    // Negative inside the body: 10 from the centre with radius 25 gives -15.
    return fromSurface ? distance - spatial.GetRadius() : distance;
}

Vector3 GetEntityOffset(const Entity& a, const Entity& b)
{
    return PositionOf(b).GetOffsetTo(PositionOf(a));
}

Vector3 GetEntityOffsetToPosition(const Entity& entity, const GalaxyPosition& position)
{
    return position.GetOffsetTo(PositionOf(entity));
}

bool IsEntityFacingEntity(const Entity& a, const Entity& b, float maxAngle)
{
    // Passing (b, a) makes the offset run from b to a; the other order would test whether b faces
    // away.
    return AngleBetween(ForwardOf(b), GetEntityOffset(b, a)) <= maxAngle;
}

bool IsWithinForwardAngle(const Vector3& direction, const Entity& entity, float maxAngle)
{
    return AngleBetween(direction, ForwardOf(entity)) <= maxAngle;
}

Vector3 FlattenToOrbitPlane(const Entity& entity, const Vector3& v)
{
    const IChild* child = entity.GetIChild();
    const Entity* orbitBody = child ? child->GetOrbitBody() : nullptr;
    if (!orbitBody)
        return v;
    const Vector3 up = SpatialOf(*orbitBody).GetBasis().orientation.Row(1);
    // Dividing by up's squared length allows an up axis that is not of unit length: v (3, 4, 0)
    // with up (0, 2, 0) gives 8 / 4 = 2, so (0, 4, 0) is taken off and (3, 0, 0) remains.
    return v - up * (Dot(v, up) / Dot(up, up));
}

Vector3 GetEntityForwardInOrbitPlane(const Entity& entity)
{
    return FlattenToOrbitPlane(entity, ForwardOf(entity));
}

Entity* FindClosestEntityInList(const EntityList& list, const GalaxyPosition& position)
{
    Entity* closest = nullptr;
    float closestDistance = 0.0f;
    for (Entity* entity : list) {
        const float distance = Vector3Length(PositionOf(*entity).GetOffsetToByAbsolute(position));
        // The null test accepts the first entity whatever its distance, so the starting 0 is never
        // compared.
        if (!closest || distance < closestDistance) {
            closest = entity;
            closestDistance = distance;
        }
    }
    return closest;
}

} // namespace Tarv
