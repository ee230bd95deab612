/*
 * Draws a check box as a backdrop, a state overlay and a text in one layered item, and turns
 * cursor releases and keys into Toggle calls. The box holds no checked state: Render asks the
 * callback every time, so a change made elsewhere shows at the next drawing. BoolSettingCheckBox
 * is its own callback and answers from the settings.
 */
#include "ui/controls/ScreenCheckBox.h"

#include "archive/ArchiveFields.h"
#include "files/Settings.h"
#include "media/brushes/Brush.h"
#include "media/render/Font.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowPainter.h"
#include "ui/controls/ScreenWindow.h"

#include <array>

namespace Tarv {

namespace {

constexpr TextFormat kCheckBoxTextFormat{0, 2, 1, 0, 0};

} // namespace

void ScreenCheckBoxDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"boxWidth", boxWidth);
    fields.EnumName(u"textFontId", FontUsageNames(), textFontId);
    fields(u"textLeftOffset", textLeftOffset);
    fields(u"boxBackdrop", boxBackdrop);
    fields(u"boxOverlayWhenOn", boxOverlayWhenOn);
    fields(u"boxOverlayWhenOff", boxOverlayWhenOff);
}

ScreenCheckBox::ScreenCheckBox(const char16_t* windowName, ScreenCheckBoxDef& sharedDef,
                               ScreenCheckBoxCallback* toggle)
    : Window(windowName), def(sharedDef), callback(toggle)
{
}

void ScreenCheckBox::Relayout()
{
    ApplyDefLayout(*this, own.area);
}

// Neither the position nor the button is looked at, so a release of any button toggles. The event
// is answered with true even when no callback is set.
bool ScreenCheckBox::OnCursorUp(const Point&, int32_t)
{
    if (callback)
        callback->Toggle(*this);
    return true;
}

bool ScreenCheckBox::OnKey(const WindowKeyEvent& event)
{
    // Without the focus, or for any other key, the answer is false and nothing is toggled.
    if (!IsFocused() || (event.kind != kWindowKeySpace && event.kind != kWindowKeyEnter))
        return false;
    if (callback)
        callback->Toggle(*this);
    return true;
}

void ScreenCheckBox::Render(const Point&)
{
    WindowPainter& painter = GetWindowPainter();
    ScreenCheckBoxDef& looks = def;
    const bool enabled = IsEnabled();
    const bool focused = IsFocused();
    // With an area starting at 50, a boxWidth of 20 and a textLeftOffset of 28, the box spans 50
    // to 70 and the text starts at 78. Both offsets count from the area's left edge, so a
    // textLeftOffset below boxWidth puts the text over the box.
    const IntRect box{area.left, area.top, WrappingAdd(area.left, looks.boxWidth), area.bottom};
    const auto boxLayer = [&](Brush* brush) {
        if (!brush)
            return WindowPaintLayer{};
        // The cursor state is passed as false, so hovering does not change the box's brushes; only
        // the enabled and focused states do.
        const WindowBrushItem item =
            WindowPainter::InitBrushItemWithState(WindowColor(), box, enabled, focused, false, brush, kBrushDrawFramed);
        return WindowPaintLayer{kLayerBrush, painter.AddBrushItem(item)};
    };

    // Without a callback the box draws as off.
    const bool checked = callback && callback->IsChecked(*this);
    const IntRect textArea{WrappingAdd(area.left, looks.textLeftOffset), area.top, area.right, area.bottom};
    const char16_t* text = LookUpText(own.textId.View());
    // The layers paint in array order, the state overlay over the backdrop. A text that is not
    // found becomes an empty string, which keeps the text layer in place.
    const std::array<WindowPaintLayer, 3> layers{
        boxLayer(looks.boxBackdrop.GetBrush()),
        boxLayer((checked ? looks.boxOverlayWhenOn : looks.boxOverlayWhenOff).GetBrush()),
        WindowPaintLayer{kLayerText, painter.AddTextItem(WindowPainter::InitTextItem(
                                         text ? text : u"", WindowColor(), textArea, looks.textFontId,
                                         kCheckBoxTextFormat))},
    };
    painter.PaintLayeredItem(kGroupKey, layers);
    if (GetWindowDebugSwitches().showWindowAreas) {
        painter.PaintRectangleBorder(Color::Named(NamedColor::White), area, 1);
        painter.PaintRectangleBorder(Color::Named(NamedColor::Red), box, 1);
        painter.PaintRectangleBorder(Color::Named(NamedColor::Green), textArea, 1);
    }
}

BoolSettingCheckBox::BoolSettingCheckBox(const char16_t* windowName, ScreenCheckBoxDef& sharedDef,
                                         int32_t setting)
    : ScreenCheckBox(windowName, sharedDef, nullptr), settingIndex(setting)
{
    // The base constructor gets null, and the pointer is set here, once the ScreenCheckBoxCallback
    // base has been constructed.
    callback = this;
}

bool BoolSettingCheckBox::IsChecked(ScreenCheckBox&)
{
    return GetSettings().GetBool(settingIndex);
}

void BoolSettingCheckBox::Toggle(ScreenCheckBox&)
{
    Settings& settings = GetSettings();
    settings.ToggleBool(settingIndex);
    settings.Save();
}

} // namespace Tarv
