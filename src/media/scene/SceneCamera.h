#pragma once
// A camera of the galaxy view as the scene draws it: where the eye is, how
// it is turned, what it looks at, and the entities the camera system found
// visible this frame. The camera system fills one per camera; the scene
// only reads them.

#include "foundation/containers/ListKinds.h"
#include "foundation/math/Matrix3.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>

namespace Tarv {

class Entity;

struct SceneCamera {
    int32_t index = 0;
    // The eye; positions for the camera are taken relative to it.
    GalaxyPosition position;
    // Rows right, up, forward: camera-facing sprites take their axes here.
    Matrix3 orientation = IdentityMatrix3();
    // Where the camera's controller stands: the nearest star to it lends
    // the skybox when the focus does not.
    GalaxyPosition controllerPosition;
    // The entity the camera is centred on; null when none.
    Entity* focus = nullptr;
    // Raised every frame; render records stamped with it are current.
    int32_t frameStamp = 0;
};

// The camera's visibility record of one frame.
struct SceneVisibility {
    // "# Meshs": entities whose mesh is in view, in the order found.
    EntityList meshes;
    // "# NearPlanets": planets close enough to show their rings.
    EntityList nearPlanets;
};

} // namespace Tarv
