/*
 * Gives the buff code one object that answers its questions and carries out its delegated actions.
 * The object keeps no state: the questions go straight to free functions, and the two Perform
 * methods first pick a function by the action's type. InstallGalaxyBuffActions hands the object
 * over, and until it has run these answers are not in place.
 */
#include "galaxy/GalaxyBuffActions.h"

#include "facets/buffs/BuffActionCallback.h"
#include "facets/buffs/BuffInstantAction.h"
#include "facets/buffs/BuffOverTimeAction.h"
#include "galaxy/AutoCastPlanets.h"
#include "galaxy/MissionAnswers.h"
#include "galaxy/ModuleBuffActions.h"
#include "galaxy/ModuleConstruction.h"
#include "galaxy/SpaceMineAnswers.h"
#include "galaxy/SpawnActions.h"
#include "galaxy/StarBaseBuffAnswers.h"

namespace Tarv {

namespace {

// One forwarding line per question and per family of delegated actions.
class GalaxyBuffActions final : public BuffActionCallback {
public:
    bool IsUnderConstruction(const Entity& entity) override { return IsEntityUnderConstruction(entity); }

    void PerformDelegatedOverTimeAction(const BuffOverTimeAction& action, const BuffOverTimeContext& context) override
    {
        // An over-time action of another type does nothing here.
        if (action.actionType == BuffOverTimeActionType::DoModuleConstruction)
            PerformModuleConstruction(action, context);
    }

    PlanetModuleRoleType GetPlanetModuleRole(const Entity& entity) override { return GetModuleRole(entity); }
    bool IsOnBuildMinesMission(const Entity& entity) override { return IsMemberOfBuildMinesMission(entity); }

    int32_t GetStarBaseUpgradeLevel(Entity& owner, StarBaseUpgradePropertyType property) override
    {
        return GetStarBaseUpgradeLevelOf(owner, property);
    }
    int32_t GetStarBaseCount(const Entity& player, const Entity& orbitBody) override
    {
        return CountStarBasesAt(player, orbitBody);
    }

    void FindUnexploredPlanets(EntityList& out, const Entity& owner, bool reachableOnly, bool includeClaimed) override
    {
        // The namespace is spelled out because the bare name would find this method first, which
        // would then call itself without end.
        Tarv::FindUnexploredPlanets(out, owner, reachableOnly, includeClaimed);
    }
    void CollectCannonTargetPlanets(EntityList& out, const Entity& player) override
    {
        Tarv::CollectCannonTargetPlanets(out, player);
    }

    float GetMineActivationTimeLeft(const Entity& mine) override { return GetMineActivationTimeLeftOf(mine); }
    int32_t GetSpaceMineCount(const Entity& player, const Entity& orbitBody) override
    {
        return CountSpaceMinesAt(player, orbitBody);
    }

    int32_t PerformDelegatedAction(const BuffInstantAction& action, const BuffInstantActionContext& context) override
    {
        if (IsSpawnAction(action.actionType))
            return PerformSpawnAction(action, context);
        // The spawn family is asked first and its answer is final. Here a negative answer falls
        // through to 0, while 0 or more is passed on as it is.
        if (const int32_t done = PerformDebrisOrLevelAction(action, context); done >= 0)
            return done;
        return 0;
    }
};

} // namespace

void InstallGalaxyBuffActions()
{
    // Built on the first call and kept until the program ends, so the pointer handed over stays
    // valid; a repeated call finds it in place and changes nothing.
    static GalaxyBuffActions actions;
    if (&GetBuffActions() != &actions)
        SetBuffActionCallback(&actions);
}

} // namespace Tarv
