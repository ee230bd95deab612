/*
 * Forwards debug text to the painter held by InstalledCallback, or to a default Painter that draws
 * nothing and measures 0 by 0.
 */
#include "foundation/DebugTextRender.h"

#include "foundation/InstalledCallback.h"

namespace Tarv {

namespace {

using InstalledPainter = InstalledCallback<DebugTextRender::Painter>;

} // namespace

void DebugTextRender::DrawStrings(const Point& position, const StringList& lines, int32_t alignment, bool split,
                                  char16_t separator)
{
    InstalledPainter::Get().DrawStrings(position, lines, alignment, split, separator);
}

IntSize DebugTextRender::MeasureStrings(const StringList& lines)
{
    return InstalledPainter::Get().MeasureStrings(lines);
}

void DebugTextRender::ShowMemoryReport()
{
    StringList lines;
    Color backdrop = Color::Named(NamedColor::Black);
    // Sets the opacity explicitly, so the box is solid whatever alpha the named colour carries.
    backdrop.alpha = 1.0f;
    // The message is an argument to "%s", so its own characters are not read as a format.
    AddString(lines, Color::Named(NamedColor::Red), backdrop, u"%s",
              u"No Memory Info Available! (ENGINE_DEFINE__COMPILE_IN_DEBUG_MEMORY_FUNCTIONS not #defined)");
    DrawStrings(Point{5, 5}, lines, kAlignLeft, true, u':');
}

DebugTextRender::Painter* DebugTextRender::SetPainter(Painter* painter)
{
    return InstalledPainter::Set(painter);
}

} // namespace Tarv
