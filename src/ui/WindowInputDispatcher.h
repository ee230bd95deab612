#pragma once
// Turns the pointer and keyboard events of an input source into routed
// window input, once a frame, in the order they happened: a button press
// is routed as "CursorDown" and a release as "CursorUp" at the cursor's
// position, a wheel turn as "ScrollWheelMoved"; then the cursor is queried
// ("PreCursorQuery" to every visible enabled window, then "CursorQuery"),
// and a button newly claiming the hover sounds (Button.h).
// What no window takes goes to the callback, the game view's own handling.
//
// Keys go to the focus containers (FocusWindow.h) from the topmost visible
// and enabled owner down: the owner's PreviewKey, then (Tab) the focus
// moves to the next widget in tab order (backwards with the modifier), or
// the focused widget's OnKey, then the owner's OnFocusKey. A container that
// captures the keyboard ends the search there; one that does not (the HUD)
// lets the key go on to the containers below it. Typed text arrives as
// character keys. The modifier key sets the keyboard state's modifier
// entry, which every modifier test reads.

#include "foundation/containers/DynamicVector.h"
#include "platform/InputSource.h"
#include "ui/Window.h"

#include <cstdint>

namespace Tarv {

class FocusWindow;

class WindowInputCallback {
public:
    virtual void OnUnclaimedCursorDown(const Point& /*cursor*/, int32_t /*button*/) {}
    virtual void OnUnclaimedCursorUp(const Point& /*cursor*/, int32_t /*button*/) {}
    virtual void OnUnclaimedWheel(const Point& /*cursor*/, float /*amount*/) {}
    virtual void OnUnclaimedCursorQuery(const Point& /*cursor*/) {}
    virtual void OnUnclaimedKey(const WindowKeyEvent& /*event*/) {}

protected:
    ~WindowInputCallback() = default;
};

class WindowInputDispatcher {
public:
    // Takes every waiting event, then queries the cursor.
    void Update(Platform::InputSource& source, Window& root);
    void HandleEvent(const Platform::InputEvent& event, Window& root);
    // True when a window claimed the cursor.
    bool QueryCursor(Window& root);
    // True when a focus container took the key or captures the keyboard.
    bool DispatchKey(const WindowKeyEvent& event, Window& root);

    WindowInputCallback* callback = nullptr;

private:
    void CollectFocusContainers(Window& window);
    void OnButton(const Platform::InputEvent& event, Window& root, bool down);
    void OnKey(const Platform::InputEvent& event, Window& root);
    static bool OfferKey(FocusWindow& container, const WindowKeyEvent& event);

    // The containers of the last key, topmost first; kept for its storage.
    DynamicVector<FocusWindow*> containers_;
};

} // namespace Tarv
