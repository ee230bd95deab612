/*
 * Keeps a pending theme and colour while the dialog is open and offers both as grids of buttons.
 * Rebuild asks the callback for the present choice, makes one button per theme of the default
 * group and one per colour, and lays both grids out. A press writes its index into currentTheme or
 * currentColor of the picker, and the buttons read those two fields whenever they draw, so a new
 * colour tints the theme images and a new theme changes the colour buttons' image. OnAccept hands
 * the pair to the callback.
 */
#include "frontend/setup/PlayerThemePickerWindow.h"

#include "archive/ArchiveFields.h"
#include "frontend/setup/PlayerLooks.h"
#include "player/race/PlayerBrushGroup.h"
#include "ui/InterfaceColors.h"
#include "ui/WindowCursor.h"
#include "ui/WindowDefs.h"
#include "ui/WindowPainter.h"

namespace Tarv {

namespace {

Brush* DefaultPlanetIcon(int32_t themeIndex)
{
    return GroupBrush(DefaultThemeGroup(), static_cast<int32_t>(PlayerThemeType::PlanetIcon), themeIndex);
}

// The kind is the prefix of the field names, so one routine serves both grids: "theme" reads
// themeButtonSize, themeButtonStride and so on, and "color" reads colorButtonSize.
void ReadLayout(const FieldReader& fields, std::u16string_view kind, PlayerThemePickerWindow::ButtonLayout& layout)
{
    const std::u16string prefix(kind);
    fields(prefix + u"ButtonSize", layout.size);
    fields(prefix + u"ButtonStride", layout.stride);
    fields(prefix + u"ButtonTopLeftOffset", layout.topLeftOffset);
    fields(prefix + u"ButtonMaxRowCount", layout.maxRowCount);
}

// Reading order from the content area's origin plus the offset, a new row
// after every maxRowCount buttons.
template <class ButtonPtr>
void LayOut(std::vector<ButtonPtr>& buttons, const PlayerThemePickerWindow::ButtonLayout& layout, const Point& origin)
{
    // A definition with a count of zero would divide by zero below, so zero and negative counts
    // give one button per row.
    const int32_t perRow = layout.maxRowCount > 0 ? layout.maxRowCount : 1;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // With 4 per row, button 6 falls in column 2 of row 1; a stride of 50 by 60 then puts it
        // 100 right of and 60 below the first button.
        const auto column = static_cast<int32_t>(i) % perRow;
        const auto row = static_cast<int32_t>(i) / perRow;
        const int32_t left = origin.x + layout.topLeftOffset.x + column * layout.stride.x;
        const int32_t top = origin.y + layout.topLeftOffset.y + row * layout.stride.y;
        buttons[i]->SetArea(IntRect{left, top, left + layout.size.x, top + layout.size.y});
    }
}

} // namespace

void PlayerThemeButtonDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"underlayOn", underlayOn);
    fields(u"underlayOff", underlayOff);
    fields(u"overlayOn", overlayOn);
    fields(u"overlayOff", overlayOff);
    fields(u"themeOffset", themeOffset);
    fields(u"themeOffsetWhenButtonDown", themeOffsetWhenButtonDown);
}

// Both arguments are held as references, so the look and the callback must live as long as the
// button.
PlayerThemeButton::PlayerThemeButton(PlayerThemeButtonDef& look, PlayerThemeButtonCallback& owner)
    : Button(u"PlayerThemeButton", nullptr), def(look), callback(owner)
{
    // The button listens to itself, so its presses arrive at its own OnButtonPressed and go on to
    // the callback's Select.
    target = this;
}

void PlayerThemeButton::OnButtonPressed(Button&, int32_t)
{
    callback.Select();
}

bool PlayerThemeButton::OnCursorQuery(const Point&)
{
    NoteHoveredButton(*this);
    return false;
}

void PlayerThemeButton::Render(const Point& cursor)
{
    // The layers are queued from back to front: underlay, theme image, overlay. The underlay and
    // overlay fill the area, while the theme image is shifted by an offset from the look.
    WindowPainter& painter = GetWindowPainter();
    const bool enabled = IsEnabled();
    const bool inside = RectContainsStrictly(area, cursor);
    const auto paint = [&](Brush* brush, const IntRect& rect, const Color& colour) {
        // A look may leave out a layer: one without a brush is skipped.
        if (brush)
            painter.QueueBrushItem(WindowPainter::InitBrushItemWithState(colour, rect, enabled, IsFocused(), inside,
                                                                         brush, kWindowBrushDrawMode));
    };
    const bool selected = callback.IsSelected();
    paint((selected ? def.underlayOn : def.underlayOff).GetBrush(), area, WindowColor());
    // A disabled button does not shift its image when clicked, nor does one whose press is held
    // with the cursor outside.
    const bool down = enabled && inside && GetWindowCursor().IsButtonDown(0);
    const Point offset = down ? def.themeOffsetWhenButtonDown : def.themeOffset;
    paint(callback.GetThemeImage(), OffsetRect(area, offset), callback.GetThemeColor());
    paint((selected ? def.overlayOn : def.overlayOff).GetBrush(), area, WindowColor());
}

// The object passes itself as its callback before it is fully built. The base constructor may bind
// the reference but must not call through it, as picker_ and index_ are not set yet.
PlayerThemePickerWindow::CustomPlayerThemeButton::CustomPlayerThemeButton(PlayerThemePickerWindow& picker,
                                                                          int32_t index)
    : PlayerThemeButton(picker.buttonDef, *this), picker_(picker), index_(index)
{
}

Brush* PlayerThemePickerWindow::CustomPlayerThemeButton::GetThemeImage()
{
    return DefaultPlanetIcon(index_);
}

Color PlayerThemePickerWindow::CustomPlayerThemeButton::GetThemeColor()
{
    // The colour comes from the picker rather than from the button, so every theme is previewed in
    // the pending colour.
    return GetPlayerColor(picker_.currentColor, alpha);
}

PlayerThemePickerWindow::CustomPlayerColorButton::CustomPlayerColorButton(PlayerThemePickerWindow& picker,
                                                                          int32_t index)
    : PlayerThemeButton(picker.buttonDef, *this), picker_(picker), index_(index)
{
}

bool PlayerThemePickerWindow::CustomPlayerColorButton::IsAvailable()
{
    // Without a callback no colour counts as available.
    return picker_.callback && picker_.callback->IsColorAvailable(index_);
}

Brush* PlayerThemePickerWindow::CustomPlayerColorButton::GetThemeImage()
{
    return DefaultPlanetIcon(picker_.currentTheme);
}

Color PlayerThemePickerWindow::CustomPlayerColorButton::GetThemeColor()
{
    // Availability is asked again at each draw, so the greying follows the callback's present
    // answer. Both colours take the button's alpha and fade with it.
    return IsAvailable() ? GetPlayerColor(index_, alpha) : FadedBy(GetInterfaceColor(u"subValue"), alpha);
}

PlayerThemePickerWindow::PlayerThemePickerWindow(PlayerThemePickerWindowCallback* owner)
    : FixedTitleDialogWindow(u"PlayerThemePickerWindow", kDialogCancelAndAccept), callback(owner)
{
}

PlayerThemePickerWindow::~PlayerThemePickerWindow()
{
    // The button vectors are destroyed before the base window, so the children are taken out
    // first, or the base would still list destroyed buttons.
    ClearButtons();
}

void PlayerThemePickerWindow::RegisterDefs(WindowDefs& defs)
{
    // The window is itself the dialog's definition and buttonDef is one of its members, so both
    // must be unregistered while the window still exists.
    defs.Register(*this, this, kDefName);
    defs.Register(buttonDef, nullptr, PlayerThemeButtonDef::kDefName);
}

void PlayerThemePickerWindow::UnregisterDefs(WindowDefs& defs)
{
    defs.Unregister(*this);
    defs.Unregister(buttonDef);
}

bool PlayerThemePickerWindow::OnAccept()
{
    if (callback)
        callback->SetThemeAndColor(currentTheme, currentColor);
    return true;
}

void PlayerThemePickerWindow::OnAreaChanged()
{
    // The base handles the new area first, as Rebuild places the buttons from the content area.
    FixedTitleDialogWindow::OnAreaChanged();
    Rebuild();
}

void PlayerThemePickerWindow::Read(Archive& archive)
{
    DialogWindow::Read(archive);
    FieldReader fields(archive);
    fields(u"titleTextId", titleId);
    ReadLayout(fields, u"theme", themeLayout);
    ReadLayout(fields, u"color", colorLayout);
}

bool PlayerThemePickerWindow::IsWindowEnabled(Window& window)
{
    // The window is matched by address against the colour buttons; theme buttons and the dialog's
    // own controls get the base's answer.
    for (const auto& button : colorButtons) {
        if (&window == button.get())
            return button->IsAvailable();
    }
    return FixedTitleDialogWindow::IsWindowEnabled(window);
}

void PlayerThemePickerWindow::ClearButtons()
{
    // The children are removed while the buttons still exist; clearing the vectors is what
    // destroys them.
    for (const auto& button : themeButtons)
        RemoveChild(*button);
    for (const auto& button : colorButtons)
        RemoveChild(*button);
    themeButtons.clear();
    colorButtons.clear();
}

void PlayerThemePickerWindow::Rebuild()
{
    // The old buttons go first, so a repeated call does not double them; without a callback the
    // dialog then stays without buttons.
    ClearButtons();
    if (!callback)
        return;
    callback->GetThemeAndColor(currentTheme, currentColor);
    const PlayerBrushGroup* themes = DefaultThemeGroup();
    // Without a default group there are no theme buttons, but the colour buttons are still made.
    const int32_t themeCount = themes ? themes->entryCount : 0;
    for (int32_t index = 0; index < themeCount; ++index) {
        themeButtons.push_back(std::make_unique<CustomPlayerThemeButton>(*this, index));
        // The child is the heap object, whose address stays the same when the vector grows.
        AddChild(*themeButtons.back());
    }
    for (int32_t index = 0; index < kColorCount; ++index) {
        colorButtons.push_back(std::make_unique<CustomPlayerColorButton>(*this, index));
        AddChild(*colorButtons.back());
    }
    const IntRect content = GetContentArea();
    // Both grids start from the same origin, so their top-left offsets alone keep them apart.
    const Point origin{content.left, content.top};
    LayOut(themeButtons, themeLayout, origin);
    LayOut(colorButtons, colorLayout, origin);
}

} // namespace Tarv
