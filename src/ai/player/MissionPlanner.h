#pragma once
// The computer players' missions as the missions see them: one
// MissionManagement per player of the galaxy, and the answers missions ask
// of their players (MissionPlannerCallback), installed while the planner
// lives: reachability, the target ordering, the style, the fallback
// staging planets from the target searches, the ally request's target and
// the taunts from the diplomacy. The parts of a computer player not built
// yet (research, build planning) answer as a player with no plans.

#include "ai/missions/MissionManagement.h"
#include "facets/orders/MissionPlannerCallback.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tarv {

class EntityGalaxyCallback;
class PlayerFacet;

class MissionPlanner final : public MissionPlannerCallback {
public:
    // The players of the galaxy's player table at construction.
    explicit MissionPlanner(EntityGalaxyCallback& galaxy);
    MissionPlanner(const MissionPlanner&) = delete;
    MissionPlanner& operator=(const MissionPlanner&) = delete;
    ~MissionPlanner();

    // The player's missions; null for a player index with no player.
    MissionManagement* For(int32_t playerIndex);
    // Each player's missions, in player order.
    void Update();

    Entity* GetRequestedTarget(int32_t playerIndex) const override;
    bool TrySendTaunt(int32_t playerIndex, TauntType kind, Entity* subject) override;
    Entity* FindMission(int32_t playerIndex, MissionType type, const Entity* target) const override;
    Entity* CreateAttackPlanetMissionForSelf(int32_t playerIndex, int32_t objective, Entity* target) override;
    Entity* CreateRaidMission(int32_t playerIndex, Entity* target, Entity* returnPlanet) override;
    Entity* GetStarWithMostShips(int32_t playerIndex) const override;
    bool RatesTargetBetter(int32_t playerIndex, int32_t objective, const Entity& a, const Entity& b) const override;
    void CollectAttackTargets(int32_t playerIndex, EntityList& out) const override;
    bool IsReachable(int32_t playerIndex, const Entity& planet) const override;
    bool IsDefensiveStyle(int32_t playerIndex) const override;
    Entity* FindFallbackStagingPlanet(int32_t playerIndex, Entity& target, EntityList& path, int32_t option,
                                      bool allowEnemies) override;

private:
    const MissionManagement* For(int32_t playerIndex) const;
    PlayerFacet* PlayerFor(int32_t playerIndex) const;

    EntityGalaxyCallback& galaxy_;
    std::vector<std::unique_ptr<MissionManagement>> players_;
};

} // namespace Tarv
