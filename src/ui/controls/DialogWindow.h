#pragma once
// The base of every modal dialog: a window over the whole screen (so
// nothing behind it takes input while it is open), a dimmed backdrop, a
// centred box of the definition's size with its backdrop brush and title,
// and optional cancel and accept buttons. Subclasses give the title and
// decide what accepting and cancelling do; true from either closes.
//
// The dialog owns its tab order and captures the keyboard: Escape cancels
// and closes whatever OnCancel answers, Enter accepts when the accept
// button is there and enabled. The accept button is enabled only while
// IsAcceptEnabled answers true.
//
// The dialog is its own definition record: "backdropDimPercentage",
// "backdropBrush", "titleOverlayBrush", "size", the box-relative
// "contentRefArea", "titleRefArea" and "titleOverlayRefArea", then the
// buttons' definitions "cancelButton" and "acceptButton", each read only
// when that button is part of the dialog.

#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"
#include "ui/FocusWindow.h"
#include "ui/Window.h"
#include "ui/WindowDef.h"
#include "ui/controls/ScreenButton.h"
#include "ui/controls/ScreenWindow.h"

#include <cstdint>

namespace Tarv {

// Which buttons a dialog has.
enum DialogButtonStyle : int32_t {
    kDialogCancelAndAccept = 0,
    kDialogAcceptOnly = 1,
    kDialogCancelOnly = 2,
    kDialogNoButtons = 3,
};

class DialogWindow : public Window, public FocusWindowCallback, public ScreenButtonCallback, public WindowDef {
public:
    // The dialog starts closed.
    DialogWindow(const char16_t* windowName, int32_t buttonStyle);
    ~DialogWindow() override;

    virtual const char16_t* GetTitleText() = 0;
    virtual bool IsAcceptEnabled() { return false; }
    // True closes the dialog.
    virtual bool OnAccept() { return false; }
    virtual bool OnCancel() { return true; }
    virtual void OnOpened() {}
    virtual void OnClosed() {}

    // "WINDOWOPEN" when it was closed; OnOpened every time.
    void Open();
    // "WINDOWCLOSE" when it was open; OnClosed every time.
    void Close();
    void TryAccept();
    bool IsOpen() const { return visible; }
    // Where the box's top-left corner lies: centred in the parent.
    Point BoxOrigin() const;
    // The content rectangle of the box, for the subclass's controls.
    IntRect GetContentArea() const;

    void Read(Archive& archive) override;
    void Write(Archive&) override {}
    // The whole screen; the buttons at their definition rectangles in the
    // box.
    void Relayout() override;
    void OnAreaChanged() override;
    bool IsWindowEnabled(Window& window) override;
    bool OnPadButton(const WindowPadEvent& event) override;
    bool OnCursorQuery(const Point&) override { return true; }
    void Render(const Point& cursor) override;

    bool CapturesKeyboard() override { return true; }
    // Takes every key.
    bool OnFocusKey(const WindowKeyEvent& event) override;
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;

    FocusWindow focus{*this, this};
    FixedIconAndTextScreenButton cancelButton;
    FixedIconAndTextScreenButton acceptButton;

    float backdropDimPercentage = 0.0f;
    BrushRef backdropBrush;
    BrushRef titleOverlayBrush;
    Point size;
    IntRect contentRefArea;
    IntRect titleRefArea;
    IntRect titleOverlayRefArea;
};

// A dialog's own control at its definition area, measured from the box's
// corner (BoxOrigin).
void PlaceInBox(ScreenButton& button, const Point& origin);
void PlaceInBox(ScreenWindow& control, const Point& origin);

// A dialog whose title is a string identifier.
class FixedTitleDialogWindow : public DialogWindow {
public:
    static constexpr int32_t kTextCapacity = 256;

    using DialogWindow::DialogWindow;

    const char16_t* GetTitleText() override;

    FixedString<kTextCapacity> titleId;
};

} // namespace Tarv
