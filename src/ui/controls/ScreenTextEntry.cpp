/*
 * Splits a control's rectangle between a painted label and a child text entry. An area change
 * gives the entry the part right of labelWidth, and Render draws the label over the rest. Fonts
 * come from a definition held by reference, so that definition has to outlive the control.
 */
#include "ui/controls/ScreenTextEntry.h"

#include "archive/ArchiveFields.h"
#include "foundation/math/FloatMath.h"
#include "media/render/Font.h"
#include "ui/FocusWindow.h"

namespace Tarv {

void ScreenTextEntryDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields.EnumName(u"labelFontId", FontUsageNames(), labelFontId);
    fields.EnumName(u"textEntryFontId", FontUsageNames(), textEntryFontId);
}

ScreenTextEntry::ScreenTextEntry(const char16_t* windowName, ScreenTextEntryDef& sharedDef,
                                 TextEntryCallback* entryCallback, int32_t maxLength)
    : ScreenWindow(windowName), def(sharedDef), textEntry(u"textEntry")
{
    textEntry.callback = entryCallback;
    textEntry.SetMaxLength(maxLength);
    AddChild(textEntry);
}

ScreenTextEntry::~ScreenTextEntry()
{
    // The entry is a member and is destroyed before the Window base, so it is taken out of the
    // child list while both still exist.
    RemoveAllChildren();
}

void ScreenTextEntry::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"area", own.area);
    fields(u"labelWidth", labelWidth);
    fields(u"labelText", labelTextId);
}

void ScreenTextEntry::OnAreaChanged()
{
    // With area.left 100 and labelWidth 80 the entry starts at 180; its other three edges are the
    // control's own.
    textEntry.SetArea(IntRect{WrappingAdd(area.left, labelWidth), area.top, area.right, area.bottom});
}

void ScreenTextEntry::Render(const Point&)
{
    // Copied at each paint, so a definition read after construction still reaches the entry.
    textEntry.font = def.textEntryFontId;
    PaintControlLabel(*this, labelTextId.View(), def.labelFontId, labelWidth);
}

void ScreenTextEntry::Focus()
{
    FocusWindow* container = textEntry.focusWindow;
    if (container)
        container->focusIndex = container->focusables.IndexOf(&textEntry);
}

} // namespace Tarv
