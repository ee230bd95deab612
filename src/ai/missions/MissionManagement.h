#pragma once
// A computer player's list of its missions: the planners, the ally requests
// and the pirate raids create missions through it, the player's AI update
// runs them in the order of their priority, and a mission that is done is
// removed by the next update without running again. The list itself is
// the player's (PlayerMissionList), saved with the computer player's
// record.

#include "foundation/DebugTextRender.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class IMission;
enum class MissionType : int32_t;

class MissionManagement final {
public:
    // Of an attack mission whose target is in the busiest star system, and
    // elsewhere.
    static float GetAttackPriority(int32_t attackType, bool busiestStar, bool ownTarget);

    explicit MissionManagement(Entity& player);
    MissionManagement(const MissionManagement&) = delete;
    MissionManagement& operator=(const MissionManagement&) = delete;
    ~MissionManagement() = default;

    // Sorts the missions, then removes the done ones and updates the rest.
    void Update();

    // A mission of the named definition for this player, not started; null
    // when the definition makes no mission.
    Entity* CreateMission(std::u16string_view definitionName, Entity* target, int32_t sourcePlayerIndex,
                          float priority);
    // The started missions of the kinds.
    Entity* CreateAttackPlanetMission(Entity* target, int32_t attackType, int32_t sourcePlayerIndex);
    Entity* CreateAttackPlanetMissionForSelf(int32_t attackType, Entity* target);
    Entity* CreateBuildMinesMission(Entity* target);
    Entity* CreateExploreMission();
    Entity* CreateRaidMission(Entity* target, Entity* returnPlanet);

    Entity* FindMissionByTypeAndTarget(const Entity* target, MissionType type) const;
    void CollectMissionsOfType(EntityList& out, MissionType type) const;
    void CollectAttackMissionsOfKind(EntityList& out, int32_t attackType) const;
    void StopMissionsNotTargeting(const EntityList& targets, int32_t attackType);
    // Removes the mission when it is in the list.
    void RemoveMission(Entity& mission);

    // Stopped, cleared, out of the list and queued for removal; the next
    // mission.
    EntityList::Iterator RemoveMission(EntityList::Iterator mission);
    void RemoveAll();
    void OnShipRemoved(const Entity& entity);
    void OnTargetRemoved(const Entity& entity);

    // The list's item count.
    int32_t ComputeCheckSum() const { return missions_.Count(); }
    // The first 21 missions' lines.
    void DrawDebugText(DebugTextRender::StringList& lines) const;

    const EntityList& Missions() const { return missions_; }
    int32_t PlayerIndex() const;

    // The priority an attack mission of the type on the target gets.
    float AttackPriorityFor(const Entity* target, int32_t attackType) const;

private:

    Entity& player_;
    // Used only for an entity that is no player.
    EntityList unownedMissions_;
    EntityList& missions_;
};

} // namespace Tarv
