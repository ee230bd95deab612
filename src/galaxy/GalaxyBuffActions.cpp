#include "galaxy/GalaxyBuffActions.h"

#include "facets/buffs/BuffActionCallback.h"
#include "facets/buffs/BuffInstantAction.h"
#include "galaxy/SpaceMineAnswers.h"
#include "galaxy/SpawnActions.h"

namespace Tarv {

namespace {

class GalaxyBuffActions final : public BuffActionCallback {
public:
    float GetMineActivationTimeLeft(const Entity& mine) override { return GetMineActivationTimeLeftOf(mine); }
    int32_t GetSpaceMineCount(const Entity& player, const Entity& orbitBody) override
    {
        return CountSpaceMinesAt(player, orbitBody);
    }

    int32_t PerformDelegatedAction(const BuffInstantAction& action, const BuffInstantActionContext& context) override
    {
        if (IsSpawnAction(action.actionType))
            return PerformSpawnAction(action, context);
        return 0;
    }
};

} // namespace

void InstallGalaxyBuffActions()
{
    static GalaxyBuffActions actions;
    if (&GetBuffActions() != &actions)
        SetBuffActionCallback(&actions);
}

} // namespace Tarv
