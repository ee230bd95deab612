#include "galaxy/GalaxyBuffActions.h"

#include "facets/buffs/BuffActionCallback.h"

namespace Tarv {

namespace {

class GalaxyBuffActions final : public BuffActionCallback {
};

} // namespace

void InstallGalaxyBuffActions()
{
    static GalaxyBuffActions actions;
    if (&GetBuffActions() != &actions)
        SetBuffActionCallback(&actions);
}

} // namespace Tarv
