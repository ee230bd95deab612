/*
 * Finds the string identifier of a float modifier, by default from a table made of a prefix and
 * the enumerators' names, with the exceptions handled first.
 */
#include "facets/ResearchEnums.h"

#include "files/StringIdTable.h"

namespace Tarv {

const char16_t* GetResearchFloatModifierStringID(ResearchFloatModifier modifier)
{
    static const StringIdTable ids(u"IDS_RESEARCHFLOATMODIFIER_", EnumNamesOf<ResearchFloatModifier>());
    switch (modifier) {
    case ResearchFloatModifier::CapitalShipMaxSlotLevel:
    case ResearchFloatModifier::ShipMaxSlotLevel:
        return nullptr;
    // The identifier lacks the "From" of the enumerator's name, so it cannot come from the table.
    case ResearchFloatModifier::ExtractionRateFromResourceFocus:
        return u"IDS_RESEARCHFLOATMODIFIER_EXTRACTIONRATERESOURCEFOCUS";
    default:
        return ids.Get(static_cast<int32_t>(modifier));
    }
}

} // namespace Tarv
