#include "foundation/DebugTextRender.h"

namespace Tarv {

namespace {

DebugTextRender::Painter* g_painter = nullptr;

} // namespace

void DebugTextRender::DrawStrings(const Point& position, const StringList& lines, int32_t alignment, bool split,
                                  char16_t separator)
{
    if (g_painter)
        g_painter->DrawStrings(position, lines, alignment, split, separator);
}

DebugTextRender::Painter* DebugTextRender::SetPainter(Painter* painter)
{
    Painter* previous = g_painter;
    g_painter = painter;
    return previous;
}

} // namespace Tarv
