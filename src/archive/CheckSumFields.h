#pragma once
// The sync checksum and its debug dump, taken from the one field list that
// reads and writes a record (ArchiveFields.h): summing is one more visitor
// over the list, so a field added to the list is summed without a second
// edit, and a term cannot be forgotten.
//
// Each field adds the term of its value:
// - an int its value, a bool 1 or 0, a typed enumeration its value;
// - a float or a double the routine over its bytes (CheckSum.h);
// - a vector, matrix, colour, rectangle or point the routine over the
//   whole value as one block of words;
// - a text the sum of its code units;
// - a timer the float term of the seconds elapsed on it;
// - a record, a part or any value with ComputeCheckSum() that sum (a
//   record's own is taken from its list in turn);
// - an array the terms of its items (its count adds nothing).
// A field of any other type does not compile until its list says how it
// is summed. The terms add with wrap-around, so only which terms a record
// has matters to its sum, not their order.
//
// Marks in a list, for what the checksum treats otherwise; reading and
// writing pass over them (ArchiveFieldMarks):
//     fields.NotSummed(u"bankCount", count);        // saved, not summed
//     Helper(fields.Unsummed());                    // the same, for a block
//     fields.SummedAs(u"SectorPosition", local, SumEachFloat{});
//     fields.SummedAs(u"ExpiryTimer", timer, [&] { return term; });
//     fields.SumTerm(u"Parent", [&] { return EntityIdOrZero(parent); });  // no saved value
//     if constexpr (Fields::kSumming) ...           // a list's own summing step
//
// The dump writes lines for the records that ask for one, each before the
// lines of the records inside it:
//     fields.DumpTitle(u"Debris:");   // "Debris:<its sum>"
//     fields.DumpTerms();             // "<label>:<term> ..." of its own fields
//     fields.DumpedAs(u"ExP", u"ExperiencePoints", experience);  // a shorter name there

#include "archive/EnumNameField.h"
#include "foundation/CheckSum.h"
#include "foundation/SumEachFloat.h"
#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Matrix4.h"
#include "foundation/math/Vector3.h"
#include "foundation/math/Vector4.h"
#include "foundation/text/FixedString.h"

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Tarv {

// Values summed as one block of 32-bit words.
template <class T>
concept WordBlockValue = std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> || std::is_same_v<T, Matrix3> ||
                         std::is_same_v<T, Matrix4> || std::is_same_v<T, Color> || std::is_same_v<T, IntRect> ||
                         std::is_same_v<T, IntSize> || std::is_same_v<T, Point>;

template <class T>
concept ElapsedTimer = requires(const T& value) {
    { value.GetElapsedSeconds() } -> std::same_as<float>;
};

template <class T>
concept SelfSummed = requires(const T& value) {
    { value.ComputeCheckSum() } -> std::convertible_to<int32_t>;
};

// The term a value adds to a checksum.
template <class T>
int32_t CheckSumTermOf(const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
        return value ? 1 : 0;
    else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> || std::is_enum_v<T>)
        return static_cast<int32_t>(value);
    else if constexpr (std::is_same_v<T, float>)
        return FloatCheckSum(value);
    else if constexpr (std::is_same_v<T, double>)
        return DoubleCheckSum(value);
    else if constexpr (ElapsedTimer<T>)
        return FloatCheckSum(value.GetElapsedSeconds());
    else if constexpr (SelfSummed<T>)
        return value.ComputeCheckSum();
    else if constexpr (WordBlockValue<T>)
        return CheckSumTotal().AddWords(value).Value();
    else if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_extent_t<T>, char16_t>)
        return StringCodeUnitSum(value);
    else if constexpr (requires { value.text; value.View(); })
        return StringCodeUnitSum(value.text);
    else
        static_assert(std::is_void_v<T>, "this field's type has no checksum term: mark how its list sums it");
}

// The dump's text: one line for each record that asks for one.
class SumDump {
public:
    void Line(std::u16string_view line)
    {
        text_ += line;
        text_ += u'\n';
    }
    void Append(const SumDump& other) { text_ += other.text_; }
    const std::u16string& Text() const { return text_; }

private:
    std::u16string text_;
};

template <class T>
concept DumpsSums = requires(T& value, SumDump& dump) { value.DumpCheckSums(dump); };

// A visitor that passes over every field: the block a list keeps out of
// the checksum.
class UnsummedFields {
public:
    static constexpr bool kReading = false;
    static constexpr bool kSumming = true;

    template <class... Args>
    void operator()(Args&&...) const
    {
    }
    template <class... Args>
    void NotSummed(Args&&...) const
    {
    }
    const UnsummedFields& Unsummed() const { return *this; }
    template <class... Args>
    void SummedAs(Args&&...) const
    {
    }
    template <class Term>
    void SumTerm(std::u16string_view, Term&&) const
    {
    }
    template <class... Args>
    void IntOrInvalid(Args&&...) const
    {
    }
    template <class... Args>
    void EnumName(Args&&...) const
    {
    }
    void DumpTitle(std::u16string_view) const {}
    void DumpTerms() const {}
    template <class... Args>
    void DumpedAs(Args&&...) const
    {
    }
};

class SumFields {
public:
    static constexpr bool kReading = false;
    static constexpr bool kSumming = true;

    SumFields() = default;
    // Also gathers the dump of the record and of those inside it.
    explicit SumFields(bool dumping) : dumping_(dumping) {}

    int32_t Value() const { return total_.Value(); }
    // Whether the labels given are kept: only the dump writes them.
    bool Dumping() const { return dumping_; }

    template <class Part>
    void operator()(Part& part)
    {
        Add({}, part);
    }
    template <class T>
    void operator()(std::u16string_view label, T& value)
    {
        Add(label, value);
    }
    template <class Container>
    void operator()(std::u16string_view countLabel, std::u16string_view, Container& items)
    {
        CheckSumTotal total;
        for (const auto& item : items) {
            total.Add(CheckSumTermOf(item));
            DumpInside(item);
        }
        AddTerm(countLabel, total.Value());
    }
    template <class Container, class Form>
    void operator()(std::u16string_view countLabel, std::u16string_view itemLabel, Container& items, Form)
    {
        (*this)(countLabel, itemLabel, items);
    }
    void IntOrInvalid(std::u16string_view label, int32_t& value) { AddTerm(label, value); }
    void EnumName(std::u16string_view label, EnumNames, int32_t& value) { AddTerm(label, value); }

    template <class... Args>
    void NotSummed(Args&&...)
    {
    }
    const UnsummedFields& Unsummed() const { return unsummed_; }
    // The last argument is the term: a function of the value (the one
    // before it) or of nothing.
    template <class... Args>
    void SummedAs(std::u16string_view label, Args&&... args)
    {
        auto all = std::forward_as_tuple(args...);
        constexpr size_t kLast = sizeof...(Args) - 1;
        auto& term = std::get<kLast>(all);
        if constexpr (std::is_invocable_v<decltype(term)>)
            AddTerm(label, static_cast<int32_t>(term()));
        else
            AddTerm(label, static_cast<int32_t>(term(std::get<kLast - 1>(all))));
    }
    template <class Term>
    void SumTerm(std::u16string_view label, Term&& term)
    {
        AddTerm(label, static_cast<int32_t>(term()));
    }

    void DumpTitle(std::u16string_view title) { title_ = title; }
    void DumpTerms() { listed_ = true; }
    template <class T>
    void DumpedAs(std::u16string_view name, std::u16string_view, T& value)
    {
        Add(name, value);
    }

    // The record's line, when it asks for one, then those of the records
    // inside it.
    void WriteDump(SumDump& dump) const;

private:
    template <class T>
    void Add(std::u16string_view label, T& value)
    {
        AddTerm(label, CheckSumTermOf(value));
        DumpInside(value);
    }
    template <class T>
    void DumpInside(T& value)
    {
        if constexpr (DumpsSums<T>) {
            if (dumping_)
                value.DumpCheckSums(inside_);
        }
    }
    void AddTerm(std::u16string_view label, int32_t term);

    CheckSumTotal total_;
    UnsummedFields unsummed_;
    bool dumping_ = false;
    bool listed_ = false;
    std::u16string_view title_;
    std::u16string terms_;
    SumDump inside_;
};

// Whether the visitor looks at the labels it is given: reading and
// writing do, a checksum only when it is dumped. A list that composes its
// labels skips that where they go unread.
template <class Fields>
bool UsesLabels(const Fields& fields)
{
    if constexpr (std::is_same_v<Fields, SumFields>)
        return fields.Dumping();
    else
        return !Fields::kSumming;
}

// The sum of a record's list, and its dump, as the visit runs the list.
template <class Visit>
int32_t SumOfFields(Visit visit)
{
    SumFields fields;
    visit(fields);
    return fields.Value();
}
template <class Visit>
void DumpOfFields(SumDump& dump, Visit visit)
{
    SumFields fields(true);
    visit(fields);
    fields.WriteDump(dump);
}

} // namespace Tarv
