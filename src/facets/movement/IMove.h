#pragma once
// The move queue of an entity that travels under its own power: move
// segments, front first. A new segment pre-empts the current one; every
// tick the front segment becomes a request for the ship physics and is
// checked for done, and a done segment gives way to the next in the same
// tick. Travel to another gravity well is planned here: the queue asks the
// galaxy's path finder for a route over phase lanes and wormholes and
// expands it into segments (leave the well, turn and charge, jump), and it
// checks before and during a move whether the target can be reached.
//
// While a jump is under way the queue cannot be cleared or added to. A
// fail-safe timer finishes exit segments whose point cannot be reached
// exactly, 30 s after the ship first came within 3000 units of it.
//
// Saved as "moveSegmentCount" and the segments, front first; the fail-safe
// follows in its own two values. A segment read with no kind flag or with
// several is outside data that no queue makes, dropped (reported) once the
// load is resolved.

#include "facets/movement/MoveSegment.h"
#include "facets/movement/MoverPlace.h"
#include "foundation/DebugTextRender.h"
#include "foundation/containers/ListKinds.h"
#include "foundation/space/GalaxyBasis.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Archive;
class Entity;

class IMove {
public:
    using SegmentList = PooledList<MoveSegment, ListCapacity::kMoveSegments>;

    // CheckCanMoveTo's results.
    enum CanMoveResult : int32_t {
        kCanMove = 0,
        kOtherOrbitBody = 1,
        kNoTarget = 3,
        kHiddenDestination = 4,
        kNotVisible = 5,
        kAutomaticOrderNeedsJump = 6,
        kOutOfMineRange = 7,
        kNoPath = 8,
    };

    explicit IMove(Entity& owner) : owner_(owner) {}
    IMove(const IMove&) = delete;
    IMove& operator=(const IMove&) = delete;
    ~IMove() = default;

    // Queueing.
    void QueueGoTo(Entity* target, bool acceptCloser, float tolerance, bool clear, bool start, bool follow = false);
    void QueueGoToOffset(const Vector3& offset, Entity* target);
    // The same for a target CheckCanMoveTo(target, false, true) has just
    // found reachable, with nothing it reads changed since (the caller's
    // proof): the start does not ask it again.
    void QueueGoToReachableOffset(const Vector3& offset, Entity& target);
    void QueueGoThruOffset(const Vector3& offset, Entity* target);
    void QueueGoToMovingOffset(const Vector3& offset, Entity* target);
    void QueueRotateToCharge(Entity* destination);
    void QueueExitGravityWell(Entity* orbitBody, Entity* destination);
    void QueueHyperspace(Entity* orbitBody, Entity* destination, bool throughWormhole, bool start);
    void QueueAvoidCollision(const Vector3& offset, Entity* target, Entity* obstacle);
    void QueueFaceDirection(const Vector3& direction);
    void FaceTowardPosition(const GalaxyPosition& position);
    // Ignored while the owner is in hyperspace; otherwise a copy goes to
    // the front (an avoid-collision one only when nearer than a front one).
    void QueueSegment(const MoveSegment& segment, bool clear, bool start);

    // Control.
    void Update();
    void StartFrontSegment();
    void RemoveSegment(SegmentList::Iterator position);
    void RemoveFrontSegment() { RemoveSegment(segments_.Begin()); }
    void StopMoving();
    void ClearMoves();
    void RemoveSegmentsTargeting(const Entity* entity);
    void FinishSegment(MoveSegment& segment);

    // Queries.
    MoveSegment* GetFrontSegment();
    const MoveSegment* GetFrontSegment() const;
    MoveSegment* GetNextSegment();
    const MoveSegment* GetFirstExitGravityWellSegment() const;
    const MoveSegment* GetFirstHyperspaceSegment() const;
    bool IsFrontAvoidCollision() const;
    bool IsFrontFollow() const;
    bool IsSegmentValid(const MoveSegment& segment) const;
    bool IsFacingJumpExit() const;
    Vector3 GetExitOffset(const Entity& orbitBody, const MoveSegment& segment, const GalaxyPosition& position) const;
    Vector3 GetExitOffsetFrom(const MoveSegment& segment, const Entity& orbitBody) const;
    void ClearFollow();
    // The segments that follow the entity follow it no more.
    void StopFollowing(const Entity* entity);
    void MakeFrontPassThrough();
    Entity* GetFinalMoveTarget() const;
    GalaxyPosition GetFinalDestinationPosition() const;
    Matrix3 GetFinalOrientation() const;
    float GetArrivalDistance(const Entity& target) const;
    GalaxyPosition GetDestinationPosition(const MoveSegment& segment, bool forDisplay) const;
    int32_t CheckCanMoveTo(Entity* target, bool raiseEvent, bool anyRoute) const;
    // The same for a target the mover's player is known to see (the attack
    // test asks that first), which skips asking it again.
    int32_t CheckCanMoveToSeen(Entity* target, bool anyRoute) const;
    // The mover's place at its orbit body here (GetEntityOrbitBody of it).
    MoverPlace PlaceAt(Entity* here) const;
    // CheckCanMoveToSeen with the mover's place (PlaceAt) and the target's
    // orbit body (GetEntityOrbitBody) given, by a pass over many targets
    // that moves nothing.
    int32_t CheckCanMoveToSeen(Entity* target, bool anyRoute, const MoverPlace& place, Entity* targetHere) const;
    bool MayRouteThroughHostileBodies() const;
    bool IsEmpty() const { return segments_.IsEmpty(); }
    const SegmentList& Segments() const { return segments_; }

    // "Method = %s TargetName = %s Follow = %s" per segment.
    void DrawDebugText(DebugTextRender::StringList& lines) const;

    // The queue, then "failSafeTimerStarted" and
    // "failSafeHyperspaceTimerStartTime", at their place in the owner's
    // state; a checksum adds the segments' sums and the fail-safe's two
    // terms.
    template <class Fields>
    void ArchiveMoveQueue(Fields& fields)
    {
        if constexpr (Fields::kSumming)
            fields(kSegmentCountLabel, kSegmentLabel, segments_);
        else if constexpr (Fields::kReading)
            ReadQueue(fields.GetArchive());
        else
            WriteQueue(fields.GetArchive());
        fields(u"failSafeTimerStarted", usingTimer_);
        fields(u"failSafeHyperspaceTimerStartTime", timerStart_);
    }
    // Once the saved game's references are resolved: the segments that no
    // queue makes (none or several kinds) are dropped, each segment is the
    // mover's own, and what a segment names that is no place, or a jump's
    // end that is neither an orbit body nor its target, is forgotten, each
    // reported.
    void DropMalformedSegments();
    bool IsUsingFailSafeTimer() const { return usingTimer_; }
    float FailSafeTimerStart() const { return timerStart_; }

    // A mover that keeps to a range of its targets (a space mine) refuses
    // those whose surface distance is beyond it; negative for none. Set by
    // the entity class from its definition.
    float targetRangeLimit = -1.0f;

private:
    int32_t CheckCanMoveTo(Entity* target, bool raiseEvent, bool anyRoute, bool seen, const MoverPlace& place,
                           Entity* targetHere) const;
    static constexpr std::u16string_view kSegmentCountLabel = u"moveSegmentCount";
    static constexpr std::u16string_view kSegmentLabel = u"moveSegment";

    // QueueSegment and StartFrontSegment; reachable: the target the caller
    // proved reachable (see QueueGoToReachableOffset), or null.
    void Queue(const MoveSegment& segment, bool clear, bool start, const Entity* reachable);
    void StartFront(const Entity* reachable);
    void ReadQueue(Archive& archive);
    void WriteQueue(Archive& archive);
    void Refresh(MoveSegment& segment);
    // The orbit bodies (GetEntityOrbitBody) of the owner and of a segment's
    // target, found once for the queries of a step that read them with
    // nothing moved in between; both null for a segment with no target.
    struct SegmentBodies {
        Entity* here = nullptr;
        Entity* targetHere = nullptr;
    };
    SegmentBodies BodiesOf(const MoveSegment& segment) const;
    // Starting: the segment is being started, its destination just set;
    // a segment aimed at reachable does not ask whether it can move there.
    // Bodies: the segment's, found since nothing moved.
    void UpdateSegment(MoveSegment& segment, const MoveSegment* next, bool starting, const Entity* reachable,
                       const SegmentBodies& bodies);
    MoveSegment GoToOffsetSegment(const Vector3& offset, Entity* target) const;
    void SetPhysicsDestination(const MoveSegment* next, const GalaxyPosition& position, const MoveSegment& segment);
    void PlanJump(MoveSegment& segment);
    bool NeedsJump(const MoveSegment& segment, const SegmentBodies& bodies) const;
    bool CheckFailSafe(const GalaxyPosition& point);
    bool IsPastExitOf(const Entity* body, const Entity* hyperspaceTarget) const;
    void SetPhysicsFinished();
    // Bodies: the segment's (BodiesOf), or null to find them.
    GalaxyPosition DestinationOf(const MoveSegment& segment, bool forDisplay, const SegmentBodies* bodies) const;
    GalaxyPosition GetTargetPositionWithOffset(const MoveSegment& segment, bool forDisplay,
                                               const SegmentBodies* bodies) const;
    GalaxyPosition GetLeaderJumpOffPosition(const MoveSegment& segment, const Entity& orbitBody) const;
    GalaxyPosition ExitPositionOf(const MoveSegment& segment) const;
    MoveSegment MakeSegment() const;
    // A charge waits for the formation to be ready, and a fleet member
    // sent back by an automatic move for its leader's jump.
    bool IsReadyToJumpWithOthers() const;
    // The other entity with a drive that leads the owner's formation, while
    // the owner is out of hyperspace; null otherwise.
    const Entity* JumpingFormationLeader() const;

    bool usingTimer_ = false;
    float timerStart_ = -1.0f;
    Entity& owner_;
    SegmentList segments_;
};

// The connection of a body's wormhole leads on: the body the mover comes
// out at, or null.
Entity* GetWormholeDestinationOf(const Entity& orbitBody);
// The kind of the entity's front order: -1 without an order queue.
int32_t GetFrontOrderKind(const Entity& entity);

} // namespace Tarv
