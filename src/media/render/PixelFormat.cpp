/*
 * Answers questions about pixel formats by number, from one table of names and sizes and two
 * switches for channel and depth widths. Name and size lookups go through Info, which turns any
 * number out of range into entry 0, so their callers need no check. TextureByteSize builds on the
 * same sizes to add up a mip chain.
 */
#include "media/render/PixelFormat.h"

#include <algorithm>
#include <iterator>

namespace Tarv {

namespace {

struct FormatInfo {
    std::u16string_view name;
    int32_t bitsPerPixel;
};

constexpr std::u16string_view kUnnamed = u"???";

// Indexed by format number, so the order must not change. Entry 0 is also the answer for numbers
// out of range. An entry without a name can still have a size, as 9 does. The DXT sizes are
// averages over a compressed block: DXT1 stores 4x4 pixels in 8 bytes, which is 4 bits each.
constexpr FormatInfo kFormats[kPixelFormatCount] = {
    {kUnnamed, 0},          // 0
    {u"R8G8B8", 24},        // 1
    {u"A8R8G8B8", 32},      // 2
    {u"X8R8G8B8", 32},      // 3
    {u"R5G6B5", 16},        // 4
    {u"X1R5G5B5", 16},      // 5
    {u"A1R5G5B5", 16},      // 6
    {u"A4R4G4B4", 16},      // 7
    {u"R3G3B2", 8},         // 8
    {kUnnamed, 8},          // 9
    {u"A8R3G3B2", 16},      // 10
    {u"X4R4G4B4", 16},      // 11
    {u"A2B10G10R10", 32},   // 12
    {u"A8B8G8R8", 0},       // 13
    {kUnnamed, 0},          // 14
    {kUnnamed, 32},         // 15
    {u"A2R10G10B10", 32},   // 16
    {u"A16B16G16R16", 64},  // 17
    {kUnnamed, 16},         // 18
    {kUnnamed, 8},          // 19
    {kUnnamed, 8},          // 20
    {kUnnamed, 16},         // 21
    {kUnnamed, 8},          // 22
    {kUnnamed, 16},         // 23
    {kUnnamed, 16},         // 24
    {kUnnamed, 32},         // 25
    {kUnnamed, 32},         // 26
    {kUnnamed, 32},         // 27
    {kUnnamed, 32},         // 28
    {kUnnamed, 32},         // 29
    {kUnnamed, 16},         // 30
    {kUnnamed, 32},         // 31
    {kUnnamed, 16},         // 32
    {u"DXT1", 4},           // 33
    {u"DXT2", 8},           // 34
    {u"DXT3", 8},           // 35
    {u"DXT4", 8},           // 36
    {u"DXT5", 8},           // 37
    {u"D16_LOCKABLE", 16},  // 38
    {u"D32", 32},           // 39
    {u"D15S1", 16},         // 40
    {u"D24S8", 32},         // 41
    {u"D24X8", 32},         // 42
    {u"D24X4S4", 32},       // 43
    {u"D16", 16},           // 44
    {u"D32F_LOCKABLE", 32}, // 45
    {u"D24FS8", 32},        // 46
    {kUnnamed, 16},         // 47
    {kUnnamed, 0},          // 48
    {kUnnamed, 16},         // 49
    {kUnnamed, 32},         // 50
    {kUnnamed, 64},         // 51
    {kUnnamed, 32},         // 52
    {kUnnamed, 16},         // 53
    {kUnnamed, 32},         // 54
    {kUnnamed, 64},         // 55
    {kUnnamed, 32},         // 56
    {kUnnamed, 64},         // 57
    {kUnnamed, 128},        // 58
    {kUnnamed, 16},         // 59
};

const FormatInfo& Info(int32_t format)
{
    return kFormats[format > 0 && format < kPixelFormatCount ? format : 0];
}

} // namespace

// Where the colour channels differ in width the narrowest one counts, and alpha is ignored:
// "R5G6B5" gives 5, "R3G3B2" gives 2 and "A2R10G10B10" gives 10. The DXT formats fall to the
// default and give 0.
int32_t FormatColorBits(int32_t format)
{
    switch (format) {
    case 1: case 2: case 3: case 13:
        return 8;
    case 4: case 5: case 6:
        return 5;
    case 7: case 11:
        return 4;
    case 8: case 10:
        return 2;
    case 12: case 16:
        return 10;
    case 17:
        return 16;
    default:
        return 0;
    }
}

// Padding bits are not counted, so the two numbers can add up to less than BitsPerPixel: "D24X4S4"
// takes 32 bits but gives 24 and 4.
DepthStencilBits FormatDepthStencilBits(int32_t format)
{
    switch (format) {
    case 38: case 44:
        return {16, 0};
    case 39: case 45:
        return {32, 0};
    case 40:
        return {15, 1};
    case 41: case 46:
        return {24, 8};
    case 42:
        return {24, 0};
    case 43:
        return {24, 4};
    default:
        return {};
    }
}

std::u16string_view MultiSampleTypeName(int32_t type)
{
    // From 2 upwards the index equals the sample count, so type 4 is "4 Samples".
    static constexpr std::u16string_view kNames[] = {
        u"None",       u"Non-Maskable", u"2 Samples",  u"3 Samples",  u"4 Samples",  u"5 Samples",
        u"6 Samples",  u"7 Samples",    u"8 Samples",  u"9 Samples",  u"10 Samples", u"11 Samples",
        u"12 Samples", u"13 Samples",   u"14 Samples", u"15 Samples", u"16 Samples"};
    return type >= 0 && type < static_cast<int32_t>(std::size(kNames)) ? kNames[type] : kUnnamed;
}

std::u16string_view FormatName(int32_t format)
{
    return Info(format).name;
}

int32_t BitsPerPixel(int32_t format)
{
    return Info(format).bitsPerPixel;
}

int64_t TextureByteSize(const Platform::TextureDescription& description)
{
    // Past 32 levels every level is one pixel of a texture no device makes.
    const int32_t levels = std::min(description.mipLevels, 32);
    // 64-bit, because the product below can pass 32 bits: 16384 x 16384 pixels at 32 bits is 2^33.
    const int64_t bits = BitsPerPixel(description.format);
    int64_t width = description.width;
    int64_t height = description.height;
    int64_t bytes = 0;
    // A size or level count of zero or less gives 0 bytes. A 4x4 texture at 32 bits with 3 levels
    // gives 64 + 16 + 4 = 84.
    for (int32_t level = 0; level < levels && width > 0 && height > 0; ++level) {
        // Multiplying before dividing keeps formats under one byte per pixel right: 8x8 in DXT1 is
        // 64 * 4 / 8 = 32.
        bytes += width * height * bits / 8;
        // Each side stops at 1 while the other goes on halving: 8x2, 4x1, 2x1, 1x1.
        width = std::max<int64_t>(width / 2, 1);
        height = std::max<int64_t>(height / 2, 1);
    }
    return bytes;
}

} // namespace Tarv
