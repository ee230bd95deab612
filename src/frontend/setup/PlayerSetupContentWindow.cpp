/*
 * Shows the local player's name, colour, theme and picture and lets the player change them. The
 * painting windows keep no copy: each render reads the indices from the settings and the name from
 * the network system. Changes go the other way, through the network system's setters, whether they
 * come from the name dialog, the theme picker or the picture button. The two dialogs are
 * registered as definitions and are not children of the tab.
 */
#include "frontend/setup/PlayerSetupContentWindow.h"

#include "entity/model/EntityDefCallback.h"
#include "files/Settings.h"
#include "frontend/setup/PlayerLooks.h"
#include "media/render/Font.h"
#include "net/system/NetworkSystem.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowDefs.h"
#include "ui/WindowPainter.h"

#include <algorithm>

namespace Tarv {

namespace {

// The most characters of a typed name that are handed to the network system, apart from the
// entry's own limit.
constexpr int32_t kStoredNameLength = 255;

int32_t SettingOf(int32_t index)
{
    return GetSettings().GetInt(index);
}

} // namespace

// --- The big name and emblem --------------------------------------------------------

PlayerSetupContentWindow::BigNameAndIconWindow::BigNameAndIconWindow(PlayerSetupContentWindow& owner)
    : ScreenWindow(u"BigNameAndIconWindow"), owner_(owner)
{
}

void PlayerSetupContentWindow::BigNameAndIconWindow::Read(Archive& archive)
{
    ScreenWindow::Read(archive);
    FieldReader fields(archive);
    fields(u"iconBackdropArea", iconBackdropArea);
    fields(u"iconArea", iconArea);
    fields(u"nameArea", nameArea);
    fields.EnumName(u"nameFont", FontUsageNames(), nameFont);
    fields(u"iconBackdropDefCount", u"iconBackdropDef", backdrops);
}

// Paints from back to front: the backdrop, the emblem in the player's colour, then the name in the
// same colour. The areas are stored relative to this window and are converted at each render, so
// they follow it when it moves.
void PlayerSetupContentWindow::BigNameAndIconWindow::Render(const Point&)
{
    WindowPainter& painter = GetWindowPainter();
    const int32_t theme = SettingOf(kSettingPlayerThemeIndex);
    const IntRect backdropArea = RelativeTo(*this, iconBackdropArea);
    const IntRect emblemArea = RelativeTo(*this, iconArea);
    const IntRect textArea = RelativeTo(*this, nameArea);
    if (backdrops.Count() > 0) {
        // The first backdrop is the fallback for a theme outside every range. The loop does not
        // stop at a match, so the last matching range wins: with ranges 0 to 4 and 3 to 9, theme 3
        // takes the second and theme 12 falls back to the first.
        const IconBackdropDef* chosen = &backdrops[0];
        for (const IconBackdropDef& backdrop : backdrops) {
            if (backdrop.themeIndexStart <= theme && theme <= backdrop.themeIndexStop)
                chosen = &backdrop;
        }
        painter.PaintBrushInArea(*this, const_cast<IconBackdropDef*>(chosen)->backdropBrush.GetBrush(), backdropArea);
    }
    const Color colour = GetPlayerColor(SettingOf(kSettingPlayerColorIndex), alpha);
    // The emblem's index is wrapped by the group's count, while the backdrop ranges above compare
    // the raw index. With 10 emblems, theme 12 shows emblem 2 but is still matched as 12 for the
    // backdrop.
    if (Brush* emblem = GroupBrush(DefaultThemeGroup(), static_cast<int32_t>(PlayerThemeType::Picture), theme))
        painter.PaintBrush(emblem, emblemArea, colour);
    const std::u16string name = owner_.CurrentPlayerName();
    if (!name.empty())
        painter.PaintText(name, textArea, colour, nameFont, 0, 0);
    if (GetWindowDebugSwitches().showWindowAreas) {
        for (const IntRect& outline : {area, backdropArea, emblemArea, textArea})
            painter.PaintRectangleBorder(Color::Named(NamedColor::Green), outline, 1);
    }
}

// --- The picture preview ------------------------------------------------------------

void PlayerSetupContentWindow::PlayerPicturePreviewWindow::Read(Archive& archive)
{
    ScreenWindow::Read(archive);
    FieldReader fields(archive);
    fields(u"backdrop", backdrop);
    fields(u"overlay", overlay);
    // The fields are numbered from 0, "racePictureArea-0" onwards, and each number is also the
    // race's position in the list of playable races.
    for (size_t i = 0; i < racePictureAreas.size(); ++i)
        fields(FormatString(u"racePictureArea-%d", static_cast<int32_t>(i)), racePictureAreas[i]);
}

// Paints one picture per playable race between the backdrop and the overlay, so the overlay covers
// the pictures' edges or anything else it overlaps.
void PlayerSetupContentWindow::PlayerPicturePreviewWindow::Render(const Point&)
{
    WindowPainter& painter = GetWindowPainter();
    painter.PaintWindowBrush(*this, backdrop.GetBrush());
    const EntityDefCallback* definitions = GetEntityDefCallback();
    // Without entity definitions the count is 0, which keeps the loop from using the null pointer.
    const int32_t raceCount = definitions ? definitions->PlayableRaces().Count() : 0;
    const int32_t picture = SettingOf(kSettingPlayerPictureIndex);
    // Both limits are needed: the first protects the fixed array of areas, the second the list of
    // races. Races beyond the areas are not shown, and spare areas stay without a picture.
    for (int32_t i = 0; i < kRaceCount && i < raceCount; ++i) {
        PlayerBrushGroup* group = RacePictureGroup(definitions->PlayableRaces()[i], false);
        // All races share one picture index, but each group wraps it by its own count. Index 7
        // shows entry 2 in a group of 5 and entry 7 in a group of 8.
        Brush* brush = GroupBrush(group, static_cast<int32_t>(PlayerPictureType::LargeScreenPicture), picture);
        painter.PaintBrushInArea(*this, brush, RelativeTo(*this, racePictureAreas[static_cast<size_t>(i)]));
    }
    painter.PaintWindowBrush(*this, overlay.GetBrush());
}

// --- The name dialog ----------------------------------------------------------------

PlayerSetupContentWindow::ChangePlayerNameDialogWindow::ChangePlayerNameDialogWindow(PlayerSetupContentWindow& owner)
    : FixedTitleDialogWindow(u"ChangeNameDialogWindow", kDialogCancelAndAccept),
      nameTextEntry(u"nameTextEntry", textEntryDef, &owner, kNameLength), owner_(owner)
{
    // The entry is placed by OnAreaChanged, which adds the content rectangle's origin to its area.
    nameTextEntry.useDefArea = false;
    AddChild(nameTextEntry);
}

bool PlayerSetupContentWindow::ChangePlayerNameDialogWindow::OnAccept()
{
    const std::u16string_view text = nameTextEntry.textEntry.Text();
    // A name shorter than the limit passes whole, and an empty one is passed on as it is; nothing
    // here rejects it.
    owner_.network.SetPlayerName(text.substr(0, kStoredNameLength));
    return true;
}

void PlayerSetupContentWindow::ChangePlayerNameDialogWindow::OnOpened()
{
    // Refilled at each opening, so text left from an abandoned edit does not come back.
    nameTextEntry.textEntry.SetText(owner_.CurrentPlayerName());
    nameTextEntry.Focus();
}

void PlayerSetupContentWindow::ChangePlayerNameDialogWindow::Read(Archive& archive)
{
    DialogWindow::Read(archive);
    FieldReader fields(archive);
    fields(u"titleTextId", titleId);
    fields(u"textEntryDef", textEntryDef);
    fields(u"nameTextEntry", nameTextEntry);
}

// The base class must settle the dialog's area first, since the entry is measured from the
// top-left corner of the content rectangle.
void PlayerSetupContentWindow::ChangePlayerNameDialogWindow::OnAreaChanged()
{
    DialogWindow::OnAreaChanged();
    const IntRect content = GetContentArea();
    nameTextEntry.SetArea(OffsetRect(nameTextEntry.own.area, Point{content.left, content.top}));
}

// --- The tab ------------------------------------------------------------------------

PlayerSetupContentWindow::PlayerSetupContentWindow(NetworkSystem& net)
    : FixedIconAndTextTabContentWindow(u"PlayerSetupContentWindow"), network(net)
{
    for (Window* child : std::initializer_list<Window*>{&picturePreviewWindow, &changeNameButton, &changeThemeButton,
                                                        &changePictureButton, &bigNameAndIconWindow})
        AddChild(*child);
}

PlayerSetupContentWindow::~PlayerSetupContentWindow()
{
    // The pointer is null when RegisterDefs was never called, and then there is nothing to
    // withdraw. Both registrations must end here, while the picker and the dialog are still alive.
    if (defs_) {
        themePicker.UnregisterDefs(*defs_);
        defs_->Unregister(changeNameDialog);
    }
    RemoveAllChildren();
}

void PlayerSetupContentWindow::RegisterDefs(WindowDefs& defs)
{
    // Kept for the destructor, so the definitions object must outlive this tab.
    defs_ = &defs;
    themePicker.RegisterDefs(defs);
    defs.Register(changeNameDialog, &changeNameDialog, ChangePlayerNameDialogWindow::kDefName);
}

std::u16string PlayerSetupContentWindow::CurrentPlayerName() const
{
    return network.GetQORPlayerName();
}

void PlayerSetupContentWindow::Read(Archive& archive)
{
    ReadTabButton(archive);
    FieldReader fields(archive);
    fields(u"picturePreviewWindow", picturePreviewWindow);
    fields(u"changeNameButton", changeNameButton);
    fields(u"changeThemeButton", changeThemeButton);
    fields(u"changePictureButton", changePictureButton);
    fields(u"bigNameAndIconWindow", bigNameAndIconWindow);
}

void PlayerSetupContentWindow::OnScreenButtonPressed(ScreenButton& button, int32_t pressKind)
{
    if (&button == &changeNameButton) {
        changeNameDialog.Open();
    } else if (&button == &changeThemeButton) {
        themePicker.Open();
    } else if (&button == &changePictureButton) {
        // A secondary press steps back and any other press steps forward. The index stops at 0, so
        // stepping back from 0 stays there. It has no upper limit here because GroupBrush wraps it
        // when painting: stepping from 7 to 8 shows entry 3 in a group of 5.
        const int32_t step = pressKind == kPressSecondary ? -1 : 1;
        network.SetPlayerPictureIndex(std::max(0, SettingOf(kSettingPlayerPictureIndex) + step));
    }
}

void PlayerSetupContentWindow::GetThemeAndColor(int32_t& themeIndex, int32_t& colorIndex)
{
    themeIndex = SettingOf(kSettingPlayerThemeIndex);
    colorIndex = SettingOf(kSettingPlayerColorIndex);
}

// The theme and the colour are handed over in two separate calls, theme first, so the network
// system may briefly hold the new theme with the old colour.
void PlayerSetupContentWindow::SetThemeAndColor(int32_t themeIndex, int32_t colorIndex)
{
    network.SetPlayerThemeIndex(themeIndex);
    network.SetPlayerColorIndex(colorIndex);
}

} // namespace Tarv
