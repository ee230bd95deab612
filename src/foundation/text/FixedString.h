#pragma once
// A wide string of fixed capacity held in place, always terminated. Text
// that does not fit is cut. No implicit conversion to a pointer, so that
// `a == b` never silently compares addresses.

#include "foundation/text/WideString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

template <int32_t N>
class FixedString {
    static_assert(N > 0);

public:
    static constexpr int32_t kCapacity = N;

    FixedString() { text[0] = 0; }
    FixedString(const char16_t* source) { CopyText(source, N, text); }
    explicit FixedString(std::u16string_view source) { CopyText(Buffer(), source); }
    FixedString(const FixedString&) = default;
    FixedString& operator=(const FixedString& other)
    {
        if (this != &other)
            CopyText(other.text, N, text);
        return *this;
    }
    FixedString& operator=(const char16_t* source)
    {
        CopyText(source, N, text);
        return *this;
    }
    FixedString& operator=(std::u16string_view source)
    {
        if (source.data() != text)
            CopyText(Buffer(), source);
        return *this;
    }

    const char16_t* c_str() const { return text; }
    std::u16string_view View() const { return std::u16string_view(text, static_cast<size_t>(Length())); }
    TextBuffer Buffer() { return TextBuffer{text, N}; }
    int32_t Length() const { return TextLength(text); }
    bool IsEmpty() const { return text[0] == 0; }
    void Clear() { text[0] = 0; }
    void Append(std::u16string_view source) { AppendText(Buffer(), source); }

    friend bool operator==(const FixedString& a, const FixedString& b) { return a.View() == b.View(); }
    friend bool operator==(const FixedString& a, std::u16string_view b) { return a.View() == b; }
    friend bool operator==(const FixedString& a, const char16_t* b) { return a.View() == Tarv::View(b); }

    char16_t text[N];
};

} // namespace Tarv
