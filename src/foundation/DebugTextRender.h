#pragma once
// Lines of diagnostic text for the screen. A page collects its lines, each
// with its own text colour and backdrop colour, and draws them as one boxed
// block at a screen point, optionally split into two aligned columns at a
// separator character.
//
// The drawing itself needs fonts and the 2D renderer, which sit above the
// foundation: the render layer installs a painter, and without one the
// lines are built and nothing is drawn.

#include "foundation/containers/DynamicVector.h"
#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"
#include "foundation/text/Format.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class DebugTextRender {
public:
    struct StringInfo {
        FixedString<256> text;
        Color colour;
        Color backdrop;
    };
    using StringList = DynamicVector<StringInfo, 1>;

    // Where a block is placed: at the point, from the right edge, from the
    // middle, from the bottom edge.
    enum Alignment : int32_t { kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2, kAlignBottom = 3 };

    class Painter {
    public:
        virtual ~Painter() = default;

        virtual void DrawStrings(const Point& /*position*/, const StringList& /*lines*/, int32_t /*alignment*/,
                                 bool /*split*/, char16_t /*separator*/)
        {
        }
        virtual IntSize MeasureStrings(const StringList& /*lines*/) const { return {}; }
    };

    // The formatted text (cut to 255 characters) with the two colours.
    template <class... Args>
    static void AddString(StringList& lines, const Color& colour, const Color& backdrop, std::u16string_view format,
                          const Args&... args)
    {
        StringInfo& line = lines.PushBack();
        FormatText(line.text.Buffer(), format, args...);
        line.colour = colour;
        line.backdrop = backdrop;
    }
    // White on no visible backdrop.
    template <class... Args>
    static void Print(StringList& lines, std::u16string_view format, const Args&... args)
    {
        AddString(lines, Color::Named(NamedColor::White), InvisibleBackdrop(), format, args...);
    }
    template <class... Args>
    static void PrintPlain(StringList& lines, const Color& colour, std::u16string_view format, const Args&... args)
    {
        AddString(lines, colour, InvisibleBackdrop(), format, args...);
    }

    // Draws through the installed painter; nothing without one.
    static void DrawStrings(const Point& position, const StringList& lines, int32_t alignment, bool split,
                            char16_t separator);
    // The widest text, and the lines' height; nothing without a painter.
    static IntSize MeasureStrings(const StringList& lines);
    // The memory report, which in this build says there is none.
    static void ShowMemoryReport();
    // Installs a painter and returns the previous one.
    static Painter* SetPainter(Painter* painter);

private:
    // Black at alpha 0.
    static Color InvisibleBackdrop() { return Color{0.0f, 0.0f, 0.0f, 0.0f}; }
};

} // namespace Tarv
