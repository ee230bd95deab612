#pragma once
// Keyboard focus: the focus container of a dialog, screen or panel that
// owns a tab order. Focus-taking widgets join the container of their
// nearest ancestor that owns one, in the order they join the tree; the
// container's index names the focused one. The owner answers through its
// callback whether it captures the keyboard and may look at keys before
// and after the focused widget.

#include "foundation/containers/DynamicVector.h"
#include "ui/Window.h"

#include <cstdint>

namespace Tarv {

class FocusWindowCallback {
public:
    // False lets keys the container leaves alone go on to what lies below
    // (the HUD, the chat); dialogs and screens capture them.
    virtual bool CapturesKeyboard() { return true; }
    // Before the focused widget sees the key; true consumes it.
    virtual bool PreviewKey(const WindowKeyEvent& /*event*/) { return false; }
    // After the focused widget left it; true consumes it.
    virtual bool OnFocusKey(const WindowKeyEvent& /*event*/) { return false; }

protected:
    ~FocusWindowCallback() = default;
};

class FocusWindow {
public:
    // Lives inside its owner: the owner's focusWindow points back here.
    FocusWindow(Window& owner, FocusWindowCallback* ownerCallback);
    // Its widgets forget it.
    virtual ~FocusWindow();
    FocusWindow(const FocusWindow&) = delete;
    FocusWindow& operator=(const FocusWindow&) = delete;

    // The widget at the index (modulo the count) when it is visible and
    // enabled down the tree; null otherwise, for a negative index or none.
    Window* GetFocusedWindow() const;
    void RemoveFocusable(Window& window);
    // A widget takes the focus when clicked: no focus, then its place.
    void TakeFocus(Window& window);
    // Moves the focus to the next widget that can hold it, forwards or
    // backwards in joining order, wrapping; false when none can.
    bool MoveFocus(bool forwards);

    FocusWindowCallback* callback;
    Window* ownerWindow;
    DynamicVector<Window*> focusables;
    int32_t focusIndex = 0;

private:
    static bool CanHoldFocus(Window& window);
};

} // namespace Tarv
