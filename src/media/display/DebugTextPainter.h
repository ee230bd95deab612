#pragma once
// Draws debug text on the screen: a boxed block of lines in the debug font,
// optionally split into two aligned columns at a separator, placed by its
// alignment within the display manager's back buffer. Each filled
// rectangle goes through the 2D renderer in a batch of its own, and each
// text through the debug font with its drop shadow.

#include "foundation/DebugTextRender.h"

#include <cstdint>

namespace Tarv {

class DisplayManager;
class Font;

class DebugTextPainter final : public DebugTextRender::Painter {
public:
    // Space the backdrop leaves around the block.
    static constexpr int32_t kBackdropMargin = 2;

    // Places blocks within the manager's back buffer; without one, within
    // the engine core's client size.
    explicit DebugTextPainter(const DisplayManager* display) : display_(display) {}

    void DrawStrings(const Point& position, const DebugTextRender::StringList& lines, int32_t alignment, bool split,
                     char16_t separator) override;
    IntSize MeasureStrings(const DebugTextRender::StringList& lines) const override;

    // The debug font's line height, one more with the drop shadow.
    int32_t LineHeight() const;

private:
    IntSize BackBuffer() const;

    const DisplayManager* display_;
};

} // namespace Tarv
