#pragma once
// How fast and which way an entity moves, in galaxy units a second along
// the galaxy's axes: a ship's rigid body, a module's orbit, nothing for a
// mine. Trails run while it is longer than 1 and shots lead a target by it.

#include "foundation/math/Vector3.h"

namespace Tarv {

class ILinearVelocity {
public:
    ILinearVelocity() = default;
    ILinearVelocity(const ILinearVelocity&) = delete;
    ILinearVelocity& operator=(const ILinearVelocity&) = delete;
    virtual ~ILinearVelocity() = default;

    virtual Vector3 GetLinearVelocity() const = 0;
};

} // namespace Tarv
