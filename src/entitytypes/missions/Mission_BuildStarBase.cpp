/*
 * Takes one recruited ship to an orbit body and builds there, with two missions on a common base.
 * Each update first runs UpdateUntilArrival, which may stop, recruit, hold or move, and returns
 * true only for a ship that stands at the target body. The star-base mission then either issues an
 * ability order for a chosen point or, while such an order is current, checks that its point is
 * still clear. The search for a point draws on the core's shared random stream, so adding or
 * reordering a draw changes the results of later ones.
 */
#include "entitytypes/missions/Mission_BuildStarBase.h"

#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/PlayerQueries.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IOrbitBodyDefinition.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/OrderKind.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IOrder.h"
#include "facets/orders/MissionPlannerCallback.h"
#include "facets/orders/OrderSegment.h"
#include "foundation/Core.h"
#include "player/knowledge/PlanetPredicates.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

namespace Tarv {

namespace {

// A free place for something of the radius between the two distances from
// the body: from a random point of that ring, nudged by steps of the two
// spacings, else tried at random.
bool FindPlacementPositionNearEntity(const Entity& body, float minimum, float maximum, float radius, float stepLow,
                                     float stepHigh, GalaxyPosition& out)
{
    const IOrbitBody* facet = body.GetIOrbitBody();
    if (!facet)
        return false;
    RandomStream& random = GetCore().SynchronisedRandom();
    const GalaxyPosition start = IOrbitBody::RandomPointAtFraction(random, body, 0.0f, 1.0f, minimum, maximum);
    return facet->FindPlacementPosition(start, out, random, radius, minimum, maximum, stepLow, stepHigh);
}

// The ship's star-base ability; null without one.
const Entity* StarBaseAbilityOf(Entity& ship)
{
    const int32_t slot = FindMissionAbility(ship, MissionType::BuildStarBase);
    const IAbilityContainer* abilities = ship.GetIAbilityContainer();
    return slot >= 0 && abilities ? abilities->GetAbility(slot) : nullptr;
}

} // namespace

// A true result promises the callers a non-null FirstMember() at the target body; both UpdateKind
// methods dereference the member without a test of their own.
bool BuildAtBodyMission::UpdateUntilArrival(FrigateRoleType role)
{
    if (!IsDone() && (!GetMissionPlanner().HasResearchFor(playerOwnerIndex, GetMissionType()) || !IsTargetValid()))
        Stop();
    if (IsDone())
        return false;
    Recruit(role, false);
    Entity* member = FirstMember();
    if (!member)
        return false;
    // The route is tested before the position, so a ship already at the body is held too while the
    // route counts as unsafe.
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
    // The count has to stay below the maximum: with a maximum of 1 the target is valid at 0 star
    // bases and no longer at 1, which makes the next update stop the mission.
    return body && record && record->isExplored &&
           record->ownedStarBases.Count() < body->GetOrbitBodyDefinition().maxStarBaseCountPerPlayer;
}

float Mission_BuildStarBase::PlacementClearance(const Entity& ability) const
{
    EntityDefCallback* definitions = GetEntityDefCallback();
    Entity* prototype =
        definitions ? definitions->GetPrototypeEntity(ability.definition->name, playerOwnerIndex) : nullptr;
    const IAbility* facet = prototype ? prototype->GetIAbility() : nullptr;
    const IAbility* own = ability.GetIAbility();
    const IAbilityDefinition* definition = own ? own->Definition() : nullptr;
    // Level 0 is a real level, so -1 marks a missing prototype. The level comes from the
    // prototype, the value from the definition of the ship's own ability.
    const int32_t level = facet ? facet->GetLevel(false) : -1;
    return definition && level >= 0 ? definition->range.GetValueForLevel(level) : 0.0f;
}

bool Mission_BuildStarBase::ChoosePlace(const Entity& member, float clearance, Vector3& offset) const
{
    const ISpatial* spatial = member.GetISpatial();
    if (!spatial)
        return false;
    GalaxyPosition place = spatial->GetBasis().position;
    const PlayerFacet* owner = OwnerPlayer();
    if (!owner || !owner->IsHostileToEntity(target)) {
        const IOrbitBody* body = target->GetIOrbitBody();
        RandomStream& random = GetCore().SynchronisedRandom();
        // The outer edge of the ring varies from call to call: a draw of 0.4 gives a margin of
        // 2000. A clearance of 300 then gives search steps of 600 and 1200.
        const float margin = random.NextFloat() * 5000.0f;
        const float inner = target->GetISpatial()->GetRadius();
        const float outer = body->GetPlacementRadius(0.0f, margin);
        if (!FindPlacementPositionNearEntity(*target, inner, outer, clearance, 2.0f * clearance, 4.0f * clearance,
                                             place))
            return false;
    }
    offset = GetEntityOffsetToPosition(*target, place);
    return true;
}

bool Mission_BuildStarBase::IsOrderedPlaceClear(Entity& member, const IOrder& order) const
{
    // Front() needs a segment, so the caller tests for an empty order first.
    const OrderSegment& front = order.Segments().Front();
    const Entity* body = front.target ? front.target : target;
    const IOrbitBody* orbitBody = body ? body->GetIOrbitBody() : nullptr;
    if (!orbitBody)
        return true;
    const Entity* ability = StarBaseAbilityOf(member);
    const float clearance = ability ? PlacementClearance(*ability) : 0.0f;
    return orbitBody->IsPositionClear(EntityPosition(*body).Offset(front.offset), clearance, &member, true);
}

void Mission_BuildStarBase::UpdateKind(float)
{
    // An invalid target is left to UpdateUntilArrival, which stops the mission itself. Only the
    // result of the planet search counts; the list is not read.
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
    // While an ability order is current no new one is issued, since each would replace the last,
    // possibly with another random point. After a cancel, the return leaves the new choice to a
    // later update.
    if (order->GetCurrentOrderKind() == OrderKind::kUseTargetAbility) {
        // A place taken meanwhile is given up, so that another is chosen.
        if (order->Segments().IsEmpty() || !IsOrderedPlaceClear(*member, *order))
            order->StopAndLeaveFormation();
        return;
    }
    const Entity* ability = StarBaseAbilityOf(*member);
    Entity* body = OrbitBodyOf(member);
    Vector3 offset;
    if (!ability || !body || !ChoosePlace(*member, PlacementClearance(*ability), offset))
        return;
    // The offset was measured from target, so body has to be that same entity; this relies on the
    // arrival check above.
    order->IssueUseTargetAbilityOrder(offset, FindMissionAbility(*member, MissionType::BuildStarBase), body, true,
                                      IOrder::kReplaceAndLeaveFormation);
}

bool Mission_BuildMines::IsTargetValid() const
{
    const IOrbitBody* body = target ? target->GetIOrbitBody() : nullptr;
    const PlayerOrbitBodyInfo* record = Knows(target);
    if (!body || !record || !record->isExplored)
        return false;
    const int32_t share = GetMissionPlanner().IsDefensiveStyle(playerOwnerIndex) ? 3 : 4;
    // A defensive player mines up to a third of the maximum, others up to a quarter: with a
    // maximum of 120 the target stays valid below 40 or below 30 mines.
    return record->spaceMineCount < body->GetOrbitBodyDefinition().maxSpaceMineCountPerPlayer / share;
}

void Mission_BuildMines::UpdateKind(float)
{
    if (!UpdateUntilArrival(FrigateRoleType::MineLayer))
        return;
    // The ship's automatic casts lay the mines; it comes back to its place
    // at the body after each.
    if (IOrder* order = FirstMember()->GetIOrder())
        order->RememberPreAutoActionPosition();
}

} // namespace Tarv
