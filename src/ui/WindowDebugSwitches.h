#pragma once
// The switches of the debug menu that the window toolkit reads in place,
// and the two lists of brush lines the painter writes for the debug
// overlay. The debug menu sets them; everything is off by default.

#include "foundation/DebugTextRender.h"

namespace Tarv {

struct WindowDebugSwitches {
    // Outlines windows, widget parts and content areas.
    bool showWindowAreas = false;
    // Lists the brushes drawn under the cursor, and every brush drawn.
    bool showBrushesUnderCursor = false;
    bool showBrushesRendered = false;

    DebugTextRender::StringList brushesUnderCursor;
    DebugTextRender::StringList brushesRendered;
};

WindowDebugSwitches& GetWindowDebugSwitches();

} // namespace Tarv
