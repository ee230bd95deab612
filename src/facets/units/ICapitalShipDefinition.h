#pragma once
// The definition part of a capital ship: its icon, price, supply slots and
// build time, the values that grow with its experience level (hull,
// shields, their restore rates, armour, mitigation, antimatter and culture
// protection), its texts and picture, the research it needs, its role and
// the statistic it counts under.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/Price.h"
#include "facets/ResearchPrerequisite.h"
#include "facets/units/ExperienceLevelFloatTable.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"

namespace Tarv {

class ICapitalShipDefinition : public ArchivedRecord<ICapitalShipDefinition> {
public:
    virtual ~ICapitalShipDefinition() = default;

    BrushRef mainViewIcon;
    Price basePrice;
    float slotCount = 0.0f;
    float buildTime = -1.0f;
    ExperienceLevelFloatTable maxHullPoints;
    ExperienceLevelFloatTable maxShieldPoints;
    ExperienceLevelFloatTable hullPointRestoreRate;
    ExperienceLevelFloatTable shieldPointRestoreRate;
    ExperienceLevelFloatTable armorPointsFromExperience;
    ExperienceLevelFloatTable maxMitigation;
    ExperienceLevelFloatTable maxAntiMatter;
    ExperienceLevelFloatTable antiMatterRestoreRate;
    ExperienceLevelFloatTable cultureProtectRate;
    FixedString<256> nameStringID;
    FixedString<256> descriptionStringID;
    BrushRef picture;
    ResearchPrerequisites prerequisites;
    CapitalShipRoleType roleType = CapitalShipRoleType::Invalid;
    StatCountType statCountType = StatCountType::Invalid;

private:
    friend ArchivedRecord<ICapitalShipDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"mainViewIcon", mainViewIcon);
        fields(u"basePrice", basePrice);
        fields(u"slotCount", slotCount);
        fields(u"BuildTime", buildTime);
        fields(u"MaxHullPoints", maxHullPoints);
        fields(u"MaxShieldPoints", maxShieldPoints);
        fields(u"HullPointRestoreRate", hullPointRestoreRate);
        fields(u"ShieldPointRestoreRate", shieldPointRestoreRate);
        fields(u"ArmorPointsFromExperience", armorPointsFromExperience);
        fields(u"maxMitigation", maxMitigation);
        fields(u"MaxAntiMatter", maxAntiMatter);
        fields(u"AntiMatterRestoreRate", antiMatterRestoreRate);
        fields(u"CultureProtectRate", cultureProtectRate);
        fields(u"NameStringID", nameStringID);
        fields(u"DescriptionStringID", descriptionStringID);
        fields(u"picture", picture);
        fields(u"Prerequisites", prerequisites);
        fields(u"roleType", roleType);
        fields(u"statCountType", statCountType);
    }
};
// Read and Write are made in ICapitalShipDefinition.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(ICapitalShipDefinition)

} // namespace Tarv
