#pragma once
// What keeps plain pointers to a galaxy's entities above the galaxy (the
// camera, the user interface) hears of each entity just before it is
// given back, and drops it.

namespace Tarv {

class Entity;

class EntityForgetCallback {
public:
    virtual void ForgetEntity(Entity& entity) = 0;

protected:
    ~EntityForgetCallback() = default;
};

} // namespace Tarv
