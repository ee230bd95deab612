/*
 * Opens, closes, lays out and paints a modal dialog whose box floats centred over the parent's
 * area. The visible flag is the open state: Open and Close compare against it for their sounds
 * before changing it. Button presses, pad input and keys end in the OnAccept and OnCancel hooks,
 * whose answers mostly decide whether Close runs. Definition rectangles stay relative to the box,
 * and layout and painting both shift them by BoxOrigin, so the buttons and the painted parts line
 * up.
 */
#include "ui/controls/DialogWindow.h"

#include "archive/ArchiveFields.h"
#include "media/brushes/Brush.h"
#include "media/render/Font.h"
#include "media/sound/SoundSystem.h"
#include "ui/MainWindow.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowPainter.h"
#include "ui/controls/ScreenWindow.h"

namespace Tarv {

namespace {

constexpr TextFormat kDialogTitleFormat{2, 2, 1, 0, 0};

void PlayWindowSound(UISoundEvent event)
{
    GetSoundSystem().PlayUISound(static_cast<int32_t>(event));
}

// The brush's image at its own size, from the corner.
IntRect NaturalArea(const Brush& brush, const Point& corner)
{
    // The size comes from the normal state's image alone: 640 by 360 pixels at corner (100, 50)
    // gives {100, 50, 740, 410}.
    const IntSize size = RectSize(brush.states[kBrushStateNormal].pixelBox);
    return IntRect{corner.x, corner.y, WrappingAdd(corner.x, size.width), WrappingAdd(corner.y, size.height)};
}

} // namespace

DialogWindow::DialogWindow(const char16_t* windowName, int32_t buttonStyle)
    : Window(windowName), cancelButton(u"cancelButton", this), acceptButton(u"acceptButton", this)
{
    AddChild(cancelButton);
    AddChild(acceptButton);
    // Both buttons become children whatever the style; visibility alone records which ones belong
    // to the dialog, and Read and the Enter key rely on it later.
    cancelButton.SetVisible(buttonStyle == kDialogCancelAndAccept || buttonStyle == kDialogCancelOnly);
    acceptButton.SetVisible(buttonStyle == kDialogCancelAndAccept || buttonStyle == kDialogAcceptOnly);
    // Closed from the start, without the closing sound.
    visible = false;
    // During construction the virtual OnClosed resolves to this class's empty version, so a
    // subclass's override isn't called here.
    Close();
}

DialogWindow::~DialogWindow()
{
    // The buttons are members and are destroyed before the Window base, so they are detached while
    // they still exist.
    RemoveAllChildren();
}

void DialogWindow::Open()
{
    if (!visible)
        PlayWindowSound(UISoundEvent::WINDOWOPEN);
    SetVisible(true);
    OnOpened();
}

void DialogWindow::Close()
{
    if (visible)
        PlayWindowSound(UISoundEvent::WINDOWCLOSE);
    SetVisible(false);
    OnClosed();
}

// Doesn't ask IsAcceptEnabled itself; a caller for whom that matters tests it first, as the Enter
// key does.
void DialogWindow::TryAccept()
{
    if (OnAccept())
        Close();
}

Point DialogWindow::BoxOrigin() const
{
    // Without a parent the dialog's own area is used. A centre of (960, 540) and a size of 600 by
    // 401 give (660, 340), since the halving drops the fraction.
    const Point centre = RectCenter(parent ? parent->area : area);
    return Point{WrappingSubtract(centre.x, size.x / 2), WrappingSubtract(centre.y, size.y / 2)};
}

IntRect DialogWindow::GetContentArea() const
{
    return OffsetRect(contentRefArea, BoxOrigin());
}

void DialogWindow::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"backdropDimPercentage", backdropDimPercentage);
    fields(u"backdropBrush", backdropBrush);
    fields(u"titleOverlayBrush", titleOverlayBrush);
    fields(u"size", size);
    fields(u"contentRefArea", contentRefArea);
    fields(u"titleRefArea", titleRefArea);
    fields(u"titleOverlayRefArea", titleOverlayRefArea);
    if (cancelButton.visible)
        fields(u"cancelButton", cancelButton);
    if (acceptButton.visible)
        fields(u"acceptButton", acceptButton);
}

void DialogWindow::Relayout()
{
    SetArea(GetMainWindow().area);
}

void DialogWindow::OnAreaChanged()
{
    const Point origin = BoxOrigin();
    for (ScreenButton* button : {static_cast<ScreenButton*>(&cancelButton), static_cast<ScreenButton*>(&acceptButton)}) {
        button->layoutFromDef = false;
        // Starts from the definition rectangle rather than the current area, so repeated layouts
        // don't add up their offsets.
        button->SetArea(OffsetRect(button->Internals().area, origin));
    }
}

bool DialogWindow::IsWindowEnabled(Window& window)
{
    return &window != &acceptButton || IsAcceptEnabled();
}

bool DialogWindow::OnPadButton(const WindowPadEvent& event)
{
    // Unlike Escape, this respects a refusal from OnCancel and leaves the dialog open. Other pad
    // buttons are swallowed too.
    if (event.button == 1 && OnCancel())
        Close();
    return true;
}

bool DialogWindow::OnFocusKey(const WindowKeyEvent& event)
{
    if (event.kind == kWindowKeyEscape) {
        OnCancel();
        Close();
    } else if (event.kind == kWindowKeyEnter) {
        // The order matters: OnAccept may have effects, so it runs only once the button is known
        // to be present and enabled.
        if (acceptButton.visible && IsAcceptEnabled() && OnAccept())
            Close();
    }
    return true;
}

void DialogWindow::OnScreenButtonPressed(ScreenButton& button, int32_t)
{
    if (&button == &cancelButton) {
        if (OnCancel())
            Close();
    } else if (&button == &acceptButton) {
        TryAccept();
    }
}

void DialogWindow::Render(const Point&)
{
    WindowPainter& painter = GetWindowPainter();
    const bool showAreas = GetWindowDebugSwitches().showWindowAreas;
    const Point origin = BoxOrigin();
    // Queued first so that it lies beneath the box. The dimming fades with the window: 0.6 at
    // alpha 0.5 paints 0.3.
    if (backdropDimPercentage > 0.0f)
        painter.PaintRectangle(Color{0.0f, 0.0f, 0.0f, backdropDimPercentage * alpha}, GetMainWindow().area);
    // The test is needed here because NaturalArea dereferences the brush.
    if (Brush* backdrop = backdropBrush.GetBrush())
        painter.PaintBrushInArea(*this, backdrop, NaturalArea(*backdrop, origin));
    // A null title skips the overlay brush as well as the text.
    if (const char16_t* title = GetTitleText()) {
        const IntRect titleArea = OffsetRect(titleRefArea, origin);
        const IntRect overlayArea = OffsetRect(titleOverlayRefArea, origin);
        painter.QueueTextItem(
            WindowPainter::InitTextItem(title, WindowColor(), titleArea, kFontUsageWindowTitle, kDialogTitleFormat));
        // Queued after the text, so it is drawn over it; a missing brush queues nothing.
        painter.PaintBrushInArea(*this, titleOverlayBrush.GetBrush(), overlayArea);
        if (showAreas) {
            painter.PaintRectangleBorder(Color::Named(NamedColor::Green), titleArea, 1);
            painter.PaintRectangleBorder(Color::Named(NamedColor::YellowGreen), overlayArea, 1);
        }
    }
    if (showAreas)
        painter.PaintRectangleBorder(Color::Named(NamedColor::SeaGreen), GetContentArea(), 2);
}

const char16_t* FixedTitleDialogWindow::GetTitleText()
{
    return LookUpText(titleId.View());
}

void PlaceInBox(ScreenButton& button, const Point& origin)
{
    button.layoutFromDef = false;
    button.SetArea(OffsetRect(button.Internals().area, origin));
}

void PlaceInBox(ScreenWindow& control, const Point& origin)
{
    control.useDefArea = false;
    // With origin (660, 340), a definition area of {10, 20, 110, 50} lands at {670, 360, 770,
    // 390}.
    control.SetArea(OffsetRect(control.own.area, origin));
}

} // namespace Tarv
