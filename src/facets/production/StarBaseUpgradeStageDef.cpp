/*
 * Moves a stage's property and flag tables between memory, where each is indexed by type, and the
 * short record lists that ArchiveFields stores. Writing collects the entries worth storing;
 * reading puts each record back into its slot. The getters and the readers share one
 * bounds-checked lookup, so a type outside a table reads as 0 or false, and a record of such a
 * type changes nothing.
 */
#include "facets/production/StarBaseUpgradeStageDef.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(StarBaseUpgradeStageDef)

namespace {

// The table slot of a type; null for a type outside the table.
template <class Table, class Type>
auto* SlotOf(Table& table, Type type)
{
    // The signed index lets one test turn away negative types as well as those past the end.
    const int32_t index = static_cast<int32_t>(type);
    return index >= 0 && index < table.Count() ? &table[index] : nullptr;
}

} // namespace

float StarBaseUpgradeStageDef::GetProperty(StarBaseUpgradePropertyType type) const
{
    const float* value = SlotOf(properties, type);
    return value ? *value : 0.0f;
}

bool StarBaseUpgradeStageDef::HasBoolProperty(StarBaseUpgradeBoolPropertyType type) const
{
    const bool* set = SlotOf(boolProperties, type);
    return set && *set;
}

StarBaseUpgradeStageDef::PropertyRecords StarBaseUpgradeStageDef::PropertiesToWrite() const
{
    PropertyRecords records;
    for (int32_t type = 0; type < kPropertyCount; ++type) {
        if (properties[type] == 0.0f)
            continue;
        StarBaseUpgradePropertyValueArchiveHelper record;
        record.propertyType = static_cast<StarBaseUpgradePropertyType>(type);
        record.value = properties[type];
        records.PushBack(record);
    }
    return records;
}

StarBaseUpgradeStageDef::BoolPropertyRecords StarBaseUpgradeStageDef::BoolPropertiesToWrite() const
{
    BoolPropertyRecords records;
    for (int32_t type = 0; type < kBoolPropertyCount; ++type) {
        if (boolProperties[type])
            records.PushBack(static_cast<StarBaseUpgradeBoolPropertyType>(type));
    }
    return records;
}

void StarBaseUpgradeStageDef::TakeProperties(const PropertyRecords& records)
{
    // A slot without a record keeps what it held.
    for (const StarBaseUpgradePropertyValueArchiveHelper& record : records) {
        if (float* slot = SlotOf(properties, record.propertyType))
            *slot = record.value;
    }
}

void StarBaseUpgradeStageDef::TakeBoolProperties(const BoolPropertyRecords& records)
{
    // Records can set a flag but never clear one, so a repeated type is harmless.
    for (const StarBaseUpgradeBoolPropertyType type : records) {
        if (bool* slot = SlotOf(boolProperties, type))
            *slot = true;
    }
}

} // namespace Tarv
