/*
 * Measures a list of debug lines and draws them as one outlined block in the debug font.
 * DrawStrings works in two passes: the first splits the lines and finds the column widths, the
 * second paints row by row once the block's corner is known. Measuring and drawing share one font,
 * one text format and one line height, so the row spacing matches the text that is put in it.
 * Without a debug font, widths count as zero and no text is drawn.
 */
#include "media/display/DebugTextPainter.h"

#include "media/display/DisplayManager.h"
#include "media/render/FontSystem.h"
#include "media/render/Prim2D.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace Tarv {

namespace {

constexpr int32_t kPrim2DEffect = 1;

// LineHeight and Text both take the format from here; with different formats the shadow's extra
// row would no longer match the drawn text.
const TextFormat& DebugTextFormat()
{
    return GetShadowedTextFormat();
}

Font* DebugFont()
{
    return GetFontSystem().GetFont(kFontUsageDebugger);
}

int32_t TextWidth(std::u16string_view text)
{
    const Font* font = DebugFont();
    return font ? font->GetTextWidth(text) : 0;
}

struct LineParts {
    std::u16string_view left;
    std::u16string_view right;
};

// Cuts at the first separator only and drops it: with '|', "a|b|c" gives "a" and "b|c". A line
// without one goes wholly to the left. The views point into the given text, which must outlive
// them.
LineParts Split(std::u16string_view text, bool split, char16_t separator)
{
    const size_t at = split ? text.find(separator) : std::u16string_view::npos;
    if (at == std::u16string_view::npos)
        return LineParts{text, {}};
    return LineParts{text.substr(0, at), text.substr(at + 1)};
}

void Fill(const Color& colour, const IntRect& rect)
{
    Prim2D& prim2D = GetPrim2D();
    prim2D.Start(kPrim2DEffect, nullptr);
    prim2D.FillRect(colour, rect);
    prim2D.Stop();
}

void Outline(const Color& colour, const IntRect& rect)
{
    Prim2D& prim2D = GetPrim2D();
    prim2D.Start(kPrim2DEffect, nullptr);
    prim2D.DrawRectOutline(colour, rect, 1);
    prim2D.Stop();
}

void Text(std::u16string_view text, int32_t x, int32_t y, int32_t lineHeight, const Color& colour)
{
    Font* font = DebugFont();
    if (!font || text.empty())
        return;
    // The rectangle is exactly as wide as the measured text and one row high.
    const IntRect rect{x, y, x + font->GetTextWidth(text), y + lineHeight};
    font->DrawWrappedText(nullptr, text, rect, colour, DebugTextFormat());
}

} // namespace

int32_t DebugTextPainter::LineHeight() const
{
    const Font* font = DebugFont();
    const int32_t height = font ? font->lineHeight : 0;
    // A font height of 12 gives 13 with the shadow on. The lower bound of 0 keeps a negative font
    // height from turning blocks upside down.
    return std::max(0, height + (DebugTextFormat().noShadow == 0 ? 1 : 0));
}

IntSize DebugTextPainter::BackBuffer() const
{
    if (display_)
        return IntSize{display_->current.backBufferWidth, display_->current.backBufferHeight};
    const Core& core = GetCore();
    return IntSize{core.width, core.height};
}

IntSize DebugTextPainter::MeasureStrings(const DebugTextRender::StringList& lines) const
{
    IntSize size{0, lines.Count() * LineHeight()};
    // Lines are measured whole, with any separator still in them.
    for (const DebugTextRender::StringInfo& line : lines)
        size.width = std::max(size.width, TextWidth(line.text.View()));
    return size;
}

void DebugTextPainter::DrawStrings(const Point& position, const DebugTextRender::StringList& lines,
                                   int32_t alignment, bool split, char16_t separator)
{
    // Entry i belongs to line i; the second pass relies on this order.
    std::vector<LineParts> parts;
    int32_t leftWidth = 0;
    int32_t rightWidth = 0;
    for (const DebugTextRender::StringInfo& line : lines) {
        parts.push_back(Split(line.text.View(), split, separator));
        leftWidth = std::max(leftWidth, TextWidth(parts.back().left));
        rightWidth = std::max(rightWidth, TextWidth(parts.back().right));
    }
    const int32_t lineHeight = LineHeight();
    const int32_t blockWidth = leftWidth + rightWidth;
    const int32_t blockHeight = lines.Count() * lineHeight;

    const IntSize screen = BackBuffer();
    int32_t x = position.x;
    int32_t y = position.y;
    switch (alignment) {
    case DebugTextRender::kAlignRight:
        // The position counts inward from the right edge here: on a screen 800 wide, a block of
        // 200 at position 10 starts at 590.
        x = screen.width - position.x - blockWidth;
        break;
    case DebugTextRender::kAlignCentre:
        x = screen.width / 2 + position.x - blockWidth;
        break;
    case DebugTextRender::kAlignBottom:
        y = screen.height - blockHeight - position.y;
        break;
    default:
        break;
    }

    const IntRect backdrop{x - kBackdropMargin, y - kBackdropMargin, x + blockWidth + kBackdropMargin,
                           y + blockHeight + kBackdropMargin};
    Color shade = Color::Named(NamedColor::Black);
    shade.alpha = 0.8f * 0.8f;
    // Painted before the rows, since later drawing covers it.
    Fill(shade, backdrop);
    Color edge = Color::Named(NamedColor::White);
    edge.alpha = 1.0f;
    Outline(edge, backdrop);

    for (int32_t i = 0; i < lines.Count(); ++i) {
        const DebugTextRender::StringInfo& line = lines[i];
        const LineParts& part = parts[static_cast<size_t>(i)];
        Fill(line.backdrop, IntRect{x, y, x + TextWidth(part.left), y + lineHeight});
        Text(part.left, x, y, lineHeight, line.colour);
        // Right parts start at the widest left part, so they line up in a column whatever their
        // own line's left width is.
        Text(part.right, x + leftWidth, y, lineHeight, line.colour);
        y += lineHeight;
    }
}

} // namespace Tarv
