/*
 * Carries out one AI step for a player and writes the outcome into the player's own record, so the
 * object itself can be built for a single call. Update refreshes the sensor info and the combat
 * state first, then either clears the missions or lets the planners create them and the missions
 * act. A pirate raider outside computer control skips the planners but still has its missions
 * updated.
 */
#include "ai/player/ComputerPlayer.h"

#include "ai/build/BuildAI.h"
#include "ai/diplomacy/PlayerDiplomacyAI.h"
#include "ai/diplomacy/QuestManager.h"
#include "ai/missions/MissionManagement.h"
#include "ai/player/MissionPlanners.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityType.h"
#include "facets/DebugAISwitches.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/IMission.h"
#include "facets/planets/state/IPlanet.h"
#include "foundation/text/Format.h"
#include "player/PlayerAIQueries.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

namespace Tarv {

namespace {

// Out of combat only the enemy's strength counts, and it must exceed 10. In combat the ratio
// decides: enemy 300 against friendly 200 is exactly 1.5 and still Even, 320 (1.6) is Losing and
// 120 (0.6) is Winning. The planet facet is used untested, so the caller must pass a planet.
AICombatState CombatStateAt(const Entity& planet, float enemy, float friendly)
{
    const IPlanet* facet = const_cast<Entity&>(planet).GetIPlanet();
    if (!facet->IsInCombat())
        return enemy > ComputerPlayer::kEnemiesNearbyDps ? AICombatState::EnemiesNearby : AICombatState::None;
    // Keeps the division below from meeting zero; a fight with no friendly damage counts as
    // Losing.
    if (friendly <= 0.0f)
        return AICombatState::Losing;
    const float ratio = enemy / friendly;
    if (ratio > 1.5f)
        return AICombatState::Losing;
    if (ratio < 0.6666667f)
        return AICombatState::Winning;
    return AICombatState::Even;
}

} // namespace

std::u16string_view GetAICombatStateName(AICombatState state)
{
    static constexpr std::u16string_view kNames[] = {u"NONE", u"ENEMIESNEARBY", u"EVEN", u"LOSING", u"WINNING"};
    // The table follows the enum's order. A negative stored value turns into a huge index here, so
    // it falls back to NONE like one that is too large.
    const auto index = static_cast<size_t>(state);
    return index < std::size(kNames) ? kNames[index] : u"NONE";
}

void ComputerPlayer::Update()
{
    // Both refreshes come before the test below, so they also run while the AI is disabled or the
    // player is out of the game.
    UpdateSensorInfo();
    UpdateCombatState();
    PlayerAI& ai = player_.ai;
    MissionManagement missions(player_.Self());
    if (GetDebugAISwitches().aiDisabled || player_.IsOutOfGame()) {
        missions.RemoveAll();
        // Undoes the AttackMissionPlanner's switching off of auto attack, which would otherwise
        // leave the frigates passive once planning stops.
        if (ai.isPlayerAIControlActive)
            AttackMissionPlanner(player_).RestoreAutoAttack();
        return;
    }
    if (ai.isPlayerAIControlActive)
        RunPlanners();
    if (ai.isPirateRaider || ai.isPlayerAIControlActive)
        missions.Update();
}

void ComputerPlayer::RunPlanners()
{
    // Colonize and capture planning must come before the attacks, because two of the attack types
    // take their targets from those missions.
    ColonizeMissionPlanner(player_).Update();
    CaptureResourcesMissionPlanner(player_).Update();
    ExploreMissionPlanner(player_).Update();
    BuildStarBaseMissionPlanner(player_).Update();
    BuildMinesMissionPlanner(player_).Update();
    AttackMissionPlanner attack(player_);
    using namespace AttackObjective;
    // The types compete for the same targets: a later one replaces an existing attack mission only
    // with a higher priority.
    for (int32_t attackType :
         {kAttackPlanet, kClearOrbit, kClearOrbitForColonize, kClearOrbitForCaptureResources, kDefendPlanet})
        attack.Update(attackType);
    attack.UpdateRetreats();
    BuildAI(player_).Update();
    PlayerDiplomacyAI(player_).Update();
    QuestManager(player_).CleanUp();
}

void ComputerPlayer::UpdateSensorInfo()
{
    const EntityGalaxyCallback* galaxy = player_.Self().galaxy;
    if (!galaxy)
        return;
    player_.GetSensorInfo()->Update(galaxy->EntitiesOfType(EntityType::Star),
                                    galaxy->EntitiesOfType(EntityType::Planet));
}

void ComputerPlayer::UpdateCombatState()
{
    AICombatState state = AICombatState::None;
    // Starts below zero so that a planet with no damage on either side can still be chosen. With
    // no recorded planet at all the state stays None.
    float best = -1.0f;
    for (Entity* body : player_.entities.detectedOrbitBodies) {
        const IOrbitBody* orbitBody = body->GetIOrbitBody();
        const PlayerOrbitBodyInfo* record =
            body->GetIPlanet() && orbitBody ? orbitBody->Knowledge().GetPlayerInfo(player_.index) : nullptr;
        if (!record)
            continue;
        const float enemy = record->lastDetectedFleetInfoOfEnemyEntities.GetTotalDps();
        const float friendly = record->lastDetectedFleetInfoOfOwnedEntities.GetTotalDps() +
                               record->lastDetectedFleetInfoOfAlliedEntities.GetTotalDps();
        // The stronger side ranks the planet, not the sum: 50 against 400 outranks 300 against
        // 300. On equal ranks the earlier planet in the list stays.
        const float rank = std::max(enemy, friendly);
        if (rank > best) {
            best = rank;
            state = CombatStateAt(*body, enemy, friendly);
        }
    }
    player_.ai.combatState = static_cast<int32_t>(state);
}

std::u16string ComputerPlayer::FormatCombatStateLine() const
{
    return FormatString(u"Player Owner Combat State: %s",
                        GetAICombatStateName(static_cast<AICombatState>(player_.ai.combatState)));
}

AIStyle ComputerPlayer::GetStyle() const
{
    return GetPlayerAIStyle(player_);
}

bool ComputerPlayer::HasReachedPlanetCount(int32_t n, float minutes) const
{
    return HasPlayerReachedPlanetCount(player_, n, minutes);
}

} // namespace Tarv
