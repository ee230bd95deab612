/*
 * Supplies the layout, text lookup and label painting that definition-driven controls share. A
 * definition rectangle is kept as read and only becomes an area in Relayout, once the window has a
 * parent to measure from. The helpers are free functions, so windows that do not derive from
 * ScreenWindow can use them too.
 */
#include "ui/controls/ScreenWindow.h"

#include "archive/ArchiveFields.h"
#include "files/StringSystem.h"
#include "foundation/math/FloatMath.h"
#include "media/render/Font.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowPainter.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(AreaAndText)

namespace {

constexpr TextFormat kControlLabelFormat{0, 2, 0, 0, 0};

} // namespace

void ApplyDefLayout(Window& window, const IntRect& defArea)
{
    if (window.parent)
        window.SetArea(RelativeTo(*window.parent, defArea));
}

IntRect RelativeTo(const Window& window, const IntRect& rect)
{
    // A window at 100, 50 turns the rectangle 10, 20, 60, 40 into 110, 70, 160, 90.
    return OffsetRect(rect, Point{window.area.left, window.area.top});
}

const char16_t* LookUpText(std::u16string_view id)
{
    return id.empty() ? nullptr : GetStringSystem().GetString(id);
}

void PaintControlLabel(Window& control, std::u16string_view textId, int32_t font, int32_t labelWidth)
{
    WindowPainter& painter = GetWindowPainter();
    const IntRect& area = control.area;
    const IntRect label{area.left, area.top, WrappingAdd(area.left, labelWidth), area.bottom};
    if (const char16_t* text = LookUpText(textId))
        painter.QueueTextItem(
            WindowPainter::InitTextItem(text, control.WindowColor(), label, font, kControlLabelFormat));
    // Outlines do not depend on the text, so a control with an empty label still shows where its
    // label would be.
    if (GetWindowDebugSwitches().showWindowAreas) {
        painter.PaintRectangleBorder(Color::Named(NamedColor::White), area, 1);
        painter.PaintRectangleBorder(Color::Named(NamedColor::Green), label, 1);
    }
}

void ScreenWindow::Read(Archive& archive)
{
    FieldReader fields(archive);
    // The record's textId is neither read nor written here; a derived control that uses it must
    // archive it itself.
    fields(u"area", own.area);
}

void ScreenWindow::Write(Archive& archive)
{
    FieldWriter fields(archive);
    fields(u"area", own.area);
}

void ScreenWindow::Relayout()
{
    if (useDefArea)
        ApplyDefLayout(*this, own.area);
}

} // namespace Tarv
