#pragma once
// What missions ask of the computer players that run them: the request
// slot of ally requests, the reachability check and target rating of the
// target searches, the players' missions by type and target, the busiest
// star, the research a kind of mission needs, the player's style and its
// taunts; for the attack missions its fallback staging planets, the
// frigates it wants and the ships it is about to build; for the pirate
// raids a raid mission. The computer players (src/ai) install their
// answers; without them the answers are those of a player with no plans:
// no request, every planet reachable, no target better than another, no
// missions (none made either), no busiest star, the research in place, not
// defensive, no taunt sent, no fallback planet, no frigate wanted, a ship
// always on its way, the target neither observed nor approached.

#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;
enum class FrigateRoleType : int32_t;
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
    // A started raid of the player on the planet, which returns to the
    // planet it came from.
    virtual Entity* CreateRaidMission(int32_t /*playerIndex*/, Entity* /*target*/, Entity* /*returnPlanet*/)
    {
        return nullptr;
    }
    // The targets of the player's attack-planet missions, in the order its
    // missions run.
    virtual void CollectAttackTargets(int32_t /*playerIndex*/, EntityList& /*out*/) const {}
    // The star the player's sensor info counts the most ships at.
    virtual Entity* GetStarWithMostShips(int32_t /*playerIndex*/) const { return nullptr; }
    // Star bases: every subject of the research list at its maximum; mines:
    // any subject of the list at its maximum.
    virtual bool HasResearchFor(int32_t /*playerIndex*/, MissionType /*type*/) const { return true; }
    virtual bool IsDefensiveStyle(int32_t /*playerIndex*/) const { return false; }
    // The player's diplomacy sends the taunt of the kind, naming the
    // subject (null for none); whether it was sent.
    virtual bool TrySendTaunt(int32_t /*playerIndex*/, TauntType /*kind*/, Entity* /*subject*/) { return false; }
    // The player pings the entity with the ping message shown.
    virtual void PingEntity(int32_t /*playerIndex*/, Entity& /*entity*/) {}
    // The owned planet with the shortest path to the target, its path to
    // it in the list; null for none.
    virtual Entity* FindFallbackStagingPlanet(int32_t /*playerIndex*/, Entity& /*target*/, EntityList& /*path*/,
                                              int32_t /*option*/, bool /*allowEnemies*/)
    {
        return nullptr;
    }
    virtual int32_t GetWantedFrigateRoleCount(int32_t /*playerIndex*/, FrigateRoleType /*role*/) const { return 0; }
    // When a capital ship would not fit the free supply slots.
    virtual bool PrefersCapitalShipSlots(int32_t /*playerIndex*/) const { return false; }
    // The ship planner's next ship is about to come: none planned, a
    // capital ship, or a frigate affordable within 300 s.
    virtual bool IsNextShipComingSoon(int32_t /*playerIndex*/) const { return true; }
    // The player sees the target or has another ship bound for it.
    virtual bool IsTargetObservedOrApproached(int32_t /*playerIndex*/, const Entity& /*target*/) const
    {
        return false;
    }

protected:
    ~MissionPlannerCallback() = default;
};

// The installed planner, or the one with no plans. Installing null restores
// the latter.
MissionPlannerCallback& GetMissionPlanner();
void SetMissionPlanner(MissionPlannerCallback* planner);

} // namespace Tarv
