// The issuing operation of each order kind, what starting each kind does,
// the move segment an order makes, the chaining of two free moves and the
// retreat destination.
#include "facets/orders/IOrder.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityNamer.h"
#include "facets/buffs/IAbility.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MoveSegment.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/OrderKind.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IFormation.h"
#include "facets/orders/OrdersMovementLink.h"
#include "foundation/math/FloatMath.h"

namespace Tarv {

namespace {

// In radians, a quarter of pi or 45 degrees; ChainFreeMoves compares it with an Acos result.
constexpr float kChainAngle = 0.7853982f;

// An owner without a move facet gets false here, so callers need no separate answer for entities
// that cannot travel.
bool CanOrderMoveTo(const Entity& owner, Entity* target)
{
    const IMove* move = owner.GetIMove();
    return move && move->CheckCanMoveTo(target, false, false) == IMove::kCanMove;
}

} // namespace

// --- Issuing ---------------------------------------------------------------------

void IOrder::Push(int32_t kind, Entity* target, bool pushAtBack, int32_t mode)
{
    // Kinds that need just a target come through here; those that carry an offset, a tolerance, an
    // ability slot or an exit target build their own segment, because the remaining fields keep
    // their defaults here.
    OrderSegment segment(&owner_, kind);
    segment.target = target;
    PushNewOrder(segment, pushAtBack, mode);
}

// Both automatic attacks and automatic bombings hang on the attacker's switch, so an owner without
// an attacker facet gets neither through the IfAllowed operations.
bool IOrder::IsAutomaticAttackAllowed() const
{
    // The debug switches that can veto it stand at their defaults until the
    // debug menus are built; the attacker counts an anti-mine frigate's
    // engagement with mines.
    const IAttacker* attacker = owner_.GetIAttacker();
    return attacker && attacker->IsAutoAttackOn();
}

void IOrder::IssueAttackOrder(Entity* target, int32_t mode)
{
    Push(OrderKind::kAttack, target, true, mode);
}

void IOrder::IssueAutoAttackOrder(Entity* target, int32_t mode, bool pushAtBack)
{
    Push(OrderKind::kAttackAuto, target, pushAtBack, mode);
}

// The switch is read here when the order is issued and again in StartAutoAttack, because it may be
// turned off while the order waits in the queue.
void IOrder::AutoAttackIfAllowed(Entity* target, int32_t mode, bool pushAtBack)
{
    if (IsAutomaticAttackAllowed())
        IssueAutoAttackOrder(target, mode, pushAtBack);
}

void IOrder::IssueBombOrder(Entity* planet, int32_t mode)
{
    Push(OrderKind::kBomb, planet, true, mode);
}

void IOrder::IssueAutoBombOrder(Entity* planet, int32_t mode, bool pushAtBack)
{
    Push(OrderKind::kBombAuto, planet, pushAtBack, mode);
}

void IOrder::AutoBombIfAllowed(Entity* planet, int32_t mode, bool pushAtBack)
{
    if (IsAutomaticAttackAllowed())
        IssueAutoBombOrder(planet, mode, pushAtBack);
}

void IOrder::IssueExploreOrder()
{
    Push(OrderKind::kExplore, nullptr, true, kReplaceAndLeaveFormation);
}

void IOrder::IssueMoveToleranceOrder(Entity* target, float tolerance, int32_t mode)
{
    OrderSegment segment(&owner_, OrderKind::kMoveTolerance);
    segment.target = target;
    segment.reachTolerance = tolerance;
    // StartSegment passes this on to the move queue together with the tolerance.
    segment.willAcceptCloser = true;
    PushNewOrder(segment, true, mode);
    // The tutorial hears of the move once the tutorial is built.
}

void IOrder::IssueMoveArbitraryOrder(Entity* target, const Vector3& offset, int32_t mode)
{
    OrderSegment segment(&owner_, OrderKind::kMoveArbitrary);
    segment.target = target;
    segment.offset = offset;
    PushNewOrder(segment, true, mode);
}

void IOrder::IssueAutoMoveArbitraryOrder(Entity* target, const Vector3& offset, int32_t mode)
{
    // The automatic kind starts exactly as the ordered one does, but ChainFreeMoves does not chain
    // it and the order AI may replace it with actions of its own.
    OrderSegment segment(&owner_, OrderKind::kMoveArbitraryAuto);
    segment.target = target;
    segment.offset = offset;
    PushNewOrder(segment, true, mode);
}

void IOrder::IssueUseTargetAbilityOrder(const Vector3& offset, int32_t abilityIndex, Entity* target, bool pushAtBack,
                                        int32_t mode)
{
    OrderSegment segment(&owner_, OrderKind::kUseTargetAbility);
    segment.target = target;
    segment.offset = offset;
    segment.abilityIndex = abilityIndex;
    PushNewOrder(segment, pushAtBack, mode);
}

void IOrder::IssueAutoUseTargetAbilityOrder(const Vector3& offset, int32_t abilityIndex, Entity* target, int32_t mode)
{
    OrderSegment segment(&owner_, OrderKind::kUseTargetAbilityAuto);
    segment.target = target;
    segment.offset = offset;
    segment.abilityIndex = abilityIndex;
    // Pushed at the front, unlike the ordered cast whose caller chooses the end: with kKeep the
    // cast comes before the orders already waiting, and they stay queued behind it.
    PushNewOrder(segment, false, mode);
}

void IOrder::IssueDockOrder(int32_t mode)
{
    Push(OrderKind::kDock, nullptr, true, mode);
}

void IOrder::IssueAutoDockOrder()
{
    Push(OrderKind::kAutoDock, nullptr, true, kReplaceAndLeaveFormation);
}

void IOrder::IssueLaunchOrder(int32_t mode)
{
    Push(OrderKind::kLaunch, nullptr, true, mode);
}

void IOrder::IssueForceHyperspaceOrder(Entity* target)
{
    OrderSegment segment(&owner_, OrderKind::kForceHyperspace);
    segment.target = target;
    const IMove* move = owner_.GetIMove();
    // The arrival distance is measured from the target, so both facet and target must exist;
    // without either the tolerance is zero and the order is still pushed.
    segment.reachTolerance = move && target ? move->GetArrivalDistance(*target) : 0.0f;
    segment.willAcceptCloser = true;
    PushNewOrder(segment, true, kReplace);
}

void IOrder::IssueExitGravityWellOrder(Entity* target, Entity* exitTarget)
{
    OrderSegment segment(&owner_, OrderKind::kExitGravityWell);
    segment.target = target;
    segment.exitGravityWellTarget = exitTarget;
    PushNewOrder(segment, true, kReplace);
}

void IOrder::IssueRetreatOrder(Entity* destination)
{
    Push(OrderKind::kRetreat, destination, true, kReplaceAndLeaveFormation);
}

// A retreat already at the front is returned as it is, so repeated calls do not restart it.
// Otherwise the front is read again after the push: in a hyperspace state the old front survives
// the clear, the retreat waits behind it, and the answer is null.
const OrderSegment* IOrder::Retreat()
{
    if (GetCurrentOrderKind() == OrderKind::kRetreat)
        return GetCurrentSegment();
    Entity* destination = FindRetreatDestination();
    if (!destination)
        return nullptr;
    IssueRetreatOrder(destination);
    return GetCurrentOrderKind() == OrderKind::kRetreat ? GetCurrentSegment() : nullptr;
}

// The search needs a body to start from and a player to search for; an owner with no known orbit
// body, or with player index -1, gets null.
Entity* IOrder::FindRetreatDestination() const
{
    Entity* from = GetKnownOrbitBody(owner_, owner_, true);
    const int32_t player = OwnerIndexOf(owner_);
    if (!from || player == -1)
        return nullptr;
    return GetOrdersPlayerSearch().FindRetreatDestination(owner_, *from, player);
}

// --- Starting ------------------------------------------------------------------------

void IOrder::StartSegment(OrderSegment& segment)
{
    // A case whose checks fail returns without queueing anything and leaves the order in the
    // queue; removing it is up to the routine's report in OrderAI::FastUpdate, not to this method.
    IMove* move = owner_.GetIMove();
    switch (segment.kind) {
    case OrderKind::kMoveTolerance: {
        if (!move || !CanOrderMoveTo(owner_, segment.target))
            return;
        // The owner trails a target that can itself move, unless the owner is a fleet follower.
        // OrderAI::FollowCharge later reads this flag from the front move segment to decide
        // whether the owner joins its charge's fight.
        const bool follow = segment.target->GetIMove() && CanEntityMove(*segment.target) && !IsFleetFollower(owner_);
        move->QueueGoTo(segment.target, segment.willAcceptCloser, segment.reachTolerance, true, true, follow);
        if (follow) {
            // A followed target also becomes the place to return to after an automatic action, or
            // the escort would go back to wherever it was remembered before. The offset keeps its
            // direction but takes the tolerance as its length: (0, 0, 2000) with a tolerance of
            // 500 becomes (0, 0, 500).
            preAutoActionTarget_ = segment.target;
            NoteEntityNamed(EntityNamer::Order, owner_, segment.target);
            preAutoActionOffset_ = GalaxyPositionOffset(
                GalaxyPositionOffset::kGalaxySpace,
                NormalizedVector3(GetEntityOffset(*segment.target, owner_)) * segment.reachTolerance);
        }
        // OrderAI::FastUpdate runs the mover before it pops a finished order, so without this call
        // a move started by that pop would wait for the next tick.
        move->Update();
        return;
    }
    case OrderKind::kMoveArbitrary:
    case OrderKind::kMoveArbitraryAuto:
        if (!move || !CanOrderMoveTo(owner_, segment.target))
            return;
        // The formation slot is added here, so whoever issues the order must pass the offset
        // without it or the slot counts twice. MakeMoveSegment adds it the same way.
        move->QueueGoToOffset(segment.offset + GetFormationSlotOffset(owner_), segment.target);
        move->Update();
        return;
    case OrderKind::kForceHyperspace:
        if (!move || !segment.target)
            return;
        // The jump starts from the body the owner orbits now, not from one stored when the order
        // was issued, and CanOrderMoveTo is not asked.
        move->QueueHyperspace(GetEntityOrbitBody(&owner_), segment.target, false, true);
        move->Update();
        return;
    case OrderKind::kExitGravityWell:
        if (!move || !segment.target)
            return;
        move->QueueExitGravityWell(segment.target, segment.exitGravityWellTarget);
        move->Update();
        return;
    case OrderKind::kRetreat:
        // Retreating to the body the owner already orbits queues no move.
        if (!move || !segment.target || segment.target == GetEntityOrbitBody(&owner_) ||
            !CanOrderMoveTo(owner_, segment.target))
            return;
        // Retreat orders are pushed without a tolerance of their own, so the arrival distance is
        // asked for at the start.
        move->QueueGoTo(segment.target, true, move->GetArrivalDistance(*segment.target), true, true);
        move->Update();
        return;
    case OrderKind::kAttack:
        // Whether the target can be attacked is checked at the start, since it may have changed
        // while the order waited. An ordered target goes in as the user's, an automatic one as
        // aiTarget.
        if (IAttacker* attacker = owner_.GetIAttacker();
            attacker && IAttacker::GetCanAttackStatus(owner_, segment.target) == CanAttackStatus::CanAttack)
            attacker->SetUserTarget(segment.target);
        return;
    case OrderKind::kAttackAuto:
        StartAutoAttack(segment.target);
        return;
    case OrderKind::kUseTargetAbility:
    case OrderKind::kUseTargetAbilityAuto:
        StartAbility(segment);
        return;
    case OrderKind::kBomb:
    case OrderKind::kBombAuto:
        StartBombing(segment);
        return;
    default:
        // Exploring is the routine's; docking and launching are the
        // squads'.
        return;
    }
}

void IOrder::StartBombing(const OrderSegment& segment)
{
    const bool automatic = segment.kind == OrderKind::kBombAuto;
    // The switch holds back automatic bombings alone; a bombing the owner was ordered to do starts
    // regardless of it.
    if (automatic && !IsAutomaticAttackAllowed())
        return;
    // The bomber facet is used directly afterwards, so this check has to come first.
    if (CanBombPlanet(&owner_, segment.target, automatic, false))
        owner_.GetIBombPlanet()->target = segment.target;
}

void IOrder::StartAbility(const OrderSegment& segment)
{
    IAbility* ability = GetSegmentAbility(&segment);
    // An ability that does not act on an entity gets no target from an order.
    if (!ability || ability->GetInstantActionTargetKind() != InstantActionTargetKind::Entity)
        return;
    // Out of range is no refusal here: the routine closes in first.
    if (ability->CanUseOnTarget(segment.target, false, false, false, false))
        ability->target = segment.target;
}

// A null target that passes the checks clears the attacker's own choice, while one that is no
// valid attack target leaves the previous choice standing. The user's target is not touched either
// way.
void IOrder::StartAutoAttack(Entity* target)
{
    IAttacker* attacker = owner_.GetIAttacker();
    if (!attacker || !IsAutomaticAttackAllowed() ||
        IAttacker::GetCanAttackStatus(owner_, target) != CanAttackStatus::CanAttack)
        return;
    // A squad's fighters take up the target once squads are built.
    if (!target)
        attacker->aiTarget = nullptr;
    else if (attacker->IsValidAttackTarget(target)) {
        attacker->aiTarget = target;
        NoteEntityNamed(EntityNamer::Attacker, owner_, target);
    }
}

// --- Move segments of orders --------------------------------------------------------------

MoveSegment IOrder::MakeMoveSegment(const OrderSegment& segment, Entity* target) const
{
    // Builds the segment without queueing it, which lets ChainFreeMoves ask the mover where an
    // order would end.
    MoveSegment move;
    move.owner = &owner_;
    if (segment.kind == OrderKind::kExitGravityWell) {
        move.exitGravityWell = true;
        move.hyperspaceTarget = segment.exitGravityWellTarget;
        // For an exit the order's target is the body the jump leaves from, and the exit target is
        // where it leads.
        move.hyperspaceSource = target;
    } else {
        move.goToPosition = true;
    }
    move.target = target;
    move.offset = segment.offset + GetFormationSlotOffset(owner_);
    // Free moves aim at the exact point; the tolerance is still copied below but is switched off
    // for them.
    move.useTolerance =
        segment.kind != OrderKind::kMoveArbitrary && segment.kind != OrderKind::kMoveArbitraryAuto;
    move.tolerance = segment.reachTolerance;
    return move;
}

// Lets the ship run through the first of two ordered free moves instead of stopping there. Both
// must be at the front of the queue; an automatic move in either place prevents it.
void IOrder::ChainFreeMoves()
{
    if (queue_.Count() < 2 || queue_.Front().kind != OrderKind::kMoveArbitrary)
        return;
    const OrderSegment& second = *std::next(queue_.Begin());
    IMove* move = owner_.GetIMove();
    const IShipPhysics* physics = owner_.GetIShipPhysics();
    if (second.kind != OrderKind::kMoveArbitrary || !move || !physics || !owner_.GetISpatial())
        return;
    const GalaxyPosition p1 = move->GetDestinationPosition(MakeMoveSegment(queue_.Front(), queue_.Front().target), false);
    const GalaxyPosition p2 = move->GetDestinationPosition(MakeMoveSegment(second, second.target), false);
    const Vector3 between = p2.GetOffsetTo(p1);
    const float d = Vector3Length(between);
    const IShipPhysics::State& state = physics->GetPhysicsState();
    // The second leg must be at least as long as both the turn radius and the stopping distance:
    // with 300 and 450, destinations 400 apart are not chained. The zero test protects the
    // division below when the two destinations coincide.
    if (d < state.turnRadius || d < state.stoppingDistance || d <= 0.0f)
        return;
    const Vector3 u = between * (1.0f / d);
    // The smaller the angle to the ship's forward axis, the larger the dot product: 0.8 gives
    // about 0.64 radians and chains the moves, 0.6 gives about 0.93 and does not.
    if (Acos(ClampedDot(u, EntityForwardAxis(owner_))) <= kChainAngle)
        move->MakeFrontPassThrough();
}

// The order of the tests decides the style: a line touching a queued jump is drawn as a jump even
// when the order is an attack.
int32_t IOrder::GetRouteLineStyle(const OrderSegment& segment, const Entity* from, const Entity* to) const
{
    if (segment.kind == OrderKind::kNone)
        return 0;
    if (owner_.GetIHyperspace()) {
        const IMove* move = owner_.GetIMove();
        const MoveSegment* jump = move ? move->GetFirstHyperspaceSegment() : nullptr;
        // Each end is tested for null before it is compared, or a missing end would match a jump
        // whose source or target is null.
        if (jump && ((from && (from == jump->hyperspaceSource || from == jump->target)) ||
                     (to && (to == jump->hyperspaceSource || to == jump->target))))
            return 2;
    }
    // A range test, so it relies on the attack and bombing kinds having neighbouring values; a
    // kind numbered between them would take this style too.
    if (segment.kind >= OrderKind::kAttack && segment.kind <= OrderKind::kBombAuto)
        return 3;
    // Everything left counts as a move, ability and docking orders included.
    return 1;
}

} // namespace Tarv
