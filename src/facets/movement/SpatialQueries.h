#pragma once
// Distances, offsets and facing between entities and galaxy positions.
// Every offset goes through the sector-aware offset of GalaxyPosition,
// never by subtracting raw floats. The entities passed must answer
// ISpatial; callers test that first.

#include "foundation/containers/ListKinds.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyPosition.h"

namespace Tarv {

class Entity;

// 0 for the same entity; with betweenSurfaces, less both radii (negative
// for overlapping bodies).
float GetEntityDistance(const Entity& a, const Entity& b, bool betweenSurfaces);
float GetEntityDistanceToPosition(const Entity& entity, const GalaxyPosition& position, bool fromSurface);
// GetEntityDistance(target, from, true) for many targets, from an entity
// with a place that does not move meanwhile: its place and radius are
// taken once.
class SurfaceDistancesFrom {
public:
    // A target's distance between surfaces, with what it was worked out
    // from: the distance between centres and the target's radius (both 0,
    // and measured false, for the entity measured from).
    struct Parts {
        float surfaces = 0.0f;
        float centres = 0.0f;
        float targetRadius = 0.0f;
        bool measured = false;
    };
    explicit SurfaceDistancesFrom(const Entity& from);
    float To(const Entity& target) const { return PartsTo(target).surfaces; }
    Parts PartsTo(const Entity& target) const;
    const GalaxyPosition& Position() const { return position_; }

private:
    const Entity& from_;
    const GalaxyPosition& position_;
    const float radius_;
};
// b's position less a's.
Vector3 GetEntityOffset(const Entity& a, const Entity& b);
// The position less the entity's.
Vector3 GetEntityOffsetToPosition(const Entity& entity, const GalaxyPosition& position);
// Whether b faces a: the angle between b's forward axis and the direction
// from b to a is at most maxAngle (radians).
bool IsEntityFacingEntity(const Entity& a, const Entity& b, float maxAngle);
bool IsWithinForwardAngle(const Vector3& direction, const Entity& entity, float maxAngle);
// The vector less its part along the up axis of the entity's orbit body;
// unchanged for an entity at none.
Vector3 FlattenToOrbitPlane(const Entity& entity, const Vector3& v);
Vector3 GetEntityForwardInOrbitPlane(const Entity& entity);

// The search record of FindClosestEntity. The caller presets bestDistance,
// so ties keep the entity met first.
struct ClosestEntityProbe {
    const Entity* from = nullptr;
    bool betweenSurfaces = false;
    float bestDistance = 3.4028235e38f;
    Entity* best = nullptr;
};

// Takes each entity of the range strictly closer to the probe's entity than
// its best so far.
template <class It>
void FindClosestEntity(It first, It last, ClosestEntityProbe& probe)
{
    for (; first != last; ++first) {
        const float distance = GetEntityDistance(*probe.from, **first, probe.betweenSurfaces);
        if (distance < probe.bestDistance) {
            probe.bestDistance = distance;
            probe.best = *first;
        }
    }
}

// The listed entity nearest the position by absolute coordinates, the first
// of equal distances; null for an empty list.
Entity* FindClosestEntityInList(const EntityList& list, const GalaxyPosition& position);

} // namespace Tarv
