#pragma once
// Which entities an ability, a buff action or a mine may act on: which
// owners (relative to the acting player), which kinds of object, which
// space (normal or phase), and further constraints that must all hold.
// Each list holds at most one entry per value of its enumeration; a file
// listing more is reported and the surplus entries are dropped.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/containers/ListKinds.h"

namespace Tarv {

class Entity;

class TargetFilter final : public ArchivedRecord<TargetFilter> {
public:
    // Set by every read.
    bool isLoaded = false;
    FixedVector<TargetOwnershipType, EnumCount<TargetOwnershipType>()> ownerships;
    FixedVector<TargetObjectType, EnumCount<TargetObjectType>()> objects;
    FixedVector<TargetSpaceType, EnumCount<TargetSpaceType>()> spaces;
    FixedVector<TargetConstraintType, EnumCount<TargetConstraintType>()> constraints;

private:
    friend ArchivedRecord<TargetFilter>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"numOwnerships", u"ownership", ownerships);
        fields(u"numObjects", u"object", objects);
        fields(u"numSpaces", u"space", spaces);
        fields(u"numConstraints", u"constraint", constraints);
        if constexpr (Fields::kReading)
            isLoaded = true;
    }
};
// Read and Write are made in TargetFilter.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(TargetFilter)

// The range a target must lie within: no test, a surface distance below
// the range (-1 for any), or reachable by the range origin's movement.
struct TargetRangeRequirement {
    enum Type : int32_t { kNone = 0, kDistance = 1, kReachable = 2 };
    float range = 0.0f;
    int32_t type = kNone;
};

// Whether the target passes the filter, its checks in their fixed order:
// space, owner (only with an acting player), object kind, constraints,
// range. With report the first check that fails posts its game event.
// The acting player is a player entity, or null.
bool IsTargetValid(const Entity* target, const TargetFilter& filter, bool report, const Entity* acting,
                   const Entity* actingPlayer, const Entity* rangeOrigin, bool useKnowledge,
                   const TargetRangeRequirement& range);
// Every valid target that is not dead, appended to the output: the acting
// entity's orbit body and what is at it below the bodies.
void CollectTargetsInGravityWell(const TargetFilter& filter, EntityList& output, const Entity& acting,
                                 const Entity* actingPlayer);
// The same around the origin's orbit body, within the range of the origin,
// stopping at the maximum count (-1 for none).
void CollectTargetsInRange(const TargetFilter& filter, EntityList& output, const Entity& acting,
                           const Entity* actingPlayer, const Entity& origin, float range, int32_t maximumCount);
// The candidates whose bounding sphere meets the sphere of the radius
// about the centre entity: the centre, the acting entity when it is the
// searching entity's orbit body, and what is at that orbit body.
void CollectTargetsWithinSphere(const TargetFilter& filter, EntityList& output, const Entity& acting,
                                const Entity* actingPlayer, const Entity& searching, const Entity& centre,
                                float radius, int32_t maximumCount);
// The candidates at the start's orbit body whose bounding sphere comes
// within the width of the segment from the start to the end entity.
void CollectTargetsInColumn(const TargetFilter& filter, EntityList& output, const Entity& acting,
                            const Entity* actingPlayer, const Entity& start, const Entity& end, float width,
                            int32_t maximumCount);
// The entities linked to the source (its hangar's fighters, its trade
// port's cargo ships, its refinery's extractors), validated for the source
// and its owner's player.
void CollectLinkedTargets(const TargetFilter& filter, EntityList& output, const Entity& source,
                          int32_t maximumCount);

// The string identifiers with which a filter is described to the player;
// null for the placeholder kinds and for values outside the tables.
const char16_t* GetTargetObjectStringID(TargetObjectType object);
const char16_t* GetTargetConstraintStringID(TargetConstraintType constraint);

} // namespace Tarv
