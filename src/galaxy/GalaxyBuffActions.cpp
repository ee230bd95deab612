#include "galaxy/GalaxyBuffActions.h"

#include "facets/buffs/BuffActionCallback.h"
#include "galaxy/ModuleBuffActions.h"

namespace Tarv {

namespace {

class GalaxyBuffActions final : public BuffActionCallback {
public:
    bool IsUnderConstruction(const Entity& entity) override { return IsModuleUnderConstruction(entity); }
    PlanetModuleRoleType GetPlanetModuleRole(const Entity& entity) override { return GetModuleRole(entity); }
};

} // namespace

void InstallGalaxyBuffActions()
{
    static GalaxyBuffActions actions;
    if (&GetBuffActions() != &actions)
        SetBuffActionCallback(&actions);
}

} // namespace Tarv
