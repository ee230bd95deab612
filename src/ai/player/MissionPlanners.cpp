/*
 * Decides which missions a computer player should have and creates, stops or replaces them to
 * match. The colonize, capture, star base and mine planners follow one route: gather planets with
 * TargetSearches, thin and shuffle them in KeepUntargetedReachable, then create a mission for each
 * one left. The explore planner holds a number of missions instead, and the attack planner weighs
 * priorities per target. The planners keep no plans of their own: they look at the missions that
 * exist, so running them again does not double the work.
 */
#include "ai/player/MissionPlanners.h"

#include "ai/missions/MissionManagement.h"
#include "ai/missions/TargetOrdering.h"
#include "ai/player/TargetSearches.h"
#include "ai/player/ComputerPlayer.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "entitytypes/missions/Mission_Colonize.h"
#include "facets/EntityLife.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IDamage.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IOrbitBodyDefinition.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/AttackCapableShip.h"
#include "facets/orders/IMission.h"
#include "facets/orders/IOrder.h"
#include "facets/orders/MissionPlannerCallback.h"
#include "facets/orders/OrderAI.h"
#include "facets/planets/features/CapturableExtractor.h"
#include "player/knowledge/PlanetPredicates.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

#include <algorithm>

namespace Tarv {

namespace {

constexpr float kColonizePriority = 15.0f;
constexpr float kCaptureResourcesPriority = 15.0f;
// One below the other two, so a star base mission carries less weight than colonizing or
// capturing.
constexpr float kBuildStarBasePriority = 14.0f;
constexpr int32_t kStructurePlanetCount = 4;
constexpr float kStructureMinutes = 30.0f;

const PlayerOrbitBodyInfo* PlannerRecord(const Entity& body, int32_t playerIndex)
{
    const IOrbitBody* facet = body.GetIOrbitBody();
    return facet ? facet->Knowledge().GetPlayerInfo(playerIndex) : nullptr;
}

// The candidates kept by the test that no mission of the type targets yet
// and that the player can reach, in a shuffled order.
template <class Keep>
void KeepUntargetedReachable(PlayerFacet& player, EntityList& candidates, MissionType type, Keep keep)
{
    MissionManagement missions(player.Self());
    const TargetSearches searches(player);
    EntityList kept;
    for (Entity* planet : candidates) {
        // Reachability is tested last, so paths are searched only for planets that pass the other
        // two tests.
        if (keep(*planet) && !missions.FindMissionByTypeAndTarget(planet, type) &&
            searches.IsPlanetReachable(*planet))
            kept.PushBack(planet);
    }
    // Draws from the shared random stream, so the list must have the same contents and order on
    // every peer. The shuffled order is the one in which the missions are created.
    ShuffleEntities(kept);
    candidates.Swap(kept);
}

// A target whose mission could not be created is passed over; as nothing targets it yet, a later
// update can pick it again.
void StartMissions(PlayerFacet& player, const EntityList& targets, std::u16string_view definition, float priority)
{
    MissionManagement missions(player.Self());
    for (Entity* target : targets) {
        if (Entity* mission = missions.CreateMission(definition, target, player.index, priority))
            mission->GetIMission()->Start();
    }
}

// Either condition opens the planning: a player still short of four planets gets star bases and
// mines once the game has run for more than 30 minutes.
bool IsStructurePlanningOpen(PlayerFacet& player)
{
    return ComputerPlayer(player).HasReachedPlanetCount(kStructurePlanetCount, kStructureMinutes);
}

// Adds to the list without clearing it and leaves out missions that have no target.
void CollectMissionTargets(PlayerFacet& player, MissionType type, EntityList& out)
{
    EntityList found;
    MissionManagement(player.Self()).CollectMissionsOfType(found, type);
    for (Entity* mission : found) {
        if (Entity* target = mission->GetIMission()->target)
            out.PushBack(target);
    }
}

bool IsPlannerShipOnMission(const Entity& ship)
{
    const IMissionRosterMember* member = const_cast<Entity&>(ship).GetIMissionRosterMember();
    return member && member->GetMission();
}

bool IsDyingShip(const Entity& ship)
{
    const IDamage* damage = const_cast<Entity&>(ship).GetIDamage();
    return damage && damage->IsDying();
}

// Jumps, is no squad and is ready to act.
bool CanActAlone(Entity& ship)
{
    IOrder* order = ship.GetIOrder();
    // Squads are left out because they act through their owner.
    return ship.GetIHyperspace() && !ship.GetISquad() && order && order->GetOrderAI().CanActOnItsOwn(true);
}

// At a planet, one enemy damage entry above zero in the player's record is enough; without a
// record there is no known threat. Another kind of body is judged by whether it was itself damaged
// recently. A ship at no body is not threatened.
bool IsThreatenedWhereItIs(Entity& ship, int32_t playerIndex)
{
    Entity* body = GetEntityOrbitBody(&ship);
    if (!body)
        return false;
    if (body->GetIPlanet()) {
        const PlayerOrbitBodyInfo* record = PlannerRecord(*body, playerIndex);
        if (!record)
            return false;
        const FleetInfo& enemy = record->lastDetectedFleetInfoOfEnemyEntities;
        return std::any_of(enemy.dps.begin(), enemy.dps.end(), [](float dps) { return dps > 0.0f; });
    }
    const IDamage* damage = body->GetIDamage();
    return damage && damage->WasRecentlyDamaged();
}

} // namespace

void ExploreMissionPlanner::Update()
{
    // Follows the number of owned planets within narrow bounds: 0 planets still give 2 explorers,
    // 3 give 3, and 10 also give 3.
    const int32_t desired = std::clamp(player_.entities.ownedPlanets.Count(), 2, 3);
    MissionManagement missions(player_.Self());
    EntityList explorers;
    missions.CollectMissionsOfType(explorers, MissionType::Explore);
    int32_t count = explorers.Count();
    // Surplus missions are stopped from the front of the list. The count is kept by hand because
    // the list is a snapshot that does not shrink: with 3 missions and 2 desired, the first is
    // stopped and the loop ends.
    for (Entity* mission : explorers) {
        if (count <= desired)
            break;
        mission->GetIMission()->Stop();
        --count;
    }
    for (; count < desired; ++count)
        missions.CreateExploreMission();
}

void CaptureResourcesMissionPlanner::Update()
{
    EntityList candidates;
    TargetSearches(player_).CollectTargetPlanets(candidates, IsPlanetResourceCaptureable(player_.index), true);
    const int32_t index = player_.index;
    // Missions are matched by planet, so a planet with several extractors gets one capture mission
    // at a time.
    KeepUntargetedReachable(player_, candidates, MissionType::CaptureResources,
                            [index](const Entity& planet) { return HasCapturableExtractor(planet, index); });
    StartMissions(player_, candidates, u"MissionCaptureResources", kCaptureResourcesPriority);
}

void ColonizeMissionPlanner::Update()
{
    EntityList candidates;
    TargetSearches(player_).CollectTargetPlanets(candidates, IsPlanetColonizeable(player_.index), true);
    const PlayerFacet* player = &player_;
    // The general search is followed by the colonize mission's own target test, so that planets
    // the mission would reject do not get one.
    KeepUntargetedReachable(player_, candidates, MissionType::Colonize,
                            [player](const Entity& planet) { return IsValidColonizeTarget(&planet, player); });
    StartMissions(player_, candidates, u"MissionColonize", kColonizePriority);
}

void BuildStarBaseMissionPlanner::Update()
{
    if (!IsStructurePlanningOpen(player_))
        return;
    EntityList border;
    EntityList neighbours;
    TargetSearches(player_).CollectBorderPlanets(border, neighbours);
    const int32_t index = player_.index;
    KeepUntargetedReachable(player_, border, MissionType::BuildStarBase, [index](const Entity& planet) {
        const PlayerOrbitBodyInfo* record = PlannerRecord(planet, index);
        // The planet must be explored and hold fewer of the player's star bases than its
        // definition allows: with a limit of 1, it drops out at the first base and returns if that
        // base is lost.
        return record && record->isExplored &&
               record->ownedStarBases.Count() < planet.GetIOrbitBody()->GetOrbitBodyDefinition().maxStarBaseCountPerPlayer;
    });
    StartMissions(player_, border, u"MissionBuildStarBase", kBuildStarBasePriority);
}

void BuildMinesMissionPlanner::Update()
{
    // The research planner's report of a finished mine research joins the
    // gate when it is built; until then the missions' own research answer
    // stands in.
    if (!IsStructurePlanningOpen(player_) || !GetMissionPlanner().HasResearchFor(player_.index, MissionType::BuildMines))
        return;
    EntityList border;
    EntityList neighbours;
    TargetSearches(player_).CollectBorderPlanets(border, neighbours);
    const int32_t index = player_.index;
    // A smaller divisor means more mines. With a limit of 24, a Defensive player plans mines while
    // a planet has fewer than 8, the other styles while it has fewer than 6.
    const int32_t share = ComputerPlayer(player_).GetStyle() == AIStyle::Defensive ? 3 : 4;
    KeepUntargetedReachable(player_, border, MissionType::BuildMines, [index, share](const Entity& planet) {
        const PlayerOrbitBodyInfo* record = PlannerRecord(planet, index);
        return record && record->isExplored &&
               record->spaceMineCount <
                   planet.GetIOrbitBody()->GetOrbitBodyDefinition().maxSpaceMineCountPerPlayer / share;
    });
    MissionManagement missions(player_.Self());
    for (Entity* planet : border)
        missions.CreateBuildMinesMission(planet);
}

void AttackMissionPlanner::Update(int32_t attackType)
{
    using namespace AttackObjective;
    const int32_t index = player_.index;
    const TargetSearches searches(player_);
    MissionManagement missions(player_.Self());
    EntityList collected;
    switch (attackType) {
    case kAttackPlanet:
        searches.CollectTargetPlanets(collected, IsPlanetAttackableExcludePirates(index), true);
        searches.CollectTargetPlanets(collected, IsPlanetAttackableOnlyPirates(index), true);
        break;
    case kDefendPlanet:
        // Only owned planets can be defended, so no search is needed; the filter below picks those
        // that qualify.
        collected = player_.entities.ownedPlanets;
        break;
    case kClearOrbit:
        searches.CollectTargetPlanets(collected, IsPlanetClearable(index), true);
        // Orbits of owned planets are cleared as well, in addition to those the search finds.
        for (Entity* planet : player_.entities.ownedPlanets)
            collected.PushBack(planet);
        break;
    case kClearOrbitForCaptureResources:
        // Only the planets of existing capture missions are cleared for capturing, which is why
        // that planner must have run before; the colonize case works the same way.
        CollectMissionTargets(player_, MissionType::CaptureResources, collected);
        break;
    case kClearOrbitForColonize:
        CollectMissionTargets(player_, MissionType::Colonize, collected);
        break;
    default:
        // An unknown type must leave here, before missions are stopped or created for it.
        return;
    }
    EntityList candidates;
    for (Entity* planet : collected) {
        if (IsValidMissionTargetPlanet(*planet, index, attackType))
            candidates.PushBack(planet);
    }
    // Given the full collection rather than the filtered candidates, so a planet that fails the
    // validity test for now gets no new mission, yet its running one is not stopped for that
    // reason.
    if (attackType == kAttackPlanet || attackType == kClearOrbit)
        missions.StopMissionsNotTargeting(collected, attackType);
    // The order decides which targets get their missions first.
    candidates.Sort([index, attackType](Entity* a, Entity* b) { return TargetGoesBefore(index, attackType, a, b); });
    for (Entity* target : candidates) {
        const float priority = missions.AttackPriorityFor(target, attackType);
        Entity* existing = missions.FindMissionByTypeAndTarget(target, MissionType::AttackPlanet);
        // The existing mission may belong to another attack type. It stays on an equal or higher
        // priority: at 12 against 12 nothing happens, at 12 against 13 the new mission takes over.
        // Keeping it on a tie avoids rebuilding the mission on each update.
        if (existing && existing->GetIMission()->priority >= priority)
            continue;
        missions.CreateAttackPlanetMission(target, attackType, index);
        // The old mission was looked up before the new one was made, so this removes the right one
        // of the two now on the target.
        if (existing)
            missions.RemoveMission(*existing);
    }
}

void AttackMissionPlanner::UpdateRetreats()
{
    const AttackAllowances noExtraRoles;
    for (Entity* frigate : player_.entities.ownedFrigates) {
        if (IsDyingShip(*frigate) || IsPlannerShipOnMission(*frigate))
            continue;
        IAttacker* attacker = frigate->GetIAttacker();
        // Comes before the tests below, so that frigates able to attack also lose auto attack
        // while they have no mission. RestoreAutoAttack is the counterpart.
        if (attacker)
            attacker->autoAttackRange = AutoAttackRangeType::None;
        // From here on only frigates unfit for attack are handled. CanActAlone has made sure of
        // the order facet that is dereferenced next.
        if (IsAttackCapableShip(*frigate, noExtraRoles) || !CanActAlone(*frigate) || !GetEntityOrbitBody(frigate))
            continue;
        IOrder& order = *frigate->GetIOrder();
        if (IsThreatenedWhereItIs(*frigate, player_.index))
            order.Retreat();
        else if (order.GetCurrentOrderKind() == OrderKind::kRetreat)
            order.StopAndLeaveFormation();
    }
}

void AttackMissionPlanner::RestoreAutoAttack()
{
    for (const EntityList* ships : {&player_.entities.ownedFrigates, &player_.entities.ownedCapitalShips}) {
        for (Entity* ship : *ships) {
            IAttacker* attacker = ship->GetIAttacker();
            // The earlier range was not saved, so ships set to None come back with GravityWell,
            // while those with another range keep it.
            if (attacker && !IsDyingShip(*ship) && attacker->autoAttackRange == AutoAttackRangeType::None)
                attacker->autoAttackRange = AutoAttackRangeType::GravityWell;
        }
    }
}

} // namespace Tarv
