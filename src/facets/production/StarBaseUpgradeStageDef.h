#pragma once
// One stage of a star-base upgrade line: its price and time, texts,
// research, icons, and the values it gives the star base: 23 float
// properties and 2 flags, each indexed by its type.
//
// The file lists only what a stage gives: each property record names its
// type, and a later record of a type replaces an earlier one; a record
// whose type has no name known is dropped (its name was reported). Writing
// stores the properties that are not 0 and the flags that are set, in type
// order, so a zero property never reaches a written file.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/Price.h"
#include "facets/ResearchPrerequisite.h"
#include "facets/presentation/IHUDDefinition.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/text/FixedString.h"

#include <cstdint>

namespace Tarv {

// One property record of a stage as the file holds it.
class StarBaseUpgradePropertyValueArchiveHelper final
    : public ArchivedRecord<StarBaseUpgradePropertyValueArchiveHelper> {
public:
    StarBaseUpgradePropertyType propertyType = StarBaseUpgradePropertyType::Invalid;
    float value = 0.0f;

private:
    friend ArchivedRecord<StarBaseUpgradePropertyValueArchiveHelper>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"propertyType", propertyType);
        fields(u"value", value);
    }
};

class StarBaseUpgradeStageDef final : public ArchivedRecord<StarBaseUpgradeStageDef> {
public:
    static constexpr int32_t kPropertyCount = EnumCount<StarBaseUpgradePropertyType>();
    static constexpr int32_t kBoolPropertyCount = EnumCount<StarBaseUpgradeBoolPropertyType>();

    using PropertyRecords = DynamicVector<StarBaseUpgradePropertyValueArchiveHelper>;
    using BoolPropertyRecords = DynamicVector<StarBaseUpgradeBoolPropertyType>;

    // 0 and false for a type outside the tables.
    float GetProperty(StarBaseUpgradePropertyType type) const;
    bool HasBoolProperty(StarBaseUpgradeBoolPropertyType type) const;

    Price price;
    float upgradeTime = 0.0f;
    FixedString<256> nameStringID;
    FixedString<256> descStringID;
    ResearchPrerequisites researchPrerequisites;
    IHUDDefinition icons;
    FixedArray<float, kPropertyCount> properties;
    FixedArray<bool, kBoolPropertyCount> boolProperties;

private:
    friend ArchivedRecord<StarBaseUpgradeStageDef>;
    PropertyRecords PropertiesToWrite() const;
    BoolPropertyRecords BoolPropertiesToWrite() const;
    void TakeProperties(const PropertyRecords& records);
    void TakeBoolProperties(const BoolPropertyRecords& records);

    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"price", price);
        fields(u"upgradeTime", upgradeTime);
        fields(u"nameStringID", nameStringID);
        fields(u"descStringID", descStringID);
        fields(u"researchPrerequisites", researchPrerequisites);
        fields(icons);
        PropertyRecords records;
        BoolPropertyRecords boolRecords;
        if constexpr (!Fields::kReading) {
            records = PropertiesToWrite();
            boolRecords = BoolPropertiesToWrite();
        }
        fields(u"upgradePropertyCount", u"upgradeProperty", records);
        fields(u"upgradeBoolPropertyCount", u"upgradeBoolProperty", boolRecords);
        if constexpr (Fields::kReading) {
            TakeProperties(records);
            TakeBoolProperties(boolRecords);
        }
    }
};
// Read and Write are made in StarBaseUpgradeStageDef.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(StarBaseUpgradeStageDef)

} // namespace Tarv
