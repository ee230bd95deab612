/*
 * Turns target object kinds and constraints into string identifiers: each function builds a table
 * once from a prefix and the enumeration's names, and answers by hand the values that have no
 * identifier or one that does not follow the pattern.
 */
#include "facets/combat/TargetFilter.h"

#include "files/StringIdTable.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(TargetFilter)

const char16_t* GetTargetObjectStringID(TargetObjectType object)
{
    static const StringIdTable ids(u"IDS_TARGETOBJECT_", EnumNamesOf<TargetObjectType>());
    switch (object) {
    case TargetObjectType::PlanetModule:
        return u"IDS_TARGETOBJECT_ORBITMODULE";
    case TargetObjectType::PlaceHolderPlanetModule:
    case TargetObjectType::PlaceHolderSpaceMine:
        return nullptr;
    default:
        return ids.Get(static_cast<int32_t>(object));
    }
}

const char16_t* GetTargetConstraintStringID(TargetConstraintType constraint)
{
    static const StringIdTable ids(u"IDS_TARGETCONSTRAINT_", EnumNamesOf<TargetConstraintType>());
    switch (constraint) {
    // These two identifiers differ from the prefix joined to the enumerator's name.
    case TargetConstraintType::HasAntiMatterPool:
        return u"IDS_TARGETCONSTRAINT_HASANTMATTERPOOL";
    case TargetConstraintType::HasAntiMatterShortage:
        return u"IDS_TARGETCONSTRAINT_ANTIMATTERSHORTAGE";
    default:
        return ids.Get(static_cast<int32_t>(constraint));
    }
}

} // namespace Tarv
