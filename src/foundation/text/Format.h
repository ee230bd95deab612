#pragma once
// The one formatter for message and value formats. Formats are written in
// the wide-printf dialect the data and messages were authored in: "%s" is a
// wide string, "%d" a 32-bit int, "%lld"/"%I64d" a 64-bit int, and so on.
// Arguments are typed, so a format that does not match its arguments (one
// that came from data, say) prints each argument in its natural form and
// never reads memory it was not given. Numbers are formatted in the C
// locale whatever the machine's locale is.

#include "foundation/text/WideString.h"

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Tarv {

template <class T>
concept CharacterType = std::same_as<std::remove_cv_t<T>, char> || std::same_as<std::remove_cv_t<T>, char8_t> ||
                        std::same_as<std::remove_cv_t<T>, char16_t> ||
                        std::same_as<std::remove_cv_t<T>, char32_t> || std::same_as<std::remove_cv_t<T>, wchar_t>;

class FormatArg {
public:
    enum class Kind : uint8_t { Signed, Unsigned, Floating, WideText, NarrowText, Character, Pointer };

    FormatArg(bool value) : kind_(Kind::Signed) { signed_ = value ? 1 : 0; }
    template <std::signed_integral T>
        requires(!CharacterType<T>)
    FormatArg(T value) : kind_(Kind::Signed) { signed_ = value; }
    template <std::unsigned_integral T>
        requires(!CharacterType<T> && !std::same_as<T, bool>)
    FormatArg(T value) : kind_(Kind::Unsigned) { unsigned_ = value; }
    FormatArg(char16_t value) : kind_(Kind::Character) { unsigned_ = value; }
    FormatArg(char value) : kind_(Kind::Character) { unsigned_ = static_cast<unsigned char>(value); }
    FormatArg(double value) : kind_(Kind::Floating) { floating_ = value; }
    FormatArg(float value) : kind_(Kind::Floating) { floating_ = value; }
    FormatArg(const char16_t* text) : kind_(Kind::WideText) { SetText(text, text ? TextLength(text) : 0); }
    FormatArg(char16_t* text) : FormatArg(static_cast<const char16_t*>(text)) {}
    FormatArg(std::u16string_view text) : kind_(Kind::WideText) { SetText(text.data(), text.size()); }
    FormatArg(const std::u16string& text) : FormatArg(std::u16string_view(text)) {}
    FormatArg(const char* text) : kind_(Kind::NarrowText) { SetText(text, text ? std::char_traits<char>::length(text) : 0); }
    FormatArg(std::string_view text) : kind_(Kind::NarrowText) { SetText(text.data(), text.size()); }
    FormatArg(const std::string& text) : FormatArg(std::string_view(text)) {}
    // Fixed and dynamic strings, and anything else that offers its text.
    template <class T>
        requires requires(const T& t) { { t.View() } -> std::convertible_to<std::u16string_view>; }
    FormatArg(const T& text) : FormatArg(std::u16string_view(text.View())) {}
    template <class T>
        requires(!CharacterType<T>)
    FormatArg(const T* pointer) : kind_(Kind::Pointer) { unsigned_ = reinterpret_cast<uintptr_t>(pointer); }

    Kind kind() const { return kind_; }
    int64_t AsSigned() const;
    uint64_t AsUnsigned() const;
    double AsFloating() const;
    std::u16string_view WideText() const;
    std::string_view NarrowText() const;
    bool IsText() const { return kind_ == Kind::WideText || kind_ == Kind::NarrowText; }
    bool IsNullText() const { return IsText() && text_.pointer == nullptr; }

private:
    void SetText(const void* pointer, size_t length)
    {
        text_.pointer = pointer;
        text_.length = length;
    }

    Kind kind_;
    union {
        int64_t signed_;
        uint64_t unsigned_;
        double floating_;
        struct {
            const void* pointer;
            size_t length;
        } text_;
    };
};

// Where formatted text goes.
class FormatSink {
public:
    virtual void Put(std::u16string_view text) = 0;
    void Put(char16_t c) { Put(std::u16string_view(&c, 1)); }

protected:
    ~FormatSink() = default;
};

void FormatTo(FormatSink& sink, std::u16string_view format, std::span<const FormatArg> args);

// Formats into a buffer, cut to capacity - 1 characters and terminated.
// Returns the number of characters stored.
int32_t FormatTextV(TextBuffer buffer, std::u16string_view format, std::span<const FormatArg> args);
std::u16string FormatStringV(std::u16string_view format, std::span<const FormatArg> args);

template <class... Args>
int32_t FormatText(TextBuffer buffer, std::u16string_view format, const Args&... args)
{
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return FormatTextV(buffer, format, std::span<const FormatArg>(list, sizeof...(Args)));
}

template <class... Args>
std::u16string FormatString(std::u16string_view format, const Args&... args)
{
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return FormatStringV(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

// Whether each conversion of the format takes an argument of its kind, in
// order: a text for "%s", a whole number for "%d", a number for "%f". No
// '*' width or precision, "%n" or "%p". Arguments beyond the conversions
// are left out. A text from data (the string table, say) must pass this
// before it is used as a format.
bool FormatFits(std::u16string_view format, std::span<const FormatArg> args);

// Formats with `format` when it fits the arguments, else with `fallback`,
// a format of the program's own.
template <class... Args>
std::u16string FormatStringChecked(std::u16string_view format, std::u16string_view fallback, const Args&... args)
{
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    const std::span<const FormatArg> span(list, sizeof...(Args));
    return FormatStringV(FormatFits(format, span) ? format : fallback, span);
}

// The same into the buffer, for texts formatted in a tick.
template <class... Args>
int32_t FormatTextChecked(TextBuffer buffer, std::u16string_view format, std::u16string_view fallback,
                          const Args&... args)
{
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    const std::span<const FormatArg> span(list, sizeof...(Args));
    return FormatTextV(buffer, FormatFits(format, span) ? format : fallback, span);
}

constexpr int32_t kStaticFormatBufferCapacity = 2400;
TextBuffer StaticFormatBuffer();

// Formats into one shared buffer of 2400 characters and returns it; the
// next call overwrites it, so callers copy the result before calling again.
template <class... Args>
const char16_t* FormatToStaticBuffer(std::u16string_view format, const Args&... args)
{
    const TextBuffer buffer = StaticFormatBuffer();
    FormatText(buffer, format, args...);
    return buffer.text;
}

} // namespace Tarv
