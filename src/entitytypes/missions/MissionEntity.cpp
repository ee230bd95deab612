/*
 * Gives the mission kinds their shared roster handling. A kind recruits one ship while its roster
 * is empty, and IsCandidate filters the ships so that the nearest one that passes joins. FindRoute
 * turns a ship and the target into a list of orbit bodies, which RouteCrossesThreat judges and
 * ClearRoute walks body by body. Each judgement goes through the owner's own record of a body, so
 * a body without a record shows no threat. Orders go to the roster's first member only, and facets
 * that an entity lacks come back null, hence the tests before each step.
 */
#include "entitytypes/missions/MissionEntity.h"

#include "archive/Archive.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entitytypes/system/EntitySystem.h"
#include "entitytypes/definitions/MissionDef.h"
#include "files/OpenedFile.h"
#include "facets/EntityLife.h"
#include "facets/PlayerQueries.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyFindPathRequest.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IMissionKinds.h"
#include "facets/orders/IOrder.h"
#include "facets/orders/IMissionDefinition.h"
#include "facets/orders/MissionPlannerCallback.h"
#include "facets/orders/OrderSegment.h"
#include "facets/units/FrigateRoles.h"
#include "facets/units/ICapitalShip.h"
#include "foundation/CheckSum.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

namespace Tarv {

namespace {

// The target type of mines in the strength summaries.
constexpr int32_t kMissionMineTargetType = 10;

// False for a ship that is no capital ship at all, so the caller needs no test of its own.
bool IsMissionColonyCapitalShip(const Entity& ship)
{
    const ICapitalShip* capital = ship.GetICapitalShip();
    return capital && capital->GetRoleType() == CapitalShipRoleType::COLONY;
}

Entity* MissionStarOf(const Entity& body)
{
    const IChild* child = body.GetIChild();
    return child ? child->GetStar() : nullptr;
}

} // namespace

// The facets are asked in turn and the first that answers wins. An entity with none of the four
// gives null, which callers must test for.
const IMissionRoute* RouteOf(const Entity& mission)
{
    if (const IMissionRoute* route = mission.GetIMissionColonize())
        return route;
    if (const IMissionRoute* route = mission.GetIMissionCaptureResources())
        return route;
    if (const IMissionRoute* route = mission.GetIMissionBuildStarBase())
        return route;
    return mission.GetIMissionBuildMines();
}

// A type other than Colonize and BuildStarBase is looked up in the mine list, so callers should
// pass only the three kinds that need an ability.
int32_t FindMissionAbility(Entity& ship, MissionType type)
{
    const EntitySystem* definitions = GetEntitySystem();
    const IAbilityContainer* abilities = ship.GetIAbilityContainer();
    if (!definitions || !abilities)
        return -1;
    const EntityDefNameDynamicVector& names = type == MissionType::Colonize        ? definitions->colonizeAbilityNames
                                              : type == MissionType::BuildStarBase ? definitions->starBaseAbilityNames
                                                                                   : definitions->mineAbilityNames;
    // The first name of the kind's list that the ship holds.
    for (const EntityDefName& name : names) {
        // Slot 0 is a valid find, so the test is against 0 and not for a non-zero value.
        if (const int32_t slot = abilities->FindAbilityIndex(name); slot >= 0)
            return slot;
    }
    return -1;
}

// A missing ability, container or facet ends in -1, which keeps it apart from a held ability at
// level 0. Recruit relies on this when it accepts levels from 0 up.
int32_t ColonizeAbilityLevel(Entity& ship)
{
    const int32_t slot = FindMissionAbility(ship, MissionType::Colonize);
    const IAbilityContainer* abilities = ship.GetIAbilityContainer();
    const Entity* ability = slot >= 0 && abilities ? abilities->GetAbility(slot) : nullptr;
    const IAbility* facet = ability ? ability->GetIAbility() : nullptr;
    return facet ? facet->GetLevel(false) : -1;
}

// The cast is unchecked: the definition passed in must really be a MissionDef.
const MissionDef& MissionDefOf(EntityDef& definition)
{
    return static_cast<const MissionDef&>(definition);
}

// The Entity base is built before IMission, so IMission can be handed a reference to it. Only the
// pointer to the print format is kept, so the text must live as long as the mission.
MissionEntity::MissionEntity(EntityDef& definition, const char16_t* printFormat)
    : Entity(definition), IMission(static_cast<Entity&>(*this), MissionDefOf(definition).missionDefinition),
      printFormat_(printFormat)
{
}

// The common mission fields come before the kind's own, in the same order as SaveState writes
// them. Changing one without the other would make the kind read the wrong data.
void MissionEntity::LoadState(Archive& archive)
{
    IMission::Read(archive);
    ReadKind(archive);
}

void MissionEntity::SaveState(Archive& archive)
{
    IMission::Write(archive);
    WriteKind(archive);
}

// A kind that does not override KindSum adds 0, so its sum covers the common mission fields alone.
int32_t MissionEntity::ComputeSum()
{
    return CheckSumTotal().Add(IMission::CheckSum()).Add(KindSum()).Value();
}

// The kind's format must take exactly one 32-bit integer, the sum.
void MissionEntity::PrintSums(OpenedFile* file)
{
    FilePrintf(file, printFormat_, ComputeSum());
}

// Null has three causes: no body, an entity that is no orbit body, or no record for the owner.
// Callers treat them alike.
const PlayerOrbitBodyInfo* MissionEntity::Knows(const Entity* body) const
{
    const IOrbitBody* orbitBody = body ? body->GetIOrbitBody() : nullptr;
    return orbitBody ? orbitBody->Knowledge().GetPlayerInfo(playerOwnerIndex) : nullptr;
}

bool MissionEntity::IsExploredByOwner(const Entity* body) const
{
    const PlayerOrbitBodyInfo* record = Knows(body);
    return record && record->isExplored;
}

PlayerFacet* MissionEntity::OwnerPlayer() const
{
    return galaxy ? GetPlayerFacet(galaxy->GetPlayerEntity(playerOwnerIndex)) : nullptr;
}

bool MissionEntity::HasThreatAt(const Entity* body, bool targetCounts, bool dpsOnly) const
{
    const PlayerOrbitBodyInfo* record = Knows(body);
    // A record is only found for a body that is not null, so testing the record first lets the
    // rest of the line use the body.
    if (!record || body->GetIStar() || (!targetCounts && body == target))
        return false;
    const FleetInfo& enemies = record->lastDetectedFleetInfoOfEnemyEntities;
    return enemies.HasAnyDps() || (!dpsOnly && enemies.targetTypeWeight[kMissionMineTargetType] > 0.0f);
}

// An orbit body is returned before its IChild is asked, since a body can be a child too and would
// otherwise be swapped for its parent. The const is cast away because callers give orders and
// start searches with the result.
Entity* MissionEntity::OrbitBodyOf(const Entity* entity)
{
    if (entity && entity->GetIOrbitBody())
        return const_cast<Entity*>(entity);
    const IChild* child = entity ? entity->GetIChild() : nullptr;
    return child ? child->GetCurrentOrbitBody() : nullptr;
}

bool MissionEntity::IsRouteSafeFor(const Entity* ship) const
{
    const IMissionRoute* route = RouteOf(*this);
    return !route || route->IsRouteSafe(ship);
}

bool MissionEntity::IsAtTargetBody(const Entity& member) const
{
    return target && OrbitBodyOf(&member) == OrbitBodyOf(target);
}

// The list runs from the ship's body to the target's, both included. PushBackUnique keeps the ends
// from appearing twice when the found path already holds them.
void MissionEntity::FindRoute(const Entity& ship, bool alternative, EntityList& route) const
{
    route.Clear();
    Entity* start = OrbitBodyOf(&ship);
    Entity* goal = OrbitBodyOf(target);
    if (!galaxy || !start || !goal)
        return;
    OrbitBodyFindPathRequest request;
    request.goal = goal;
    request.travellingEntity = const_cast<Entity*>(&ship);
    request.costModel = OrbitBodyFindPathRequest::kTravelTime;
    request.ApplyPlayerTravelFlags();
    request.avoidHostileForces = alternative;
    request.retryWithoutHostileAvoidance = true;
    EntityList path;
    // A ship already at the target's body skips the search and gets a route of that one body. A
    // failed search leaves the route empty.
    if (start != goal && galaxy->FindOrbitBodyPath(&path, request) != OrbitBodyFindPathRequest::kFound)
        return;
    route.PushBack(start);
    for (Entity* body : path)
        route.PushBackUnique(body);
    route.PushBackUnique(goal);
}

// An empty route also answers false, so false does not tell that a route exists.
bool MissionEntity::RouteCrossesThreat(const Entity* ship, bool alternative, bool targetCounts) const
{
    if (!ship || !target)
        return false;
    EntityList route;
    FindRoute(*ship, alternative, route);
    for (const Entity* body : route) {
        if (HasThreatAt(body, targetCounts))
            return true;
    }
    return false;
}

// Two ways in: the ship is available for this mission, or it can be taken over from another
// mission of the same type. Either way it must first be able to move to the target.
bool MissionEntity::IsCandidate(Entity& ship, bool capitalShip) const
{
    IMove* move = ship.GetIMove();
    if (!move || move->CheckCanMoveTo(target, false, true) != IMove::kCanMove)
        return false;
    if (IsAvailableForMission(ship, *this))
        return true;
    // A ship of another mission of this kind whose route is unsafe comes
    // over when this mission's route is safe for it.
    const IMissionRosterMember* member = ship.GetIMissionRosterMember();
    const IMission* other = member ? member->GetMissionFacet() : nullptr;
    // Capital ships are never taken over from another mission, and a ship already in this one is
    // no candidate.
    if (capitalShip || !other || other == this || other->GetMissionType() != GetMissionType() || !IsEntityAlive(ship))
        return false;
    const IMissionRoute* otherRoute = RouteOf(other->Owner());
    // Both halves are needed: this route must pass for the ship and the other must fail. While
    // that holds, the other mission cannot claim the ship back by the same rule, so it does not
    // swing between the two.
    return IsRouteSafeFor(&ship) && otherRoute && !otherRoute->IsRouteSafe(&ship);
}

// Does nothing unless the roster is empty, which keeps these missions to one recruited ship at a
// time.
void MissionEntity::Recruit(FrigateRoleType role, bool colonyCapitalShips)
{
    PlayerFacet* player = OwnerPlayer();
    if (!player || !target || !roster.IsEmpty())
        return;
    Entity* nearest = nullptr;
    float nearestDistance = 0.0f;
    const auto consider = [&](Entity* ship, bool capitalShip) {
        if (!ship || !IsCandidate(*ship, capitalShip))
            return;
        const float distance = GetEntityDistance(*ship, *target, true);
        // Of two equally near, the first found stays.
        if (!nearest || distance < nearestDistance) {
            nearest = ship;
            nearestDistance = distance;
        }
    };
    for (Entity* frigate : player->entities.ownedFrigates) {
        if (IsFrigateOfRoleType(frigate, role))
            consider(frigate, false);
    }
    if (colonyCapitalShips) {
        for (Entity* ship : player->entities.ownedCapitalShips) {
            // The role alone is not enough: the capital ship must also hold a colonise ability, at
            // level 0 or above.
            if (ship && IsMissionColonyCapitalShip(*ship) && ColonizeAbilityLevel(*ship) >= 0)
                consider(ship, true);
        }
    }
    if (nearest)
        AssignToMission(*nearest, *this);
}

// Works on where the orders lead. If the last targeted segment ends at the threatened body the
// ship is at, it retreats. Otherwise, if the current segment leads to another body, it is stopped
// before it leaves. A ship without orders at a body without threat is left alone.
void MissionEntity::HoldFirstMember(bool dpsOnly, bool releaseCapitalShips)
{
    Entity* member = FirstMember();
    IOrder* order = member ? member->GetIOrder() : nullptr;
    if (!order)
        return;
    Entity* here = OrbitBodyOf(member);
    const OrderSegment* last = order->GetLastTargetedSegment();
    Entity* lastTargetBody = last ? OrbitBodyOf(last->target) : nullptr;
    const OrderSegment* current = order->GetCurrentSegment();
    Entity* currentTargetBody = current ? OrbitBodyOf(current->target) : nullptr;
    // The damage test alone counts the target; the full test never does.
    if (HasThreatAt(here, dpsOnly, dpsOnly) && lastTargetBody == here) {
        order->Retreat();
    } else if (currentTargetBody && currentTargetBody != here) {
        order->StopAndLeaveFormation();
    }
    // Comes last, because the orders above are given while the ship still belongs to the mission.
    if (releaseCapitalShips && member->GetICapitalShip())
        RemoveAllFromRoster();
}

// False is returned only after the mission has been stopped. A body known to belong to a player
// who is not friendly stops it, a friendly one needs nothing, and one with no known owner gets an
// attack mission.
bool MissionEntity::ClearBody(Entity& body, int32_t objective)
{
    if (body.GetIStar() || !IsValidMissionTargetPlanet(body, playerOwnerIndex, objective))
        return true;
    const PlayerOrbitBodyInfo* record = Knows(&body);
    const int32_t knownOwner = record ? record->lastDetectedPlayerOwnerIndex : -1;
    PlayerFacet* player = OwnerPlayer();
    if (knownOwner != -1) {
        if (!player || !player->IsFriendlyToPlayerIndex(knownOwner)) {
            Stop();
            return false;
        }
        return true;
    }
    MissionPlannerCallback& planner = GetMissionPlanner();
    Entity* star = MissionStarOf(body);
    // A body at the star where the player has most ships gets 13, others 12, so it is ranked one
    // step apart.
    const float clearPriority = star && star == planner.GetStarWithMostShips(playerOwnerIndex) ? 13.0f : 12.0f;
    // An attack mission already aimed at the body is given the new objective and priority, so
    // repeated updates do not pile up missions for one body.
    if (Entity* attack = planner.FindMission(playerOwnerIndex, MissionType::AttackPlanet, &body)) {
        if (IMissionAttackPlanet* facet = attack->GetIMissionAttackPlanet())
            facet->attackType = objective;
        if (IMission* mission = attack->GetIMission())
            mission->priority = clearPriority;
    } else {
        planner.CreateAttackPlanetMissionForSelf(playerOwnerIndex, objective, &body);
    }
    return true;
}

bool MissionEntity::ClearRoute(int32_t objective)
{
    Entity* member = FirstMember();
    if (!member)
        return true;
    EntityList route;
    FindRoute(*member, false, route);
    for (Entity* body : route) {
        if (!ClearBody(*body, objective))
            return false;
    }
    // The route already starts at this body when one was found. The extra call matters when the
    // route is empty, so that the ship's own body is still cleared.
    Entity* here = OrbitBodyOf(member);
    return !here || here == target || ClearBody(*here, objective);
}

// Can be called on each update: a member that is there, or whose final target is already the
// target, keeps its orders.
void MissionEntity::MoveToTarget(Entity& member)
{
    IOrder* order = member.GetIOrder();
    const IMove* move = member.GetIMove();
    if (!order || !move || !target || IsAtTargetBody(member) || order->GetFinalTarget() == target)
        return;
    order->IssueMoveToleranceOrder(target, move->GetArrivalDistance(*target), IOrder::kReplaceAndLeaveFormation);
}

// The order must be given before the roster is emptied, as FirstMember reads the roster.
void MissionEntity::StopFirstAndRelease()
{
    if (Entity* member = FirstMember()) {
        if (IOrder* order = member->GetIOrder())
            order->StopAndLeaveFormation();
    }
    RemoveAllFromRoster();
}

} // namespace Tarv
