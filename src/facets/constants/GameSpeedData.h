#pragma once
// The scalars of the game options' speed settings. Each record comes three
// times, one per value of its setting (0, 1, 2), under a label naming the
// value: "buildSpeedData-Slow", "buildSpeedData-Normal", "buildSpeedData-Fast",
// and for fleet supply "fleetSupplyData-Small", "-Normal", "-Large".

#include "archive/ArchiveFields.h"
#include "archive/EnumNameField.h"
#include "foundation/containers/FixedArray.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace Tarv {

constexpr int32_t kGameSpeedValueCount = 3;
inline constexpr std::array<std::u16string_view, kGameSpeedValueCount> kGameSpeedValueNames = {u"Slow", u"Normal",
                                                                                                u"Fast"};
inline constexpr std::array<std::u16string_view, kGameSpeedValueCount> kFleetSupplyValueNames = {u"Small", u"Normal",
                                                                                                  u"Large"};

// The label of the record of one setting value: the prefix and the value's
// name.
inline EnumNameText GameSpeedLabel(std::u16string_view prefix, std::u16string_view valueName)
{
    EnumNameText label(prefix);
    label.Append(valueName);
    return label;
}

// A setting value as read from game options (saved and sent data) never
// indexes past the three records: values outside are taken as the nearest.
inline int32_t GameSpeedIndex(int32_t settingValue)
{
    return std::clamp(settingValue, 0, kGameSpeedValueCount - 1);
}

class BuildSpeedData final : public ArchivedRecord<BuildSpeedData> {
public:
    float shipBuildRateGameSpeedScalar = 0.0f;
    float moduleBuildRateGameSpeedScalar = 0.0f;

private:
    friend ArchivedRecord<BuildSpeedData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"shipBuildRateGameSpeedScalar", shipBuildRateGameSpeedScalar);
        fields(u"moduleBuildRateGameSpeedScalar", moduleBuildRateGameSpeedScalar);
    }
};
// Read and Write are made in GameSpeedData.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(BuildSpeedData)

class CultureSpeedData final : public ArchivedRecord<CultureSpeedData> {
public:
    float cultureConnectionReferenceLength = 0.0f;
    float allegianceShiftRateScalar = 0.0f;

private:
    friend ArchivedRecord<CultureSpeedData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"cultureConnectionReferenceLength", cultureConnectionReferenceLength);
        fields(u"allegianceShiftRateScalar", allegianceShiftRateScalar);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(CultureSpeedData)

class ResearchSpeedData final : public ArchivedRecord<ResearchSpeedData> {
public:
    float researchRateGameSpeedScalar = 0.0f;

private:
    friend ArchivedRecord<ResearchSpeedData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"researchRateGameSpeedScalar", researchRateGameSpeedScalar);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(ResearchSpeedData)

class IncomeSpeedData final : public ArchivedRecord<IncomeSpeedData> {
public:
    float incomeRateGameSpeedScalar = 0.0f;

private:
    friend ArchivedRecord<IncomeSpeedData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"incomeRateGameSpeedScalar", incomeRateGameSpeedScalar);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IncomeSpeedData)

class FleetSupplyData final : public ArchivedRecord<FleetSupplyData> {
public:
    float fleetSupplyScalar = 0.0f;

private:
    friend ArchivedRecord<FleetSupplyData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"fleetSupplyScalar", fleetSupplyScalar);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(FleetSupplyData)

class ShipPhysicsSpeedData final : public ArchivedRecord<ShipPhysicsSpeedData> {
public:
    float shipLinearMaxSpeedGameSpeedScalar = 0.0f;
    float shipLinearAccelerationGameSpeedScalar = 0.0f;
    float shipLinearDecelerationGameSpeedScalar = 0.0f;

private:
    friend ArchivedRecord<ShipPhysicsSpeedData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"shipLinearMaxSpeedGameSpeedScalar", shipLinearMaxSpeedGameSpeedScalar);
        fields(u"shipLinearAccelerationGameSpeedScalar", shipLinearAccelerationGameSpeedScalar);
        fields(u"shipLinearDecelerationGameSpeedScalar", shipLinearDecelerationGameSpeedScalar);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(ShipPhysicsSpeedData)

// The three records of one speed setting, in the order of its values.
template <class Record>
class GameSpeedRecords {
public:
    // The record a setting value selects.
    const Record& operator[](int32_t settingValue) const { return records[GameSpeedIndex(settingValue)]; }

    template <class Fields>
    void ArchiveFields(Fields& fields, std::u16string_view prefix,
                       const std::array<std::u16string_view, kGameSpeedValueCount>& valueNames)
    {
        for (int32_t value = 0; value < kGameSpeedValueCount; ++value)
            fields(GameSpeedLabel(prefix, valueNames[static_cast<size_t>(value)]).View(), records[value]);
    }

    FixedArray<Record, kGameSpeedValueCount> records;
};

} // namespace Tarv
