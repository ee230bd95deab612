/*
 * Turns stored ranking records into what the interface shows: a name identifier, the place as
 * text, and a colour. Callers pass plain numbers, so lookups check the range and give null or an
 * empty result for a number outside it. Nothing is ranked here; text and colour rest on the place
 * and the last place already in the record.
 */
#include "player/PlayerRanking.h"

#include "facets/presentation/InterfaceColors.h"
#include "files/StringSystem.h"
#include "foundation/CheckSum.h"
#include "foundation/text/Format.h"

#include <algorithm>
#include <array>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlayerRanking::PlayerRankingInfo)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerRanking)

namespace {

// Indexed by the numeric value of PlayerRankingType, so the order must follow the enum.
constexpr std::array<std::u16string_view, PlayerRanking::kRankingCount> kNameIDs = {
    u"IDSPlayerRankingNameMilitary",       u"IDSPlayerRankingNameCivilian",    u"IDSPlayerRankingNameEconomy",
    u"IDSPlayerRankingNameCapitalShip",    u"IDSPlayerRankingNameFleet",       u"IDSPlayerRankingNameTacticalModule",
    u"IDSPlayerRankingNameCulture",        u"IDSPlayerRankingNamePlanetsOwned", u"IDSPlayerRankingNameResearch",
    u"IDSPlayerRankingNameCreditIncome",   u"IDSPlayerRankingNameMetalIncome", u"IDSPlayerRankingNameCrystalIncome",
};

using T = PlayerRankingType;
// Row 0 is Military, 1 Civilian, 2 Economy. Members are measures, never groups, because a group's
// score needs its members' places first.
constexpr std::array<std::array<PlayerRankingType, 3>, PlayerRanking::kGroupCount> kGroups = {{
    {T::Fleet, T::TacticalModule, T::CapitalShip},
    {T::PlanetsOwned, T::Research, T::Culture},
    {T::CreditIncome, T::MetalIncome, T::CrystalIncome},
}};

bool IsRankingType(int32_t type)
{
    return type >= 0 && type < PlayerRanking::kRankingCount;
}

} // namespace

std::u16string_view PlayerRanking::GetRankingNameStringID(int32_t type)
{
    return IsRankingType(type) ? kNameIDs[static_cast<size_t>(type)] : std::u16string_view();
}

FixedVector<PlayerRankingType, PlayerRanking::kRankingCount> PlayerRanking::GetSubRankings(int32_t type)
{
    FixedVector<PlayerRankingType, kRankingCount> members;
    if (type >= 0 && type < kGroupCount) {
        for (PlayerRankingType member : kGroups[static_cast<size_t>(type)])
            members.PushBack(member);
    }
    return members;
}

PlayerRanking::PlayerRankingInfo* PlayerRanking::Find(int32_t type)
{
    return IsRankingType(type) ? &records[type] : nullptr;
}

const PlayerRanking::PlayerRankingInfo* PlayerRanking::Find(int32_t type) const
{
    return IsRankingType(type) ? &records[type] : nullptr;
}

std::u16string PlayerRanking::GetNumberText(int32_t type) const
{
    const PlayerRankingInfo* record = Find(type);
    if (!record)
        return {};
    if (record->lowestNumber == 1)
        return GetStringSystem().GetString(u"IDSPlayerRankingNumberInvalid");
    return FormatString(u"%d", record->number);
}

float PlayerRanking::GetNumberColorPosition(int32_t type) const
{
    const PlayerRankingInfo* record = Find(type);
    // With one shared place the divisor below would be zero; -1 lies outside the gradient and so
    // marks the case for GetNumberColor.
    if (!record || record->lowestNumber == 1)
        return -1.0f;
    // A record no pass has filled still holds 0 here and takes the top of the gradient.
    if (record->lowestNumber < 1)
        return 1.0f;
    // Saved places are outside data: a place beyond the last stays on the
    // gradient.
    const float position =
        1.0f - static_cast<float>(record->number - 1) / static_cast<float>(record->lowestNumber - 1);
    // Place 2 of 4 gives 1 - 1/3, about 0.67; a saved place 6 of 4 gives about -0.67 and is held
    // at 0, so it can't pass for the -1 signal.
    return std::clamp(position, 0.0f, 1.0f);
}

Color PlayerRanking::GetNumberColor(int32_t type, float alphaFactor) const
{
    const InterfaceColors& colors = GetInterfaceColors();
    const float position = GetNumberColorPosition(type);
    if (position < 0.0f)
        return WithAlphaScaled(colors.subValue, alphaFactor);
    return WithAlphaScaled(Color::LerpThroughMiddle(colors.minHull, colors.middleHull, colors.maxHull, position),
                           alphaFactor);
}

} // namespace Tarv
