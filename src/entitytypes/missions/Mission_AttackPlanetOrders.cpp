// The attack-planet mission's orders: where each group of the roster
// stages on its way to the target, how a group gathers and forms a fleet,
// which ship goes ahead as a probe, how ships are sent with or without
// their formations, which ships bomb, how the roster retreats and when
// anti-mine frigates leave their fleets.
#include "entitytypes/missions/Mission_AttackPlanet.h"

#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MoveSegment.h"
#include "facets/movement/OrbitBodyFindPathRequest.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IFormation.h"
#include "facets/orders/IOrder.h"
#include "facets/orders/MissionPlannerCallback.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/OrderSegment.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/units/FrigateRoles.h"
#include "facets/units/IFrigateDefinition.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/Vector3.h"
#include "player/knowledge/FleetInfo.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

namespace Tarv {

namespace {

// The body the ship is at now, or null without a child facet. Grouping and the "is it there yet"
// tests use this, so a ship still on its way does not count as arrived.
Entity* AttackOrbitBodyAt(const Entity& ship)
{
    const IChild* child = ship.GetIChild();
    return child ? child->GetOrbitBody() : nullptr;
}

// Unlike the function above, this goes by the body the child facet names as current, which takes
// in ships still bound for it; only the auto-attack range setting uses it.
Entity* AttackOrbitBodyBoundFor(const Entity& ship)
{
    const IChild* child = ship.GetIChild();
    return child ? child->GetCurrentOrbitBody() : nullptr;
}

// A ship without a hyperspace facet counts as idle, so it can still be given orders.
bool IsAttackShipHyperspaceIdle(const Entity& ship)
{
    const IHyperspace* hyperspace = ship.GetIHyperspace();
    return !hyperspace || hyperspace->state == IHyperspace::kNone;
}

// The anchor nearest to the target's position; the first of equal ones.
Entity* NearestStagingAnchor(const EntityList& anchors, const Entity& target)
{
    Entity* nearest = nullptr;
    float best = 0.0f;
    for (Entity* anchor : anchors) {
        const float distance = GetEntityDistance(*anchor, target, false);
        // The null test lets the first anchor in whatever its distance: best starts at 0, and no
        // distance is below that.
        if (!nearest || distance < best) {
            nearest = anchor;
            best = distance;
        }
    }
    return nearest;
}

} // namespace

void Mission_AttackPlanet::CollectRosterAt(const Entity* body, EntityList& out) const
{
    for (Entity* ship : roster) {
        // A null body would match the ships that are at no body, so callers pass a real one.
        if (AttackOrbitBodyAt(*ship) == body)
            out.PushBack(ship);
    }
}

// --- Staging -----------------------------------------------------------------------------------

void Mission_AttackPlanet::FindPathToTarget(Entity& from, EntityList& path) const
{
    // The path starts with the body the group is at. Without a galaxy, a goal or a route, or when
    // the group is already at the goal, it holds that body alone, so the staging search still has
    // one body to judge.
    path.Clear();
    Entity* goal = OrbitBodyOf(target);
    if (galaxy && goal && goal != &from) {
        OrbitBodyFindPathRequest request;
        request.start = &from;
        request.goal = goal;
        request.player = galaxy->GetPlayerEntity(playerOwnerIndex);
        request.costModel = OrbitBodyFindPathRequest::kTravelTime;
        request.avoidHostileForces = true;
        request.avoidOutmatchingForces = true;
        request.ApplyPlayerTravelFlags();
        // Whatever a failed search left in the list is dropped, so a partial route is not mistaken
        // for a way to the target.
        if (galaxy->FindOrbitBodyPath(&path, request) != OrbitBodyFindPathRequest::kFound)
            path.Clear();
    }
    path.PushFront(&from);
}

// Walks the path from its start and returns the last body before the first one rated -1 or 2.
// Ratings 0, 1, 0, 2 give the third body. The target itself rates -1, so a clear path stages one
// body short of it. The result is null when the very first body stops the walk, as when the group
// sits at a star or at the target.
Entity* Mission_AttackPlanet::FindStagingBodyOnPath(const EntityList& path) const
{
    Entity* passed = nullptr;
    for (Entity* body : path) {
        const int32_t rating = GetOrbitBodyDangerRating(playerOwnerIndex, body, target);
        if (rating == -1 || rating == 2)
            return passed;
        passed = body;
    }
    return passed;
}

// Stricter than the staging search: a body rated 1 may be chosen as a stage but fails here. Stars,
// rated -1, pass, and an empty list gives true.
bool Mission_AttackPlanet::AreStagingBodiesSafe(const EntityList& staging) const
{
    for (const Entity* body : staging) {
        const int32_t rating = body == target ? 0 : GetOrbitBodyDangerRating(playerOwnerIndex, body, target);
        if (rating == 1 || rating == 2)
            return false;
    }
    return true;
}

// Groups the roster by the body each ship is at, picks a stage for each group and returns how many
// ships are already at their own stage. Both output arguments are added to, not cleared. Ships at
// no body belong to no group and are neither counted nor ordered.
int32_t Mission_AttackPlanet::UpdateStaging(EntityList& staging, FleetInfo& staged, bool orderToStaging)
{
    EntityList groups;
    for (Entity* ship : roster) {
        if (Entity* body = AttackOrbitBodyAt(*ship))
            groups.PushBackUnique(body);
    }
    const Entity* playerEntity = galaxy ? galaxy->GetPlayerEntity(playerOwnerIndex) : nullptr;
    MissionPlannerCallback& planner = GetMissionPlanner();
    int32_t count = 0;
    for (Entity* body : groups) {
        EntityList path;
        FindPathToTarget(*body, path);
        Entity* stage = FindStagingBodyOnPath(path);
        // The player's fallback planets, the nearest to the target first.
        for (int32_t attempt = 0; !stage && target && attempt < 4; ++attempt) {
            // The four attempts ask for index 0 with the flag false, then true, then index 1 with
            // false, then true. A null planet uses up only its own attempt, and the loop ends at
            // the first one that yields a stage.
            EntityList fallbackPath;
            Entity* planet =
                planner.FindFallbackStagingPlanet(playerOwnerIndex, *target, fallbackPath, attempt / 2, attempt % 2 == 1);
            if (!planet)
                continue;
            // The planet must head its own path, so that the walk judges it too and can choose it
            // as the stage.
            if (fallbackPath.IsEmpty() || fallbackPath.Front() != planet)
                fallbackPath.PushFront(planet);
            stage = FindStagingBodyOnPath(fallbackPath);
        }
        // With nowhere better to go the group stays where it is, so each group has a stage, even
        // if that is the target itself.
        if (!stage)
            stage = body;
        staging.PushBackUnique(stage);
        const PlayerOrbitBodyInfo* record = Knows(body);
        // The ships come from the player's record of the body, not from the roster, so those of
        // other missions have to be filtered out. Without a record the group adds a stage but no
        // ships.
        for (Entity* ship : record ? EntityList(record->ownedCapitalShipsAndFrigates) : EntityList()) {
            const IMissionRosterMember* member = ship->GetIMissionRosterMember();
            if (!member || member->GetMission() != this)
                continue;
            if (body == stage)
                ++count;
            if (orderToStaging)
                OrderShipToTarget(*ship, stage, false);
            // Ships at the target add to the staged strength though they may not be at their
            // stage. With three ships at the stage and two at the target, the count is 3 but the
            // strength covers five.
            if (body == stage || body == target)
                staged.AddEntity(*ship, false, playerEntity, false);
        }
    }
    return count;
}

// --- Gathering ---------------------------------------------------------------------------------

void Mission_AttackPlanet::GatherAtStaging(const EntityList& staging)
{
    for (Entity* body : staging) {
        EntityList group;
        CollectRosterAt(body, group);
        if (!group.IsEmpty()) {
            // The probe leaves the group before the gathering; otherwise it would be put in a
            // fleet and called back to the leader. It may also be a ship already under way from
            // another body.
            if (Entity* probe = SendProbe(group))
                group.EraseValue(probe);
        }
        GatherGroupAtBody(*body, group);
    }
}

// Forms one fleet from the group if it has none, then takes one of two courses. Where the player
// knows of enemy damage here, the ships stay and fight, with siege ships handled apart; otherwise
// a newly formed fleet moves to a gathering point.
void Mission_AttackPlanet::GatherGroupAtBody(Entity& body, EntityList& group)
{
    if (group.IsEmpty())
        return;
    bool formed = false;
    if (!AllShareOneFleetLeader(group)) {
        EntityList bodies;
        bodies.PushBack(&body);
        EntityList fleets;
        CreateFleetsForGroups(fleets, bodies, group);
        formed = true;
    }
    if (EnemyAt(&body).HasAnyDps()) {
        bool handled = false;
        const int32_t rating = GetOrbitBodyDangerRating(playerOwnerIndex, &body, target);
        if (rating == 1 || rating == 2) {
            EntityList siege;
            SplitSiegeShipsAtBody(siege, nullptr, &body);
            // A copy, so that adding the allies leaves the stored summary of the player's own
            // ships unchanged.
            FleetInfo present(OwnedAt(&body));
            present.Add(AlliedAt(&body));
            // At a body rated 1 or 2 the siege ships do not wait with the rest: they go straight
            // for the target if they can take it out with the forces present here, and retreat if
            // not.
            if (target && CanSiegeShipsTakeOutPlanet(siege, present, *target)) {
                OrderRosterToTarget(siege, target, false);
            } else {
                for (Entity* ship : siege) {
                    if (IOrder* order = ship->GetIOrder())
                        order->Retreat();
                }
            }
            handled = true;
        }
        for (Entity* ship : group) {
            // Siege frigates have just been sent on or told to retreat; the stop below would
            // cancel that.
            if (handled && IsSiegeFrigate(ship))
                continue;
            const IMove* move = ship->GetIMove();
            const MoveSegment* first = move ? move->GetFrontSegment() : nullptr;
            const Entity* heading = first && first->target ? AttackOrbitBodyAt(*first->target) : nullptr;
            IOrder* order = ship->GetIOrder();
            // Only ships whose first move leads to another body are stopped. Those without a move,
            // or moving within this body, keep their orders.
            if (!order || !heading || heading == &body)
                continue;
            order->StopAndLeaveFormation();
            // At a star the whole group, not just this ship, gets the local range, even ships
            // already in combat.
            if (body.GetIStar())
                SetRosterAutoAttackRange(group, &body, AutoAttackRangeType::LocalArea, true);
        }
        return;
    }
    const PlayerOrbitBodyInfo* record = Knows(&body);
    // The gathering move is ordered only in the update that formed the fleet. Repeating it each
    // time would keep replacing the orders of a group that is already together.
    if ((record && !record->attackableEnemyChildren.IsEmpty()) || !formed)
        return;
    Entity* first = group.Front();
    const IFormationMember* member = first->GetIFormationMember();
    // The leader may be a ship outside this group; without one the first ship stands in.
    Entity* leader = member && member->GetFormationLeader() ? member->GetFormationLeader() : first;
    IOrder* leaderOrder = leader->GetIOrder();
    if (!leaderOrder || !leader->GetIMove())
        return;
    EntityList anchors;
    if (body.GetIPlanet()) {
        if (record)
            anchors = record->ownedStarBases;
        PlanetModules* modules = body.GetIPlanet()->GetModules();
        // Weapon-defense modules serve as anchors only where the player has no known star base.
        if (anchors.IsEmpty() && modules)
            CollectModulesOfType(modules->AllModules(), anchors, PlanetModuleRoleType::WEAPONDEFENSE, true);
    }
    Entity* anchor = target ? NearestStagingAnchor(anchors, *target) : nullptr;
    if (anchor) {
        const ISpatial* spatial = anchor->GetISpatial();
        const float radius = spatial ? spatial->GetRadius() : 0.0f;
        // The meeting point lies two anchor radii from the anchor, on the line through the body: a
        // radius of 150 gives an offset of 300. An anchor without a spatial facet gives no offset.
        const Vector3 offset = NormalizedVector3(GetEntityOffset(body, *anchor)) * (2.0f * radius);
        leaderOrder->IssueMoveArbitraryOrder(anchor, offset, IOrder::kReplace);
    } else {
        leaderOrder->IssueExitGravityWellOrder(&body, target);
    }
    for (Entity* ship : group) {
        IOrder* order = ship->GetIOrder();
        // The leader has its own move already and must not be told to move to itself.
        if (ship != leader && order)
            order->IssueMoveArbitraryOrder(leader, Vector3{}, IOrder::kReplace);
    }
}

// Finds or sends one ship to look at the target ahead of the group. A roster ship already headed
// there, from whatever body, is returned first, so no second probe follows it. Null means that no
// probe is needed or none can go.
Entity* Mission_AttackPlanet::SendProbe(const EntityList& group)
{
    if (!target)
        return nullptr;
    for (Entity* ship : roster) {
        const IMove* move = ship->GetIMove();
        const IOrder* order = ship->GetIOrder();
        if ((move && move->GetFinalMoveTarget() == target) || (order && order->GetFinalTarget() == target))
            return ship;
    }
    const Entity* playerEntity = galaxy ? galaxy->GetPlayerEntity(playerOwnerIndex) : nullptr;
    FleetInfo strength;
    strength.AddEntityList(roster, playerEntity);
    const float ratio = FleetInfo::GetTimeToDestroyRatio(EnemyAt(target), strength);
    // A ratio up to 0.5 sends nobody. At 0.6 only a scout may go; at 0.8 a frigate of at most five
    // slots will do as well.
    if (ratio <= 0.5f)
        return nullptr;
    const PlayerOrbitBodyInfo* record = Knows(target);
    // A target without a record counts as endlessly old, so it passes the 180-second test below.
    const float age = record ? record->GetSecondsSinceDetection() : kLargestFloat;
    if (age <= 180.0f || GetMissionPlanner().IsTargetObservedOrApproached(playerOwnerIndex, *target))
        return nullptr;
    Entity* probe = nullptr;
    for (Entity* ship : group) {
        const IFrigateDefinition* frigate = ship->definition->GetIFrigateDefinition();
        if (!ship->GetIFrigate() || !frigate)
            continue;
        // The first match in list order wins: above 0.75 a small frigate listed before a scout is
        // sent in its place.
        if (frigate->HasRoleType(FrigateRoleType::Scout) || (ratio > 0.75f && frigate->slotCount <= 5.0f)) {
            probe = ship;
            break;
        }
    }
    IOrder* order = probe ? probe->GetIOrder() : nullptr;
    const IMove* move = probe ? probe->GetIMove() : nullptr;
    if (!order || !move)
        return nullptr;
    order->IssueMoveToleranceOrder(target, move->GetArrivalDistance(*target), IOrder::kReplaceAndLeaveFormation);
    return probe;
}

// --- Orders ------------------------------------------------------------------------------------

void Mission_AttackPlanet::OrderRosterToTarget(const EntityList& list, Entity* destination, bool keepFormation)
{
    if (!keepFormation) {
        for (Entity* ship : list) {
            // Each ship leaves its formation before it is ordered, so that it travels on its own.
            if (IFormation* formation = GetMemberFormation(*ship))
                formation->RemoveMember(ship, true);
            OrderShipToTarget(*ship, destination, false);
        }
        return;
    }
    // The fleets are put right first, because the two passes below depend on who leads whom.
    // Leaders are ordered before their followers; a ship with no leader goes in the second pass.
    KeepRosterInFleets(list);
    const auto leads = [](const Entity& ship) {
        const IFormationMember* member = ship.GetIFormationMember();
        return member && member->GetFormationLeader() == &ship;
    };
    for (Entity* ship : list) {
        if (ship->GetIFormationMember() && leads(*ship))
            OrderShipToTarget(*ship, destination, true);
    }
    for (Entity* ship : list) {
        if (ship->GetIFormationMember() && !leads(*ship))
            OrderShipToTarget(*ship, destination, true);
    }
}

// Decides whether a ship may start for another body. A pirate raider may in any case. For others,
// slowed hyperspace charging and the enemy weight known here are weighed: neither lets the ship
// go, both hold it, and just one leaves it to the parity of an id.
bool Mission_AttackPlanet::MayShipLeave(const Entity& ship) const
{
    const PlayerQueries* owner = GetOwnerQueries(ship);
    if (owner && owner->IsPirateRaider())
        return true;
    const IBuffContainer* buffs = ship.GetIBuffContainer();
    const bool slowed =
        buffs && buffs->GetModifierMultiplier(BuffEntityModifierType::HyperspaceChargeUpRate) < 1.0f;
    Entity* here = AttackOrbitBodyAt(ship);
    const IOrbitBody* body = here ? here->GetIOrbitBody() : nullptr;
    const PlayerOrbitBodyInfo* record =
        body ? body->Knowledge().GetPlayerInfo(GetEntityPlayerIndex(&ship)) : nullptr;
    const bool guarded = record && record->lastDetectedFleetInfoOfEnemyEntities.targetTypeWeight[12] > 0.0f;
    if (slowed == guarded)
        return !slowed;
    const IMissionRosterMember* member = ship.GetIMissionRosterMember();
    const Entity* mission = member ? member->GetMission() : nullptr;
    // Ships of one mission share its id, so where just one condition holds they get the same
    // answer, and the same one at each update: mission 8 goes, mission 7 stays.
    const int32_t id = mission ? mission->id : (here ? here->id : 0);
    return id % 2 == 0;
}

// Sends one ship on, but touches its orders only where they differ from what is wanted, because
// this runs again and again. A ship in hyperspace is left alone.
void Mission_AttackPlanet::OrderShipToTarget(Entity& ship, Entity* destination, bool keepFormation)
{
    IOrder* order = ship.GetIOrder();
    if (!destination || !order || !IsAttackShipHyperspaceIdle(ship))
        return;
    if (IFormationMember* member = ship.GetIFormationMember())
        member->moveWithFormation = keepFormation;
    const int32_t mode = keepFormation ? IOrder::kReplace : IOrder::kReplaceAndLeaveFormation;
    Entity* finalTarget = order->GetFinalTarget();
    if (AttackOrbitBodyAt(ship) == destination) {
        // A ship already there loses only orders that end at another body; what it is doing around
        // the destination goes on.
        if (finalTarget && OrbitBodyOf(finalTarget) != destination)
            order->ApplyQueueMode(mode, true);
        return;
    }
    const bool mayGo = MayShipLeave(ship);
    // A ship whose final target is already the destination gets no second move order, which would
    // replace the one in progress. If it may not leave, the order queue is reset instead; a ship
    // with another final target that may not leave keeps its orders.
    if (destination != finalTarget) {
        const IMove* move = ship.GetIMove();
        if (mayGo && move)
            order->IssueMoveToleranceOrder(destination, move->GetArrivalDistance(*destination), mode);
    } else if (!mayGo) {
        order->ApplyQueueMode(mode, true);
    }
}

// Sends the roster in its fleets first; bombing orders follow only for a hostile target and take
// the bombers out of formation, so they must come after the move orders.
void Mission_AttackPlanet::IssueAttackOrders()
{
    OrderRosterToTarget(roster, target, true);
    if (!IsTargetHostile())
        return;
    EntityList siege;
    SplitSiegeShipsAtBody(siege, nullptr, target);
    for (Entity* ship : siege) {
        IOrder* order = ship->GetIOrder();
        // A siege ship already bombing this target is not ordered again, which would replace its
        // run.
        if (order && ship->GetIBombPlanet()->target != target)
            order->IssueBombOrder(target, IOrder::kReplaceAndLeaveFormation);
    }
    // Judged by what the player knows: a target without a record has an empty summary and so
    // counts as undefended.
    const bool undefended = !EnemyAt(target).HasAnyDps();
    for (Entity* ship : roster) {
        IOrder* order = ship->GetIOrder();
        if (!ship->GetICapitalShip() || !order || AttackOrbitBodyAt(*ship) != target)
            continue;
        // A ship already bombing the target, by order or on its own, keeps
        // its run: a new order would start the approach again and no bomb
        // would ever fall.
        const OrderSegment* front = order->GetCurrentSegment();
        const bool bombing = front && (front->kind == OrderKind::kBomb || front->kind == OrderKind::kBombAuto) &&
                             front->target == target;
        if (undefended && !bombing)
            order->IssueBombOrder(target, IOrder::kReplaceAndLeaveFormation);
        else if (order->GetCurrentOrderKind() == OrderKind::kBomb)
            order->StopAndLeaveFormation();
    }
}

void Mission_AttackPlanet::RetreatRoster()
{
    for (Entity* ship : roster) {
        IOrder* order = ship->GetIOrder();
        // Ships already retreating keep their order, so repeated calls do not choose a new
        // destination. A ship that finds no destination carries on as it was.
        if (!order || order->GetCurrentOrderKind() == OrderKind::kRetreat)
            continue;
        if (Entity* destination = order->FindRetreatDestination())
            order->IssueRetreatOrder(destination);
    }
}

void Mission_AttackPlanet::KeepRosterInFleets(const EntityList& list)
{
    EntityList bodies;
    for (Entity* ship : list) {
        if (Entity* body = AttackOrbitBodyAt(*ship))
            bodies.PushBackUnique(body);
    }
    for (Entity* body : bodies) {
        EntityList here;
        for (Entity* ship : list) {
            if (AttackOrbitBodyAt(*ship) == body)
                here.PushBack(ship);
        }
        // One body with a split fleet, or with a leader missing from the list, is enough to
        // regroup the whole list. That call covers all the bodies, so the loop ends there.
        if (!AllShareOneFleetLeader(here) || !AllFleetLeadersIncluded(here)) {
            EntityList fleets;
            CreateFleetsForGroups(fleets, bodies, list);
            return;
        }
    }
}

// Takes an anti-mine frigate out of its fleet once its owner knows of mines at the body it is at,
// freeing it from the formation. The record is looked up by the ship's own owner, so ships without
// an owner are passed over.
void Mission_AttackPlanet::DetachAntiMineFrigates()
{
    for (Entity* ship : roster) {
        IFleet* fleet = GetMemberFleet(*ship);
        Entity* body = AttackOrbitBodyAt(*ship);
        const int32_t owner = GetEntityPlayerIndex(ship);
        if (!fleet || !body || owner == -1 || !IsFrigateOfRoleType(ship, FrigateRoleType::AntiMine))
            continue;
        const PlayerOrbitBodyInfo* record = body->GetIOrbitBody()->Knowledge().GetPlayerInfo(owner);
        if (record && record->lastDetectedFleetInfoOfEnemyEntities.targetTypeWeight[FleetInfo::kMineTargetType] > 0.0f)
            fleet->RemoveMember(ship, true);
    }
}

// A null body applies the range to the whole list; otherwise ships still bound for the body are
// included. Unless forced, ships in combat keep the range they have.
void Mission_AttackPlanet::SetRosterAutoAttackRange(const EntityList& list, const Entity* body,
                                                    AutoAttackRangeType range, bool forced)
{
    for (Entity* ship : list) {
        IAttacker* attacker = ship->GetIAttacker();
        if (!attacker || (body && AttackOrbitBodyBoundFor(*ship) != body))
            continue;
        if (forced || !attacker->IsInCombat())
            attacker->autoAttackRange = range;
    }
}

} // namespace Tarv
