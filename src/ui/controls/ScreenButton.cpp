/*
 * Draws a push button as an underlay, icon, text and overlay handed to the painter as one layered
 * item, and passes presses on to the callback. Render takes font, offsets and the two framing
 * brushes from Internals(), icon and text from the subclass, and the pressed offset and disabled
 * text colour from the common definition. FixedIconAndTextScreenButton supplies its icon and text
 * from fields read after the look.
 */
#include "ui/controls/ScreenButton.h"

#include "archive/ArchiveFields.h"
#include "media/render/Font.h"
#include "ui/InterfaceColors.h"
#include "ui/WindowCursor.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowImplForKX.h"
#include "ui/WindowPainter.h"
#include "ui/controls/ScreenWindow.h"

#include <array>

namespace Tarv {

namespace {

// With an icon the text starts at its rectangle's left edge; without one it
// is centred.
constexpr TextFormat kButtonTextBesideIcon{0, 2, 1, 0, 1};
constexpr TextFormat kButtonTextAlone{2, 2, 1, 0, 1};

IntRect ShiftedBy(const IntRect& rect, const IntSize& offset)
{
    return IntRect{WrappingAdd(rect.left, offset.width), WrappingAdd(rect.top, offset.height),
                   WrappingAdd(rect.right, offset.width), WrappingAdd(rect.bottom, offset.height)};
}

} // namespace

void ScreenButtonInternals::Read(Archive& archive)
{
    FieldReader fields(archive);
    // A record made without an area skips the field, so its area keeps the default and is no use
    // to Relayout; buttons sharing such a record need layoutFromDef off.
    if (hasArea)
        fields(u"area", area);
    fields.EnumName(u"fontId", FontUsageNames(), fontId);
    fields(u"iconOffsetFromLeft", iconOffsetFromLeft);
    fields(u"textOffsetFromLeft", textOffsetFromLeft);
    fields(u"underlay", underlay);
    fields(u"overlay", overlay);
}

ScreenButton::ScreenButton(const char16_t* windowName, ScreenButtonCallback* pressCallback)
    : Button(windowName, nullptr), callback(pressCallback)
{
    // The button is its own press target: a press arrives at OnButtonPressed below and goes from
    // there to the callback, which may be null.
    target = this;
}

Color ScreenButton::GetTextColor()
{
    return WindowColor();
}

Color ScreenButton::GetIconColor()
{
    return WindowColor();
}

void ScreenButton::OnButtonPressed(Button&, int32_t pressKind)
{
    if (callback)
        callback->OnScreenButtonPressed(*this, pressKind);
}

void ScreenButton::Relayout()
{
    if (layoutFromDef)
        ApplyDefLayout(*this, Internals().area);
}

bool ScreenButton::OnCursorQuery(const Point&)
{
    NoteHoveredButton(*this);
    return true;
}

void ScreenButton::Render(const Point& cursor)
{
    WindowPainter& painter = GetWindowPainter();
    const bool showAreas = GetWindowDebugSwitches().showWindowAreas;
    ScreenButtonInternals& look = Internals();
    const bool enabled = IsEnabled();
    const bool focused = IsFocused();
    const bool inside = RectContainsStrictly(area, cursor);
    // A missing brush gives an empty layer, so each remaining layer keeps its slot and the drawing
    // order stays underlay, icon, text, overlay.
    const auto brushLayer = [&](Brush* brush, const IntRect& rect, const Color& colour, int32_t mode) {
        if (!brush)
            return WindowPaintLayer{};
        const WindowBrushItem item =
            WindowPainter::InitBrushItemWithState(colour, rect, enabled, focused, inside, brush, mode);
        return WindowPaintLayer{kLayerBrush, painter.AddBrushItem(item)};
    };

    std::array<WindowPaintLayer, 4> layers{};
    layers[0] = brushLayer(look.underlay.GetBrush(), area, WindowColor(), kBrushDrawFramed);

    const ScreenButtonDef& common = GetWindowImpl().GetScreenButtonDef();
    // Only the present state counts, not where the press began, so dragging a held button 0 onto
    // an enabled button also shifts it. The offset moves icon and text; underlay and overlay stay
    // on the unshifted area.
    const bool pressed = enabled && GetWindowCursor().IsButtonDown(0) && inside;
    const IntSize offset = pressed ? common.offsetWhenPressed : IntSize{};

    Brush* icon = GetIcon();
    if (icon) {
        // With an area from 100 to 300, an icon offset of 5 and a text offset of 40, the icon
        // spans 105 to 140 and the text 140 to 300. With a text offset of 0 the icon spans 105 to
        // 300 and the text 100 to 300, so the two overlap.
        const int32_t iconRight =
            look.textOffsetFromLeft != 0 ? WrappingAdd(area.left, look.textOffsetFromLeft) : area.right;
        const IntRect iconArea =
            ShiftedBy(IntRect{WrappingAdd(area.left, look.iconOffsetFromLeft), area.top, iconRight, area.bottom}, offset);
        layers[1] = brushLayer(icon, iconArea, GetIconColor(), kWindowBrushDrawMode);
        if (showAreas)
            painter.PaintRectangleBorder(Color::Named(NamedColor::Green), iconArea, 1);
    }

    if (const char16_t* text = GetText()) {
        const IntRect textArea =
            ShiftedBy(IntRect{WrappingAdd(area.left, look.textOffsetFromLeft), area.top, area.right, area.bottom}, offset);
        // A disabled button never asks GetTextColor, so a subclass's own colour shows only while
        // enabled. The common colour is combined with this button's alpha so that it fades with
        // the window.
        const Color colour = enabled ? GetTextColor() : FadedBy(common.textColorWhenDisabled, alpha);
        const WindowTextItem item =
            WindowPainter::InitTextItem(text, colour, textArea, look.fontId, icon ? kButtonTextBesideIcon : kButtonTextAlone);
        layers[2] = WindowPaintLayer{kLayerText, painter.AddTextItem(item)};
        if (showAreas)
            painter.PaintRectangleBorder(Color::Named(NamedColor::Red), textArea, 1);
    }

    layers[3] = brushLayer(look.overlay.GetBrush(), area, WindowColor(), kBrushDrawFramed);
    painter.PaintLayeredItem(kGroupKey, layers);
}

void FixedIconAndTextScreenButton::Read(Archive& archive)
{
    ScreenButton::Read(archive);
    FieldReader fields(archive);
    fields(u"icon", icon);
    fields(u"text", textId);
}

const char16_t* FixedIconAndTextScreenButton::GetText()
{
    return LookUpText(textId.View());
}

} // namespace Tarv
