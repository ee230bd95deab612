/*
 * Runs two missions that bring a ship to a target body and build there: a star base or mines. Each
 * update goes through the shared UpdateUntilArrival, which stops a mission that has lost its
 * research or its target, recruits, and holds or moves the first member. Only when that answers
 * true does the mission give the member its own instruction. What makes a target valid is each
 * mission's own test.
 */
#include "entity/types/missions/Mission_BuildStarBase.h"

#include "entity/model/EntityGalaxyCallback.h"
#include "facets/PlayerQueries.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IOrbitBodyDefinition.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IOrder.h"
#include "facets/orders/MissionPlannerCallback.h"
#include "facets/orders/OrderKind.h"
#include "facets/orders/OrderSegment.h"
#include "player/PlanetPredicates.h"
#include "player/PlayerFacet.h"
#include "player/PlayerOrbitBodyInfo.h"

namespace Tarv {

// True only while the mission is not done and its first member stands at the target body, so a
// caller may then use FirstMember without a null test.
bool BuildAtBodyMission::UpdateUntilArrival(FrigateRoleType role)
{
    if (!IsDone() && (!GetMissionPlanner().HasResearchFor(playerOwnerIndex, GetMissionType()) || !IsTargetValid()))
        Stop();
    // Asked again because the Stop above may just have ended the mission.
    if (IsDone())
        return false;
    Recruit(role, false);
    Entity* member = FirstMember();
    if (!member)
        return false;
    if (!IsRouteSafeFor(member)) {
        HoldFirstMember(false, false);
        return false;
    }
    if (!IsAtTargetBody(*member)) {
        MoveToTarget(*member);
        return false;
    }
    return true;
}

bool Mission_BuildStarBase::IsTargetValid() const
{
    const IOrbitBody* body = target ? target->GetIOrbitBody() : nullptr;
    const PlayerOrbitBodyInfo* record = Knows(target);
    // The limit counts the player's own star bases: with a limit of 1, one recorded base makes the
    // target invalid.
    return body && record && record->isExplored &&
           record->ownedStarBases.Count() < body->GetOrbitBodyDefinition().maxStarBaseCountPerPlayer;
}

void Mission_BuildStarBase::UpdateKind(float)
{
    // Comes before the shared step, so that a target facing no attackable planet stops the mission
    // before a ship is recruited or moved for it.
    if (!IsDone() && target && IsTargetValid()) {
        // A star base is built only where it faces an attackable planet.
        EntityList attackable;
        if (!FindNearestAttackablePlanets(galaxy ? galaxy->GetPlayerEntity(playerOwnerIndex) : nullptr, *target,
                                          attackable))
            Stop();
    }
    if (!UpdateUntilArrival(FrigateRoleType::StarBaseConstructor))
        return;
    Entity* member = FirstMember();
    IOrder* order = member->GetIOrder();
    if (!order)
        return;
    // The build order is already current, and issuing it again at each update would replace it. It
    // is stopped only once it has no segments left.
    if (order->GetCurrentOrderKind() == OrderKind::kUseTargetAbility) {
        if (order->Segments().IsEmpty())
            order->StopAndLeaveFormation();
        return;
    }
    // The ship builds where it stands: the placement search near the body
    // belongs to the computer players.
    const int32_t ability = FindMissionAbility(*member, MissionType::BuildStarBase);
    Entity* body = OrbitBodyOf(member);
    if (ability < 0 || !body)
        return;
    // The order takes its point relative to the body, so the ship's position is turned into an
    // offset from it.
    const Vector3 offset = GetEntityOffsetToPosition(*body, member->GetISpatial()->GetBasis().position);
    order->IssueUseTargetAbilityOrder(offset, ability, body, true, IOrder::kReplaceAndLeaveFormation);
}

bool Mission_BuildMines::IsTargetValid() const
{
    const IOrbitBody* body = target ? target->GetIOrbitBody() : nullptr;
    const PlayerOrbitBodyInfo* record = Knows(target);
    if (!body || !record || !record->isExplored)
        return false;
    const int32_t share = GetMissionPlanner().IsDefensiveStyle(playerOwnerIndex) ? 3 : 4;
    // Only a share of the limit is used: with a limit of 60 the target stays valid below 20 mines
    // in the defensive style and below 15 otherwise.
    return record->spaceMineCount < body->GetOrbitBodyDefinition().maxSpaceMineCountPerPlayer / share;
}

void Mission_BuildMines::UpdateKind(float)
{
    if (!UpdateUntilArrival(FrigateRoleType::MineLayer))
        return;
    Entity* member = FirstMember();
    // No order is issued here; only the position for the auto action is set, again at each update
    // after arrival.
    if (IOrder* order = member->GetIOrder())
        order->SetPreAutoActionPosition(OrbitBodyOf(member), GalaxyPositionOffset());
}

} // namespace Tarv
