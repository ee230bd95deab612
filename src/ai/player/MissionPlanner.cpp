/*
 * Answers the missions' questions about a player index by handing them to that player's
 * MissionManagement, facet or target searches. The constructor builds one MissionManagement per
 * player and then installs the planner globally; the destructor takes it out again. Lookups go
 * through For and PlayerFor, and where these give null the answer becomes null, false or an
 * untouched list, so callers need not check the index first.
 */
#include "ai/player/MissionPlanner.h"

#include "ai/diplomacy/PlayerDiplomacyAI.h"
#include "ai/missions/TargetOrdering.h"
#include "ai/player/TargetSearches.h"
#include "ai/player/ComputerPlayer.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/PlayerQueries.h"
#include "facets/display/IPing.h"
#include "facets/orders/IMission.h"
#include "game/commands/CommandGameCallback.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerSensorInfo.h"

namespace Tarv {

MissionPlanner::MissionPlanner(EntityGalaxyCallback& galaxy) : galaxy_(galaxy)
{
    for (int32_t index = 0; index < galaxy.GetPlayerCount(); ++index) {
        Entity* player = galaxy.GetPlayerEntity(index);
        // An index without a player still gets a null slot, which keeps positions in the table
        // equal to player indices. The table is filled only here, so a player entity that appears
        // later has no missions in it.
        players_.push_back(player ? std::make_unique<MissionManagement>(*player) : nullptr);
    }
    // Installed last, when the table is complete.
    SetMissionPlanner(this);
}

MissionPlanner::~MissionPlanner()
{
    // Another planner may have been installed since; clearing without this test would remove that
    // one.
    if (&GetMissionPlanner() == this)
        SetMissionPlanner(nullptr);
}

MissionManagement* MissionPlanner::For(int32_t playerIndex)
{
    // With 10 slots, indices -1 and 10 both give null, and so does an empty slot within the range.
    return playerIndex >= 0 && playerIndex < static_cast<int32_t>(players_.size())
               ? players_[static_cast<size_t>(playerIndex)].get()
               : nullptr;
}

// Shares the bounds check of the other overload; the cast is sound because that one changes
// nothing.
const MissionManagement* MissionPlanner::For(int32_t playerIndex) const
{
    return const_cast<MissionPlanner*>(this)->For(playerIndex);
}

void MissionPlanner::Update()
{
    for (const std::unique_ptr<MissionManagement>& missions : players_) {
        if (missions)
            missions->Update();
    }
}

Entity* MissionPlanner::GetRequestedTarget(int32_t playerIndex) const
{
    // The chain can end at each step: no player, no requested mission, or an entity without the
    // mission facet all give null.
    const PlayerFacet* player = PlayerFor(playerIndex);
    const Entity* mission = player ? player->ai.diplomacy.allyRequestMission : nullptr;
    const IMission* facet = mission ? const_cast<Entity*>(mission)->GetIMission() : nullptr;
    return facet ? facet->target : nullptr;
}

// The subject is named as the game shows it, where a game shows names.
bool MissionPlanner::TrySendTaunt(int32_t playerIndex, TauntType kind, Entity* subject)
{
    PlayerFacet* player = PlayerFor(playerIndex);
    if (!player)
        return false;
    const PingCallback* names = GetCommandGameCallback().PingServices();
    // The name stays empty without a subject or without the ping services, and the taunt is still
    // tried.
    const std::u16string_view name = subject && names ? names->GetDisplayName(*subject) : std::u16string_view();
    return PlayerDiplomacyAI(*player).TrySendTaunt(kind, name);
}

Entity* MissionPlanner::FindMission(int32_t playerIndex, MissionType type, const Entity* target) const
{
    const MissionManagement* missions = For(playerIndex);
    return missions ? missions->FindMissionByTypeAndTarget(target, type) : nullptr;
}

Entity* MissionPlanner::CreateAttackPlanetMissionForSelf(int32_t playerIndex, int32_t objective, Entity* target)
{
    MissionManagement* missions = For(playerIndex);
    return missions ? missions->CreateAttackPlanetMissionForSelf(objective, target) : nullptr;
}

Entity* MissionPlanner::CreateRaidMission(int32_t playerIndex, Entity* target, Entity* returnPlanet)
{
    MissionManagement* missions = For(playerIndex);
    return missions ? missions->CreateRaidMission(target, returnPlanet) : nullptr;
}

// Reads the star worked out at the last sensor refresh, which ComputerPlayer::Update makes at the
// start of a player's step; nothing is counted here.
Entity* MissionPlanner::GetStarWithMostShips(int32_t playerIndex) const
{
    PlayerQueries* player = GetPlayerQueries(galaxy_.GetPlayerEntity(playerIndex));
    const AllPlayerSensorInfo* sensors = player ? player->GetSensorInfo() : nullptr;
    return sensors ? sensors->starWithMostShips : nullptr;
}

bool MissionPlanner::RatesTargetBetter(int32_t playerIndex, int32_t objective, const Entity& a, const Entity& b) const
{
    // True means a is taken before b. The attack planner sorts its candidates with the same
    // function, so missions and planner agree on the order.
    return TargetGoesBefore(playerIndex, objective, &a, &b);
}

// Adds to the list without clearing it. Missions without a target are skipped, and a planet
// targeted by two attack missions appears twice.
void MissionPlanner::CollectAttackTargets(int32_t playerIndex, EntityList& out) const
{
    const MissionManagement* missions = For(playerIndex);
    if (!missions)
        return;
    EntityList attacks;
    missions->CollectMissionsOfType(attacks, MissionType::AttackPlanet);
    for (Entity* mission : attacks) {
        if (Entity* target = mission->GetIMission()->target)
            out.PushBack(target);
    }
}

PlayerFacet* MissionPlanner::PlayerFor(int32_t playerIndex) const
{
    return GetPlayerFacet(galaxy_.GetPlayerEntity(playerIndex));
}

// An index without a player counts as unable to reach anything. The cast is needed because the
// search takes a mutable planet.
bool MissionPlanner::IsReachable(int32_t playerIndex, const Entity& planet) const
{
    PlayerFacet* player = PlayerFor(playerIndex);
    return player && TargetSearches(*player).IsPlanetReachable(const_cast<Entity&>(planet));
}

bool MissionPlanner::IsDefensiveStyle(int32_t playerIndex) const
{
    PlayerFacet* player = PlayerFor(playerIndex);
    return player && ComputerPlayer(*player).GetStyle() == AIStyle::Defensive;
}

// Option 0 keeps to paths clear of hostile forces, 1 goes through them;
// allowing enemies takes in owned planets where enemies were seen.
Entity* MissionPlanner::FindFallbackStagingPlanet(int32_t playerIndex, Entity& target, EntityList& path,
                                                  int32_t option, bool allowEnemies)
{
    // Without a player the path is left as it was, so the returned planet has to be tested before
    // the path is used.
    PlayerFacet* player = PlayerFor(playerIndex);
    return player ? TargetSearches(*player).FindNearestOwnedPlanet(target, &path, option != 0, allowEnemies)
                  : nullptr;
}

} // namespace Tarv
