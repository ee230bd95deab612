#pragma once
// What missions ask of the computer players that run them: the request
// slot of ally requests, the reachability check and target rating of the
// target searches, the players' missions by type and target, the busiest
// star, the research a kind of mission needs, the player's style and its
// taunts. The computer players (src/ai) install their answers; without them
// the answers are those of a player with no plans: no request, every planet
// reachable, no target better than another, no missions, no busiest star,
// the research in place, not defensive, no taunts.

#include <cstdint>

namespace Tarv {

class Entity;
enum class MissionType : int32_t;
enum class TauntType : int32_t;

class MissionPlannerCallback {
public:
    // The target of the mission in the player's ally-request slot.
    virtual Entity* GetRequestedTarget(int32_t /*playerIndex*/) const { return nullptr; }
    virtual bool IsReachable(int32_t /*playerIndex*/, const Entity& /*planet*/) const { return true; }
    // Whether a is the better target than b for the player and objective.
    virtual bool RatesTargetBetter(int32_t /*playerIndex*/, int32_t /*objective*/, const Entity& /*a*/,
                                   const Entity& /*b*/) const
    {
        return false;
    }
    // The player's first mission of the type aimed at the target.
    virtual Entity* FindMission(int32_t /*playerIndex*/, MissionType /*type*/, const Entity* /*target*/) const
    {
        return nullptr;
    }
    // A started attack-planet mission of the player for itself.
    virtual Entity* CreateAttackPlanetMissionForSelf(int32_t /*playerIndex*/, int32_t /*objective*/,
                                                     Entity* /*target*/)
    {
        return nullptr;
    }
    // The star the player's sensor info counts the most ships at.
    virtual Entity* GetStarWithMostShips(int32_t /*playerIndex*/) const { return nullptr; }
    // Star bases: every subject of the research list at its maximum; mines:
    // any subject of the list at its maximum.
    virtual bool HasResearchFor(int32_t /*playerIndex*/, MissionType /*type*/) const { return true; }
    virtual bool IsDefensiveStyle(int32_t /*playerIndex*/) const { return false; }
    // The player's diplomacy offers a taunt of the kind, when its cool-downs
    // allow.
    virtual void TrySendTaunt(int32_t /*playerIndex*/, TauntType /*kind*/) {}

protected:
    ~MissionPlannerCallback() = default;
};

// The installed planner, or the one with no plans. Installing null restores
// the latter.
MissionPlannerCallback& GetMissionPlanner();
void SetMissionPlanner(MissionPlannerCallback* planner);

} // namespace Tarv
