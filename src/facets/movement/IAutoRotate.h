#pragma once
// The facet of a structure that turns by itself (planet modules and star
// bases): toward a point (what it attacks or aims an ability at), toward or
// away from its orbit body, or about an axis all the time. While it turns
// toward something its rotate sound plays at it; once there the sound fades.

#include "foundation/math/Vector3.h"
#include "media/sound/Sound.h"

namespace Tarv {

class Entity;
class GalaxyPosition;
class IAutoRotateDef;

class IAutoRotate {
public:
    IAutoRotate(Entity& owner, const IAutoRotateDef& definition);
    IAutoRotate(const IAutoRotate&) = delete;
    IAutoRotate& operator=(const IAutoRotate&) = delete;
    // A rotate sound still playing fades out.
    virtual ~IAutoRotate();

    // Turns toward the point by at most dt x speed radians.
    void RotateTowardsPosition(float dt, const GalaxyPosition& position, float speed);
    // Faces the body, or away from it, as the definition says, at its
    // angular speed; nothing for None.
    void RotateRelativeToOrbitBody(const Entity& body, float dt);
    // Spins about the axis by dt x speed radians.
    void RotateConstantly(float dt, const Vector3& axis, float speed);

    const Sound3D& RotateSound() const { return sound_; }
    const IAutoRotateDef& GetAutoRotateDefinition() const { return definition_; }

private:
    void TurnToward(Vector3 direction, float dt, float speed, const Vector3& up);

    Entity& owner_;
    const IAutoRotateDef& definition_;
    Sound3D sound_;
};

} // namespace Tarv
