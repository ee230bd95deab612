#pragma once
// A growable wide string. Growth is exact (never doubled): the text is the
// size it needs and no more.

#include "foundation/text/WideString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class DynamicString {
public:
    DynamicString() = default;
    explicit DynamicString(std::u16string_view source) { Append(source); }
    DynamicString(const DynamicString& other) { Append(other.View()); }
    DynamicString(DynamicString&& other) noexcept;
    DynamicString& operator=(const DynamicString& other);
    DynamicString& operator=(DynamicString&& other) noexcept;
    virtual ~DynamicString();

    void Append(std::u16string_view source);
    void Append(const char16_t* source) { Append(Tarv::View(source)); }
    void Destroy();
    void UnescapeLineBreaks();

    // Empty text while nothing was ever stored.
    const char16_t* c_str() const { return text_ ? text_ : u""; }
    std::u16string_view View() const { return Tarv::View(c_str()); }
    int32_t Capacity() const { return capacity_; }
    bool IsNull() const { return text_ == nullptr; }

private:
    char16_t* text_ = nullptr;
    int32_t capacity_ = 0;
};

} // namespace Tarv
