/*
 * Holds an entity's queue of orders and drives its other facets from the front one. A new order
 * passes through the queue mode, which may clear what was there, gets its formation direction and
 * then either waits its turn or starts at once. Clearing, popping and removing orders share one
 * preparation step, which saves a jump in progress and the place to return to before activity is
 * stopped. An owner in hyperspace therefore keeps a front order for its jump even after a clear.
 * The remembered place is stored relative to a body, and both it and the queue are saved, loaded
 * and checksummed here.
 */
#include "facets/orders/IOrder.h"

#include "archive/CountedArrayField.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityLists.h"
#include "entity/model/EntityNamer.h"
#include "facets/PlayerQueries.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/combat/IDamage.h"
#include "facets/movement/HyperspaceGeometry.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MoveSegment.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/OrderKind.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IFormation.h"
#include "facets/orders/OrdersMovementLink.h"
#include "facets/presentation/IUserInterface.h"
#include "foundation/CheckSum.h"
#include "foundation/ErrorReport.h"

#include <iterator>

namespace Tarv {

namespace {

// The checksum, the reader and the writer share these two labels; changing one changes the saved
// layout.
constexpr std::u16string_view kOrderSegmentCountLabel = u"orderSegmentCount";
constexpr std::u16string_view kOrderSegmentLabel = u"orderSegment";
// A stored formation direction shorter than this stands for none.
constexpr float kFormationDirectionFloor = 0.1f;
constexpr float kOrderDirectionFloor = 0.01f;

bool IsTargetedSegment(const OrderSegment& segment)
{
    return segment.target != nullptr;
}

// Normalizing a vector of almost no length gives no useful heading, so a length of 0.01 or less
// yields zero. For example, (0, 0, 5) becomes (0, 0, 1), while (0, 0, 0.005) becomes zero.
Vector3 DirectionOrZero(const Vector3& v)
{
    return Vector3Length(v) > kOrderDirectionFloor ? NormalizedVector3(v) : Vector3{};
}

} // namespace

IOrder::IOrder(Entity& owner) : owner_(owner), orderAI_(owner)
{
    InstallOrdersMovementLink();
}

IOrder::~IOrder() = default;

// --- Queries ---------------------------------------------------------------

const OrderSegment* IOrder::GetCurrentSegment() const
{
    // The pointer leads into the queue itself, so it must not be held across a call that changes
    // the queue.
    return queue_.IsEmpty() ? nullptr : &queue_.Front();
}

int32_t IOrder::GetCurrentOrderKind() const
{
    return queue_.IsEmpty() ? OrderKind::kNone : queue_.Front().kind;
}

bool IOrder::HasCurrentOrder() const
{
    // Goes by the kind, so a front segment of kind none counts as no order, just as an empty queue
    // does.
    return GetCurrentOrderKind() != OrderKind::kNone;
}

bool IOrder::IsCurrentOrderAutomatic() const
{
    return !queue_.IsEmpty() && IsAutomaticOrderKind(queue_.Front().kind);
}

const OrderSegment* IOrder::GetFirstTargetedSegment() const
{
    // Segments without a target are passed over, so the result can lie behind the order now being
    // carried out.
    for (const OrderSegment& segment : queue_) {
        if (IsTargetedSegment(segment))
            return &segment;
    }
    return nullptr;
}

const OrderSegment* IOrder::GetLastTargetedSegment() const
{
    const OrderSegment* last = nullptr;
    // Walks the whole queue and lets each later match replace the earlier one; null remains when
    // no segment has a target.
    for (const OrderSegment& segment : queue_) {
        if (IsTargetedSegment(segment))
            last = &segment;
    }
    return last;
}

Entity* IOrder::GetFinalTarget() const
{
    const OrderSegment* last = GetLastTargetedSegment();
    return last ? last->target : nullptr;
}

IAbility* IOrder::GetSegmentAbility(const OrderSegment* segment) const
{
    // The segment names its ability by index into the owner's container. A null segment, an owner
    // without abilities or an entity without the ability facet ends in null, so callers need only
    // one check.
    const IAbilityContainer* abilities = owner_.GetIAbilityContainer();
    Entity* ability = segment && abilities ? abilities->GetAbility(segment->abilityIndex) : nullptr;
    return ability ? ability->GetIAbility() : nullptr;
}

bool IOrder::CanCollideWithOrderTarget() const
{
    const OrderSegment* front = GetCurrentSegment();
    // Collision is the default: an empty queue, an order of another kind or an ability without a
    // definition answers true. Only the definition of the front order's ability can forbid it.
    if (!front || !IsAbilityOrderKind(front->kind))
        return true;
    const IAbility* ability = GetSegmentAbility(front);
    const IAbilityDefinition* definition = ability ? ability->Definition() : nullptr;
    return !definition || definition->canCollideWithTarget;
}

Vector3 IOrder::GetFormationDirection() const
{
    // A near-zero vector gives no heading, so the owner's own facing stands in for it.
    if (LengthSquared(lastKnownFormationDirection_) <= kFormationDirectionFloor)
        return EntityForwardAxis(owner_);
    return lastKnownFormationDirection_;
}

bool IOrder::CanAcceptOrders() const
{
    if (!IsEntityAlive(owner_))
        return false;
    // Hyperspace alone does not refuse orders; it does so only while the owning player's unit AI
    // control is active. An owner without player queries is not held back by this test.
    const PlayerQueries* player = GetOwnerQueries(owner_);
    return !(player && player->IsUnitAIControlActive() && IsInHyperspaceState(owner_));
}

// --- The queue -----------------------------------------------------------------

void IOrder::PushNewOrder(const OrderSegment& segment, bool pushAtBack, int32_t mode)
{
    if (!CanAcceptOrders())
        return;
    // This must come before the insertion, or the clear would take the new order with it. A new
    // order that is not automatic asks for the current place to be remembered.
    if (mode != kKeep)
        ApplyQueueMode(mode, !IsAutomaticOrderKind(segment.kind));
    // The direction is written into a copy, so the caller's segment stays as it was and can be
    // given to several entities.
    OrderSegment copy = segment;
    // Computed before the copy joins the queue; otherwise the last targeted segment would be the
    // copy itself and the leg would have no length.
    ComputeFormationDirection(copy, GetLastTargetedSegment());
    NoteEntityNamed(EntityNamer::Order, owner_, copy.target);
    if (pushAtBack) {
        queue_.PushBack(copy);
        // An order behind others waits. When a replace order arrives during a jump, the kept jump
        // is already in the queue, the count becomes 2 and the jump goes on undisturbed.
        if (queue_.Count() == 1)
            StartFront();
    } else {
        queue_.PushFront(copy);
        StartFront();
    }
    // The interface's highlight fades from now (real time, never the
    // simulation's).
    if (IUserInterface* userInterface = owner_.GetIUserInterface())
        userInterface->MarkOrderIssued();
}

bool IOrder::ShouldRemember(bool asked) const
{
    // Armed fleet followers return to their slot, never to a place of
    // their own.
    if (IsFleetFollower(owner_) && owner_.GetIAttacker())
        return false;
    if (asked)
        return true;
    // Even unasked, the place is remembered when the interrupted order was not automatic. When one
    // automatic order replaces another, the earlier place stands, so a chain of automatic actions
    // still leads back to where the first one began.
    const int32_t front = GetCurrentOrderKind();
    return front != OrderKind::kNone && !IsAutomaticOrderKind(front);
}

// A jump under way outlives the order that began it. The copy is aimed at the first jump's own
// target: with an order to C whose first jump goes to B, the kept order names B. Outside
// hyperspace, or with an empty queue, nothing is kept.
std::optional<OrderSegment> IOrder::KeptFront() const
{
    if (queue_.IsEmpty() || !IsInHyperspaceState(owner_))
        return std::nullopt;
    OrderSegment kept = queue_.Front();
    const IMove* move = owner_.GetIMove();
    const MoveSegment* jump = move ? move->GetFirstHyperspaceSegment() : nullptr;
    kept.target = jump ? jump->target : nullptr;
    // The old direction belonged to the old target. It is worked out again from the owner's
    // present position, and stays zero when the jump has no target.
    kept.formationDirection = {};
    ComputeFormationDirection(kept, nullptr);
    return kept;
}

// The common first half of every removal that touches the front. It leaves the queue alone: the
// caller must take out the old front and then push the returned copy, if there is one.
std::optional<OrderSegment> IOrder::PrepareClear(bool remember)
{
    const bool remembering = ShouldRemember(remember);
    // Taken before ResetActivity stops the movement, because the copy reads its target from the
    // move facet's hyperspace segment.
    std::optional<OrderSegment> kept = KeptFront();
    if (remembering)
        RememberPreAutoActionPosition();
    orderAI_.OnOrdersCleared();
    if (IBuffContainer* buffs = owner_.GetIBuffContainer())
        buffs->Interrupt(true);
    ResetActivity();
    return kept;
}

// The queue is not always empty afterwards: in hyperspace it holds one segment, the kept jump.
// That segment is not started again, since its jump is already in progress.
void IOrder::ClearOrderQueue(bool remember)
{
    std::optional<OrderSegment> kept = PrepareClear(remember);
    queue_.Clear();
    if (kept) {
        queue_.PushFront(*kept);
        NoteEntityNamed(EntityNamer::Order, owner_, kept->target);
    }
}

void IOrder::ApplyQueueMode(int32_t mode, bool remember)
{
    // Modes other than the two replacing ones leave the queue and the formation as they are.
    if (mode == kReplaceAndLeaveFormation || mode == kReplace)
        ClearOrderQueue(remember);
    if (mode == kReplaceAndLeaveFormation) {
        if (IFormation* formation = GetMemberFormation(owner_))
            formation->RemoveMember(&owner_, true);
    }
}

void IOrder::StopAndLeaveFormation()
{
    ClearOrderQueue(true);
    if (IFormation* formation = GetMemberFormation(owner_))
        formation->RemoveMember(&owner_, true);
}

void IOrder::PopFrontOrder()
{
    // Passing false does not rule out remembering: ShouldRemember still does so when the popped
    // order was not automatic.
    std::optional<OrderSegment> kept = PrepareClear(false);
    if (!queue_.IsEmpty())
        queue_.Erase(queue_.Begin());
    // The kept copy takes the erased front's place, so orders waiting behind it keep their turn.
    if (kept) {
        queue_.PushFront(*kept);
        NoteEntityNamed(EntityNamer::Order, owner_, kept->target);
    }
    if (!queue_.IsEmpty())
        StartFront();
}

void IOrder::RemoveOrdersOnTarget(const Entity* target, int32_t kind)
{
    const auto matches = [&](const OrderSegment& segment) {
        // A kind of -1 matches segments of every kind. A null target matches the segments that
        // have none.
        return segment.target == target && (kind == -1 || segment.kind == kind);
    };
    // Outside hyperspace, with the queue T, U, T and target T, the first T is removed and U
    // started; the walk begins again, passes U and erases the last T.
    auto it = queue_.Begin();
    while (it != queue_.End()) {
        if (!matches(*it)) {
            ++it;
            continue;
        }
        // A waiting order has set nothing in motion, so it can be erased without stopping the
        // current activity.
        if (it != queue_.Begin()) {
            it = queue_.Erase(it);
            continue;
        }
        // The front is being carried out, so its activity must be stopped and any jump saved
        // before it goes.
        std::optional<OrderSegment> kept = PrepareClear(false);
        queue_.Erase(queue_.Begin());
        if (kept) {
            queue_.PushFront(*kept);
            NoteEntityNamed(EntityNamer::Order, owner_, kept->target);
        }
        // In hyperspace the jump has to finish first, so the next order is not started here.
        if (!IsInHyperspaceState(owner_) && !queue_.IsEmpty())
            StartFront();
        // The front was erased and the next order may have been started, so the old iterator is no
        // longer used. Without the step past the kept copy, a jump to the same target would match
        // again and the loop would not end.
        it = queue_.Begin();
        // The kept copy is the jump's; it is not looked at again.
        if (kept && it != queue_.End())
            ++it;
    }
    // The return place is dropped whatever kind was asked for, so no pointer to the target stays
    // behind as its anchor.
    if (preAutoActionTarget_ == target)
        preAutoActionTarget_ = nullptr;
}

// Takes down what the last order set in the attack, bombing and movement facets, leaving the queue
// untouched. Each facet is optional.
void IOrder::ResetActivity()
{
    // The abilities' targets, a mine's decloak and a squad's fighters join
    // here as those facets are built.
    if (IAttacker* attacker = owner_.GetIAttacker()) {
        attacker->userTarget = nullptr;
        attacker->aiTarget = nullptr;
    }
    if (IBombPlanet* bomber = owner_.GetIBombPlanet())
        bomber->target = nullptr;
    if (IMove* move = owner_.GetIMove())
        move->StopMoving();
}

void IOrder::StartFront()
{
    // The reset comes first because starting a segment sets up new activity, which a later reset
    // would wipe out. With an empty queue the entity simply stops, and the order AI is still told.
    ResetActivity();
    if (!queue_.IsEmpty())
        StartSegment(queue_.Front());
    orderAI_.OnOrderStarted();
}

void IOrder::UpdateOrders(float elapsed)
{
    ChainFreeMoves();
    orderAI_.FastUpdate(elapsed);
    // When no queued segment has a target the last value stays, so the formation keeps its heading
    // after the orders run out.
    if (const OrderSegment* first = GetFirstTargetedSegment())
        lastKnownFormationDirection_ = first->formationDirection;
}

// --- Formation direction -----------------------------------------------------

void IOrder::ComputeFormationDirection(OrderSegment& segment, const OrderSegment* previous) const
{
    // Without a target or one of the needed facets the segment keeps the direction it came with.
    if (!segment.target || !owner_.GetIFormationMember() || !owner_.GetIMove() || !owner_.GetISpatial())
        return;
    const IFormationMember* member = owner_.GetIFormationMember();
    const Entity* leader = member->GetFormationLeader();
    // A follower takes its direction from the leader's last targeted order, or from the leader's
    // facing if there is none, so that the formation lines up as one. A leader, or a member
    // without one, works out its own below.
    if (leader && leader != &owner_) {
        const IOrder* leaderOrders = leader->GetIOrder();
        const OrderSegment* led = leaderOrders ? leaderOrders->GetLastTargetedSegment() : nullptr;
        segment.formationDirection = led ? led->formationDirection : EntityForwardAxis(*leader);
        return;
    }
    const IMove& move = *owner_.GetIMove();
    // The leg begins where the preceding order will end, not where the owner is now; only without
    // such an order does the present position serve.
    const GalaxyPosition start = previous && previous->target
                                     ? move.GetDestinationPosition(MakeMoveSegment(*previous, previous->target), false)
                                     : EntityPosition(owner_);
    const GalaxyPosition end = move.GetDestinationPosition(MakeMoveSegment(segment, segment.target), false);
    Vector3 direction = end.GetOffsetTo(start);
    // An exit from a gravity well lines up with the body beyond it, since the leg to the exit
    // point itself says little about the journey.
    if (segment.kind == OrderKind::kExitGravityWell && segment.exitGravityWellTarget &&
        segment.exitGravityWellTarget->GetISpatial())
        direction = EntityPosition(*segment.exitGravityWellTarget).GetOffsetTo(end);
    direction = DirectionOrZero(direction);
    // By now the direction has length one or zero, so this test picks out only the zero case,
    // where start and end nearly coincide.
    segment.formationDirection = LengthSquared(direction) <= kOrderDirectionFloor ? EntityForwardAxis(owner_) : direction;
}

// --- Pre-auto-action position ---------------------------------------------------

void IOrder::RememberPreAutoActionPosition()
{
    // An owner that is itself an orbit body serves as its own anchor; others use the body they are
    // at.
    Entity* body = owner_.GetIOrbitBody() ? &owner_ : GetEntityOrbitBody(&owner_);
    if (!body || !body->GetISpatial() || !owner_.GetISpatial()) {
        // With no anchor, GetPreAutoActionPosition falls back to wherever the owner then is.
        preAutoActionTarget_ = nullptr;
        preAutoActionOffset_ = GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, {});
        return;
    }
    preAutoActionTarget_ = body;
    NoteEntityNamed(EntityNamer::Order, owner_, body);
    // Kept as an offset from the body rather than as a fixed point, so the place moves along with
    // the body.
    preAutoActionOffset_ = GalaxyPositionOffset(GalaxyPositionOffset::kGalaxySpace, GetEntityOffset(*body, owner_));
}

void IOrder::SetPreAutoActionPosition(Entity* target, const GalaxyPositionOffset& offset)
{
    preAutoActionTarget_ = target;
    NoteEntityNamed(EntityNamer::Order, owner_, target);
    preAutoActionOffset_ = offset;
}

GalaxyPosition IOrder::GetPreAutoActionPosition() const
{
    const Entity* target = preAutoActionTarget_;
    if (!target || !target->GetISpatial())
        return owner_.GetISpatial() ? EntityPosition(owner_) : GalaxyPosition();
    // The facing toward an attack target joins once attackers are built.
    GalaxyPosition position = preAutoActionOffset_.Apply(EntityPosition(*target), EntityBasis(*target).orientation);
    position.Normalize();
    Entity* here = GetEntityOrbitBody(&owner_);
    Entity* there = GetEntityOrbitBody(target);
    // While the owner is still on its way from another orbit body, the remembered spot gives way
    // to the exit point on the side of the target's body.
    const bool coming = IsJumpingInto(owner_, *target, nullptr) || IsOrderedInto(*target, nullptr, owner_);
    if (coming && here && there && here != there && here->GetISpatial() && there->GetISpatial())
        position = GetExitPointToward(*here, *there, *target);
    return position;
}

void IOrder::ForgetStrayNames()
{
    // Null names pass silently; a name that fails its test is reported and cleared, leaving its
    // segment in the queue without a target.
    const auto forget = [](Entity*& named, bool kept, const char16_t* what) {
        if (!named || kept)
            return;
        ReportError(u"IOrder: a saved order names entity %d, which is no %s; it is forgotten\n", named->id, what);
        named = nullptr;
    };
    for (OrderSegment& segment : queue_) {
        // The owner is set again on each segment, whatever the load left there.
        segment.owner = &owner_;
        forget(segment.target, segment.target && segment.target->GetISpatial(), u"place");
        forget(segment.exitGravityWellTarget,
               segment.exitGravityWellTarget && segment.exitGravityWellTarget->GetIOrbitBody(), u"orbit body");
    }
    forget(preAutoActionTarget_, preAutoActionTarget_ && preAutoActionTarget_->GetISpatial(), u"place");
}

// --- Archive and checksum ----------------------------------------------------------

template <class Fields>
void IOrder::ArchiveState(Fields& fields)
{
    // The order AI archives itself as a nested part, and the lambda supplies its sum. The queue
    // needs a branch for each pass, because reading has to build segments while writing and
    // summing only walk them.
    ArchiveSelfArchivedPart(fields, u"orderAI", orderAI_, [this] { return orderAI_.CheckSum(); });
    if constexpr (Fields::kSumming)
        fields(kOrderSegmentCountLabel, kOrderSegmentLabel, queue_);
    else if constexpr (Fields::kReading)
        ReadQueue(fields.GetArchive());
    else
        WriteQueue(fields.GetArchive());
    ArchiveEntityReference(fields, u"preAutoActionTarget", preAutoActionTarget_);
    fields(u"preAutoActionOffset", preAutoActionOffset_);
    fields(u"lastKnownFormationDirection", lastKnownFormationDirection_);
}

TARV_SUMMED_STATE(IOrder)

void IOrder::ReadQueue(Archive& archive)
{
    // Loading replaces the queue; without this, saved orders would be added behind those already
    // there.
    queue_.Clear();
    int32_t count = 0;
    archive.ReadInt(kOrderSegmentCountLabel, count);
    // Each segment is read where it stays, so that its references resolve
    // into the queue itself.
    ReadListItems(archive, kOrderSegmentCountLabel, count, [this, &archive](int32_t) {
        // A blank segment of kind -1 is pushed first and filled in place. If the archive lacks the
        // object the blank is taken back, so a count that is too high leaves no empty orders.
        return TakeBackIfAbsent(archive, queue_,
                                archive.ReadObject(kOrderSegmentLabel, *queue_.PushBack(OrderSegment(&owner_, -1))));
    });
}

void IOrder::WriteQueue(Archive& archive)
{
    // The count goes first, since ReadQueue needs it to know how many segments follow.
    archive.WriteInt(kOrderSegmentCountLabel, queue_.Count());
    for (OrderSegment& segment : queue_)
        archive.WriteObject(kOrderSegmentLabel, segment);
}

void IOrder::DrawOrderDebugText(DebugTextRender::StringList& lines) const
{
    // The mission, ability and automatic-attack lines join as missions,
    // abilities and attackers are built.
    for (const OrderSegment& segment : queue_) {
        // A kind without a name still gets its line, with nothing after the label.
        const char16_t* name = GetOrderKindName(segment.kind);
        DebugTextRender::Print(lines, u"Order: %s", name ? name : u"");
    }
}

void RemoveOrdersOnTargetFromAll(const EntityList& ordered, const Entity* target)
{
    // Entries that are null or have no order facet are skipped. The -1 removes orders of every
    // kind, and an entity that loses its front order may start its next one during this walk.
    for (Entity* entity : ordered) {
        if (IOrder* order = entity ? entity->GetIOrder() : nullptr)
            order->RemoveOrdersOnTarget(target, -1);
    }
}

} // namespace Tarv
