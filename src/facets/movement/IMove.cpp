/*
 * Keeps a mover's queue of move segments and turns the front one into a goal for the ship physics.
 * New segments go in at the front, so whatever is queued last runs first and the work it
 * interrupts resumes behind it. Update refreshes, checks and steers the front segment, drops it
 * once it is done and starts the next. A segment whose target lies at another orbit body is not
 * flown directly: PlanJump puts the legs of the journey ahead of it. The rest answers whether a
 * target can be reached and where a segment leads, and saves, loads and checks the queue.
 */
#include "facets/movement/IMove.h"

#include "archive/CountedArrayField.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityNamer.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/movement/HyperspaceGeometry.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/MoveOrdersCallback.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/OrbitBodyFindPathRequest.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/OrderKind.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/planets/IPlanetModule.h"
#include "files/StringSystem.h"
#include "foundation/ErrorReport.h"
#include "foundation/GameClock.h"
#include "foundation/math/FloatMath.h"

#include <iterator>

namespace Tarv {

namespace {

// The fail-safe starts within this distance of the point's surface and
// fires this many seconds later.
constexpr float kFailSafeDistance = 3000.0f;
constexpr float kFailSafeSeconds = 30.0f;

// The automatic order kinds that never lead to a jump: all but the
// automatic move back, which may jump.
bool IsNonJumpingAutomaticKind(int32_t kind)
{
    // The move back is let through here because CheckCanMoveTo refuses a target at another body to
    // the kinds this accepts.
    return IsAutomaticOrderKind(kind) && kind != OrderKind::kMoveArbitraryAuto;
}

IShipPhysics::State* PhysicsStateOf(Entity& entity)
{
    IShipPhysics* physics = entity.GetIShipPhysics();
    return physics ? &physics->GetPhysicsState() : nullptr;
}

// An entity without ship physics counts as done, so a segment that waits on physics ends at its
// first update instead of holding up the queue.
bool IsPhysicsDone(Entity& entity)
{
    const IShipPhysics::State* state = PhysicsStateOf(entity);
    return !state || state->IsDone();
}

// The event of a route the path finder refused, with its text.
void PostNoPathEvent(int32_t finderResult)
{
    // The general event stands for any result but the two told apart below, so a new finder result
    // still gets a message.
    GameEventType type = GameEventType::NoValidPath;
    std::u16string_view id = u"IDS_GAMEMESSAGE_NOVALIDPATH";
    if (finderResult == OrbitBodyFindPathRequest::kBlockedUnexplored) {
        type = GameEventType::NoValidPathObserved;
        id = u"IDS_GAMEMESSAGE_NOVALIDPATHOBSERVED";
    } else if (finderResult == OrbitBodyFindPathRequest::kBlockedNoGalaxyTravel) {
        type = GameEventType::NoValidPathBetweenStars;
        id = u"IDS_GAMEMESSAGE_NOVALIDPATHBETWEENSTARS";
    }
    PostGameEvent(GameEvent::Construct(type, GetStringSystem().GetString(id)));
}

} // namespace

Entity* GetWormholeDestinationOf(const Entity& orbitBody)
{
    const IOrbitBody* body = orbitBody.GetIOrbitBody();
    return body ? body->GetWormholeDestination() : nullptr;
}

int32_t GetFrontOrderKind(const Entity& entity)
{
    return GetMoveOrders().GetFrontOrderKind(entity);
}

// --- Queueing ----------------------------------------------------------------

MoveSegment IMove::MakeSegment() const
{
    // Sets the owner alone. Each Queue method then sets one kind flag, which the rest relies on:
    // UpdateSegment takes the first flag that matches, DestinationOf switches on the kind, and
    // DropMalformedSegments drops a loaded segment of no kind or several.
    MoveSegment segment;
    segment.owner = &owner_;
    return segment;
}

// Tolerance is how far short of the target to stop: DestinationOf puts the goal that far from it,
// on the mover's side. With acceptCloser the segment also ends as soon as the target is nearer
// than that, even if physics has not finished. With follow it does not end on arrival.
void IMove::QueueGoTo(Entity* target, bool acceptCloser, float tolerance, bool clear, bool start, bool follow)
{
    MoveSegment segment = MakeSegment();
    segment.follow = follow;
    segment.goToPosition = true;
    segment.target = target;
    segment.useTolerance = true;
    segment.acceptCloser = acceptCloser;
    segment.tolerance = tolerance;
    QueueSegment(segment, clear, start);
}

// Leaves useTolerance unset, so the mover heads for the offset point itself and the segment ends
// only when physics says so, or when the target can't be reached.
MoveSegment IMove::GoToOffsetSegment(const Vector3& offset, Entity* target) const
{
    MoveSegment segment = MakeSegment();
    segment.goToPosition = true;
    segment.target = target;
    segment.offset = offset;
    return segment;
}

void IMove::QueueGoToOffset(const Vector3& offset, Entity* target)
{
    QueueSegment(GoToOffsetSegment(offset, target), true, true);
}

// Names the target as reachable, which spares it the reach check at this start only. Later updates
// pass no such exemption and check it like any other target.
void IMove::QueueGoToReachableOffset(const Vector3& offset, Entity& target)
{
    Queue(GoToOffsetSegment(offset, &target), true, true, &target);
}

// Differs from QueueGoToOffset in the physics goal alone: the mover passes through the point
// rather than stopping at it.
void IMove::QueueGoThruOffset(const Vector3& offset, Entity* target)
{
    MoveSegment segment = MakeSegment();
    segment.goThruPosition = true;
    segment.target = target;
    segment.offset = offset;
    QueueSegment(segment, true, true);
}

// The goal handed to physics carries the target's own speed as well as the point, as
// SetPhysicsDestination shows.
void IMove::QueueGoToMovingOffset(const Vector3& offset, Entity* target)
{
    MoveSegment segment = MakeSegment();
    segment.goToMovingPosition = true;
    segment.target = target;
    segment.offset = offset;
    QueueSegment(segment, true, true);
}

namespace {

// The mover's offset from its orbit body; its forward axis at none.
Vector3 OffsetFromOrbitBody(const Entity& mover)
{
    const Entity* body = GetEntityOrbitBody(&mover);
    if (!body)
        return mover.GetISpatial()->GetBasis().orientation.Row(2);
    return GetEntityOffset(*body, mover);
}

} // namespace

// The second leg of a jump. It is queued behind the exit and not started, since RemoveSegment
// starts it when the exit is done. The offset taken here is only a first value: UpdateSegment
// renews it while the mover turns.
void IMove::QueueRotateToCharge(Entity* destination)
{
    MoveSegment segment = MakeSegment();
    segment.rotateToCharge = true;
    segment.target = destination;
    segment.hyperspaceTarget = destination;
    segment.hyperspaceSource = GetEntityOrbitBody(&owner_);
    segment.offsetFromOrbitBodyWhenHyperspaceEntered = OffsetFromOrbitBody(owner_);
    QueueSegment(segment, false, false);
}

void IMove::QueueExitGravityWell(Entity* orbitBody, Entity* destination)
{
    MoveSegment segment = MakeSegment();
    segment.exitGravityWell = true;
    segment.target = orbitBody;
    segment.hyperspaceSource = orbitBody;
    segment.hyperspaceTarget = destination;
    // The fail-safe timer belongs to the mover, not the segment, so each new exit clears it.
    // Otherwise a timer left running by an earlier jump could end this exit at once.
    usingTimer_ = false;
    QueueSegment(segment, false, false);
}

// Start is false when PlanJump lines the jump up behind an exit and a turn, and true when a mover
// already at a wormhole goes in at once.
void IMove::QueueHyperspace(Entity* orbitBody, Entity* destination, bool throughWormhole, bool start)
{
    MoveSegment segment = MakeSegment();
    segment.hyperspaceToPosition = true;
    segment.target = destination;
    segment.hyperspaceTarget = destination;
    segment.hyperspaceSource = orbitBody;
    segment.travelThroughWormhole = throughWormhole;
    segment.offsetFromOrbitBodyWhenHyperspaceEntered = OffsetFromOrbitBody(owner_);
    QueueSegment(segment, false, start);
}

// Goes in front without clearing, so the interrupted segment resumes after the detour. Queue may
// drop it in favour of a nearer detour already at the front.
void IMove::QueueAvoidCollision(const Vector3& offset, Entity* target, Entity* obstacle)
{
    MoveSegment segment = MakeSegment();
    segment.avoidCollision = true;
    segment.target = target;
    segment.offset = offset;
    segment.collisionTarget = obstacle;
    QueueSegment(segment, false, true);
}

// Has no target, which UpdateSegment allows for a turn. A direction of zero length is replaced by
// the mover's own heading in SetPhysicsDestination.
void IMove::QueueFaceDirection(const Vector3& direction)
{
    MoveSegment segment = MakeSegment();
    segment.faceDirection = true;
    segment.direction = NormalizedVector3(direction);
    QueueSegment(segment, true, true);
}

void IMove::FaceTowardPosition(const GalaxyPosition& position)
{
    if (!IsInHyperspaceState(owner_))
        QueueFaceDirection(GetEntityOffsetToPosition(owner_, position));
}

void IMove::QueueSegment(const MoveSegment& segment, bool clear, bool start)
{
    Queue(segment, clear, start, nullptr);
}

// The one way in for every Queue method. Clear empties the queue first, start gives the new front
// to physics at once, and reachable names a target the first check is to take on trust. Without
// start the segment waits for Update, or for the segment ahead of it to be removed.
void IMove::Queue(const MoveSegment& segment, bool clear, bool start, const Entity* reachable)
{
    // A jump in progress must not lose its segment, so an order given in hyperspace is dropped
    // without a word to the caller.
    if (IsInHyperspaceState(owner_))
        return;
    // A lone segment replaced by one naming the same entities is written
    // over in place: the galaxy has the owner as naming them since it
    // queued the first, so there is nothing new to note.
    if (clear && segments_.Count() == 1 && segments_.Front().target == segment.target &&
        segments_.Front().collisionTarget == segment.collisionTarget) {
        // The whole segment is replaced, its done flag included, so an order that had just ended
        // runs afresh.
        segments_.Front() = segment;
        if (start)
            StartFront(reachable);
        return;
    }
    if (clear)
        segments_.Clear();
    // Read after the clearing, so a detour that clear has just removed is not weighed against the
    // new one.
    MoveSegment* front = GetFrontSegment();
    const auto note = [this](const MoveSegment& queued) {
        NoteEntityNamed(EntityNamer::Mover, owner_, queued.target);
        NoteEntityNamed(EntityNamer::Mover, owner_, queued.collisionTarget);
    };
    // Two detours are not stacked: only the one whose point is nearer the mover is kept.
    if (segment.avoidCollision && front && front->avoidCollision) {
        const auto detourPoint = [](const MoveSegment& detour) {
            return detour.target ? EntityPosition(*detour.target).Offset(detour.offset) : GalaxyPosition();
        };
        const float toNew = GetEntityDistanceToPosition(owner_, detourPoint(segment), false);
        const float toFront = GetEntityDistanceToPosition(owner_, detourPoint(*front), false);
        // Written as a negation so that a tie, or a distance that is not a number, keeps the
        // present detour. With the new point 400 away and the old one 400 away nothing changes; at
        // 399 the new one takes over.
        if (!(toNew < toFront))
            return;
        segments_.Erase(segments_.Begin());
        segments_.PushFront(segment);
        note(segment);
        // Started whatever start says, since physics is still steering for the detour just erased.
        StartFrontSegment();
        return;
    }
    segments_.PushFront(segment);
    note(segment);
    if (start)
        StartFront(reachable);
}

// --- Control -------------------------------------------------------------------

void IMove::Update()
{
    // Goes on to the next segment within the same update when one ends, so a mover with orders
    // left does not idle for an update between them.
    while (!segments_.IsEmpty()) {
        // Held as an iterator because UpdateSegment may push segments in front of this one. The
        // one to remove is the segment that was updated, not whatever is at the front afterwards,
        // and this relies on the list keeping its iterators valid.
        const SegmentList::Iterator current = segments_.Begin();
        MoveSegment& segment = *current;
        Refresh(segment);
        const SegmentList::Iterator second = std::next(current);
        UpdateSegment(segment, second == segments_.End() ? nullptr : &*second, false, nullptr, BodiesOf(segment));
        if (!segment.done)
            return;
        RemoveSegment(current);
    }
}

void IMove::StartFrontSegment()
{
    StartFront(nullptr);
}

// The order matters: physics gets its goal first, because UpdateSegment reads whether physics is
// done and would otherwise judge the new segment by the old goal. A segment found done here is
// only marked, and Update removes it.
void IMove::StartFront(const Entity* reachable)
{
    if (segments_.IsEmpty())
        return;
    MoveSegment& front = segments_.Front();
    const MoveSegment* next = GetNextSegment();
    // Setting the destination moves nothing, so the bodies found for it
    // still stand for the update.
    const SegmentBodies bodies = BodiesOf(front);
    SetPhysicsDestination(next, DestinationOf(front, false, &bodies), front);
    UpdateSegment(front, next, true, reachable, bodies);
    // After the update, front still refers to the segment that was started, even if the update
    // pushed others ahead of it. A turn gets its direction here; until then the heading comes from
    // the fallbacks for an unset direction.
    Refresh(front);
}

void IMove::RemoveSegment(SegmentList::Iterator position)
{
    // Must be asked before the erase. A segment that queued a jump ahead of itself is no longer
    // the front, and restarting the front then would begin that jump a second time.
    const bool wasFront = position == segments_.Begin();
    segments_.Erase(position);
    if (wasFront)
        StartFrontSegment();
}

void IMove::SetPhysicsFinished()
{
    if (IShipPhysics::State* state = PhysicsStateOf(owner_))
        state->SetFinished();
}

// Does nothing during a jump, which has to run to its end. ClearMoves is the one that also breaks
// off a jump.
void IMove::StopMoving()
{
    if (IsInHyperspaceState(owner_))
        return;
    segments_.Clear();
    SetPhysicsFinished();
}

// Works in the middle of a jump too, so it resets the hyperspace state and both effects itself.
// The physics goal is left as it is.
void IMove::ClearMoves()
{
    segments_.Clear();
    if (IHyperspace* hyperspace = owner_.GetIHyperspace()) {
        hyperspace->travelEffectOn = false;
        hyperspace->chargeUpEffectOn = false;
        hyperspace->state = IHyperspace::kNone;
    }
}

// Ends a segment from outside its own update. A jump also has to be told to finish its travel, or
// the mover would stay in hyperspace with no segment left to bring it out.
void IMove::FinishSegment(MoveSegment& segment)
{
    segment.done = true;
    SetPhysicsFinished();
    IHyperspace* hyperspace = owner_.GetIHyperspace();
    if (segment.hyperspaceToPosition && hyperspace)
        hyperspace->FinishTravel(segment.target);
}

// Keeps the queue from holding a pointer to an entity that is leaving. Only target and
// collisionTarget are compared; DropMalformedSegments sees to it that a loaded segment's jump ends
// are either orbit bodies or that same target.
void IMove::RemoveSegmentsTargeting(const Entity* entity)
{
    if (!entity || segments_.IsEmpty())
        return;
    const auto aims = [entity](const MoveSegment& segment) {
        return segment.target == entity || segment.collisionTarget == entity;
    };
    const bool frontGoes = aims(segments_.Front());
    // Finished before it is erased, so physics and a running jump are released while the segment
    // still names its target.
    if (frontGoes)
        FinishSegment(segments_.Front());
    for (auto it = segments_.Begin(); it != segments_.End();)
        it = aims(*it) ? segments_.Erase(it) : std::next(it);
    // Done after the whole sweep, so that a segment about to be erased as well is not started
    // first.
    if (frontGoes)
        StartFrontSegment();
}

// --- One segment -----------------------------------------------------------------

void IMove::Refresh(MoveSegment& segment)
{
    if (segment.done)
        return;
    // Aims at the point where the mover will come out, worked out anew at each refresh because it
    // depends on where the mover is when it enters.
    if (segment.rotateToCharge) {
        segment.direction = NormalizedVector3(GetEntityOffsetToPosition(owner_, ExitPositionOf(segment)));
    } else if (segment.exitGravityWell) {
        // The stored offset is what DestinationOf uses for display. Steering works the offset out
        // again, so this one may lag by an update.
        if (const Entity* body = GetEntityOrbitBody(&owner_))
            segment.offset = GetExitOffsetFrom(segment, *body);
    }
}

// Looks both orbit bodies up once, so that the reach check, the jump test and the destination need
// not search again. The pair holds only until something moves or the queue changes.
IMove::SegmentBodies IMove::BodiesOf(const MoveSegment& segment) const
{
    if (!segment.target)
        return {};
    return {GetEntityOrbitBody(&owner_), GetEntityOrbitBody(segment.target)};
}

bool IMove::NeedsJump(const MoveSegment& segment, const SegmentBodies& bodies) const
{
    // IsTravellingAway, with both bodies known.
    return owner_.GetIHyperspace() && !segment.rotateToCharge && !segment.hyperspaceToPosition && segment.target &&
           GetKnownOrbitBody(*segment.target, owner_, false, bodies.targetHere) != bodies.here;
}

// Both tests must pass: the radius test about the body, and a direction within the jump angle
// towards the destination. Without a body or a destination the answer is no.
bool IMove::IsPastExitOf(const Entity* body, const Entity* hyperspaceTarget) const
{
    if (!body || !hyperspaceTarget)
        return false;
    const GalaxyPosition& here = EntityPosition(owner_);
    return IsWithinExitRadius(*body, owner_, here) && GetJumpAngleFrom(*body, *hyperspaceTarget, here) < GetGameplayConstants().jumpAngle.radians;
}

// Gets a mover going that can't quite reach its exit point. Once started, the timer runs on even
// if the mover drifts away again. With a radius of 100 and the point 3050 away, 2950 starts it;
// started at second 10, it fires after second 40.
bool IMove::CheckFailSafe(const GalaxyPosition& point)
{
    const float distance = GetEntityDistanceToPosition(owner_, point, false) - EntityRadius(owner_);
    const auto now = static_cast<float>(GetGameTime());
    // The distance is taken to the mover's edge, so a large ship starts the timer with its centre
    // farther out than 3000.
    if (!usingTimer_ && distance < kFailSafeDistance) {
        usingTimer_ = true;
        timerStart_ = now;
    }
    return usingTimer_ && now - timerStart_ > kFailSafeSeconds;
}

// Decides whether the segment is done and, if not, renews its physics goal. Starting is true only
// from StartFront, and is what begins a jump. Next is used only to choose how a detour is flown.
void IMove::UpdateSegment(MoveSegment& segment, const MoveSegment* next, bool starting, const Entity* reachable,
                          const SegmentBodies& bodies)
{
    if (segment.done)
        return;
    // 1: a target that can no longer be reached ends the segment. (A
    // segment with no target has no bodies, and the check answers it
    // before its place.)
    if ((segment.target || !(segment.faceDirection || segment.rotateToCharge)) &&
        !(reachable && segment.target == reachable) &&
        CheckCanMoveTo(segment.target, false, true, false, PlaceAt(bodies.here), bodies.targetHere) != kCanMove) {
        segment.done = true;
        return;
    }
    // 2: squads keep to their own rule.
    if (owner_.GetISquad()) {
        if (!segment.follow)
            segment.done =
                GetEntityDistanceToPosition(owner_, GetDestinationPosition(segment, false), false) <= EntityRadius(owner_);
        return;
    }
    // Whether the branch taken only reads (a done segment aside), so that
    // the destination a start set just before still stands.
    bool onlyReads = false;
    // Comes before the branches by kind, so a move to another body becomes a planned jump whatever
    // its kind. The segment itself stays unfinished behind the legs queued for it and goes on once
    // the mover has arrived.
    if (NeedsJump(segment, bodies)) {
        PlanJump(segment);
    } else if (segment.goToPosition) {
        onlyReads = true;
        // A followed target may move off again, so arriving does not end the segment. It ends when
        // the target can't be reached, when a wormhole is entered or when follow is cleared.
        if (segment.follow) {
            segment.done = false;
        } else if (!segment.useTolerance) {
            segment.done = IsPhysicsDone(owner_);
        } else {
            // Either being near enough or physics being done will do. The distance must be
            // strictly below the tolerance and counts only with acceptCloser.
            segment.done = (segment.acceptCloser && segment.target &&
                            GetEntityDistance(owner_, *segment.target, false) < segment.tolerance) ||
                           IsPhysicsDone(owner_);
            if (segment.done)
                SetPhysicsFinished();
        }
        if (segment.useTolerance && owner_.GetIHyperspace() && segment.target &&
            CanEnterWormhole(owner_, *segment.target)) {
            // Pushes the jump in front and starts it from inside this segment's own update. This
            // segment is then marked done and is removed from behind it, which is why Update holds
            // on to its iterator.
            QueueHyperspace(segment.target, GetWormholeDestinationOf(*segment.target), true, true);
            segment.done = true;
        }
    } else if (segment.goThruPosition || segment.goToMovingPosition || segment.faceDirection) {
        onlyReads = true;
        segment.done = IsPhysicsDone(owner_);
    } else if (segment.exitGravityWell) {
        const Entity* body = GetEntityOrbitBody(&owner_);
        // The reason to leave may be gone, for example when the destination ship has come to this
        // body, so that is checked before any distance.
        if (!segment.hyperspaceTarget || !IsTravellingAway(*segment.hyperspaceTarget, owner_) ||
            IsPastExitOf(body, segment.hyperspaceTarget)) {
            segment.done = true;
        } else {
            const GalaxyPosition exit = GetDestinationPosition(segment, false);
            const IShipPhysics* physics = owner_.GetIShipPhysics();
            const float tolerance = physics ? physics->GetArrivalTolerance() : 0.0f;
            // The exit ends on arrival within the physics' tolerance, or by the fail-safe. The
            // fail-safe is only asked, and so only started, while the mover has not arrived.
            segment.done = GetEntityDistanceToPosition(owner_, exit, false) <= tolerance || CheckFailSafe(exit);
        }
    } else if (segment.rotateToCharge) {
        if (!segment.hyperspaceTarget || !IsTravellingAway(*segment.hyperspaceTarget, owner_)) {
            segment.done = true;
        } else {
            // Renewed at each update so that the arrival point is measured from where the mover is
            // when it jumps, not from where it was when the jump was queued.
            if (const Entity* body = GetEntityOrbitBody(&owner_))
                segment.offsetFromOrbitBodyWhenHyperspaceEntered = GetEntityOffset(*body, owner_);
            const float unitness = LengthSquared(segment.direction);
            // The bounds are on the squared length, so a direction about 0.9 to 1.1 long counts as
            // set. An unset one gives 0, and the heading is then the straight line to the
            // destination.
            const Vector3 heading = unitness >= 0.8f && unitness <= 1.2f
                                        ? segment.direction
                                        : NormalizedVector3(GetEntityOffset(owner_, *segment.hyperspaceTarget));
            const Vector3 forward = owner_.GetISpatial()->GetBasis().orientation.Row(2);
            const bool facing = Acos(ClampedDot(forward, heading)) <= kTenDegrees;
            // A mover that faces the right way still holds here until its formation or fleet
            // leader is ready, so a group jumps together.
            segment.done = (IsPhysicsDone(owner_) || facing) && IsReadyToJumpWithOthers();
            if (segment.done)
                SetPhysicsFinished();
        }
    } else if (segment.hyperspaceToPosition) {
        IHyperspace* hyperspace = owner_.GetIHyperspace();
        const Entity* body = GetEntityOrbitBody(&owner_);
        // Left alone once the mover is in hyperspace, so it keeps the last offset from before the
        // entry. ExitPositionOf needs it for the rest of the jump.
        if (IsOutOfHyperspace(owner_) && body)
            segment.offsetFromOrbitBodyWhenHyperspaceEntered = GetEntityOffset(*body, owner_);
        if (hyperspace) {
            // Only a start begins the jump. Later updates just wait for the state to return to
            // none, and a blocked jump keeps the segment open.
            if (starting)
                hyperspace->BeginHyperspace(
                    segment.travelThroughWormhole ? IHyperspace::kWormholePassage : IHyperspace::kJump,
                    segment.target);
            segment.done = hyperspace->state == IHyperspace::kNone && !hyperspace->IsJumpBlocked();
        }
    } else if (segment.avoidCollision) {
        segment.done = IsPhysicsDone(owner_);
        // A detour taken on the way out is cut short once the mover could jump anyway, or once the
        // fail-safe for the exit behind it fires. Otherwise repeated detours could hold it in the
        // well.
        const MoveSegment* exit = GetFirstExitGravityWellSegment();
        if (!segment.done && exit) {
            segment.done = IsPastExitOf(GetEntityOrbitBody(&owner_), exit->hyperspaceTarget) ||
                           CheckFailSafe(GetDestinationPosition(*exit, false));
            if (segment.done)
                SetPhysicsFinished();
        }
    }
    // A branch that only reads moved nothing, so the bodies still stand.
    if (!segment.done && !(starting && onlyReads))
        SetPhysicsDestination(next, DestinationOf(segment, false, onlyReads ? &bodies : nullptr), segment);
}

void IMove::SetPhysicsDestination(const MoveSegment* next, const GalaxyPosition& position,
                                  const MoveSegment& segment)
{
    IShipPhysics* physics = owner_.GetIShipPhysics();
    if (!physics)
        return;
    IShipPhysics::State& state = physics->GetPhysicsState();
    // The detour point is passed through at speed if there is room to stop before the next goal.
    // With 800 needed to stop and the next goal 500 beyond the detour, the mover heads to stop at
    // the detour point instead.
    if (segment.avoidCollision && next) {
        const IRigidBody* body = owner_.GetIRigidBody();
        const float speed = body ? Vector3Length(body->LinearVelocity()) : 0.0f;
        const float toNext = Vector3Length(GetDestinationPosition(*next, false).GetOffsetTo(position));
        if (physics->GetStoppingDistance(speed) >= toNext)
            state.SetGoTo(position);
        else
            state.SetGoThrough(position);
    } else if (segment.goToPosition || segment.exitGravityWell) {
        state.SetGoTo(position);
    } else if (segment.goThruPosition || segment.avoidCollision) {
        state.SetGoThrough(position);
    } else if (segment.goToMovingPosition) {
        const IRigidBody* body = segment.target ? segment.target->GetIRigidBody() : nullptr;
        state.SetGoToMoving(position, body ? Vector3Length(body->LinearVelocity()) : 0.0f);
    } else if (segment.faceDirection || segment.rotateToCharge) {
        // Clears the former goal before the new heading is set, since this kind turns on the spot.
        state.SetFinished();
        const Vector3 heading =
            LengthSquared(segment.direction) > 0.0f ? segment.direction : GetEntityForwardInOrbitPlane(owner_);
        state.SetFaceDirection(heading, kOneDegree);
    }
    // A negative cap means none, while zero is a real cap. It is set after the goal, whatever the
    // segment's kind.
    const float cap = GetMoveOrders().GetFormationSpeedCap(owner_);
    if (cap >= 0.0f) {
        state.maxSpeedLinearRestriction = cap;
        state.restrictMaxSpeedLinear = true;
    }
}

// Answers yes for a mover with neither a formation nor a fleet to wait for. A formation member
// waits until its formation is ready.
bool IMove::IsReadyToJumpWithOthers() const
{
    MoveOrdersCallback& orders = GetMoveOrders();
    if (orders.IsInFormation(owner_) && !orders.IsFormationReady(owner_))
        return false;
    // A fleet member sent back by an automatic move waits for its leader
    // at the same body to begin its own jump.
    const Entity* leader = orders.GetFleetLeader(owner_);
    if (leader && leader != &owner_ && orders.GetFrontOrderKind(owner_) == OrderKind::kMoveArbitraryAuto &&
        GetEntityOrbitBody(leader) == GetEntityOrbitBody(&owner_) && GetHyperspaceState(*leader) == IHyperspace::kNone)
        return false;
    return true;
}

// --- Jumps -----------------------------------------------------------------------

void IMove::PlanJump(MoveSegment& segment)
{
    Entity* destination = GetKnownOrbitBody(*segment.target, owner_, false);
    // Also turns back a target whose body is unknown, since no destination yields kNoTarget, so
    // the code below has a body to work with.
    if (CheckCanMoveTo(destination, false, true) != kCanMove)
        return;
    Entity* here = GetEntityOrbitBody(&owner_);
    if (here && destination == GetWormholeDestinationOf(*here) &&
        OwnerHasResearch(owner_, ResearchBoolModifier::AllowWormHoleTravel)) {
        // Flying to the wormhole is enough: the tolerance flag QueueGoTo sets lets that segment's
        // own update start the passage.
        QueueGoTo(here, true, 0.0f, false, false);
        return;
    }
    OrbitBodyFindPathRequest request;
    request.goal = destination;
    request.travellingEntity = &owner_;
    request.ApplyPlayerTravelFlags();
    request.avoidHostileForces = !MayRouteThroughHostileBodies();
    request.retryWithoutHostileAvoidance = true;
    EntityList route;
    if (!owner_.galaxy || owner_.galaxy->FindOrbitBodyPath(&route, request) != OrbitBodyFindPathRequest::kFound)
        return;
    if (route.Count() < 2) {
        // Queued at the front one by one: the queue runs exit, rotate,
        // jump, then the segment being planned.
        QueueHyperspace(here, destination, false, false);
        QueueRotateToCharge(destination);
        QueueExitGravityWell(here, destination);
        return;
    }
    // Pushing at the front reverses the order again, so the first stop ends up first. For stops A,
    // B and destination D, D is skipped, B is pushed and then A, and the queue runs A, B, then the
    // planned segment. Each stop plans its own jump when its turn comes.
    route.Reverse();
    for (Entity* body : route) {
        // The destination is left out because the segment being planned already leads there.
        if (body != destination && body)
            QueueGoTo(body, true, GetArrivalDistance(*body), false, false);
    }
}

namespace {

// Not visible or at an unknown destination, for the mover; kCanMove when
// neither. Seen: the mover's player is known to see the target. Here and
// targetHere: the mover's and the target's orbit bodies; targetOut: whether
// the target is out of hyperspace (IsOutOfHyperspace).
int32_t HiddenTargetStatus(const Entity& mover, const Entity& target, const Entity* here, const Entity* targetHere,
                           bool seen, bool targetOut)
{
    // A mine at the target's orbit body goes for it seen or not.
    if (!seen && !target.GetIOrbitBody() && !(IsSpaceMineEntity(mover) && targetHere == here)) {
        // A mover without an owning player has nobody to see for it, and the target then counts as
        // visible.
        const PlayerQueries* moverPlayer = GetOwnerQueries(mover);
        if (moverPlayer && !moverPlayer->CanSeeEntity(target))
            return IMove::kNotVisible;
    }
    // Matters only for a target in hyperspace, since one that is out of it has a place that can be
    // found.
    if (!targetOut && !GetKnownOrbitBody(target, mover, false))
        return IMove::kHiddenDestination;
    return IMove::kCanMove;
}

// The body an entity is at or bound for, from the body it is at: they
// differ only in hyperspace, so the parents are walked again only there.
// Out: whether the entity is out of hyperspace (IsOutOfHyperspace).
Entity* CurrentOrbitBodyOf(const Entity& entity, Entity* orbitBody, bool out)
{
    const IChild* child = out ? nullptr : entity.GetIChild();
    return child ? child->GetCurrentOrbitBody() : orbitBody;
}

Entity* CurrentOrbitBodyOf(const Entity& entity, Entity* orbitBody)
{
    return CurrentOrbitBodyOf(entity, orbitBody, IsOutOfHyperspace(entity));
}

// Both owned by players, and the target's owner hostile to the mover.
bool IsOwnedByHostileTo(const Entity& mover, const Entity& target)
{
    // A player index of -1 marks an entity nobody owns, and such an entity is not hostile here on
    // either side.
    const IPlayerOwned* moverOwned = mover.GetIPlayerOwned();
    const IPlayerOwned* targetOwned = target.GetIPlayerOwned();
    const PlayerQueries* targetPlayer = GetOwnerQueries(target);
    return moverOwned && targetOwned && moverOwned->GetPlayerIndex() != -1 && targetOwned->GetPlayerIndex() != -1 &&
           targetPlayer && targetPlayer->IsHostileToEntity(&mover);
}

} // namespace

// The public check for a target that may be hidden. AnyRoute accepts a path past hostile forces,
// and raiseEvent posts the message when no path is found.
int32_t IMove::CheckCanMoveTo(Entity* target, bool raiseEvent, bool anyRoute) const
{
    return CheckCanMoveTo(target, raiseEvent, anyRoute, false, PlaceAt(GetEntityOrbitBody(&owner_)),
                          GetEntityOrbitBody(target));
}

// For callers that already know the player sees the target. It skips the visibility test, but a
// hidden destination in hyperspace still counts.
int32_t IMove::CheckCanMoveToSeen(Entity* target, bool anyRoute) const
{
    return CheckCanMoveTo(target, false, anyRoute, true, PlaceAt(GetEntityOrbitBody(&owner_)),
                          GetEntityOrbitBody(target));
}

// Lets a caller that checks many targets find the mover's place once, with PlaceAt, and pass it to
// each check. The place is stale as soon as the mover changes body.
int32_t IMove::CheckCanMoveToSeen(Entity* target, bool anyRoute, const MoverPlace& place, Entity* targetHere) const
{
    return CheckCanMoveTo(target, false, anyRoute, true, place, targetHere);
}

// Out of line: inlined into the checks that take the place themselves, it
// grew their unit so that the steering compiled beside it ran slower.
[[gnu::noinline]] MoverPlace IMove::PlaceAt(Entity* here) const
{
    MoverPlace place;
    place.here = here;
    place.hyperspace = owner_.GetIHyperspace() != nullptr;
    // Only a mover that can jump asks where a route would start.
    if (place.hyperspace && owner_.galaxy && owner_.GetIChild())
        place.start = CurrentOrbitBodyOf(owner_, here);
    return place;
}

// The tests run in a fixed order and the first failure is the answer, so a caller sees the missing
// target before range or route. A mover without a hyperspace facet needs no route and passes once
// the earlier tests are met.
int32_t IMove::CheckCanMoveTo(Entity* target, bool raiseEvent, bool anyRoute, bool seen, const MoverPlace& place,
                              Entity* targetHere) const
{
    Entity* const here = place.here;
    if (!target)
        return kNoTarget;
    // Anything but a travelling ship can act only at its own orbit body.
    if (targetHere != here && !IsTravellingShip(owner_))
        return kOtherOrbitBody;
    // What the mover cannot see or place counts only against a hostile
    // target; every test here is a pure query, so the hostility, the
    // dearest, is asked only of a target hidden from the mover.
    // Asked once for the hidden test and the route's start: nothing between
    // them moves the target.
    const bool targetOut = IsOutOfHyperspace(*target);
    if (const int32_t hidden = HiddenTargetStatus(owner_, *target, here, targetHere, seen, targetOut);
        hidden != kCanMove && IsOwnedByHostileTo(owner_, *target))
        return hidden;
    // A negative limit means no limit; at zero or above, the distance must not exceed it.
    if (targetRangeLimit >= 0.0f && GetEntityDistance(owner_, *target, true) > targetRangeLimit)
        return kOutOfMineRange;
    if (place.hyperspace) {
        Entity* targetBody = CurrentOrbitBodyOf(*target, targetHere, targetOut);
        // A target at the body the path finder would start from has a route
        // of no jumps, as the path finder answers; most checks are of these.
        const bool sameBody = place.start && targetBody == place.start && targetBody->GetIOrbitBody();
        // The far end of the wormhole the mover is at needs no search, because a single passage
        // leads there.
        if (!sameBody && (!here || targetBody != GetWormholeDestinationOf(*here))) {
            OrbitBodyFindPathRequest request;
            request.goal = targetBody;
            request.travellingEntity = const_cast<Entity*>(&owner_);
            request.ApplyPlayerTravelFlags();
            request.avoidHostileForces = !anyRoute;
            // No route is asked for, only whether there is one. A mover in no galaxy has none.
            const int32_t found =
                owner_.galaxy ? owner_.galaxy->FindOrbitBodyPath(nullptr, request) : OrbitBodyFindPathRequest::kNoPath;
            if (found != OrbitBodyFindPathRequest::kFound) {
                if (raiseEvent)
                    PostNoPathEvent(found);
                return kNoPath;
            }
        }
        // An automatic order may chase a target at its own body but must not send the ship through
        // hyperspace by itself. This holds even where a path was found.
        if (!sameBody && IsNonJumpingAutomaticKind(GetFrontOrderKind(owner_)))
            return kAutomaticOrderNeedsJump;
    }
    return kCanMove;
}

bool IMove::MayRouteThroughHostileBodies() const
{
    // Attack, colonize, star-base and capture missions and cargo ships on a
    // route keep away from hostile bodies once those are built.
    return true;
}

// --- Queries -----------------------------------------------------------------------

MoveSegment* IMove::GetFrontSegment()
{
    return segments_.IsEmpty() ? nullptr : &segments_.Front();
}

const MoveSegment* IMove::GetFrontSegment() const
{
    return segments_.IsEmpty() ? nullptr : &segments_.Front();
}

MoveSegment* IMove::GetNextSegment()
{
    return segments_.Count() < 2 ? nullptr : &*std::next(segments_.Begin());
}

// The first from the front, so with several jumps queued it is the exit of the nearest one.
const MoveSegment* IMove::GetFirstExitGravityWellSegment() const
{
    for (const MoveSegment& segment : segments_) {
        if (segment.exitGravityWell)
            return &segment;
    }
    return nullptr;
}

const MoveSegment* IMove::GetFirstHyperspaceSegment() const
{
    for (const MoveSegment& segment : segments_) {
        if (segment.hyperspaceToPosition)
            return &segment;
    }
    return nullptr;
}

bool IMove::IsFrontAvoidCollision() const
{
    const MoveSegment* front = GetFrontSegment();
    return front && front->avoidCollision;
}

bool IMove::IsFrontFollow() const
{
    const MoveSegment* front = GetFrontSegment();
    return front && front->follow;
}

// The same rule as the first step of UpdateSegment, less the exemption for a reachable target:
// only a turn without a target is valid unchecked. Keep the two in step.
bool IMove::IsSegmentValid(const MoveSegment& segment) const
{
    if (!(segment.target || !(segment.faceDirection || segment.rotateToCharge)))
        return true;
    return CheckCanMoveTo(segment.target, false, true) == kCanMove;
}

// Repeats the heading choice and the ten degree limit of the turning branch in UpdateSegment, so
// the two must change together.
bool IMove::IsFacingJumpExit() const
{
    const MoveSegment* front = GetFrontSegment();
    if (!front || !front->rotateToCharge)
        return false;
    const float unitness = LengthSquared(front->direction);
    Vector3 heading = front->direction;
    if (!(unitness >= 0.8f && unitness <= 1.2f)) {
        if (!front->hyperspaceTarget)
            return false;
        heading = NormalizedVector3(GetEntityOffset(owner_, *front->hyperspaceTarget));
    }
    const Vector3 forward = owner_.GetISpatial()->GetBasis().orientation.Row(2);
    return Acos(ClampedDot(forward, heading)) <= kTenDegrees;
}

// A follower leaves from its leader's departure point moved by its own slot, which keeps the
// formation's shape through the jump. Without such a leader it uses its own departure point, and
// without a destination in space it stays where it is.
GalaxyPosition IMove::GetLeaderJumpOffPosition(const MoveSegment& segment, const Entity& orbitBody) const
{
    const GalaxyPosition& here = EntityPosition(owner_);
    if (!segment.hyperspaceTarget || !segment.hyperspaceTarget->GetISpatial())
        return here;
    if (const Entity* leader = JumpingFormationLeader())
        return GetDeparturePoint(*leader, orbitBody, *segment.hyperspaceTarget, EntityPosition(*leader), false)
            .Offset(GetMoveOrders().GetFormationSlotOffset(owner_));
    return GetDeparturePoint(owner_, orbitBody, *segment.hyperspaceTarget, here, false);
}

// Measured from the body's centre, since DestinationOf adds it to the centre to get the point to
// fly to.
Vector3 IMove::GetExitOffsetFrom(const MoveSegment& segment, const Entity& orbitBody) const
{
    return GetLeaderJumpOffPosition(segment, orbitBody).GetOffsetTo(EntityPosition(orbitBody));
}

// Works the exit out for a given position instead of the mover's present one. A position from
// which the jump could begin already is kept as it is.
Vector3 IMove::GetExitOffset(const Entity& orbitBody, const MoveSegment& segment, const GalaxyPosition& position) const
{
    const GalaxyPosition& centre = EntityPosition(orbitBody);
    if (!segment.hyperspaceTarget || !segment.hyperspaceTarget->GetISpatial())
        return position.GetOffsetTo(centre);
    if (IsWithinExitRadius(orbitBody, owner_, position) &&
        GetJumpAngleFrom(orbitBody, *segment.hyperspaceTarget, position) < GetGameplayConstants().jumpAngle.radians)
        return position.GetOffsetTo(centre);
    GalaxyPosition point = GetDeparturePoint(owner_, orbitBody, *segment.hyperspaceTarget, position, true);
    if (const Entity* leader = JumpingFormationLeader()) {
        // The leader's own jump-off point serves only while the leader is at this body. Otherwise
        // the mover's own departure point is moved by its slot.
        point = GetEntityOrbitBody(leader) == &orbitBody ? GetLeaderJumpOffPosition(segment, orbitBody)
                                                         : point.Offset(GetMoveOrders().GetFormationSlotOffset(owner_));
    }
    return point.GetOffsetTo(centre);
}

// Null tells the callers to use the mover's own departure point: there is no leader, the mover
// leads, the leader can't jump, or the mover is already in hyperspace.
const Entity* IMove::JumpingFormationLeader() const
{
    const Entity* leader = GetMoveOrders().GetFormationLeader(owner_);
    if (!leader || leader == &owner_ || !leader->GetIHyperspace() || !IsOutOfHyperspace(owner_))
        return nullptr;
    return leader;
}

// The segments stay queued and from then on end on arrival like any other move.
void IMove::ClearFollow()
{
    for (MoveSegment& segment : segments_)
        segment.follow = false;
}

void IMove::StopFollowing(const Entity* entity)
{
    for (MoveSegment& segment : segments_) {
        if (segment.target == entity)
            segment.follow = false;
    }
}

// Swaps one kind flag for the other so that the segment keeps a single kind. A move with a
// tolerance is left alone, since its aim is to stop short of the target. Physics learns of it at
// the next update.
void IMove::MakeFrontPassThrough()
{
    MoveSegment* front = GetFrontSegment();
    if (front && front->goToPosition && !front->useTolerance) {
        front->goToPosition = false;
        front->goThruPosition = true;
    }
}

// The queue runs front to back, so the last target found belongs to the order carried out last,
// behind any detours and jump legs.
Entity* IMove::GetFinalMoveTarget() const
{
    Entity* target = nullptr;
    for (const MoveSegment& segment : segments_) {
        if (segment.target)
            target = segment.target;
    }
    return target;
}

// Answers with the first segment from the front that is neither a turn nor a detour, so during a
// planned jump it is the next leg's goal. With none, the mover's own position is given.
GalaxyPosition IMove::GetFinalDestinationPosition() const
{
    for (const MoveSegment& segment : segments_) {
        if (!segment.faceDirection && !segment.rotateToCharge && !segment.avoidCollision)
            return GetDestinationPosition(segment, false);
    }
    return EntityPosition(owner_);
}

// Takes the first segment that is not a detour. A turn gives its own direction, any other the way
// to its destination.
Matrix3 IMove::GetFinalOrientation() const
{
    const Matrix3& orientation = owner_.GetISpatial()->GetBasis().orientation;
    for (const MoveSegment& segment : segments_) {
        if (segment.avoidCollision)
            continue;
        Vector3 heading;
        if (segment.faceDirection || segment.rotateToCharge) {
            heading = segment.direction;
        } else {
            heading = GetEntityOffsetToPosition(owner_, GetDestinationPosition(segment, false));
            // The limit is on the squared length, so a destination within 0.1 gives no usable
            // direction and the present orientation is kept.
            if (!(LengthSquared(heading) > 0.01f))
                return orientation;
            heading = NormalizedVector3(heading);
        }
        return MakeBasisFromForwardUp(heading, orientation.Row(1));
    }
    return orientation;
}

// How close counts as having arrived. For an orbit body elsewhere it is the radius of its move
// area, as for the stops of a planned route. At the mover's own body a solid one is met surface to
// surface, and any other can be entered up to the mover's radius.
float IMove::GetArrivalDistance(const Entity& target) const
{
    const float sum = EntityRadius(owner_) + EntityRadius(target);
    const Entity* here = GetEntityOrbitBody(&owner_);
    if (!target.GetIOrbitBody())
        return sum;
    if (&target != here)
        return GetOrbitBodyMoveAreaRadius(target);
    return IsOrbitBodySolid(target) ? sum : EntityRadius(owner_);
}

// Where the jump comes out, with the formation slot added so that members arrive spread as they
// left. Without both ends in space the mover's own position stands in.
GalaxyPosition IMove::ExitPositionOf(const MoveSegment& segment) const
{
    if (!segment.hyperspaceSource || !segment.hyperspaceTarget || !segment.hyperspaceSource->GetISpatial() ||
        !segment.hyperspaceTarget->GetISpatial())
        return EntityPosition(owner_);
    return GetArrivalPoint(*segment.hyperspaceSource, owner_, *segment.hyperspaceTarget,
                           segment.offsetFromOrbitBodyWhenHyperspaceEntered, segment.travelThroughWormhole)
        .Offset(GetMoveOrders().GetFormationSlotOffset(owner_));
}

GalaxyPosition IMove::GetTargetPositionWithOffset(const MoveSegment& segment, bool,
                                                  const SegmentBodies* bodies) const
{
    // The render facet's placement stands in for display once it is built.
    if (!segment.target || !segment.target->GetISpatial())
        return EntityPosition(owner_);
    const Entity& target = *segment.target;
    const Entity* here = bodies ? bodies->here : GetEntityOrbitBody(&owner_);
    if ((bodies ? bodies->targetHere : GetEntityOrbitBody(&target)) != here) {
        GalaxyPosition coming;
        // A target on its way to the mover's body is met where it will come out. One that is only
        // ordered there makes the mover wait in place rather than chase it.
        if (target.GetIHyperspace() && IsJumpingInto(owner_, target, &coming))
            return coming.Offset(segment.offset);
        if (IsOrderedInto(target, &coming, owner_))
            return EntityPosition(owner_);
    }
    return EntityPosition(target).Offset(segment.offset);
}

GalaxyPosition IMove::GetDestinationPosition(const MoveSegment& segment, bool forDisplay) const
{
    return DestinationOf(segment, forDisplay, nullptr);
}

GalaxyPosition IMove::DestinationOf(const MoveSegment& segment, bool forDisplay, const SegmentBodies* bodies) const
{
    switch (segment.GetKind()) {
    case MoveSegment::Kind::GoToPosition:
        if (segment.useTolerance && segment.target && segment.target->GetISpatial()) {
            // Works on a copy, so the queued segment keeps its own offset. With a tolerance of 300
            // and the mover 2000 from the target, the goal lies 300 from the target on the mover's
            // side, 1700 away.
            MoveSegment shortOfTarget = segment;
            shortOfTarget.offset =
                NormalizedVector3(GetEntityOffset(*segment.target, owner_)) * segment.tolerance;
            return GetTargetPositionWithOffset(shortOfTarget, forDisplay, bodies);
        }
        return GetTargetPositionWithOffset(segment, forDisplay, bodies);
    case MoveSegment::Kind::GoThruPosition:
    case MoveSegment::Kind::GoToMovingPosition:
    case MoveSegment::Kind::AvoidCollision:
        return GetTargetPositionWithOffset(segment, forDisplay, bodies);
    case MoveSegment::Kind::ExitGravityWell:
        if (!segment.target || !segment.target->GetISpatial())
            return EntityPosition(owner_);
        return EntityPosition(*segment.target)
            .Offset(forDisplay ? segment.offset : GetExitOffsetFrom(segment, *segment.target));
    case MoveSegment::Kind::HyperspaceToPosition:
        if (forDisplay && segment.hyperspaceTarget && segment.hyperspaceTarget->GetIOrbitBody()) {
            const IPlayerOwned* owned = owner_.GetIPlayerOwned();
            const int32_t player = owned ? owned->GetPlayerIndex() : -1;
            // A player who has not explored the destination is shown the body's centre, so the
            // display does not give away the arrival point.
            if (player != -1 && !segment.hyperspaceTarget->GetIOrbitBody()->Knowledge().IsExploredBy(player))
                return EntityPosition(*segment.hyperspaceTarget);
        }
        return ExitPositionOf(segment);
    case MoveSegment::Kind::FaceDirection:
    case MoveSegment::Kind::RotateToCharge:
        return EntityPosition(owner_);
    case MoveSegment::Kind::None:
        break;
    }
    // Reached only by a segment of no kind.
    return GalaxyPosition();
}

// --- Saved state and sums ------------------------------------------------------------

void IMove::DrawDebugText(DebugTextRender::StringList& lines) const
{
    // Formation members show their fail-safe first once formations are
    // built; entities show their names once names are built.
    for (const MoveSegment& segment : segments_) {
        DebugTextRender::Print(lines, u"Method = %s TargetName = %s Follow = %s", segment.MethodName(),
                               segment.target ? u"non-IName" : u"None", segment.follow ? u"TRUE" : u"FALSE");
    }
}

// Segments are added at the back here, unlike in Queue, because WriteQueue writes them front first
// and their order must survive. Nothing is started or checked; DropMalformedSegments does the
// checking.
void IMove::ReadQueue(Archive& archive)
{
    segments_.Clear();
    int32_t count = 0;
    archive.ReadInt(kSegmentCountLabel, count);
    // Each segment is read where it stays, so that its references resolve
    // into the queue itself.
    ReadListItems(archive, kSegmentCountLabel, count, [this, &archive](int32_t) {
        return TakeBackIfAbsent(archive, segments_,
                                archive.ReadObject(kSegmentLabel, *segments_.PushBack(MakeSegment())));
    });
}

// Makes a loaded queue keep the rules the Queue methods keep by themselves. It has to run once the
// references are resolved, since it follows them, and before the queue is used.
void IMove::DropMalformedSegments()
{
    for (auto it = segments_.Begin(); it != segments_.End();) {
        // A segment of no kind would have no end and no goal, and one of several would be steered
        // by one kind and ended by another.
        if (it->KindCount() != 1) {
            ReportError(u"IMove: a saved move segment of %d kinds is dropped\n", it->KindCount());
            // The erase gives the next segment, so the loop must not step on as well.
            it = segments_.Erase(it);
            continue;
        }
        // Queued by its mover; a saved name of another would outlive it.
        it->owner = &owner_;
        // The run measures from what a segment names, and only a place's
        // leaving takes it out of the queues that name it.
        for (Entity** named : {&it->target, &it->hyperspaceTarget, &it->hyperspaceSource, &it->collisionTarget}) {
            // Only the name is cleared. A segment that loses its target this way stays in the
            // queue, and unless it is a turn the reach check ends it at its first update.
            if (*named && !(*named)->GetISpatial()) {
                ReportError(u"IMove: a saved move segment names entity %d, which is no place; it is forgotten\n",
                            (*named)->id);
                *named = nullptr;
            }
        }
        // The jump's ends are orbit bodies, which never leave, or the
        // segment's target, whose leaving takes the segment along.
        for (Entity** named : {&it->hyperspaceTarget, &it->hyperspaceSource}) {
            if (*named && *named != it->target && !(*named)->GetIOrbitBody()) {
                ReportError(u"IMove: a saved move segment jumps by entity %d, which is neither its target nor an "
                            u"orbit body; it is forgotten\n",
                            (*named)->id);
                *named = nullptr;
            }
        }
        ++it;
    }
}

// Uses the same labels and order as ReadQueue: the count first, then the segments from the front.
// Change both together.
void IMove::WriteQueue(Archive& archive)
{
    archive.WriteInt(kSegmentCountLabel, segments_.Count());
    for (MoveSegment& segment : segments_)
        archive.WriteObject(kSegmentLabel, segment);
}

} // namespace Tarv
