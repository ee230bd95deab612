#pragma once
// Enumerations stored by name. A file names a value by the text of its
// name, so files stay readable and survive renumbering. Names compare
// exactly (case-sensitive) against the table, in value order; "Invalid"
// stands for -1 silently, and any other unknown text gives -1 with a
// report. Writing stores the value's name ("Invalid" for a value outside
// the table).
//
// Two forms of field, which differ where the label is missing:
// - a plain int against a name table (ReadEnumField with names) keeps the
//   value it had;
// - a typed enumeration (ReadEnumField of a NamedEnum) becomes Invalid, as
//   the empty name fails to convert.
//
// A typed enumeration takes part by specialising EnumNameList with its
// names in value order; TARV_NAMED_ENUM declares the enumeration and its
// names from one list, so the two directions cannot disagree.

#include "archive/Archive.h"
#include "foundation/text/FixedString.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace Tarv {

using EnumNames = std::span<const std::u16string_view>;

// A name table's values found by name through a hashed table made once,
// for the tables read often: a search in value order compares the text
// with every name before a late one (or an unknown text) is found. The
// answers are the search's: exact, case-sensitive, the first of equal names.
class EnumNameIndex {
public:
    // The slots a table of that many names takes: a power of two, at
    // least twice the names, so a search ends at a free slot soon.
    static constexpr size_t SlotCount(size_t names)
    {
        size_t slots = 4;
        while (slots < 2 * names)
            slots *= 2;
        return slots;
    }

    // The names and the slots (SlotCount of them) must outlive the index.
    // The slots are the caller's, so an index made once can live in static
    // storage: made from the heap in the middle of some work, it would count
    // as memory that work kept.
    EnumNameIndex(EnumNames names, std::span<int32_t> slots);

    // The value of the first name equal to the text; -1 when none is.
    int32_t Find(std::u16string_view text) const;

private:
    EnumNames names_;
    // Values by hashed name, -1 for a free slot.
    std::span<int32_t> slots_;
    size_t mask_ = 0;
};

constexpr int32_t kInvalidEnumValue = -1;
inline constexpr std::u16string_view kInvalidEnumName = u"Invalid";
// The capacity of the text read for a stored enumeration.
constexpr int32_t kEnumNameCapacity = 256;

int32_t EnumValueFromName(EnumNames names, std::u16string_view text);
// The same answer and report, the name found through the table's index.
int32_t EnumValueFromName(const EnumNameIndex& index, std::u16string_view text);
// The name written for a value: "Invalid" for -1 and for any value outside
// the table.
std::u16string_view EnumNameOf(EnumNames names, int32_t value);
// The name function of a table: "Invalid" for -1, null for any other value
// outside the table. Names are literals, so each ends in a terminator.
const char16_t* EnumNameOrNull(EnumNames names, int32_t value);

// False, with the value unchanged, when the archive cannot supply the text.
bool ReadEnumField(Archive& archive, std::u16string_view label, EnumNames names, int32_t& value);
void WriteEnumField(Archive& archive, std::u16string_view label, EnumNames names, int32_t value);

// --- Typed enumerations ------------------------------------------------------

using EnumNameText = FixedString<kEnumNameCapacity>;

template <class E>
struct EnumNameList;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNameList<E>::names[0] } -> std::convertible_to<std::u16string_view>;
};

template <NamedEnum E>
constexpr EnumNames EnumNamesOf()
{
    return EnumNameList<E>::names;
}
// The index of a typed enumeration's names, made at its first use.
template <NamedEnum E>
const EnumNameIndex& EnumNameIndexOf()
{
    static std::array<int32_t, EnumNameIndex::SlotCount(std::size(EnumNameList<E>::names))> slots;
    static const EnumNameIndex index(EnumNamesOf<E>(), slots);
    return index;
}
template <NamedEnum E>
constexpr int32_t EnumCount()
{
    return static_cast<int32_t>(std::size(EnumNameList<E>::names));
}
template <NamedEnum E>
const char16_t* EnumNameOrNull(int32_t value)
{
    return EnumNameOrNull(EnumNamesOf<E>(), value);
}
template <NamedEnum E>
E EnumFromName(std::u16string_view text)
{
    return static_cast<E>(EnumValueFromName(EnumNameIndexOf<E>(), text));
}
template <NamedEnum E>
std::u16string_view EnumName(E value)
{
    return EnumNameOf(EnumNamesOf<E>(), static_cast<int32_t>(value));
}

// The label of a value kept once per value of an enumeration: the prefix
// followed by the value's name ("DamagePerBank:" and FRONT give
// "DamagePerBank:FRONT").
template <NamedEnum E>
EnumNameText EnumValueLabel(std::u16string_view prefix, E value)
{
    EnumNameText label(prefix);
    label.Append(EnumName(value));
    return label;
}

// One name under its label, converted whether or not the label was there
// (-1 when it was not). The answer tells whether it was; `text`, when
// given, receives the name as read.
bool ReadEnumName(Archive& archive, std::u16string_view label, EnumNames names, int32_t& value,
                  EnumNameText* text = nullptr);
bool ReadEnumName(Archive& archive, std::u16string_view label, const EnumNameIndex& index, int32_t& value,
                  EnumNameText* text = nullptr);

template <NamedEnum E>
bool ReadEnumField(Archive& archive, std::u16string_view label, E& value, EnumNameText* text = nullptr)
{
    int32_t number = static_cast<int32_t>(value);
    const bool found = ReadEnumName(archive, label, EnumNameIndexOf<E>(), number, text);
    value = static_cast<E>(number);
    return found;
}
template <NamedEnum E>
void WriteEnumField(Archive& archive, std::u16string_view label, E value)
{
    WriteEnumField(archive, label, EnumNamesOf<E>(), static_cast<int32_t>(value));
}

} // namespace Tarv

// Declares `enum class Type : int32_t` with Invalid = -1 and the listed
// values from 0, and its name list. LIST(X) names each value once as X(Name).
#define TARV_ENUM_VALUE(name) name,
#define TARV_ENUM_NAME(name) u## #name,
#define TARV_NAMED_ENUM(Type, LIST)                                                                                    \
    enum class Type : int32_t { Invalid = -1, LIST(TARV_ENUM_VALUE) };                                                 \
    template <>                                                                                                        \
    struct EnumNameList<Type> {                                                                                        \
        static constexpr std::u16string_view names[] = {LIST(TARV_ENUM_NAME)};                                        \
    };
