#pragma once
// Helpers for tests of the window toolkit: a recorder of what the window
// painter draws, one line per item, that pins a frame as text.

#include "support/TestSupport.h"
#include "ui/WindowPainter.h"

#include <string>
#include <vector>

namespace Tarv::TestKit {

// "l,t,r,b".
std::string RectText(const IntRect& rect);

// Installed on the program's painter while it lives. Lines, in drawing
// order:
//   flush                      a flush begins (with "clip x,y,w,h" when it
//                              is drawn in a viewport)
//   L<n> brush Name(State) r   a brush item (L<n>: layer n of a layered
//                              item; no prefix outside one); r is l,t,r,b
//   text "Text" font f r
//   rect r
//   border w r
//   line
class PaintRecorder final : public WindowPaintObserver {
public:
    PaintRecorder();
    ~PaintRecorder();
    PaintRecorder(const PaintRecorder&) = delete;
    PaintRecorder& operator=(const PaintRecorder&) = delete;

    void OnFlush(const std::optional<Viewport>& clip) override;
    void OnItemPainted(const PaintedItem& item) override;

    // The lines since the last call.
    std::vector<std::string> Take();

    std::vector<std::string> lines;

private:
    WindowPaintObserver* previous_;
};

} // namespace Tarv::TestKit
