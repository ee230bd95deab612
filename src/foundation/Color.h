#pragma once
// The colour value of the whole system: four floats, nominally in [0, 1].
// No range is enforced on the stored values; packing clamps.

#include <cstdint>

namespace Tarv {

struct Color {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;

    // alpha << 24 | red << 16 | green << 8 | blue, each channel clamped and
    // rounded to 0-255.
    uint32_t ToARGB() const;
    // Each 8-bit channel divided by 255.
    static Color FromARGB(uint32_t argb);
    // ToARGB in lower-case hexadecimal without leading zeros, in a buffer
    // that the next call overwrites.
    const char16_t* ToHexText() const;
    // Scans the text as one hexadecimal value; false (and the colour left
    // as it was) when there is none.
    bool FromHexText(const char16_t* text);
};

} // namespace Tarv
