/*
 * Turns an alliance type into its string identifier by using its value as a table index, so the
 * table must follow the enum's order: 4 gives PeaceTreaty, 5 null.
 */
#include "facets/AllianceType.h"

#include <array>

namespace Tarv {

const char16_t* GetAllianceTypeStringID(AllianceType type)
{
    static constexpr std::array<const char16_t*, kAllianceTypeCount> kIds = {
        u"IDSAllianceTypeNameTrade", u"IDSAllianceTypeNameExternalVision", u"IDSAllianceTypeNameInternalVision",
        u"IDSAllianceTypeNameCeaseFire", u"IDSAllianceTypeNamePeaceTreaty"};
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < kAllianceTypeCount ? kIds[static_cast<size_t>(index)] : nullptr;
}

} // namespace Tarv
