/*
 * Draws one text inside a window's area, asking the callback for the text and its colour at every
 * Render. Font and definition area come from Internals(), so labels can share one look.
 * FixedTextScreenLabel is its own callback and looks its text up by the id it read.
 */
#include "ui/controls/ScreenLabel.h"

#include "archive/ArchiveFields.h"
#include "media/render/Font.h"
#include "ui/InterfaceColors.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowPainter.h"
#include "ui/controls/ScreenWindow.h"

namespace Tarv {

void ScreenLabelInternals::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"area", area);
    fields.EnumName(u"fontId", FontUsageNames(), fontId);
}

Color ScreenLabelCallback::GetLabelTextColor(ScreenLabel& label)
{
    return label.WindowColor();
}

ScreenLabel::ScreenLabel(const char16_t* windowName, ScreenLabelCallback* textCallback)
    : Window(windowName), callback(textCallback)
{
}

void ScreenLabel::Relayout()
{
    if (layoutFromDef)
        ApplyDefLayout(*this, Internals().area);
}

void ScreenLabel::Render(const Point&)
{
    const char16_t* text = callback ? callback->GetLabelText(*this) : nullptr;
    // Leaving here also covers a null callback, so the colour query below can use the pointer
    // unchecked.
    if (!text)
        return;
    WindowPainter& painter = GetWindowPainter();
    painter.PaintText(text, area, callback->GetLabelTextColor(*this), Internals().fontId, 0, 0);
    if (GetWindowDebugSwitches().showWindowAreas)
        painter.PaintRectangleBorder(Color::Named(NamedColor::Pink), area, 1);
}

FixedTextScreenLabel::FixedTextScreenLabel(const char16_t* windowName) : ScreenLabel(windowName, nullptr)
{
    // The label answers its own text query; replacing this callback would leave textId unused.
    callback = this;
}

void FixedTextScreenLabel::Read(Archive& archive)
{
    ScreenLabel::Read(archive);
    FieldReader fields(archive);
    fields(u"text", textId);
}

const char16_t* FixedTextScreenLabel::GetLabelText(ScreenLabel&)
{
    return LookUpText(textId.View());
}

} // namespace Tarv
