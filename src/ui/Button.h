#pragma once
// The engine's push button: a window that turns a press into a press kind
// and tells its target, after the interface's "BUTTONPRESS" sound. Enter
// presses it while it holds the focus, a release of the primary or the
// secondary cursor button over it presses it with that button's kind, and
// the pad's first button while focused. Other cursor buttons are taken
// without a press.
//
// The target may close or rebuild the screen that holds the button, so a
// press touches nothing of the button after telling it.
//
// Beside it, the button under the cursor: the per-frame cursor step asks
// each frame which button claimed the hover and plays "BUTTONHOVER" when it
// is a new one (WindowInputDispatcher.h).

#include "ui/Window.h"

#include <cstdint>

namespace Tarv {

class Button;

enum ButtonPressKind : int32_t {
    kPressEnter = 0,
    kPressPrimary = 1,
    kPressSecondary = 2,
    kPressPadButton = 3,
};

class ButtonCallback {
public:
    virtual void OnButtonPressed(Button& button, int32_t pressKind) = 0;

protected:
    ~ButtonCallback() = default;
};

class Button : public Window {
public:
    Button(const char16_t* windowName, ButtonCallback* pressTarget);
    ~Button() override;

    bool OnKey(const WindowKeyEvent& event) override;
    bool OnCursorUp(const Point& cursor, int32_t button) override;
    bool OnPadButton(const WindowPadEvent& event) override;
    void OnAddedToWindowTree() override { JoinFocusWindow(); }

    ButtonCallback* target;

private:
    void Press(int32_t pressKind);
};

// The hover of one frame: the cursor step begins it, the button that
// claims the cursor notes itself, and the end plays "BUTTONHOVER" (while
// interface sounds are on) when that button is not the previous frame's.
void BeginButtonHoverFrame();
void NoteHoveredButton(const Window& button);
void EndButtonHoverFrame();
// A button that goes is forgotten, so a new one at its address is new.
void ForgetHoveredButton(const Window& button);

} // namespace Tarv
