#pragma once
// What a computer player of this race says to others: for each taunt kind
// up to seven string-table entries, picked at random when the kind comes
// up. The file names only the race's prefix (and a fallback prefix); the
// table is gathered from the identifiers of the loaded string table
// ("IDS_TAUNT_<prefix>_<kind>..."), in table order, whenever the prefixes
// are read. Without a loaded string table every kind stays empty.

#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/text/FixedString.h"
#include "facets/TauntType.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class RandomStream;
class StringSystem;

class PlayerDiplomacyDef {
public:
    static constexpr int32_t kTauntKindCount = EnumCount<TauntType>();
    static constexpr int32_t kMaxTauntsPerKind = 7;
    // String-table indices of one kind's texts.
    using TauntList = FixedVector<int32_t, kMaxTauntsPerKind>;

    // Fills the lists from the table's entries.
    void BuildTauntTable(const StringSystem& strings);
    // A text of the kind drawn from the stream; null when the kind has
    // none.
    const char16_t* PickTaunt(TauntType kind, StringSystem& strings, RandomStream& random) const;
    // The same from the program's string table and presentation stream.
    const char16_t* PickTaunt(TauntType kind) const;

    FixedString<256> raceNameParsePrefix;
    FixedString<256> raceNameParsePrefixFallback;
    FixedArray<TauntList, kTauntKindCount> taunts;

protected:
    template <class Fields>
    void ArchiveDiplomacyFields(Fields& fields)
    {
        fields(u"raceNameParsePrefix", raceNameParsePrefix);
        fields(u"raceNameParsePrefixFallback", raceNameParsePrefixFallback);
        if constexpr (Fields::kReading)
            BuildTauntTable();
    }

private:
    // From the program's string table, when one is loaded.
    void BuildTauntTable();
    // The kind an identifier names for this race; Invalid when it is no
    // taunt of this race.
    TauntType TauntKindOf(std::u16string_view id) const;
};

} // namespace Tarv
