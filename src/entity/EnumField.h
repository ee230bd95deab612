#pragma once
// Enumerations stored by name. Definition and saved-state files hold the
// name of each value, never its number, so that a file stays readable when
// values are added. A name is converted back by exact, case-sensitive
// comparison with the names of values 0 to n-1; "Invalid" is -1 in every
// enumeration and converts silently; any other unknown name is reported and
// also gives -1, so reading goes on.
//
// An enumeration takes part by specialising EnumNameList with its names in
// value order; TARV_NAMED_ENUM declares the enumeration and its names from
// one list, so the two directions cannot disagree.

#include "archive/Archive.h"
#include "archive/EnumNameField.h"
#include "foundation/FixedString.h"

#include <concepts>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace Tarv {

using EnumNameText = FixedString<kEnumNameCapacity>;

template <class E>
struct EnumNameList;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumNameList<E>::names[0] } -> std::convertible_to<std::u16string_view>;
};

template <NamedEnum E>
constexpr std::span<const std::u16string_view> EnumNamesOf()
{
    return EnumNameList<E>::names;
}
template <NamedEnum E>
constexpr int32_t EnumCount()
{
    return static_cast<int32_t>(std::size(EnumNameList<E>::names));
}
template <NamedEnum E>
E EnumFromName(std::u16string_view text)
{
    return static_cast<E>(EnumValueFromName(EnumNamesOf<E>(), text));
}
template <NamedEnum E>
std::u16string_view EnumName(E value)
{
    return EnumNameOf(EnumNamesOf<E>(), static_cast<int32_t>(value));
}

// One enumeration field under its label. The read answers whether the label
// was there; the field becomes the converted name either way (-1 when the
// label was missing, as the empty name fails to convert). `text`, when
// given, receives the name as read.
bool ReadEnumName(Archive& archive, std::u16string_view label, std::span<const std::u16string_view> names,
                  int32_t& value, EnumNameText* text = nullptr);

template <NamedEnum E>
bool ReadEnumField(Archive& archive, std::u16string_view label, E& value, EnumNameText* text = nullptr)
{
    int32_t number = static_cast<int32_t>(value);
    const bool found = ReadEnumName(archive, label, EnumNamesOf<E>(), number, text);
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
