#pragma once
// One order in an entity's order queue: its kind, what it is aimed at and
// how close the owner must come, a point relative to the target, the
// ability slot of an ability order, the target of a gravity-well exit, and
// the direction the owner's formation faces while it runs.
//
// References are nested blocks holding "entityID", resolved once the saved
// game is read; a kind read from outside data that names no order is kept
// and carried out as nothing.

#include "archive/ArchiveFields.h"
#include "facets/EntityReferences.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>

namespace Tarv {

class Entity;

class OrderSegment final : public ArchivedRecord<OrderSegment> {
public:
    OrderSegment() = default;
    OrderSegment(Entity* segmentOwner, int32_t segmentKind) : owner(segmentOwner), kind(segmentKind) {}

    Entity* owner = nullptr;
    int32_t kind = 0;
    float reachTolerance = 0.0f;
    bool willAcceptCloser = true;
    Vector3 offset;
    int32_t abilityIndex = -1;
    GalaxyPosition destinationPosition;
    Entity* exitGravityWellTarget = nullptr;
    Vector3 formationDirection;
    Entity* target = nullptr;

private:
    friend ArchivedRecord<OrderSegment>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        ArchiveNestedEntityReference(fields, u"m_owner", owner);
        fields.IntOrInvalid(u"m_order", kind);
        ArchiveNestedEntityReference(fields, u"m_target", target);
        ArchiveNestedEntityReference(fields, u"m_exitGravityWellTarget", exitGravityWellTarget);
        fields(u"m_reachTolerance", reachTolerance);
        fields(u"m_willAcceptCloser", willAcceptCloser);
        fields(u"m_offset", offset);
        fields(u"abilityIndex", abilityIndex);
        fields(u"destinationPos", destinationPosition);
        fields(u"formationDirection", formationDirection);
    }
};
// Read and Write are made in OrderSegment.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(OrderSegment)

} // namespace Tarv
