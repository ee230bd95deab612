/*
 * Sorts string-table entries into per-kind taunt lists by taking their identifiers apart, then
 * draws one at random on request. The lists hold indices rather than text, so PickTaunt must be
 * given the same table that BuildTauntTable scanned. A null answer means there is nothing to say.
 */
#include "player/race/PlayerDiplomacyDef.h"

#include "files/StringSystem.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"

namespace Tarv {

namespace {

constexpr std::u16string_view kTauntIdMark = u"IDS_TAUNT_";

// The text up to the next underscore (all of it when there is none), and
// the rest after that underscore.
std::u16string_view TakePart(std::u16string_view& text)
{
    const size_t end = text.find(u'_');
    const std::u16string_view part = text.substr(0, end);
    // npos + 1 wraps to 0, so without this test a text with no underscore would stay whole instead
    // of becoming empty.
    text = end == std::u16string_view::npos ? std::u16string_view() : text.substr(end + 1);
    return part;
}

} // namespace

void PlayerDiplomacyDef::BuildTauntTable()
{
    // Clearing happens in the overload, so with no table loaded the lists keep what they held.
    const StringSystem& strings = GetStringSystem();
    if (strings.IsLoaded())
        BuildTauntTable(strings);
}

void PlayerDiplomacyDef::BuildTauntTable(const StringSystem& strings)
{
    // Emptied first, so that reading the definition again does not repeat
    // its taunts.
    for (TauntList& list : taunts)
        list.Clear();
    for (int32_t index = 0; index < strings.Count(); ++index) {
        const TauntType kind = TauntKindOf(strings.GetStringInfo(index)->id.View());
        if (kind == TauntType::Invalid)
            continue;
        TauntList& list = taunts[static_cast<int32_t>(kind)];
        // Once a kind has seven entries its later ones are dropped, but the scan goes on because
        // other kinds may still have room.
        if (list.Count() < kMaxTauntsPerKind)
            list.PushBack(index);
    }
}

// With the prefix "AB", "IDS_TAUNT_AB_X_2" is cut to "AB_X_2", then to race "AB" and kind name
// "X"; the trailing "2" is ignored. A prefix that itself contains an underscore can never match,
// since the race part ends at the first one.
TauntType PlayerDiplomacyDef::TauntKindOf(std::u16string_view id) const
{
    if (id.find(kTauntIdMark) == std::u16string_view::npos || id.size() < kTauntIdMark.size())
        return TauntType::Invalid;
    std::u16string_view rest = id.substr(kTauntIdMark.size());
    const std::u16string_view race = TakePart(rest);
    if (race != raceNameParsePrefix.View() && race != raceNameParsePrefixFallback.View())
        return TauntType::Invalid;
    return EnumFromName<TauntType>(TakePart(rest));
}

const char16_t* PlayerDiplomacyDef::PickTaunt(TauntType kind, StringSystem& strings, RandomStream& random) const
{
    const int32_t kindIndex = static_cast<int32_t>(kind);
    if (kindIndex < 0 || kindIndex >= kTauntKindCount)
        return nullptr;
    const TauntList& list = taunts[kindIndex];
    // Leaving here keeps an empty kind from drawing on the random stream.
    if (list.Count() == 0)
        return nullptr;
    const int32_t stringIndex = list[random.RandomIndex(list.Count())];
    const StringSystem::StringInfo* info = strings.GetStringInfo(stringIndex);
    // The pointer leads into the table's own entry and is good only while that entry stands
    // unchanged.
    return info ? info->value.c_str() : nullptr;
}

const char16_t* PlayerDiplomacyDef::PickTaunt(TauntType kind) const
{
    return PickTaunt(kind, GetStringSystem(), GetCore().PresentationRandom());
}

} // namespace Tarv
