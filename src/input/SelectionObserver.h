#pragma once
// Keeps the player's selection and hot-key groups free of entities the
// galaxy gives back: installed as the galaxy's observer, it drops each
// entity from both before the entity is destroyed.

#include "galaxy/systems/GalaxyPass.h"
#include "input/HotKeyGroups.h"
#include "input/Selection.h"

namespace Tarv {

class SelectionObserver final : public GalaxyObserver {
public:
    SelectionObserver(Selection& selection, HotKeyGroups& groups) : selection_(selection), groups_(groups) {}

    void OnEntityReleased(Entity& entity) override
    {
        selection_.RemoveIfSelected(&entity);
        groups_.ForgetEntity(&entity);
    }

private:
    Selection& selection_;
    HotKeyGroups& groups_;
};

} // namespace Tarv
