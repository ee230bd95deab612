#pragma once
// The definition part of a frigate: its roles (at most four), icons, texts,
// price, supply slots and build time, and its hull, shield, armour and
// experience values, either per weapon level or one value for every level,
// then the research it needs.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/BuffLevelFloatTable.h"
#include "facets/Price.h"
#include "facets/ResearchPrerequisite.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"

#include <algorithm>
#include <cstdint>

namespace Tarv {

class IFrigateDefinition : public ArchivedRecord<IFrigateDefinition> {
public:
    static constexpr int32_t kMaxRoleTypes = 4;

    virtual ~IFrigateDefinition() = default;

    bool HasRoleType(FrigateRoleType role) const
    {
        return std::find(roleTypes.begin(), roleTypes.end(), role) != roleTypes.end();
    }

    FixedVector<FrigateRoleType, kMaxRoleTypes> roleTypes;
    StatCountType statCountType = StatCountType::Invalid;
    BrushRef mainViewIcon;
    BrushRef picture;
    FixedString<256> nameStringID;
    FixedString<256> descriptionStringID;
    Price basePrice;
    float slotCount = 0.0f;
    float buildTime = -1.0f;
    bool hasLevels = false;
    BuffLevelFloatTable experiencePointsForDestroying;
    BuffLevelFloatTable maxHullPoints;
    BuffLevelFloatTable maxShieldPoints;
    BuffLevelFloatTable hullPointRestoreRate;
    BuffLevelFloatTable shieldPointRestoreRate;
    BuffLevelFloatTable baseArmorPoints;
    BuffLevelFloatTable maxMitigation;
    ResearchPrerequisites prerequisites;
    FixedString<256> counterDescriptionStringID;

private:
    friend ArchivedRecord<IFrigateDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"typeCount", u"frigateRoleType", roleTypes);
        fields(u"statCountType", statCountType);
        fields(u"mainViewIcon", mainViewIcon);
        fields(u"picture", picture);
        fields(u"NameStringID", nameStringID);
        fields(u"DescriptionStringID", descriptionStringID);
        fields(u"counterDescriptionStringID", counterDescriptionStringID);
        fields(u"basePrice", basePrice);
        fields(u"slotCount", slotCount);
        fields(u"BuildTime", buildTime);
        fields(u"hasLevels", hasLevels);
        ArchiveLevelTable(fields, u"ExperiencePointsForDestroying", experiencePointsForDestroying, hasLevels);
        ArchiveLevelTable(fields, u"MaxHullPoints", maxHullPoints, hasLevels);
        ArchiveLevelTable(fields, u"MaxShieldPoints", maxShieldPoints, hasLevels);
        ArchiveLevelTable(fields, u"HullPointRestoreRate", hullPointRestoreRate, hasLevels);
        ArchiveLevelTable(fields, u"ShieldPointRestoreRate", shieldPointRestoreRate, hasLevels);
        ArchiveLevelTable(fields, u"BaseArmorPoints", baseArmorPoints, hasLevels);
        ArchiveLevelTable(fields, u"maxMitigation", maxMitigation, hasLevels);
        fields(u"Prerequisites", prerequisites);
    }
};
// Read and Write are made in IFrigateDefinition.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IFrigateDefinition)

} // namespace Tarv
