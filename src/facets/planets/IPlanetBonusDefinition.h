#pragma once
// The static description of a planet bonus: the range of artifact-level
// stages it may be placed at, its texts, and what it adds to its planet:
// one float per float bonus type and one int per int bonus type, every
// type always stored, zeros included.

#include "archive/ArchiveFields.h"
#include "archive/EnumNameField.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

#define TARV_PLANET_BONUS_FLOAT_TYPE_NAMES(X)                                                                          \
    X(AdditiveCultureSpreadPerc) X(AdditivePopulation) X(AdditivePlanetHealth) X(AdditiveSlotsCivilian)                \
    X(AdditiveSlotsTactical) X(AdditiveTaxIncome) X(AdditiveTradeIncomePerc) X(MetalIncomePerc) X(CrystalIncomePerc)   \
    X(GravityWellRadiusPerc) X(ModuleBuildCostPerc) X(ModuleBuildRatePerc) X(PlanetUpgradeBuildCostPerc)               \
    X(PlanetUpgradeBuildRatePerc) X(PopulationGrowthPerc)
TARV_NAMED_ENUM(PlanetBonusFloatType, TARV_PLANET_BONUS_FLOAT_TYPE_NAMES)

#define TARV_PLANET_BONUS_INT_TYPE_NAMES(X) X(ModuleConstructors) X(SpacePonies)
TARV_NAMED_ENUM(PlanetBonusIntType, TARV_PLANET_BONUS_INT_TYPE_NAMES)

class IPlanetBonusDefinition : public ArchivedRecord<IPlanetBonusDefinition> {
public:
    static constexpr int32_t kFloatBonusCount = EnumCount<PlanetBonusFloatType>();
    static constexpr int32_t kIntBonusCount = EnumCount<PlanetBonusIntType>();

    virtual ~IPlanetBonusDefinition() = default;

    // 0 for a type outside the table.
    float GetFloatBonus(PlanetBonusFloatType type) const;
    int32_t GetIntBonus(PlanetBonusIntType type) const;

    int32_t minUpgradeLevelNeeded = 0;
    int32_t maxUpgradeLevelNeeded = 0;
    FixedString<256> nameStringID;
    FixedString<256> descStringID;
    FixedArray<float, kFloatBonusCount> floatBonuses;
    FixedArray<int32_t, kIntBonusCount> intBonuses;

private:
    // Each value's label is its type's name after the prefix.
#define TARV_FLOAT_BONUS_LABEL(name) u"floatBonus:" u## #name,
#define TARV_INT_BONUS_LABEL(name) u"intBonus:" u## #name,
    static constexpr std::u16string_view kFloatBonusLabels[] = {
        TARV_PLANET_BONUS_FLOAT_TYPE_NAMES(TARV_FLOAT_BONUS_LABEL)};
    static constexpr std::u16string_view kIntBonusLabels[] = {TARV_PLANET_BONUS_INT_TYPE_NAMES(TARV_INT_BONUS_LABEL)};
#undef TARV_FLOAT_BONUS_LABEL
#undef TARV_INT_BONUS_LABEL

    friend ArchivedRecord<IPlanetBonusDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"minUpgradeLevelNeeded", minUpgradeLevelNeeded);
        fields(u"maxUpgradeLevelNeeded", maxUpgradeLevelNeeded);
        fields(u"nameStringID", nameStringID);
        fields(u"descStringID", descStringID);
        for (int32_t i = 0; i < kFloatBonusCount; ++i)
            fields(kFloatBonusLabels[i], floatBonuses[i]);
        for (int32_t i = 0; i < kIntBonusCount; ++i)
            fields(kIntBonusLabels[i], intBonuses[i]);
    }
};
// Read and Write are made in IPlanetBonusDefinition.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IPlanetBonusDefinition)

} // namespace Tarv
