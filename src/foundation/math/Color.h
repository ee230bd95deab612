#pragma once
// The colour value of the whole system: four floats, nominally in [0, 1].
// No range is enforced on the stored values; packing clamps. The built-in
// named colours are reached by index only; no name text is kept.

#include <cstdint>

namespace Tarv {

// Indices of the built-in named colours: the web colour names in
// alphabetical order without CornflowerBlue. Aqua and Cyan, and Fuchsia and
// Magenta, are the same colour.
enum class NamedColor : uint32_t {
    AliceBlue, // 0
    AntiqueWhite,
    Aqua,
    Aquamarine,
    Azure,
    Beige,
    Bisque,
    Black,
    BlanchedAlmond,
    Blue,
    BlueViolet,
    Brown,
    BurlyWood,
    CadetBlue,
    Chartreuse,
    Chocolate,
    Coral,
    Cornsilk,
    Crimson,
    Cyan,
    DarkBlue,
    DarkCyan,
    DarkGoldenrod,
    DarkGray,
    DarkGreen,
    DarkKhaki,
    DarkMagenta,
    DarkOliveGreen,
    DarkOrange,
    DarkOrchid,
    DarkRed,
    DarkSalmon,
    DarkSeaGreen,
    DarkSlateBlue,
    DarkSlateGray,
    DarkTurquoise,
    DarkViolet,
    DeepPink,
    DeepSkyBlue,
    DimGray,
    DodgerBlue,
    Firebrick,
    FloralWhite,
    ForestGreen,
    Fuchsia,
    Gainsboro,
    GhostWhite,
    Gold,
    Goldenrod,
    Gray,
    Green,
    GreenYellow,
    Honeydew,
    HotPink,
    IndianRed,
    Indigo,
    Ivory,
    Khaki,
    Lavender,
    LavenderBlush,
    LawnGreen,
    LemonChiffon,
    LightBlue,
    LightCoral,
    LightCyan,
    LightGoldenrodYellow,
    LightGray,
    LightGreen,
    LightPink,
    LightSalmon,
    LightSeaGreen,
    LightSkyBlue,
    LightSlateGray,
    LightSteelBlue,
    LightYellow,
    Lime,
    LimeGreen,
    Linen,
    Magenta,
    Maroon,
    MediumAquamarine,
    MediumBlue,
    MediumOrchid,
    MediumPurple,
    MediumSeaGreen,
    MediumSlateBlue,
    MediumSpringGreen,
    MediumTurquoise,
    MediumVioletRed,
    MidnightBlue,
    MintCream,
    MistyRose,
    Moccasin,
    NavajoWhite,
    Navy,
    OldLace,
    Olive,
    OliveDrab,
    Orange,
    OrangeRed,
    Orchid,
    PaleGoldenrod,
    PaleGreen,
    PaleTurquoise,
    PaleVioletRed,
    PapayaWhip,
    PeachPuff,
    Peru,
    Pink,
    Plum,
    PowderBlue,
    Purple,
    Red,
    RosyBrown,
    RoyalBlue,
    SaddleBrown,
    Salmon,
    SandyBrown,
    SeaGreen,
    SeaShell,
    Sienna,
    Silver,
    SkyBlue,
    SlateBlue,
    SlateGray,
    Snow,
    SpringGreen,
    SteelBlue,
    Tan,
    Teal,
    Thistle,
    Tomato,
    Turquoise,
    Violet,
    Wheat,
    White,
    WhiteSmoke,
    Yellow,
    YellowGreen,
};

constexpr uint32_t kNamedColorCount = 139;
static_assert(static_cast<uint32_t>(NamedColor::Cornsilk) == 17);
static_assert(static_cast<uint32_t>(NamedColor::YellowGreen) == kNamedColorCount - 1);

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

    // Sets all four channels to the named colour (alpha 1). An index past the
    // last named colour leaves the colour as it was.
    void SetToNamedColor(uint32_t index);
    void SetToNamedColor(NamedColor name) { SetToNamedColor(static_cast<uint32_t>(name)); }
    // The named colour with alpha a; an unknown index leaves (0, 0, 0, a * a).
    void SetToNamedColorWithAlpha(uint32_t index, float alphaFactor);
    void SetToNamedColorWithAlpha(NamedColor name, float alphaFactor)
    {
        SetToNamedColorWithAlpha(static_cast<uint32_t>(name), alphaFactor);
    }
    static Color Named(NamedColor name);

    // Channel by channel; t is not clamped.
    static Color Lerp(const Color& from, const Color& to, float t);
    // From first to middle over t in [0, 0.5), from middle to last over
    // [0.5, 1].
    static Color LerpThroughMiddle(const Color& first, const Color& middle, const Color& last, float t);

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace Tarv
