#pragma once
// The static description of a research subject: its names, its place in
// the research window, its field and tier, what it needs first, its price
// and time per level, and what each level adds to its player's research
// modifiers.
//
// A modifier table stores its links only where its type uses them: a
// population-cap table names a planet type, a planet-upgrade table an
// upgrade path, a weapon table a weapon class; nothing else is stored for
// the other types. In the file the bool tables come before the float
// tables.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/Price.h"
#include "facets/ResearchEnums.h"
#include "facets/ResearchPrerequisite.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"
#include "foundation/text/WideString.h"
#include "media/brushes/BrushRef.h"

#include <cstdint>

namespace Tarv {

class ResearchFloatModifierTable final : public ArchivedRecord<ResearchFloatModifierTable> {
public:
    // The table's value at a research level.
    float GetValueAtLevel(int32_t level) const { return baseValue + perLevelValue * static_cast<float>(level); }

    ResearchFloatModifier modifierType = ResearchFloatModifier::Invalid;
    float baseValue = -1.0f;
    float perLevelValue = -1.0f;
    PlanetUpgradePathType linkedPlanetUpgradeType = PlanetUpgradePathType::Invalid;
    PlanetType linkedPlanetType = PlanetType::Invalid;
    WeaponClassType linkedWeaponClass = WeaponClassType::Invalid;

private:
    friend ArchivedRecord<ResearchFloatModifierTable>;
    bool IsLinkedToPlanetUpgrade() const;
    bool IsLinkedToWeaponClass() const;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"modifierType", modifierType);
        fields(u"baseValue", baseValue);
        fields(u"perLevelValue", perLevelValue);
        if (modifierType == ResearchFloatModifier::PlanetPopulationCapAdjustment)
            fields(u"linkedPlanetType", linkedPlanetType);
        if (IsLinkedToPlanetUpgrade())
            fields(u"linkedPlanetUpgradeType", linkedPlanetUpgradeType);
        if (IsLinkedToWeaponClass())
            fields(u"linkedWeaponClass", linkedWeaponClass);
    }
};
// Read and Write are made in IResearchSubjectDefinition.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(ResearchFloatModifierTable)

class ResearchBoolModifierTable final : public ArchivedRecord<ResearchBoolModifierTable> {
public:
    ResearchBoolModifier modifierType = ResearchBoolModifier::Invalid;
    PlanetType linkedPlanetType = PlanetType::Invalid;

private:
    friend ArchivedRecord<ResearchBoolModifierTable>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"modifierType", modifierType);
        if (modifierType == ResearchBoolModifier::PlanetIsColonizable)
            fields(u"linkedPlanetType", linkedPlanetType);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(ResearchBoolModifierTable)

class IResearchSubjectDefinition : public ArchivedRecord<IResearchSubjectDefinition> {
public:
    class ResearchWindowLocation final : public ArchivedRecord<ResearchWindowLocation> {
    public:
        // "B<block>-[<x>,<y>]", as the research screen labels a place.
        void Format(TextBuffer buffer) const;

        int32_t block = 0;
        Point pos;

    private:
        friend ArchivedRecord<ResearchWindowLocation>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"block", block);
            fields(u"pos", pos);
        }
    };

    virtual ~IResearchSubjectDefinition() = default;

    FixedString<256> nameStringID;
    FixedString<256> descriptionStringID;
    ResearchWindowLocation researchWindowLocation;
    ResearchField researchField = ResearchField::Invalid;
    ResearchPrerequisites prerequisites;
    int32_t minimumArtifactLevel = -1;
    // Seconds.
    float baseUpgradeTime = -1.0f;
    float perLevelUpgradeTime = -1.0f;
    Price baseCost;
    Price perLevelCostIncrease;
    int32_t tier = -1;
    bool onlyWorksIfTierLabsExist = false;
    int32_t maxNumResearchLevels = 0;
    float priority = 0.0f;
    DynamicVector<ResearchFloatModifierTable> floatModifiers;
    DynamicVector<ResearchBoolModifierTable> boolModifiers;
    BrushRef artifactPicture;

private:
    friend ArchivedRecord<IResearchSubjectDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"NameStringID", nameStringID);
        fields(u"DescriptionStringID", descriptionStringID);
        fields(u"researchWindowLocation", researchWindowLocation);
        fields(u"ResearchField", researchField);
        fields(u"Prerequisites", prerequisites);
        fields(u"MinimumArtifactLevel", minimumArtifactLevel);
        fields(u"BaseUpgradeTime", baseUpgradeTime);
        fields(u"PerLevelUpgradeTime", perLevelUpgradeTime);
        fields(u"BaseCost", baseCost);
        fields(u"PerLevelCostIncrease", perLevelCostIncrease);
        fields(u"Tier", tier);
        fields(u"onlyWorksIfTierLabsExist", onlyWorksIfTierLabsExist);
        fields(u"MaxNumResearchLevels", maxNumResearchLevels);
        fields(u"priority", priority);
        fields(u"researchBoolModifiers", u"researchModifier", boolModifiers);
        fields(u"researchFloatModifiers", u"researchModifier", floatModifiers);
        fields(u"artifactPicture", artifactPicture);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IResearchSubjectDefinition::ResearchWindowLocation)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IResearchSubjectDefinition)

// The planet module types whose modules count as research labs of a
// field; none for Artifact.
FixedVector<PlanetModuleRoleType, 2> GetResearchTreeRequirementKinds(ResearchField field);

} // namespace Tarv
