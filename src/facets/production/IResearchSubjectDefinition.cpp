/*
 * Makes the archive code of the research definition records and holds the small rules beside them:
 * which modifier types carry a link, how a window place reads as text and which lab modules a
 * research field counts.
 */
#include "facets/production/IResearchSubjectDefinition.h"

#include "foundation/text/Format.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(ResearchFloatModifierTable)
TARV_ARCHIVED_RECORD_MADE_HERE(ResearchBoolModifierTable)
TARV_ARCHIVED_RECORD_MADE_HERE(IResearchSubjectDefinition::ResearchWindowLocation)
TARV_ARCHIVED_RECORD_MADE_HERE(IResearchSubjectDefinition)

bool ResearchFloatModifierTable::IsLinkedToPlanetUpgrade() const
{
    return modifierType == ResearchFloatModifier::PlanetUpgradeBuildRateAdjustment ||
           modifierType == ResearchFloatModifier::PlanetUpgradeCostAdjustment;
}

bool ResearchFloatModifierTable::IsLinkedToWeaponClass() const
{
    // A range test, so the weapon modifiers must stay together in the enumeration; a type placed
    // between these two would be archived with a weapon class as well.
    return modifierType >= ResearchFloatModifier::WeaponDamageAdjustment &&
           modifierType <= ResearchFloatModifier::WeaponRateOfFireAdjustment;
}

void IResearchSubjectDefinition::ResearchWindowLocation::Format(TextBuffer buffer) const
{
    FormatText(buffer, u"B%d-[%d,%d]", block, pos.x, pos.y);
}

FixedVector<PlanetModuleRoleType, 2> GetResearchTreeRequirementKinds(ResearchField field)
{
    FixedVector<PlanetModuleRoleType, 2> kinds;
    // Fleet passes both tests and gets both kinds, combat first; Artifact passes neither.
    if (field == ResearchField::Combat || field == ResearchField::Defense || field == ResearchField::Fleet)
        kinds.PushBack(PlanetModuleRoleType::RESEARCHCOMBAT);
    if (field == ResearchField::NonCombat || field == ResearchField::Fleet)
        kinds.PushBack(PlanetModuleRoleType::RESEARCHNONCOMBAT);
    return kinds;
}

} // namespace Tarv
