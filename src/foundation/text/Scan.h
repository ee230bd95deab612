#pragma once
// The scanner matching the formatter: reads values from text by a
// scanf-style format ("%d", "%f", "%x", "[ %d , %d ]", "%f Bits=%d", ...).
// Targets are typed; numbers parse in the C locale. White space in the
// format matches any run of white space in the text (none included).

#include "foundation/text/WideString.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv {

class ScanArg {
public:
    enum class Kind : uint8_t { Int32, UInt32, Int64, UInt64, Float, Double, Text };

    ScanArg(int32_t* p) : kind_(Kind::Int32), pointer_(p) {}
    ScanArg(uint32_t* p) : kind_(Kind::UInt32), pointer_(p) {}
    ScanArg(int64_t* p) : kind_(Kind::Int64), pointer_(p) {}
    ScanArg(uint64_t* p) : kind_(Kind::UInt64), pointer_(p) {}
    ScanArg(float* p) : kind_(Kind::Float), pointer_(p) {}
    ScanArg(double* p) : kind_(Kind::Double), pointer_(p) {}
    ScanArg(TextBuffer text) : kind_(Kind::Text), pointer_(text.text), capacity_(text.capacity) {}

    void StoreSigned(int64_t value) const;
    void StoreUnsigned(uint64_t value) const;
    void StoreFloating(double value) const;
    void StoreText(std::u16string_view text) const;

private:
    Kind kind_;
    void* pointer_;
    int32_t capacity_ = 0;
};

// Returns the number of values stored, or -1 when the text ended before
// the first conversion.
int32_t ScanTextV(std::u16string_view text, std::u16string_view format, std::span<const ScanArg> args);

template <class... Args>
int32_t ScanText(std::u16string_view text, std::u16string_view format, Args... args)
{
    const ScanArg list[] = {ScanArg(args)..., ScanArg(static_cast<int32_t*>(nullptr))};
    return ScanTextV(text, format, std::span<const ScanArg>(list, sizeof...(Args)));
}

// Number parsers shared with the fast paths of the text archive. Each skips
// leading white space, parses the longest valid number at the front of
// `text`, removes it from `text` and returns true; on failure `text` is
// left as it was.
bool ParseInteger(std::u16string_view& text, int base, int64_t& value, int32_t width = 0);
bool ParseFloating(std::u16string_view& text, double& value, int32_t width = 0);
bool ParseFloat(std::u16string_view& text, float& value);

} // namespace Tarv
