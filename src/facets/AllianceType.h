#pragma once
// The five agreements players make with each other, by value and by the
// name archives and the network use. An agreement is in force while both
// players offer it.

#include "archive/EnumNameField.h"

#include <cstdint>

namespace Tarv {

#define TARV_ALLIANCE_TYPE_NAMES(X) X(Trade) X(ExternalVision) X(InternalVision) X(CeaseFire) X(PeaceTreaty)
TARV_NAMED_ENUM(AllianceType, TARV_ALLIANCE_TYPE_NAMES)

constexpr int32_t kAllianceTypeCount = EnumCount<AllianceType>();

// The string identifier of the kind's display name; null outside the table.
const char16_t* GetAllianceTypeStringID(AllianceType type);

} // namespace Tarv
