/*
 * Carries out a unit's orders by queueing moves and turns on its mover and, once the unit is in
 * place, bombing or using an ability; for an attack it only places and turns the ship. The
 * routines decide again at each update from the live state of the attacker, bomber, front order
 * and mover, so an order whose conditions lapse ends itself through Stop. A step that queues a
 * move or a turn usually returns and leaves the rest to a later update. Because a routine object
 * serves one order after another, what it remembers has to be reset between them.
 */
#include "facets/orders/UnitRoutines.h"

#include "archive/Archive.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/buffs/BuffActions.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/combat/IWeaponOwnerDefinition.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IOrbitBodyDefinition.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/MoveSegment.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/OrderKind.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IOrder.h"
#include "facets/orders/OrderSegment.h"
#include "foundation/GameClock.h"

#include <cmath>
#include <limits>

namespace Tarv {

namespace {

// Scales the ticks since a body was last detected into its explore score: 500 ticks score 5.
constexpr float kExploreFrameSeconds = 0.01f;
// How far off its target a ship may face and still use an ability that
// needs facing: 10 degrees.
constexpr float kAbilityFacingAngle = 0.17453294f;
// For a range of 1000 the ship is sent to within 900, so that it ends inside the range and not on
// its edge.
constexpr float kAbilityApproachShare = 0.9f;
// A bomber faces its planet within 15 degrees to bomb it, and a ship its
// player's computer commands looks for a clear position every 3 seconds.
constexpr float kBombFacingAngle = 0.2617994f;
constexpr float kBombRefreshSeconds = 3.0f;

void StopRoutineMover(Entity& owner)
{
    if (IMove* move = owner.GetIMove())
        move->StopMoving();
}

} // namespace

// Either source is enough: a ship counts as bound for the body through its queued moves or through
// its orders alone.
bool IsFinalTargetOf(const Entity& ship, const Entity& body)
{
    const IMove* move = ship.GetIMove();
    const IOrder* order = ship.GetIOrder();
    return (move && move->GetFinalMoveTarget() == &body) || (order && order->GetFinalTarget() == &body);
}

// --- Attack: close in and face the target while the attacker fires ---------------

namespace {

// Whether the ship lies in front of its target.
bool IsInFrontOf(const Entity& ship, const Entity& target)
{
    return Dot(EntityForwardAxis(target), GetDirectionTo(target, ship)) > 0.0f;
}

// Whether the attack planned the move for the side the ship is on: from in
// front of the target it moves to a point near it, from behind to within
// a distance of it. Moves the attack did not plan (detours, other
// targets) are for neither side.
bool WasPlannedForSide(const MoveSegment& segment, const Entity& target, bool front)
{
    return segment.goToPosition && segment.target == &target && segment.useTolerance != front;
}

// A turn on the spot, or an empty queue, is not a move toward anything, so the attack may then
// plan anew.
bool IsMovingToward(const IMove& move)
{
    const MoveSegment* front = move.GetFrontSegment();
    return front && !front->faceDirection;
}

} // namespace

Entity* AttackTargetRoutine::Target() const
{
    const IAttacker* attacker = owner_.GetIAttacker();
    return attacker ? attacker->GetCurrentTarget() : nullptr;
}

// Callers use Target() without a null check once this is true, so a CanAttack answer has to imply
// that there is a target.
bool AttackTargetRoutine::CanAttackTarget() const
{
    return owner_.GetIAttacker() &&
           IAttacker::GetCanAttackStatus(owner_, Target()) == CanAttackStatus::CanAttack;
}

// When a condition fails here nothing is queued and the order is not ended; the first update
// decides that.
void AttackTargetRoutine::OnStart()
{
    Entity* target = Target();
    if (owner_.GetIWeaponOwner() && CanAttackTarget() && owner_.GetIMove() && target->GetISpatial() &&
        owner_.GetISpatial())
        Approach(*target, IsInFrontOf(owner_, *target));
}

void AttackTargetRoutine::Update(float)
{
    // With no attacker, or a target it cannot attack, the order is over.
    if (!CanAttackTarget()) {
        Stop();
        return;
    }
    Entity* target = Target();
    if (owner_.GetIWeaponOwner() && owner_.GetIMove() && target->GetISpatial() && owner_.GetISpatial())
        Manoeuvre(*target);
}

void AttackTargetRoutine::Manoeuvre(Entity& target)
{
    IMove& move = *owner_.GetIMove();
    const bool front = IsInFrontOf(owner_, target);
    if (IsMovingToward(move)) {
        // A move planned for the side the ship is still on is queued again, which keeps it aimed
        // at a target that moves or turns. Other moves are left to finish.
        if (WasPlannedForSide(*move.GetFrontSegment(), target, front))
            Approach(target, front);
        return;
    }
    if (Approach(target, front))
        FaceToFire(target);
}

// True when the ship may turn to fire now. An automatic order with no auto-attack range queues no
// move and turns where it stands; from in front of the target the answer is false; from behind it
// is true once the target is within range.
bool AttackTargetRoutine::Approach(Entity& target, bool front)
{
    const IOrder* order = owner_.GetIOrder();
    const IAttacker& attacker = *owner_.GetIAttacker();
    if (order && IsAutomaticOrderKind(order->GetCurrentOrderKind()) &&
        attacker.autoAttackRange == AutoAttackRangeType::None)
        return true;
    const float range = attacker.GetAttackRange();
    IMove& move = *owner_.GetIMove();
    if (front) {
        // Measured from the target back toward the ship: with a range of 800 the point lies 400
        // from the target, on the ship's side.
        const Vector3 offset = GetDirectionTo(owner_, target) * (-0.5f * range);
        // The attack test passed has asked a ship that can move the move
        // check of the start (seen, which it had asked), and nothing since
        // changed what that reads.
        if (CanEntityMove(owner_))
            move.QueueGoToReachableOffset(offset, target);
        else
            move.QueueGoToOffset(offset, &target);
        return false;
    }
    // A target that has a mover is followed to 90% of the range, 900 of 1000, leaving room for it
    // to draw away; one without a mover is approached to the full range.
    move.QueueGoTo(&target, true, target.GetIMove() ? range * 0.9f : range, true, true);
    // A star base fires only once it is ready, when star bases are built.
    return GetEntityDistance(owner_, target, true) <= range;
}

// Chooses the heading by how the weapons are aligned. A planet is always faced head on, whatever
// the alignment. A broadside turns the heading a quarter circle about the up axis of the orbit
// body, and so falls back to head on when there is no body with a place in space.
void AttackTargetRoutine::FaceToFire(const Entity& target)
{
    IMove& move = *owner_.GetIMove();
    const Vector3 toward = GetDirectionTo(owner_, target);
    const IWeaponOwnerDefinition& weapons = owner_.GetIWeaponOwner()->GetWeaponOwnerDefinition();
    const bool planet = target.GetIPlanet() != nullptr;
    if (!planet && weapons.firingAlignmentType == FiringAlignmentType::TiltForward) {
        move.QueueFaceDirection(
            RotateVector3(toward, AxisRotation(EntityUpAxis(owner_), weapons.firingTiltAngle.radians)));
        return;
    }
    const Entity* body = GetEntityOrbitBody(&owner_);
    if (!planet && weapons.firingAlignmentType == FiringAlignmentType::BroadSide && body && body->GetISpatial()) {
        move.QueueFaceDirection(RotateVector3(toward, AxisRotation(EntityUpAxis(*body), kHalfPi)));
        return;
    }
    move.QueueFaceDirection(toward);
}

void AttackTargetRoutine::OnStop()
{
    StopRoutineMover(owner_);
}

Entity* BombPlanetRoutine::Target() const
{
    const IBombPlanet* bomber = owner_.GetIBombPlanet();
    return bomber ? bomber->target : nullptr;
}

bool BombPlanetRoutine::IsAutomatic() const
{
    const IOrder* order = owner_.GetIOrder();
    return order && order->IsCurrentOrderAutomatic();
}

bool BombPlanetRoutine::MayBomb(bool automatic) const
{
    return CanBombPlanet(&owner_, Target(), automatic, false);
}

void BombPlanetRoutine::CloseToRange()
{
    // Within the bombing range of the planet's surface, from its centre.
    Entity* planet = Target();
    IMove* move = owner_.GetIMove();
    if (!move || !planet || !planet->GetISpatial())
        return;
    // Target() gives a planet only when the owner has its bomber facet, so the facet is used here
    // without a check.
    move->QueueGoTo(planet, true, owner_.GetIBombPlanet()->GetBombingRange() + planet->GetISpatial()->GetRadius(),
                    true, true);
}

bool BombPlanetRoutine::MoveToClearPosition()
{
    // Planet modules and mines are the threats a position is cleared of:
    // until they exist, the first candidate, where the ship stands, is
    // clear, and there it stays.
    return false;
}

void BombPlanetRoutine::OnStart()
{
    if (!MayBomb(IsAutomatic()))
        return;
    state = 0;
    CloseToRange();
}

// Moves through four states: 0 on the way to the planet, 1 moving to a clear position, 2 closing
// to range, 3 bombing. A ship under unit AI control goes 0, 1, 2, 3 and any other 0, 2, 3. At most
// one state change is made per update, and states 1 and 2 end when the mover has run out of moves.
void BombPlanetRoutine::Update(float)
{
    const bool automatic = IsAutomatic();
    const IAttacker* attacker = owner_.GetIAttacker();
    // An automatic order lasts only while auto-attack stays switched on; a bombing the player
    // ordered does not depend on it.
    if ((automatic && !(attacker && attacker->IsAutoAttackOn())) || !MayBomb(automatic)) {
        Stop();
        return;
    }
    Entity* planet = Target();
    const PlayerQueries* player = GetOwnerQueries(owner_);
    const bool unitAI = player && player->IsUnitAIControlActive();
    const bool atTarget = GetEntityOrbitBody(&owner_) == planet;
    const IMove* move = owner_.GetIMove();
    const bool moving = move && !move->IsEmpty();
    if (state == 0 && atTarget) {
        state = unitAI ? 1 : 2;
        if (!unitAI || !MoveToClearPosition())
            CloseToRange();
        return;
    }
    const float now = static_cast<float>(GetGameTime());
    if (unitAI && now - lastRefreshTime > kBombRefreshSeconds) {
        // Noted even when the ship is not at the planet yet, so the checks stay more than 3
        // seconds apart: after one at 10.0 the next comes later than 13.0.
        lastRefreshTime = now;
        if (atTarget && MoveToClearPosition()) {
            state = 1;
            return;
        }
    }
    if (state == 1 && !moving) {
        state = 2;
        CloseToRange();
    } else if (state == 2 && !moving) {
        state = 3;
    } else if (state == 3) {
        Bomb(*planet);
    }
}

// Takes one step of the bombing: turn, wait for the cycle, or drop a bomb. The permission is asked
// again with the automatic flag off, even for an automatic order. A ship without a mover skips the
// facing test.
void BombPlanetRoutine::Bomb(Entity& planet)
{
    if (!MayBomb(false)) {
        Stop();
        return;
    }
    IMove* move = owner_.GetIMove();
    const Vector3 toward = GetDirectionTo(owner_, planet);
    if (move && !IsWithinForwardAngle(toward, owner_, kBombFacingAngle)) {
        // A turn under way is left to finish.
        if (move->IsEmpty())
            move->QueueFaceDirection(toward);
        return;
    }
    IBombPlanet& bomber = *owner_.GetIBombPlanet();
    // A cycle fraction of 0.6 means waiting; the bomb falls at 1 or above, and the time is noted
    // just before it.
    if (bomber.GetBombingCycleFraction() < 1.0f)
        return;
    bomber.lastTimeBombed = static_cast<float>(GetGameTime());
    bomber.DropBomb();
}

void BombPlanetRoutine::OnStop()
{
    StopRoutineMover(owner_);
}

void UseTargetAbilityRoutine::OnStart()
{
    // The starting flag lets this first step act although moves from before the order may still be
    // in the queue.
    AbilityStep(true);
}

void UseTargetAbilityRoutine::Update(float)
{
    // Until the ability is used each update tries again; afterwards the order is only held open
    // for as long as the owner is channelling.
    if (!usedAbility) {
        AbilityStep(false);
        return;
    }
    const IBuffContainer* buffs = owner_.GetIBuffContainer();
    if (!buffs || !buffs->HasActiveChannellingBuff())
        Stop();
}

IAbility* UseTargetAbilityRoutine::OrderedAbility() const
{
    const IOrder* order = owner_.GetIOrder();
    return order ? order->GetSegmentAbility(order->GetCurrentSegment()) : nullptr;
}

void UseTargetAbilityRoutine::AbilityStep(bool starting)
{
    IAbility* ability = OrderedAbility();
    // An ability that is gone, or that cannot be used now for any reason
    // but distance, would hold the order forever: the order ends instead.
    if (!ability || ability->GetCanUseStatus(false, false, false) != CanUseAbilityStatus::CanUse) {
        Stop();
        return;
    }
    switch (ability->GetInstantActionTargetKind()) {
    case InstantActionTargetKind::Entity:
        EntityStep(*ability, starting);
        return;
    case InstantActionTargetKind::Location:
        PositionStep(*ability, starting);
        return;
    default:
        // Other target kinds need neither a move nor a turn, so the ability is used at once.
        UseAbility(*ability);
        return;
    }
}

// True when an automatic cast has had its auto-cast switched off since it was ordered. The order
// facet is used unchecked, because the ability was itself found through it.
bool UseTargetAbilityRoutine::IsAutoCastWithdrawn(const IAbility& ability) const
{
    return IsAutomaticOrderKind(owner_.GetIOrder()->GetCurrentOrderKind()) && !ability.IsAutoCastEnabled(false);
}

// Brings the ship into range, turns it if the ability needs that, then uses the ability. Each of
// the first two queues something on the mover and returns, and the next update tests everything
// again from the top.
void UseTargetAbilityRoutine::EntityStep(IAbility& ability, bool starting)
{
    const IOrder& order = *owner_.GetIOrder();
    Entity* target = order.GetCurrentSegment()->target;
    if (IsAutoCastWithdrawn(ability) || !target || !target->GetISpatial() || !owner_.GetISpatial()) {
        Stop();
        return;
    }
    const IAbilityDefinition& definition = *ability.Definition();
    const bool atTarget = definition.moveThruTarget;
    const float range = ability.GetRange();
    // A move under way is left alone while the target is still out of range. With a range of 1000
    // a ship at 1100 waits, and at 980 it goes on to the tests below without finishing the move.
    // An ability that moves through its target waits for the whole move.
    IMove* move = owner_.GetIMove();
    if (move && !move->IsEmpty() && !starting &&
        (atTarget || GetEntityDistance(owner_, *target, true) > range))
        return;
    // A ship that may go to its target passes the target test at any
    // distance: the range is kept here.
    const bool inRange = atTarget || !IsRangedInstantActionType(definition.actionType) ||
                         std::fabs(range + 1.0f) <= 0.01f || GetEntityDistance(owner_, *target, true) < range;
    if (!inRange || !ability.CanUseOnTarget(target, false, false, false, false)) {
        // Refused for its distance only when the filter takes the target:
        // then close in.
        if (!move || !IsBuffTargetValid(definition.targetFilter, *target, &owner_, GetEntityPlayer(owner_), &owner_,
                                         false)) {
            Stop();
            return;
        }
        // The move's tolerance reaches from surface to surface: a margin inside
        // the range, as the attack approach keeps, lets the ship arrive.
        const float reach = atTarget ? 0.0f : range * kAbilityApproachShare;
        move->QueueGoTo(target, true, reach, true, true);
        return;
    }
    // A ship without a mover cannot turn, so it uses the ability whichever way it faces.
    if (definition.needsToFaceTarget && move && !IsEntityFacingEntity(owner_, *target, kAbilityFacingAngle)) {
        move->QueueFaceDirection(GetDirectionTo(owner_, *target));
        return;
    }
    // Set before the use, which is given no target of its own.
    ability.target = target;
    UseAbility(ability);
}

void UseTargetAbilityRoutine::PositionStep(IAbility& ability, bool starting)
{
    const OrderSegment& segment = *owner_.GetIOrder()->GetCurrentSegment();
    Entity* body = segment.target;
    // Asked on every update, before the wait for the move below, so an order whose place stops
    // being valid ends in mid-journey.
    if (IsAutoCastWithdrawn(ability) || !body || !body->GetISpatial() || !owner_.GetISpatial() ||
        !ability.CanUseAtPosition(body, segment.offset, false, false, false)) {
        Stop();
        return;
    }
    IMove* move = owner_.GetIMove();
    if (move && !move->IsEmpty() && !starting)
        return;
    const GalaxyPosition place = EntityPosition(*body).Offset(segment.offset);
    // A ship starting away from the place goes there first; once its move
    // is done it is there.
    if (starting && move && GetEntityDistanceToPosition(owner_, place, false) > EntityRadius(owner_)) {
        move->QueueGoToOffset(segment.offset, body);
        return;
    }
    UseAbility(ability);
}

void UseTargetAbilityRoutine::UseAbility(IAbility& ability)
{
    ability.Use();
    // Has to be set before Stop, whose OnStop clears it again. Set afterwards it would stay true,
    // and the next order's updates would take its ability as already used.
    usedAbility = true;
    const IBuffContainer* buffs = owner_.GetIBuffContainer();
    if (!buffs || !buffs->HasActiveChannellingBuff())
        Stop();
}

void UseTargetAbilityRoutine::OnStop()
{
    usedAbility = false;
    StopRoutineMover(owner_);
}

// Queues no moves itself; it only ends the order when the owner has no attacker.
void FighterAttackRoutine::Update(float)
{
    if (!owner_.GetIAttacker())
        Stop();
}

void FighterAttackRoutine::OnStop()
{
    StopRoutineMover(owner_);
}

// --- Move ------------------------------------------------------------------------------

void MoveToTargetRoutine::Update(float)
{
    const IMove* move = owner_.GetIMove();
    if (!move || move->IsEmpty())
        Stop();
}

// --- Explore -----------------------------------------------------------------------------

void ExploreRoutine::OnStart()
{
    // With nothing to choose no move is queued, and an update that finds the mover idle then ends
    // the order, unless the ship is at a wormhole it may still travel.
    MoveTo(ChooseTarget());
}

void ExploreRoutine::OnStop()
{
    StopRoutineMover(owner_);
}

void ExploreRoutine::Update(float)
{
    const IMove* move = owner_.GetIMove();
    if (!move)
        return Stop();
    Entity* here = GetEntityOrbitBody(&owner_);
    if (!move->IsEmpty()) {
        Entity* going = move->GetFinalMoveTarget();
        // The journey goes on while its goal is another orbit body that nobody has claimed. Once
        // the player sees that body, or another of the player's ships heads for it, a new goal is
        // chosen; if there is none the present move stays.
        if (going && going != here && going->GetIOrbitBody() && !IsClaimed(*going))
            return;
        MoveTo(ChooseTarget());
        return;
    }
    // An idle ship is done exploring, except at an untravelled wormhole, which it is then sent to
    // itself.
    if (!IsUntravelledWormhole(here))
        return Stop();
    MoveTo(here);
}

void ExploreRoutine::MoveTo(Entity* target)
{
    IMove* move = owner_.GetIMove();
    // A goal the mover already has is not queued again, so choosing the same body on each update
    // does not restart the journey.
    if (!move || !target || move->GetFinalMoveTarget() == target)
        return;
    move->QueueGoTo(target, true, move->GetArrivalDistance(*target), true, true);
}

// True only for a wormhole with a known other end, when the player's research allows the travel;
// whether it was travelled is looked up by that other end.
bool ExploreRoutine::IsUntravelledWormhole(const Entity* body) const
{
    const IOrbitBody* orbitBody = body ? body->GetIOrbitBody() : nullptr;
    const PlayerQueries* player = GetOwnerQueries(owner_);
    if (!orbitBody || !player || !orbitBody->GetOrbitBodyDefinition().isWormhole ||
        !player->GetResearchBoolModifier(ResearchBoolModifier::AllowWormHoleTravel))
        return false;
    const Entity* connection = orbitBody->GetWormholeConnection();
    return connection && !player->HasTravelledWormhole(*connection);
}

// A body is claimed when the player can see it or when another capital ship or frigate of the same
// player is bound for it. The exploring ship itself is left out, or its own goal would always be
// claimed.
bool ExploreRoutine::IsClaimed(const Entity& body) const
{
    const PlayerQueries* player = GetOwnerQueries(owner_);
    if (player && player->CanSeeEntity(body))
        return true;
    const EntityList* ordered = owner_.galaxy ? owner_.galaxy->GetOrderedEntities() : nullptr;
    if (!ordered)
        return false;
    const int32_t index = OwnerIndexOf(owner_);
    for (const Entity* ship : *ordered) {
        if (ship && ship != &owner_ && OwnerIndexOf(*ship) == index && (ship->GetICapitalShip() || ship->GetIFrigate()) &&
            IsFinalTargetOf(*ship, body))
            return true;
    }
    return false;
}

// Picks the body most in need of a visit among those revealed on the player's map that the mover
// can reach. Null means there is nothing to go to.
Entity* ExploreRoutine::ChooseTarget() const
{
    const EntityList* bodies = owner_.galaxy ? owner_.galaxy->GetOrbitBodies() : nullptr;
    const IMove* move = owner_.GetIMove();
    const int32_t player = OwnerIndexOf(owner_);
    if (!bodies || !move || player == -1)
        return nullptr;
    const auto candidate = [&](const Entity& body, bool unclaimed) {
        const IOrbitBody* orbitBody = body.GetIOrbitBody();
        return orbitBody && orbitBody->Knowledge().IsRevealedOnMapTo(player) && !(unclaimed && IsClaimed(body)) &&
               move->CheckCanMoveTo(const_cast<Entity*>(&body), false, false) == IMove::kCanMove;
    };
    bool unclaimed = true;
    bool any = false;
    for (const Entity* body : *bodies)
        any = any || (body && candidate(*body, true));
    // When every reachable body is claimed the claims are ignored, so the ship still gets a goal.
    if (!any)
        unclaimed = false;
    const int32_t frame = GetGameTick();
    const int32_t detectionFrame = owner_.galaxy->GetDetectionFrame();
    Entity* choice = nullptr;
    float best = -1.0f;
    for (Entity* body : *bodies) {
        if (!body || !candidate(*body, unclaimed))
            continue;
        if (IsUntravelledWormhole(body)) {
            choice = body;
            continue;
        }
        const OrbitBodyKnowledgeCallback& knowledge = body->GetIOrbitBody()->Knowledge();
        const int32_t detected = knowledge.GetLastDetectedFrame(player);
        // An unexplored body keeps the highest score, and one detected in the latest detection
        // frame gets 0. An explored one scores by the age of its last detection: tick 5000 against
        // 2000 gives 30. On equal scores the earlier body in the list stays.
        float score = std::numeric_limits<float>::max();
        if (detected == detectionFrame && detected >= 0)
            score = 0.0f;
        else if (knowledge.IsExploredBy(player))
            score = static_cast<float>(frame - detected) * kExploreFrameSeconds;
        if (score > best) {
            choice = body;
            best = score;
        }
    }
    // The body the ship is already at is no goal, unless it is a wormhole still to be travelled.
    if (choice && choice == GetEntityOrbitBody(&owner_) && !IsUntravelledWormhole(choice))
        return nullptr;
    return choice;
}

} // namespace Tarv
