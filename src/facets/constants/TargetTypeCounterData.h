#pragma once
// The computer players' counter table: for each kind of unit in the AI's
// fleet summary, the frigate roles that counter it, best first. The table
// is built in; the constants file holds only its label, and reading and
// writing it store nothing.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"

#include <cstdint>

namespace Tarv {

class TargetTypeCounterData final : public EmptyRecord<> {
public:
    static constexpr int32_t kUnitKindCount = 14;
    static constexpr int32_t kMaxCounters = 6;

    using TargetTypeCounters = FixedVector<FrigateRoleType, kMaxCounters>;

    TargetTypeCounterData();

    // Row i belongs to the i-th unit kind of the fleet summary: Light, Lrm,
    // AntiFighter, Carrier, FighterSquad, BomberSquad, Support, Heavy,
    // Siege, CapitalShip, Mine, Turret, StarBase, Structure.
    FixedArray<TargetTypeCounters, kUnitKindCount> counters;
};

} // namespace Tarv
