#pragma once
// The pointer as the windows see it: where the cursor is and which buttons
// are held. The window input dispatcher (WindowInputDispatcher.h) keeps it
// from the input events; the painter and the widgets read it.

#include "foundation/containers/FixedArray.h"
#include "foundation/math/IntRect.h"

#include <cstdint>

namespace Tarv {

struct WindowCursor {
    static constexpr int32_t kButtonCount = 3;

    Point position;
    FixedArray<bool, kButtonCount> buttonsDown{};

    // False for a button outside the table.
    bool IsButtonDown(int32_t button) const
    {
        return button >= 0 && button < kButtonCount && buttonsDown[button];
    }
};

WindowCursor& GetWindowCursor();

} // namespace Tarv
