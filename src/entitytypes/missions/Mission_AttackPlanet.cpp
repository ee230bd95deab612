/*
 * Runs a mission against or for one planet as a small state machine: ships assemble at staging
 * bodies, launch together, attack, and fall back to assembling when the fight no longer pays.
 * UpdateKind drives it on each update, refilling the roster at intervals and then letting
 * ShouldAttack, IsReadyToLaunch and CanLaunch choose the state. Forces are compared as FleetInfo
 * summaries: the roster's are built from its ships, while enemy and allied ones come from what the
 * owner last detected. Ally requests take the same path with looser roster rules and no special
 * ships.
 */
#include "entitytypes/missions/Mission_AttackPlanet.h"

#include "archive/Archive.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/FacetState.h"
#include "facets/PlayerQueries.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/combat/IBombPlanetDefinition.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/combat/IWeaponOwnerDefinition.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IFormation.h"
#include "facets/orders/IOrder.h"
#include "facets/orders/MissionPlannerCallback.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/units/FrigateRoles.h"
#include "foundation/GameClock.h"
#include "foundation/math/FloatMath.h"
#include "player/knowledge/FleetInfo.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "player/PlayerSystem.h"
#include "facets/TauntType.h"

#include <cmath>

namespace Tarv {

namespace {

// Indexed directly by state, so the order must follow the state values from 0.
constexpr const char16_t* kAttackStateNames[] = {u"AssembleForLaunch", u"Launching", u"Attack", u"Retreat"};
// Indexed by the reason plus one, so the first name belongs to -1. A new reason needs its name at
// the matching place.
constexpr const char16_t* kLaunchReasonNames[] = {u"Invalid",     u"HomePlanetBomb",     u"LastPlanetBomb",
                                                  u"RosterReady", u"WillDefeat",         u"WaitForShipTooLong",
                                                  u"SiegeCanTakeOutPlanet"};
// The summary of a body the player has no record of.
const FleetInfo kNoForces;

// Both saved times are compared with this clock as floats, so they must be set from it too.
float AttackNow()
{
    return static_cast<float>(GetGameTime());
}

// A's time to destroy B over B's time to destroy A.
float AttackKillTimeRatio(const FleetInfo& a, const FleetInfo& b)
{
    return FleetInfo::GetTimeToDestroyRatio(a, b);
}

// The saved float as a time: one that is no number starts from 0.
float AttackTimeOrZero(float value)
{
    // Without this a NaN or infinite assignment time would never compare as reached, and the
    // roster would never be filled again.
    return std::isfinite(value) ? value : 0.0f;
}

} // namespace

// --- Names and small questions -------------------------------------------------------------------

const char16_t* Mission_AttackPlanet::GetStateName() const
{
    // Null for a state outside the table, such as kNoState. DrawKindDebugText turns it into empty
    // text.
    return state >= kAssembleForLaunch && state <= kRetreat ? kAttackStateNames[state] : nullptr;
}

const char16_t* Mission_AttackPlanet::GetLaunchReasonName() const
{
    return launchReason >= kNoReason && launchReason <= kSiegeCanTakeOutPlanet ? kLaunchReasonNames[launchReason + 1]
                                                                                 : nullptr;
}

bool Mission_AttackPlanet::IsAllyRequest() const
{
    return attackType == AttackObjective::kAllyRequestAttackPlanet ||
           attackType == AttackObjective::kAllyRequestDefendPlanet;
}

bool Mission_AttackPlanet::IsTargetHostile() const
{
    const PlayerFacet* player = OwnerPlayer();
    return target && player && player->IsHostileToEntity(target);
}

// An ally request never draws siege frigates, even against a hostile planet.
bool Mission_AttackPlanet::IsSiegeAllowed() const
{
    return !IsAllyRequest() && IsTargetHostile();
}

// A scout is wanted only while assembling and only as long as the target cannot be seen. Once it
// comes into view, UpdateRosterNeed marks the scout as not needed.
bool Mission_AttackPlanet::IsScoutAllowed() const
{
    const PlayerFacet* player = OwnerPlayer();
    return !IsAllyRequest() && state == kAssembleForLaunch && target && player && !player->CanSeeEntity(*target);
}

// One of the three target types with any weight is enough. The weights are those last detected, so
// they can lag behind what is really there.
bool Mission_AttackPlanet::IsAntiModuleAllowed() const
{
    const FleetInfo& enemy = EnemyAt(target);
    return !IsAllyRequest() &&
           (enemy.targetTypeWeight[11] > 0.0f || enemy.targetTypeWeight[12] > 0.0f || enemy.targetTypeWeight[13] > 0.0f);
}

bool Mission_AttackPlanet::IsAntiMineAllowed() const
{
    return !IsAllyRequest() && EnemyAt(target).targetTypeWeight[FleetInfo::kMineTargetType] > 0.0f;
}

// The first scout in roster order holds the post. UpdateRosterNeed marks any further scout as not
// needed.
Entity* Mission_AttackPlanet::GetDesignatedScout() const
{
    for (Entity* ship : roster) {
        if (IsFrigateOfRoleType(ship, FrigateRoleType::Scout))
            return ship;
    }
    return nullptr;
}

// The values are matched to the struct's members by position, so their order must be kept in step
// with its declaration.
AttackAllowances Mission_AttackPlanet::Allowances() const
{
    return {IsSiegeAllowed(), IsScoutAllowed(), IsAntiModuleAllowed(), IsAntiMineAllowed()};
}

// Always gives a summary to read, kNoForces when there is no record, so callers need no null test.
// The reference points into the record, so it should not be kept beyond the current update.
const FleetInfo& Mission_AttackPlanet::EnemyAt(const Entity* body) const
{
    const PlayerOrbitBodyInfo* record = Knows(body);
    return record ? record->lastDetectedFleetInfoOfEnemyEntities : kNoForces;
}

const FleetInfo& Mission_AttackPlanet::AlliedAt(const Entity* body) const
{
    const PlayerOrbitBodyInfo* record = Knows(body);
    return record ? record->lastDetectedFleetInfoOfAlliedEntities : kNoForces;
}

const FleetInfo& Mission_AttackPlanet::OwnedAt(const Entity* body) const
{
    const PlayerOrbitBodyInfo* record = Knows(body);
    return record ? record->lastDetectedFleetInfoOfOwnedEntities : kNoForces;
}

// The answer is -1 for a body that is not rated, such as a star or the target itself, and 0 to 2
// for rising danger. The ratio is the owner's time to destroy the enemy over the enemy's time to
// destroy the owner: 0.1 gives 0, 2 gives 1, 4 still gives 1 and 5 gives 2.
int32_t Mission_AttackPlanet::GetOrbitBodyDangerRating(int32_t playerIndex, const Entity* body, const Entity* target)
{
    if (playerIndex < 0 || !body || body == target || body->GetIStar() || !body->GetIOrbitBody())
        return -1;
    const PlayerOrbitBodyInfo* record = body->GetIOrbitBody()->Knowledge().GetPlayerInfo(playerIndex);
    if (!record || !record->lastDetectedFleetInfoOfEnemyEntities.HasAnyDps())
        return 0;
    const float ratio =
        AttackKillTimeRatio(record->lastDetectedFleetInfoOfOwnedEntities, record->lastDetectedFleetInfoOfEnemyEntities);
    return ratio <= 0.1f ? 0 : (ratio <= 4.0f ? 1 : 2);
}

// --- Life cycle --------------------------------------------------------------------------------

void Mission_AttackPlanet::StartKind()
{
    state = kAssembleForLaunch;
    // Set to the present so that the first update fills the roster at once, as the test there
    // accepts equal times.
    nextTimeToAssignAttackFleet = AttackNow();
}

// The order matters. Old orders are cleared and formations left first, so that the retreat orders
// given next are not wiped. The roster is emptied after that, because RetreatRoster still needs
// its ships. The state must still be kRetreat on entry for the ships to retreat.
void Mission_AttackPlanet::StopKind()
{
    for (Entity* ship : roster) {
        if (IOrder* order = ship->GetIOrder())
            order->ClearOrderQueue(true);
        if (IFormation* formation = GetMemberFormation(*ship))
            formation->RemoveMember(ship, true);
    }
    if (state == kRetreat)
        RetreatRoster();
    RemoveAllFromRoster();
    state = kNoState;
}

// Checks that end the mission come first, then the roster, then the state. The state blocks follow
// each other as separate tests, so one update can pass from assembling to launching and give the
// launch orders straight away.
void Mission_AttackPlanet::UpdateKind(float)
{
    // Set anew on each update. The launching block below switches it off again, so ships under way
    // do not break off to fight.
    SetRosterAutoAttackRange(roster, target, AutoAttackRangeType::GravityWell, true);
    if (!target || !IsValidMissionTargetPlanet(*target, playerOwnerIndex, attackType)) {
        Stop();
        SendRequestFinishedTaunt();
        return;
    }
    if (ShouldRetreatFromPirates()) {
        // Must be set before Stop, since StopKind sends the ships away only in this state.
        state = kRetreat;
        Stop();
        return;
    }
    if (IsDone())
        return;
    const float now = AttackNow();
    if (nextTimeToAssignAttackFleet <= now) {
        isRosterComplete = false;
        nextTimeToAssignAttackFleet = now + kAssignPeriod;
        // A request from an ally is filled without weighing strength, so AssignRoster counts it as
        // complete with the first ship.
        AssignRoster(!IsAllyRequest());
    }
    EntityList staging;
    FleetInfo staged;
    const int32_t count = UpdateStaging(staging, staged, state == kAssembleForLaunch);
    // Asked whatever the state is, so ships that already hold the target turn the mission to
    // attack without a launch.
    if (ShouldAttack()) {
        if (state != kAttack) {
            state = kAttack;
            // Set only on entering the attack, so the quiet time of an ally request is measured
            // from there and not from the latest update.
            attackStartTime = now;
            const EntityGalaxyCallback* world = galaxy;
            // Only the local player is taunted, and only by a roster of 11 ships or more. The test
            // against -1 keeps an unowned planet from matching when there is no local player.
            if (world && GetEntityPlayerIndex(target) == world->GetLocalPlayerIndex() &&
                GetEntityPlayerIndex(target) != -1 && roster.Count() > 10)
                GetMissionPlanner().TrySendTaunt(playerOwnerIndex, TauntType::HostileFleetEnrouteForAttack, target);
        }
    } else if (state == kAttack) {
        // The ships at the target are no longer enough, so the mission gathers again instead of
        // ending.
        state = kAssembleForLaunch;
    }
    if (state == kAssembleForLaunch) {
        if (IsReadyToLaunch(staged, count, 1.25f)) {
            if (CanLaunch(staging))
                state = kLaunching;
        } else {
            GatherAtStaging(staging);
        }
    }
    if (state == kLaunching) {
        // Asked again on each update while launching. When the staging bodies turn dangerous or no
        // ship is left to send, the mission goes back to assembling.
        if (CanLaunch(staging)) {
            OrderRosterToTarget(roster, target, true);
            SetRosterAutoAttackRange(roster, target, AutoAttackRangeType::None, false);
        } else {
            state = kAssembleForLaunch;
        }
    }
    if (state == kAttack) {
        IssueAttackOrders();
        // An ally request has no end of its own, so it finishes when the target is not hostile, no
        // enemy damage is known there and the attack has lasted beyond kQuietTargetSeconds.
        if (IsAllyRequest() && !IsTargetHostile() && !(EnemyAt(target).GetTotalDps() > 0.0f) &&
            now - attackStartTime > kQuietTargetSeconds) {
            Stop();
            SendRequestFinishedTaunt();
        }
    }
    // Covers a retreat state that was read from a save, since the pirate check above stops the
    // mission and returns by itself.
    if (state == kRetreat)
        Stop();
    DetachAntiMineFrigates();
}

// --- Recruiting --------------------------------------------------------------------------------

bool Mission_AttackPlanet::CanRecruitShip(Entity& ship) const
{
    // Three tests must pass: the ship fits an allowed role, it may leave its present mission for
    // this one, and it can move to the target. The allowances are worked out once so that the
    // first two judge by the same set.
    const AttackAllowances allowed = Allowances();
    IMove* move = ship.GetIMove();
    return IsAttackCapableShip(ship, allowed) &&
           CanReassignShipForRoles(ship, *this, allowed.siege, allowed.scout, allowed.antiModule, allowed.antiMine) &&
           move && move->CheckCanMoveTo(target, false, true) == IMove::kCanMove;
}

// Special frigates are needed only while their task is allowed, whatever the roster's strength.
// Other ships are needed until the roster is complete. Because AssignRoster counts ships in a
// fixed order, those counted after that point become the surplus.
void Mission_AttackPlanet::UpdateRosterNeed(Entity& ship)
{
    IMissionRosterMember* member = ship.GetIMissionRosterMember();
    if (!member)
        return;
    const bool siege = IsSiegeFrigate(&ship);
    const bool scout = IsFrigateOfRoleType(&ship, FrigateRoleType::Scout);
    const bool antiModule = IsFrigateOfRoleType(&ship, FrigateRoleType::AntiModule);
    bool needed = false;
    if (siege && IsSiegeAllowed())
        needed = true;
    else if (scout && IsScoutAllowed() && GetDesignatedScout() == &ship)
        needed = true;
    else if (antiModule && IsAntiModuleAllowed())
        needed = true;
    else if (IsFrigateOfRoleType(&ship, FrigateRoleType::AntiMine))
        needed = IsAntiMineAllowed();
    else if (!siege && !scout && !antiModule)
        needed = !isRosterComplete;
    member->SetNotNeeded(!needed);
}

// The ship is added before the test, so the one that tips the balance is part of the sum.
// Completion needs both a margin of 1.5 over the enemy and a time of at most 300 to destroy its
// non-combat hit points. Only an attack-capable ship can trigger it, and it is not undone during
// the pass.
void Mission_AttackPlanet::AddShipToRosterStrength(Entity& ship, const FleetInfo& enemy, FleetInfo& strength)
{
    strength.AddEntity(ship, false, galaxy ? galaxy->GetPlayerEntity(playerOwnerIndex) : nullptr, false);
    if (IsAttackCapableShip(ship, Allowances()) && !isRosterComplete && FleetInfo::IsOutmatchedBy(enemy, strength, 1.5f) &&
        FleetInfo::GetTimeToDestroy(enemy.nonCombatHitPoints, strength) <= 300.0f)
        isRosterComplete = true;
}

// Counts in three passes: members at known bodies, members at no body, then new recruits. Members
// thus fill the needed strength before newcomers do, and within the first and last pass ships
// nearer the target come first.
void Mission_AttackPlanet::AssignRoster(bool considerStrength)
{
    isRosterComplete = false;
    PlayerFacet* player = OwnerPlayer();
    if (!player || !target)
        return;
    EntityList bodies(player->GetDetectedOrbitBodies());
    const Entity& goal = *target;
    bodies.Sort([&goal](Entity* a, Entity* b) {
        return GetEntityDistance(*a, goal, false) < GetEntityDistance(*b, goal, false);
    });
    const FleetInfo& enemy = EnemyAt(target);
    FleetInfo strength;
    const auto count = [&](Entity& ship) {
        // The need is judged before the ship's strength is added, so the ship that completes the
        // roster is itself still needed.
        UpdateRosterNeed(ship);
        if (considerStrength)
            AddShipToRosterStrength(ship, enemy, strength);
    };
    for (Entity* body : bodies) {
        const PlayerOrbitBodyInfo* record = Knows(body);
        for (Entity* ship : record ? record->ownedCapitalShipsAndFrigates : EntityList()) {
            const IMissionRosterMember* member = ship->GetIMissionRosterMember();
            if (member && member->GetMission() == this)
                count(*ship);
        }
    }
    // Members between bodies are on no body's list, so the first pass missed them. The test for no
    // orbit body keeps ships from being counted twice.
    for (Entity* ship : EntityList(roster)) {
        const IChild* child = ship->GetIChild();
        if (!child || !child->GetOrbitBody())
            count(*ship);
    }
    for (Entity* body : bodies) {
        const PlayerOrbitBodyInfo* record = Knows(body);
        if (!record)
            continue;
        // Loops over a copy, so that assigning ships cannot disturb the list being walked.
        for (Entity* ship : EntityList(record->ownedCapitalShipsAndFrigates)) {
            const IMissionRosterMember* member = ship->GetIMissionRosterMember();
            // Members are skipped because they were counted above; counting them again would make
            // the roster look stronger than it is.
            if ((member && member->GetMission() == this) || !CanRecruitShip(*ship))
                continue;
            // The ship must join before it is counted: UpdateRosterNeed finds the designated scout
            // in the roster, so a scout not yet in it would be marked as not needed.
            AssignToMission(*ship, *this);
            count(*ship);
        }
    }
    // Without the strength test nothing else would set the flag, so one ship is enough.
    if (!considerStrength && !roster.IsEmpty())
        isRosterComplete = true;
    if (isRosterComplete)
        return;
    // Help is asked for only while the roster is incomplete, and sooner for a defence. Enemy
    // damage of 7000 asks when defending but not when attacking, which takes more than 10000.
    const float damage = enemy.GetTotalDps();
    if (attackType == AttackObjective::kDefendPlanet && damage > 5000.0f)
        SendAllyHelpRequest(TauntType::AllyDefenseRequest);
    else if (attackType == AttackObjective::kAttackPlanet && damage > 10000.0f)
        SendAllyHelpRequest(TauntType::AllyAttackRequest);
}

// The request is for the human at this machine only: there must be a local player other than the
// owner, with a mutual peace treaty. The owner must also see the target at this moment.
void Mission_AttackPlanet::SendAllyHelpRequest(TauntType kind)
{
    const PlayerFacet* player = OwnerPlayer();
    if (!target || !player || !galaxy)
        return;
    const int32_t local = galaxy->GetLocalPlayerIndex();
    if (local == -1 || local == playerOwnerIndex || !player->HasMutualAlliance(local, AllianceType::PeaceTreaty, false) ||
        !player->CanSeeEntity(*target))
        return;
    MissionPlannerCallback& planner = GetMissionPlanner();
    // The ping follows only a taunt that was sent, so the planet is not marked without a message
    // to explain it.
    if (planner.TrySendTaunt(playerOwnerIndex, kind, target))
        planner.PingEntity(playerOwnerIndex, *target);
}

// Goes to the local player only when that player made the request. UpdateKind calls it after Stop,
// so attackType and sourcePlayerIndex must outlast the stop.
void Mission_AttackPlanet::SendRequestFinishedTaunt()
{
    if (IsAllyRequest() && galaxy && sourcePlayerIndex == galaxy->GetLocalPlayerIndex() && sourcePlayerIndex != -1)
        GetMissionPlanner().TrySendTaunt(playerOwnerIndex, TauntType::AllyRequestFinished, nullptr);
}

// --- Launching and attacking -------------------------------------------------------------------

bool Mission_AttackPlanet::ShouldRetreatFromPirates() const
{
    // Applies only to the owner's own planet. The first record is the pirate player's, which lists
    // the pirates' own ships there; the second is the owner's. The mission gives way when pirates
    // are present and the owner has nothing attackable left.
    const PlayerFacet* player = OwnerPlayer();
    const PlayerSystem* system = player ? player->System() : nullptr;
    const PlayerQueries* pirate = GetPlayerQueries(system ? system->FindPirateRaiderPlayer() : nullptr);
    const IOrbitBody* body = target ? target->GetIOrbitBody() : nullptr;
    if (!pirate || !body || !target->GetIPlanet() || GetEntityPlayerIndex(target) != playerOwnerIndex)
        return false;
    const PlayerOrbitBodyInfo* pirates = body->Knowledge().GetPlayerInfo(pirate->GetPlayerIndex());
    const PlayerOrbitBodyInfo* own = Knows(target);
    return pirates && !pirates->attackableFriendlyChildren.IsEmpty() &&
           (!own || own->attackableFriendlyChildren.IsEmpty());
}

// Either attackable enemy siege ships or enemy capital ships are enough; other enemies do not
// count as a threat here.
bool Mission_AttackPlanet::IsPlanetThreatened(const Entity* planet) const
{
    const PlayerOrbitBodyInfo* record = Knows(planet);
    return record && (!record->attackableEnemySiegeShips.IsEmpty() || !record->enemyCapitalShips.IsEmpty());
}

bool Mission_AttackPlanet::IsHomePlanetThreatened() const
{
    const PlayerFacet* player = OwnerPlayer();
    return player && target && player->GetHomePlanet() == target && target->GetIPlanet() && IsPlanetThreatened(target);
}

// Holds only while the target is the one planet the owner has left, so a second planet turns it
// off.
bool Mission_AttackPlanet::IsLastPlanetThreatened() const
{
    const PlayerFacet* player = OwnerPlayer();
    return player && target && player->entities.ownedPlanets.Count() == 1 &&
           player->entities.ownedPlanets.Front() == target && IsPlanetThreatened(target);
}

// Stops a launch that would send nobody. With 3 ships at the target and 2 at staging it allows
// one; with all 5 at the target it does not. When no ship has arrived yet it allows one without
// counting those on the way.
bool Mission_AttackPlanet::CanLaunch(const EntityList& staging) const
{
    if (!AreStagingBodiesSafe(staging))
        return false;
    int32_t atTarget = 0;
    int32_t bound = 0;
    for (const Entity* ship : roster) {
        const IChild* child = ship->GetIChild();
        if (!child)
            continue;
        if (child->GetOrbitBody() == target) {
            ++atTarget;
            continue;
        }
        Entity* heading = child->GetCurrentOrbitBody();
        if (heading && (heading == target || staging.Contains(heading)))
            ++bound;
    }
    return atTarget == 0 || bound > 0;
}

// Tries the reasons from the most pressing down and records the one that applied in launchReason.
// A threatened home or last planet needs no comparison of strength, only the whole roster staged.
bool Mission_AttackPlanet::IsReadyToLaunch(const FleetInfo& staged, int32_t count, float margin)
{
    if (count < 1)
        return false;
    const bool all = count == roster.Count();
    if (all && IsHomePlanetThreatened()) {
        launchReason = kHomePlanetBomb;
        return true;
    }
    if (all && IsLastPlanetThreatened()) {
        launchReason = kLastPlanetBomb;
        return true;
    }
    FleetInfo united(staged);
    // Allied forces already at the target count towards the strength, so fewer own ships are
    // needed beside them.
    united.Add(AlliedAt(target));
    const FleetInfo& enemy = EnemyAt(target);
    bool reason = false;
    if (isRosterComplete && all) {
        launchReason = kRosterReady;
        reason = true;
    } else if (FleetInfo::IsOutmatchedBy(enemy, united, margin)) {
        launchReason = kWillDefeat;
        reason = true;
    }
    if (reason) {
        // Mines at the target wait for the anti-mine frigates the player
        // wants.
        const bool waitForMineSweepers =
            IsAntiMineAllowed() && staged.frigateRoleWeight[static_cast<int32_t>(FrigateRoleType::AntiMine)] < 1.0f &&
            static_cast<float>(GetMissionPlanner().GetWantedFrigateRoleCount(playerOwnerIndex, FrigateRoleType::AntiMine)) >
                staged.frigateRoleWeight[static_cast<int32_t>(FrigateRoleType::AntiMine)];
        if (!waitForMineSweepers)
            return true;
    }
    // Also reached when the launch is held back for mine sweepers. Once no new ship is expected, a
    // whole roster goes at a quarter of the margin: 1.25 becomes 0.3125.
    if (!IsWaitingForShip() && all && FleetInfo::IsOutmatchedBy(enemy, united, margin * 0.25f)) {
        launchReason = kWaitForShipTooLong;
        return true;
    }
    return false;
}

// With 500 slots, 300 used by frigates and 150 by capital ships, 50 are free. A dearest frigate of
// 60 blocks, one of 50 does not. A capital ship that does not fit blocks only when the planner
// prefers capital ships, since frigates could still be built.
bool Mission_AttackPlanet::IsSupplyBlocked() const
{
    const PlayerFacet* player = OwnerPlayer();
    if (!player)
        return false;
    const PlayerEconomyShipSlots& slots = player->economy.shipSlots;
    const float free = slots.maxSupplySlots - slots.supplySlotsUsedByFrigates.value - slots.supplySlotsUsedByCapitalShips.value;
    if (player->economy.highestFrigateSlotCost > free)
        return true;
    if (player->economy.highestCapitalShipSlotCost > free)
        return GetMissionPlanner().PrefersCapitalShipSlots(playerOwnerIndex);
    return false;
}

// Being short of supply or without a frigate factory counts as not waiting, so the mission is not
// held up for a ship that cannot be built.
bool Mission_AttackPlanet::IsWaitingForShip() const
{
    const PlayerFacet* player = OwnerPlayer();
    if (!player || IsSupplyBlocked() ||
        player->entities.CountPlanetModulesOfType(PlanetModuleRoleType::FRIGATEFACTORY, true) == 0)
        return false;
    return GetMissionPlanner().IsNextShipComingSoon(playerOwnerIndex);
}

bool Mission_AttackPlanet::ShouldAttack()
{
    // All roles are allowed here, so each attack-capable ship at the target counts, whatever this
    // mission would recruit.
    const AttackAllowances all{true, true, true, true};
    const Entity* playerEntity = galaxy ? galaxy->GetPlayerEntity(playerOwnerIndex) : nullptr;
    FleetInfo fighting;
    FleetInfo siege;
    EntityList siegeShips;
    EntityList others;
    SplitSiegeShipsAtBody(siegeShips, &others, target);
    for (Entity* ship : roster) {
        const IChild* child = ship->GetIChild();
        if (child && child->GetOrbitBody() == target && IsAttackCapableShip(*ship, all))
            fighting.AddEntity(*ship, false, playerEntity, false);
    }
    siege.AddEntityList(siegeShips, playerEntity);
    if (!fighting.HasAnyDps() && !siege.HasAnyDps())
        return false;
    fighting.Add(AlliedAt(target));
    // The ratio is the enemy's time to destroy these ships over their time to destroy the enemy,
    // so higher is better. If the enemy needs 120 and the ships 60, it is 2, and they hold when
    // the threshold is 2 or less.
    const bool hold = AttackKillTimeRatio(EnemyAt(target), fighting) >= GetGameplayConstants().ai.aiRetreatThreshold;
    EntityList unused;
    const bool siegeWins = CanSiegeShipsTakeOutPlanet(unused, siege, *target);
    // One of these is enough. A threatened home or last planet is fought for even when the ratio
    // says the fight is being lost.
    return !roster.IsEmpty() && (fighting.targetTypeWeight[12] > 0.0f || siegeWins || hold ||
                                 IsHomePlanetThreatened() || IsLastPlanetThreatened());
}

// A siege frigate that is not at the body goes to the other list along with the ships of other
// roles. Pass null for that list when only the siege ships matter.
void Mission_AttackPlanet::SplitSiegeShipsAtBody(EntityList& siege, EntityList* other, const Entity* body) const
{
    for (Entity* ship : roster) {
        const IChild* child = ship->GetIChild();
        if (IsSiegeFrigate(ship) && child && child->GetOrbitBody() == body)
            siege.PushBackUnique(ship);
        else if (other)
            other->PushBackUnique(ship);
    }
}

// Compares two times: how long the bombers need for the planet's health, and how long the
// defenders need for the force's combat hit points. Two bombers dealing 100 every 5 make 40
// together, so 2000 health takes 50, and the force must last at least 50.
bool Mission_AttackPlanet::CanSiegeShipsTakeOutPlanet(EntityList& out, const FleetInfo& force, Entity& planet) const
{
    if (!IsTargetHostile())
        return false;
    EntityList siegeShips;
    SplitSiegeShipsAtBody(siegeShips, nullptr, &planet);
    float bombDps = 0.0f;
    for (Entity* ship : siegeShips) {
        out.PushBack(ship);
        const IBombPlanet* bomber = ship->GetIBombPlanet();
        // A period of 0 adds no damage, which also avoids dividing by zero.
        const float period = bomber->Definition().bombingFreqTime;
        if (period > 0.0f)
            bombDps += bomber->GetBombDamage() / period;
    }
    const IPlanet* facet = planet.GetIPlanet();
    const float health = facet ? facet->health : 0.0f;
    const float bombTime = bombDps > 0.0f ? health / bombDps : kLargestFloat;
    FleetInfo defenders;
    const PlayerOrbitBodyInfo* record = Knows(&planet);
    const ISpatial* spatial = planet.GetISpatial();
    const Entity* playerEntity = galaxy ? galaxy->GetPlayerEntity(playerOwnerIndex) : nullptr;
    for (Entity* enemy : record ? record->attackableEnemyChildren : EntityList()) {
        const IWeaponOwner* weapons = enemy->GetIWeaponOwner();
        if (weapons) {
            const IBuildOverTime* build = enemy->GetIBuildOverTime();
            // A structure still being built cannot fire, so it does not count as a defender.
            if (build && !build->IsOperationalNow())
                continue;
            // Armed enemies count only if they reach the planet's edge: with a radius of 1000 and
            // a range of 4000, those up to 5000 from its centre. Unarmed ones skip both tests and
            // are added wherever they are.
            const float reach = (spatial ? spatial->GetRadius() : 0.0f) + weapons->GetRangeWeaponRange();
            if (GetEntityDistance(*enemy, planet, false) > reach)
                continue;
        }
        defenders.AddEntity(*enemy, false, playerEntity, false);
    }
    return FleetInfo::GetTimeToDestroy(force.combatHitPoints, defenders) >= bombTime;
}

// --- Saved state, checksum, debug text ---------------------------------------------------------

template <class Fields>
void Mission_AttackPlanet::ArchiveKind(Fields& fields)
{
    // One routine serves reading, writing and summing, which keeps the fields in the same order
    // for all three. Clearing the state first keeps an old value from lingering into a load.
    if constexpr (Fields::kReading)
        state = kNoState;
    fields(u"State", state);
    // Saved state is outside data: an unknown state is none, a time that
    // is no number starts from 0.
    if constexpr (Fields::kReading) {
        if (state < kNoState || state > kRetreat)
            state = kNoState;
    }
    ArchiveFacetState(fields, static_cast<IMissionAttackPlanet&>(*this));
    fields(u"attackStartTime", attackStartTime);
    fields(u"nextTimeToAssignAttackFleet", nextTimeToAssignAttackFleet);
    if constexpr (Fields::kReading) {
        attackStartTime = AttackTimeOrZero(attackStartTime);
        nextTimeToAssignAttackFleet = AttackTimeOrZero(nextTimeToAssignAttackFleet);
        // The reason is not stored, so a loaded mission starts without one until IsReadyToLaunch
        // sets it again.
        launchReason = kNoReason;
    }
}

void Mission_AttackPlanet::ReadKind(Archive& archive)
{
    FieldReader fields(archive);
    ArchiveKind(fields);
}

void Mission_AttackPlanet::WriteKind(Archive& archive)
{
    FieldWriter fields(archive);
    ArchiveKind(fields);
}

int32_t Mission_AttackPlanet::KindSum() const
{
    // The cast is needed because ArchiveKind is shared with reading. It assigns members itself
    // only when the field type is a reading one, so a sum must use a type that is not.
    return SumOfFields([this](SumFields& fields) { const_cast<Mission_AttackPlanet*>(this)->ArchiveKind(fields); });
}

void Mission_AttackPlanet::DrawKindDebugText(DebugTextRender::StringList& lines) const
{
    const char16_t* stateName = GetStateName();
    const char16_t* reasonName = GetLaunchReasonName();
    // Names that came back null are replaced by empty text, because each %s needs a string.
    DebugTextRender::Print(lines, u"     Obj: %s State: %s IsDoneAssemblyReason: %s IsRosterComplete %s",
                           GetAttackObjectiveName(attackType), stateName ? stateName : u"",
                           reasonName ? reasonName : u"", isRosterComplete ? u"TRUE" : u"FALSE");
}

} // namespace Tarv
