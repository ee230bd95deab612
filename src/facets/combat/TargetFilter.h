#pragma once
// Which entities an ability, a buff action or a mine may act on: which
// owners (relative to the acting player), which kinds of object, which
// space (normal or phase), and further constraints that must all hold.
// Each list holds at most one entry per value of its enumeration; a file
// listing more is reported and the surplus entries are dropped.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "foundation/containers/FixedVector.h"

namespace Tarv {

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

// The string identifiers with which a filter is described to the player;
// null for the placeholder kinds and for values outside the tables.
const char16_t* GetTargetObjectStringID(TargetObjectType object);
const char16_t* GetTargetConstraintStringID(TargetConstraintType constraint);

} // namespace Tarv
