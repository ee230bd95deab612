#pragma once
// The user-interface facet as the entities in space answer it: the camera
// stops at the entity's radius times its definition's zoom multiple, and a
// dead entity can be neither selected nor targeted.

#include "facets/presentation/IUserInterface.h"

namespace Tarv {

class Entity;

class EntityUserInterface : public IUserInterface {
public:
    EntityUserInterface(Entity& owner, const IUserInterfaceDef* definition)
        : IUserInterface(definition), owner_(owner)
    {
    }
    ~EntityUserInterface() override = default;

    float GetMinZoomDistance() const override;
    bool CanBeSelected() const override { return IsAlive(); }
    bool CanBeTargeted() const override { return IsAlive(); }

private:
    // No damage facet counts as alive.
    bool IsAlive() const;

    Entity& owner_;
};

} // namespace Tarv
