#pragma once
// The culture step of the orbit system, every 50 frames: each body's
// strongest player sends its rate down the phase lanes, less what the far
// body resists, and where the player holds a lane a share passes on from
// the far body while it stays above the least rate worth spreading, never
// back along its own path; then every lane's ends gather points, the
// players holding a connection are marked at both its bodies, and every
// body's build-rate penalty follows.

#include "foundation/containers/ListKinds.h"

#include <cstdint>
#include <vector>

namespace Tarv {

class Entity;

class CultureSpread {
public:
    // The speed setting is the game's culture speed.
    void Update(float dt, const EntityList& orbitBodies, const EntityList& connections, int32_t cultureSpeed);

private:
    void Propagate(Entity& body, int32_t playerIndex, float rate);

    // The bodies of the path being spread along; kept between steps so a
    // step allocates nothing once warm.
    std::vector<Entity*> path_;
};

} // namespace Tarv
