#pragma once
// One step of a journey in a move queue: fly to a target, pass through it,
// follow a moving target, leave the gravity well, turn toward the jump exit
// and charge, jump, turn to a heading, or swerve around an obstacle.
// Exactly one kind flag is set in a queued segment.
//
// The archive writes the fields in member order except that
// "travelThroughWormhole" follows "hyperspaceToPosition"; references are
// nested blocks holding "entityID", resolved once the saved game is read.

#include "archive/ArchiveFields.h"
#include "facets/EntityReferences.h"
#include "foundation/math/Vector3.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;

class MoveSegment final : public ArchivedRecord<MoveSegment> {
public:
    // The kinds, in the order the debug text tries them.
    enum class Kind : int32_t {
        None = -1,
        GoToPosition,
        GoThruPosition,
        GoToMovingPosition,
        ExitGravityWell,
        HyperspaceToPosition,
        FaceDirection,
        RotateToCharge,
        AvoidCollision,
    };

    // The first kind flag set, None for none.
    Kind GetKind() const;
    // How many kind flags are set: 1 in every segment a queue makes.
    int32_t KindCount() const;
    // "m_goToPosition" and the like; empty for none.
    std::u16string_view MethodName() const;

    Entity* owner = nullptr;
    bool done = false;
    bool goToPosition = false;
    bool goThruPosition = false;
    bool goToMovingPosition = false;
    bool exitGravityWell = false;
    bool rotateToCharge = false;
    bool hyperspaceToPosition = false;
    bool faceDirection = false;
    bool avoidCollision = false;
    bool travelThroughWormhole = false;
    Entity* target = nullptr;
    Entity* hyperspaceTarget = nullptr;
    Entity* hyperspaceSource = nullptr;
    Entity* collisionTarget = nullptr;
    Vector3 offset;
    Vector3 offsetFromOrbitBodyWhenHyperspaceEntered;
    bool acceptCloser = true;
    bool useTolerance = false;
    float tolerance = 0.0f;
    Vector3 direction;
    bool follow = false;

private:
    friend ArchivedRecord<MoveSegment>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        ArchiveNestedEntityReference(fields, u"owner", owner);
        fields(u"done", done);
        fields(u"goToPosition", goToPosition);
        fields(u"goThruPosition", goThruPosition);
        fields(u"goToMovingPosition", goToMovingPosition);
        fields(u"exitGravityWell", exitGravityWell);
        fields(u"rotateToCharge", rotateToCharge);
        fields(u"hyperspaceToPosition", hyperspaceToPosition);
        fields(u"travelThroughWormhole", travelThroughWormhole);
        fields(u"faceDirection", faceDirection);
        fields(u"avoidCollision", avoidCollision);
        ArchiveNestedEntityReference(fields, u"target", target);
        ArchiveNestedEntityReference(fields, u"hyperspaceTarget", hyperspaceTarget);
        ArchiveNestedEntityReference(fields, u"hyperspaceSource", hyperspaceSource);
        ArchiveNestedEntityReference(fields, u"collisionTarget", collisionTarget);
        fields(u"offset", offset);
        fields(u"offsetFromOrbitBodyWhenHyperspaceEntered", offsetFromOrbitBodyWhenHyperspaceEntered);
        fields(u"acceptCloser", acceptCloser);
        fields(u"useTolerance", useTolerance);
        fields(u"tolerance", tolerance);
        fields(u"direction", direction);
        fields(u"follow", follow);
    }
};
// Read and Write are made in MoveSegment.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(MoveSegment)

} // namespace Tarv
