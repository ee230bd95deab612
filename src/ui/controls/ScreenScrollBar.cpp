/*
 * Joins a painted label and a child scroll bar into one slider and forwards the bar's changes to
 * the callback. The shared definition's labelWidth both sizes the label and sets where the bar
 * begins.
 */
#include "ui/controls/ScreenScrollBar.h"

#include "archive/ArchiveFields.h"
#include "media/render/Font.h"

namespace Tarv {

template <class Fields>
void ScreenScrollBarDef::ArchiveFields(Fields& fields)
{
    fields.EnumName(u"labelFontId", FontUsageNames(), labelFontId);
    fields(u"labelWidth", labelWidth);
}

TARV_ARCHIVE_FIELDS_READ_WRITE(ScreenScrollBarDef)

ScreenScrollBar::ScreenScrollBar(const char16_t* windowName, ScreenScrollBarDef& sharedDef)
    : ScreenWindow(windowName), def(sharedDef), scrollBar(u"scrollBar", kScrollBarHorizontal)
{
    scrollBar.callback = this;
    AddChild(scrollBar);
}

ScreenScrollBar::~ScreenScrollBar()
{
    RemoveAllChildren();
}

void ScreenScrollBar::OnAreaChanged()
{
    // With an area from 10 to 210 and a labelWidth of 60, the bar spans 70 to 210. A later change
    // of labelWidth moves the bar only when this runs again.
    scrollBar.SetArea(IntRect{WrappingAdd(area.left, def.labelWidth), area.top, area.right, area.bottom});
}

void ScreenScrollBar::Render(const Point&)
{
    PaintControlLabel(*this, own.textId.View(), def.labelFontId, def.labelWidth);
}

void ScreenScrollBar::OnScrollBarChanged(ScrollBar&)
{
    if (callback)
        callback->OnScreenScrollBarChanged(*this);
}

void ScreenScrollBar::SetRange(int32_t maximum, int32_t minimum, int32_t position)
{
    // The limits go in before the position, so that SetPosition works against the new range and
    // not the old one.
    scrollBar.minimum = minimum;
    scrollBar.maximum = maximum;
    scrollBar.SetPosition(position);
    scrollBar.NotifyChanged();
    scrollBar.isDragging = false;
    scrollBar.pressedPart = kScrollBarPartNone;
}

} // namespace Tarv
