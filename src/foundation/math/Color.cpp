#include "foundation/math/Color.h"

#include "foundation/text/Format.h"
#include "foundation/text/Scan.h"

namespace Tarv {

namespace {

uint32_t PackChannel(float v)
{
    if (v >= 1.0f)
        return 255;
    if (!(v > 0.0f)) // NaN, read from a file, packs as 0
        return 0;
    return static_cast<uint32_t>(v * 255.0f + 0.5f);
}

float UnpackChannel(uint32_t argb, int shift)
{
    constexpr float kOneOver255 = 0.003921569f;
    return static_cast<float>((argb >> shift) & 0xFF) * kOneOver255;
}

struct NamedRgb {
    float red, green, blue;
};

// The standard 8-bit values divided by 255 and rounded to two decimals.
// DarkSeaGreen keeps the older blue of 139.
constexpr NamedRgb kNamedColors[kNamedColorCount] = {
    {0.94f, 0.97f, 1.00f}, // 0 AliceBlue
    {0.98f, 0.92f, 0.84f}, // 1 AntiqueWhite
    {0.00f, 1.00f, 1.00f}, // 2 Aqua
    {0.50f, 1.00f, 0.83f}, // 3 Aquamarine
    {0.94f, 1.00f, 1.00f}, // 4 Azure
    {0.96f, 0.96f, 0.86f}, // 5 Beige
    {1.00f, 0.89f, 0.77f}, // 6 Bisque
    {0.00f, 0.00f, 0.00f}, // 7 Black
    {1.00f, 0.92f, 0.80f}, // 8 BlanchedAlmond
    {0.00f, 0.00f, 1.00f}, // 9 Blue
    {0.54f, 0.17f, 0.89f}, // 10 BlueViolet
    {0.65f, 0.16f, 0.16f}, // 11 Brown
    {0.87f, 0.72f, 0.53f}, // 12 BurlyWood
    {0.37f, 0.62f, 0.63f}, // 13 CadetBlue
    {0.50f, 1.00f, 0.00f}, // 14 Chartreuse
    {0.82f, 0.41f, 0.12f}, // 15 Chocolate
    {1.00f, 0.50f, 0.31f}, // 16 Coral
    {1.00f, 0.97f, 0.86f}, // 17 Cornsilk
    {0.86f, 0.08f, 0.24f}, // 18 Crimson
    {0.00f, 1.00f, 1.00f}, // 19 Cyan
    {0.00f, 0.00f, 0.55f}, // 20 DarkBlue
    {0.00f, 0.55f, 0.55f}, // 21 DarkCyan
    {0.72f, 0.53f, 0.04f}, // 22 DarkGoldenrod
    {0.66f, 0.66f, 0.66f}, // 23 DarkGray
    {0.00f, 0.39f, 0.00f}, // 24 DarkGreen
    {0.74f, 0.72f, 0.42f}, // 25 DarkKhaki
    {0.55f, 0.00f, 0.55f}, // 26 DarkMagenta
    {0.33f, 0.42f, 0.18f}, // 27 DarkOliveGreen
    {1.00f, 0.55f, 0.00f}, // 28 DarkOrange
    {0.60f, 0.20f, 0.80f}, // 29 DarkOrchid
    {0.55f, 0.00f, 0.00f}, // 30 DarkRed
    {0.91f, 0.59f, 0.48f}, // 31 DarkSalmon
    {0.56f, 0.74f, 0.55f}, // 32 DarkSeaGreen
    {0.28f, 0.24f, 0.55f}, // 33 DarkSlateBlue
    {0.18f, 0.31f, 0.31f}, // 34 DarkSlateGray
    {0.00f, 0.81f, 0.82f}, // 35 DarkTurquoise
    {0.58f, 0.00f, 0.83f}, // 36 DarkViolet
    {1.00f, 0.08f, 0.58f}, // 37 DeepPink
    {0.00f, 0.75f, 1.00f}, // 38 DeepSkyBlue
    {0.41f, 0.41f, 0.41f}, // 39 DimGray
    {0.12f, 0.56f, 1.00f}, // 40 DodgerBlue
    {0.70f, 0.13f, 0.13f}, // 41 Firebrick
    {1.00f, 0.98f, 0.94f}, // 42 FloralWhite
    {0.13f, 0.55f, 0.13f}, // 43 ForestGreen
    {1.00f, 0.00f, 1.00f}, // 44 Fuchsia
    {0.86f, 0.86f, 0.86f}, // 45 Gainsboro
    {0.97f, 0.97f, 1.00f}, // 46 GhostWhite
    {1.00f, 0.84f, 0.00f}, // 47 Gold
    {0.85f, 0.65f, 0.13f}, // 48 Goldenrod
    {0.50f, 0.50f, 0.50f}, // 49 Gray
    {0.00f, 0.50f, 0.00f}, // 50 Green
    {0.68f, 1.00f, 0.18f}, // 51 GreenYellow
    {0.94f, 1.00f, 0.94f}, // 52 Honeydew
    {1.00f, 0.41f, 0.71f}, // 53 HotPink
    {0.80f, 0.36f, 0.36f}, // 54 IndianRed
    {0.29f, 0.00f, 0.51f}, // 55 Indigo
    {1.00f, 1.00f, 0.94f}, // 56 Ivory
    {0.94f, 0.90f, 0.55f}, // 57 Khaki
    {0.90f, 0.90f, 0.98f}, // 58 Lavender
    {1.00f, 0.94f, 0.96f}, // 59 LavenderBlush
    {0.49f, 0.99f, 0.00f}, // 60 LawnGreen
    {1.00f, 0.98f, 0.80f}, // 61 LemonChiffon
    {0.68f, 0.85f, 0.90f}, // 62 LightBlue
    {0.94f, 0.50f, 0.50f}, // 63 LightCoral
    {0.88f, 1.00f, 1.00f}, // 64 LightCyan
    {0.98f, 0.98f, 0.82f}, // 65 LightGoldenrodYellow
    {0.83f, 0.83f, 0.83f}, // 66 LightGray
    {0.56f, 0.93f, 0.56f}, // 67 LightGreen
    {1.00f, 0.71f, 0.76f}, // 68 LightPink
    {1.00f, 0.63f, 0.48f}, // 69 LightSalmon
    {0.13f, 0.70f, 0.67f}, // 70 LightSeaGreen
    {0.53f, 0.81f, 0.98f}, // 71 LightSkyBlue
    {0.47f, 0.53f, 0.60f}, // 72 LightSlateGray
    {0.69f, 0.77f, 0.87f}, // 73 LightSteelBlue
    {1.00f, 1.00f, 0.88f}, // 74 LightYellow
    {0.00f, 1.00f, 0.00f}, // 75 Lime
    {0.20f, 0.80f, 0.20f}, // 76 LimeGreen
    {0.98f, 0.94f, 0.90f}, // 77 Linen
    {1.00f, 0.00f, 1.00f}, // 78 Magenta
    {0.50f, 0.00f, 0.00f}, // 79 Maroon
    {0.40f, 0.80f, 0.67f}, // 80 MediumAquamarine
    {0.00f, 0.00f, 0.80f}, // 81 MediumBlue
    {0.73f, 0.33f, 0.83f}, // 82 MediumOrchid
    {0.58f, 0.44f, 0.86f}, // 83 MediumPurple
    {0.24f, 0.70f, 0.44f}, // 84 MediumSeaGreen
    {0.48f, 0.41f, 0.93f}, // 85 MediumSlateBlue
    {0.00f, 0.98f, 0.60f}, // 86 MediumSpringGreen
    {0.28f, 0.82f, 0.80f}, // 87 MediumTurquoise
    {0.78f, 0.08f, 0.52f}, // 88 MediumVioletRed
    {0.10f, 0.10f, 0.44f}, // 89 MidnightBlue
    {0.96f, 1.00f, 0.98f}, // 90 MintCream
    {1.00f, 0.89f, 0.88f}, // 91 MistyRose
    {1.00f, 0.89f, 0.71f}, // 92 Moccasin
    {1.00f, 0.87f, 0.68f}, // 93 NavajoWhite
    {0.00f, 0.00f, 0.50f}, // 94 Navy
    {0.99f, 0.96f, 0.90f}, // 95 OldLace
    {0.50f, 0.50f, 0.00f}, // 96 Olive
    {0.42f, 0.56f, 0.14f}, // 97 OliveDrab
    {1.00f, 0.65f, 0.00f}, // 98 Orange
    {1.00f, 0.27f, 0.00f}, // 99 OrangeRed
    {0.85f, 0.44f, 0.84f}, // 100 Orchid
    {0.93f, 0.91f, 0.67f}, // 101 PaleGoldenrod
    {0.60f, 0.98f, 0.60f}, // 102 PaleGreen
    {0.69f, 0.93f, 0.93f}, // 103 PaleTurquoise
    {0.86f, 0.44f, 0.58f}, // 104 PaleVioletRed
    {1.00f, 0.94f, 0.84f}, // 105 PapayaWhip
    {1.00f, 0.85f, 0.73f}, // 106 PeachPuff
    {0.80f, 0.52f, 0.25f}, // 107 Peru
    {1.00f, 0.75f, 0.80f}, // 108 Pink
    {0.87f, 0.63f, 0.87f}, // 109 Plum
    {0.69f, 0.88f, 0.90f}, // 110 PowderBlue
    {0.50f, 0.00f, 0.50f}, // 111 Purple
    {1.00f, 0.00f, 0.00f}, // 112 Red
    {0.74f, 0.56f, 0.56f}, // 113 RosyBrown
    {0.25f, 0.41f, 0.88f}, // 114 RoyalBlue
    {0.55f, 0.27f, 0.07f}, // 115 SaddleBrown
    {0.98f, 0.50f, 0.45f}, // 116 Salmon
    {0.96f, 0.64f, 0.38f}, // 117 SandyBrown
    {0.18f, 0.55f, 0.34f}, // 118 SeaGreen
    {1.00f, 0.96f, 0.93f}, // 119 SeaShell
    {0.63f, 0.32f, 0.18f}, // 120 Sienna
    {0.75f, 0.75f, 0.75f}, // 121 Silver
    {0.53f, 0.81f, 0.92f}, // 122 SkyBlue
    {0.42f, 0.35f, 0.80f}, // 123 SlateBlue
    {0.44f, 0.50f, 0.56f}, // 124 SlateGray
    {1.00f, 0.98f, 0.98f}, // 125 Snow
    {0.00f, 1.00f, 0.50f}, // 126 SpringGreen
    {0.27f, 0.51f, 0.71f}, // 127 SteelBlue
    {0.82f, 0.71f, 0.55f}, // 128 Tan
    {0.00f, 0.50f, 0.50f}, // 129 Teal
    {0.85f, 0.75f, 0.85f}, // 130 Thistle
    {1.00f, 0.39f, 0.28f}, // 131 Tomato
    {0.25f, 0.88f, 0.82f}, // 132 Turquoise
    {0.93f, 0.51f, 0.93f}, // 133 Violet
    {0.96f, 0.87f, 0.70f}, // 134 Wheat
    {1.00f, 1.00f, 1.00f}, // 135 White
    {0.96f, 0.96f, 0.96f}, // 136 WhiteSmoke
    {1.00f, 1.00f, 0.00f}, // 137 Yellow
    {0.60f, 0.80f, 0.20f}, // 138 YellowGreen
};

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

void Color::SetToNamedColor(uint32_t index)
{
    if (index >= kNamedColorCount)
        return;
    const NamedRgb& named = kNamedColors[index];
    *this = Color{named.red, named.green, named.blue, 1.0f};
}

void Color::SetToNamedColorWithAlpha(uint32_t index, float alphaFactor)
{
    *this = Color{0.0f, 0.0f, 0.0f, alphaFactor};
    SetToNamedColor(index);
    alpha *= alphaFactor;
}

Color Color::Named(NamedColor name)
{
    Color color;
    color.SetToNamedColor(name);
    return color;
}

Color Color::Lerp(const Color& from, const Color& to, float t)
{
    return Color{from.red + (to.red - from.red) * t, from.green + (to.green - from.green) * t,
                 from.blue + (to.blue - from.blue) * t, from.alpha + (to.alpha - from.alpha) * t};
}

Color Color::LerpThroughMiddle(const Color& first, const Color& middle, const Color& last, float t)
{
    if (t < 0.5f)
        return Lerp(first, middle, 2.0f * t);
    return Lerp(middle, last, 2.0f * (t - 0.5f));
}

} // namespace Tarv
