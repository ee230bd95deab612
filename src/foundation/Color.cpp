/*
 * Converts a colour between floats, a packed 32-bit value and hexadecimal text. Text goes through
 * the packed form, so a round trip clamps each channel and rounds it to steps of 1/255.
 */
#include "foundation/Color.h"

#include "foundation/Format.h"
#include "foundation/Scan.h"

namespace Tarv {

namespace {

uint32_t PackChannel(float v)
{
    if (v >= 1.0f)
        return 255;
    if (v <= 0.0f)
        return 0;
    // Adding a half rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<uint32_t>(v * 255.0f + 0.5f);
}

float UnpackChannel(uint32_t argb, int shift)
{
    constexpr float kOneOver255 = 0.003921569f;
    return static_cast<float>((argb >> shift) & 0xFF) * kOneOver255;
}

} // namespace

uint32_t Color::ToARGB() const
{
    return PackChannel(alpha) << 24 | PackChannel(red) << 16 | PackChannel(green) << 8 | PackChannel(blue);
}

Color Color::FromARGB(uint32_t argb)
{
    return Color{UnpackChannel(argb, 16), UnpackChannel(argb, 8), UnpackChannel(argb, 0), UnpackChannel(argb, 24)};
}

const char16_t* Color::ToHexText() const
{
    // Each thread has its own buffer; eight digits and the terminator fit.
    thread_local char16_t buffer[16];
    FormatText(TextBuffer{buffer, 16}, u"%x", ToARGB());
    return buffer;
}

bool Color::FromHexText(const char16_t* text)
{
    uint32_t argb = 0;
    if (ScanText(View(text), u"%x", &argb) != 1)
        return false;
    *this = FromARGB(argb);
    return true;
}

} // namespace Tarv
