#pragma once
// The cursor turned into points in space near an orbit body: where the
// ray from the camera through the cursor meets a plane parallel to the
// body's own, how far above or below a point the ray passes, and the point
// a target indicator describes. All of it is camera-relative: positions
// become offsets from the camera before planes and rays are formed.
//
// A ray parallel to the plane (within 0.0001) or a plane behind the camera
// gives false, and the outputs are left as they were.

#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyBasis.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>

namespace Tarv {

class Entity;
class GalaxyCamera;

// The camera of one view in the frame being drawn: render bases cached for
// that frame are the ones used.
struct CameraViewFrame {
    const GalaxyCamera* camera = nullptr;
    int32_t viewIndex = 0;
    int32_t frame = 0;
};

// The entity's basis as the view draws it this frame: the render basis
// when one is cached for the frame, else the spatial one; the default basis
// for an entity without the spatial facet.
GalaxyBasis GetViewRenderBasis(const Entity& entity, int32_t viewIndex, int32_t frame);

// The cursor ray's unit direction from the camera (zero when the pick
// point is within 0.01 of the camera).
Vector3 GetCursorRayDirection(const GalaxyCamera& camera);

// Where the cursor ray meets the plane through the entity's centre raised
// by height along its up axis, parallel to its own plane. The position is
// the hit brought down to the entity's level (its offset from the centre
// within the plane, whose length is held in minimum .. maximum when clamp
// is set); the offset receives that vector when given.
bool IntersectCursorWithOrbitPlane(const CameraViewFrame& view, const Entity& entity, GalaxyPosition& position,
                                   Vector3* offset, float height, float minimum, float maximum, bool clamp);

// How far along the entity's up axis the cursor ray passes from the point
// at offset (in the entity's plane) raised by height, measured in the plane
// through that point facing the camera: at most maximum in magnitude,
// positive above. The caller adds it to the height.
bool GetCursorHeightChange(const CameraViewFrame& view, const Entity& entity, float& change, const Vector3& offset,
                           float height, float maximum);

// The point a target indicator describes: the target entity, and, when
// hasPosition is set, an offset within the target's plane raised by height
// along its up axis.
struct TargetPoint {
    Entity* target = nullptr;
    bool hasPosition = false;
    Vector3 position;
    float height = 0.0f;

    // position + height x the target's up axis (its render basis).
    Vector3 GetTargetOffset(const CameraViewFrame& view) const;
    // The zero position without a target with the spatial facet; else the
    // target's position, moved by the offset when hasPosition is set.
    GalaxyPosition GetTargetPosition(const CameraViewFrame& view) const;
};

// The radius of the circle in which the plane at height cuts a sphere of
// radius: 0 when |height| >= radius or radius <= 0.
float CircleRadiusAtHeight(float radius, float height);

} // namespace Tarv
