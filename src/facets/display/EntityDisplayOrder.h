#pragma once
// The order in which the selection panel and the empire window list
// entities (fleets first, then by selection category, then planets by
// owner and news, ships by owner, level, mobility and price), the search
// for the entity the camera moves to when its focused one can no longer
// be shown, and the module test the computer players filter planets by.
// None holds state.
//
// The selection category and the view's focus test belong to the input
// layer, and a planet's owner-change time and the local player's last
// sight of it to the planet and player layers: the caller answers them
// through EntityDisplayOrderCallback.

#include "entity/model/DefinitionEnums.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>

namespace Tarv {

class Entity;

class EntityDisplayOrderCallback {
public:
    // The selection's ranking of an entity; the higher is listed first.
    virtual int32_t GetSelectionCategory(const Entity& entity) const = 0;
    // Whether the view can focus on the entity.
    virtual bool CanViewFocusOn(const Entity& entity) const = 0;
    // When the planet last changed owner.
    virtual float GetOwnerChangeTime(const Entity& planet) const = 0;
    // Seconds since the local player last detected the planet: 0 while it
    // does, the largest float for a planet it has not explored.
    virtual float GetSecondsSinceLocalDetection(const Entity& planet) const = 0;

protected:
    ~EntityDisplayOrderCallback() = default;
};

// Whether x is listed before y. With the planet flag planets are listed
// by owner index alone; without it the local player's come first, in the
// order they changed owner, then the freshest news of the others. Meant
// for a stable sort: entities that compare equal keep their order.
bool IsListedBefore(const Entity& x, const Entity& y, bool planetFlag, const EntityDisplayOrderCallback& callback);

// Whether a live module of the type stands among the planet's children,
// when asked one whose construction has finished.
bool PlanetHasModuleOfType(const Entity& planet, PlanetModuleRoleType type, bool finishedOnly);

// The nearest entity the view can focus on to a position; ties keep the
// earlier entity.
struct FocusCandidateSearch {
    GalaxyPosition position;
    float bestDistance = 3.4028235e38f;
    Entity* best = nullptr;

    // Skips a null entity, one without a place, and one the view cannot
    // focus on.
    void Consider(Entity* entity, const EntityDisplayOrderCallback& callback);
};

} // namespace Tarv
