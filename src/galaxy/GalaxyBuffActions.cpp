#include "galaxy/GalaxyBuffActions.h"

#include "facets/buffs/BuffActionCallback.h"
#include "facets/buffs/BuffOverTimeAction.h"
#include "galaxy/ModuleBuffActions.h"
#include "galaxy/ModuleConstruction.h"

namespace Tarv {

namespace {

class GalaxyBuffActions final : public BuffActionCallback {
public:
    bool IsUnderConstruction(const Entity& entity) override { return IsEntityUnderConstruction(entity); }

    void PerformDelegatedOverTimeAction(const BuffOverTimeAction& action, const BuffOverTimeContext& context) override
    {
        if (action.actionType == BuffOverTimeActionType::DoModuleConstruction)
            PerformModuleConstruction(action, context);
    }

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
