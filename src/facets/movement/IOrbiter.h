#pragma once
// The slow orbit of modules, debris and parked ships around their parent:
// one degree a second about the parent's up axis, run by the galaxy's orbit
// pass. The facet keeps the velocity the last step gave.

#include "foundation/math/Vector3.h"

namespace Tarv {

class Entity;

class IOrbiter {
public:
    IOrbiter() = default;
    IOrbiter(const IOrbiter&) = delete;
    IOrbiter& operator=(const IOrbiter&) = delete;
    virtual ~IOrbiter() = default;

    // Whether the orbit system keeps the entity among its orbiters: no
    // carrying class is.
    virtual bool IsOrbiterActive() const { return false; }

    // Moves the entity about its parent over dt seconds; nothing without a
    // parent.
    static void Orbit(Entity& entity, IOrbiter& orbiter, float dt);

    Vector3 orbitVelocity;
};

} // namespace Tarv
