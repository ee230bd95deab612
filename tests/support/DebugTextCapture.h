/*
 * Installs itself as the debug-text painter when constructed, so a block handed to the painter is
 * copied into a list the test can read, and puts the former painter back when destroyed. Nested
 * captures must therefore end in reverse order of their making.
 */
#pragma once
// Keeps the debug-text blocks drawn while it lives, instead of drawing
// them.

#include "foundation/DebugTextRender.h"
#include "support/TestSupport.h"

#include <string>
#include <vector>

namespace Tarv::TestKit {

class DebugTextCapture final : public DebugTextRender::Painter {
public:
    struct Block {
        Point position;
        int32_t alignment = 0;
        bool split = false;
        char16_t separator = 0;
        std::vector<DebugTextRender::StringInfo> lines;

        // The lines' texts in UTF-8.
        std::vector<std::string> Texts() const
        {
            std::vector<std::string> texts;
            for (const DebugTextRender::StringInfo& line : lines)
                texts.push_back(Narrow(line.text.View()));
            return texts;
        }
    };

    DebugTextCapture() : previous_(DebugTextRender::SetPainter(this)) {}
    ~DebugTextCapture() { DebugTextRender::SetPainter(previous_); }
    // The renderer is given this object's address, and a copy would put the former painter back a
    // second time.
    DebugTextCapture(const DebugTextCapture&) = delete;
    DebugTextCapture& operator=(const DebugTextCapture&) = delete;

    void DrawStrings(const Point& position, const DebugTextRender::StringList& lines, int32_t alignment, bool split,
                     char16_t separator) override
    {
        blocks.push_back(Block{position, alignment, split, separator, {lines.begin(), lines.end()}});
    }
    // Nothing is measured: a caller gets the same default size whatever the lines hold.
    IntSize MeasureStrings(const DebugTextRender::StringList&) const override { return {}; }

    std::vector<Block> blocks;

private:
    DebugTextRender::Painter* previous_;
};

} // namespace Tarv::TestKit
