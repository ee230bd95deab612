/*
 * Connects the lobby's controls to the session, the network and the chat. A setup report enters
 * through OnSetupChanged and passes from the galaxy info window to the options dialog, while an
 * edit in the dialog goes out to the session through OnOptionsChanged. Chat lines, channel notices
 * and setup announcements share one text list. setupChangeQuiet links OnVisibilityChanged, which
 * sets it on hiding, with OnSetupChanged, which clears it.
 */
#include "frontend/online/QORGameLobbyScreen.h"

#include "archive/ArchiveFields.h"
#include "foundation/Core.h"
#include "frontend/online/OnlineFrontEnd.h"
#include "frontend/online/OnlineLists.h"
#include "frontend/online/QORChatContentWindow.h"
#include "net/setup/GameSetupSession.h"
#include "ui/WindowDefs.h"
#include "ui/WindowPainter.h"

namespace Tarv {

// The chat entry and the change-channel dialog share textEntryDef. Members are built in the order
// of their declaration, so it must stay declared ahead of both.
QORGameLobbyScreen::QORGameLobbyScreen(OnlineFrontEnd& owner, WindowDefs& defs)
    : OnlineScreen(u"QORGameLobbyScreen"), frontEnd(owner), chat(owner.lobby, owner.ignores, owner.formatter),
      chatEntry(u"chatEntry", textEntryDef, nullptr, static_cast<int32_t>(QORChatEntry::kTextCapacity)),
      playerSetupWindow(owner.session.Players(), owner.network, this), channelNameWindow(owner.lobby),
      changeChannelDialog(owner.lobby, textEntryDef), playerInfoDialog(owner, false)
{
    // The chat draws over the player grid, the channel's name over its
    // button, the dialogs over everything.
    parts.Add(*this, {{u"textEntryDef", textEntryDef},
                      {u"backButton", backButton},
                      {u"startGameButton", startGameButton},
                      {u"openGameOptionsDialogButton", openGameOptionsDialogButton},
                      {u"chatReceivedTextList", chatReceivedTextList, 1},
                      {u"chatEntry", chatEntry, 1},
                      {u"playerSetupWindow", playerSetupWindow},
                      {u"galaxyInfoWindow", galaxyInfoWindow, 1},
                      {u"channelNameWindow", channelNameWindow, 2},
                      {u"changeChannelButton", changeChannelButton, 1}});
    // These children are not in parts, so Read does not load them with the screen's own fields.
    // The dialogs have their definitions registered separately below.
    AddChild(changeChannelDialog);
    AddChild(playerSetupWindow.themePicker);
    AddChild(playerInfoDialog);
    AddChild(gameOptionsDialog);
    RegisterDef(defs, kDefName);
    playerSetupWindow.RegisterDefs(defs);
    RegisterDialogDef(playerInfoDialog, QORPlayerInfoDialogWindow::kDefName);
    galaxyInfoWindow.RegisterDef(defs);
    RegisterDialogDef(changeChannelDialog, ChangeChannelDialogWindow::kDefName);
    RegisterDialogDef(gameOptionsDialog, GameOptionsDialogWindow::kDefName);
    gameOptionsDialog.LoadRememberedOptions();
}

void QORGameLobbyScreen::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"area", defArea);
    fields(u"backdrop", backdrop);
    parts.Read(archive);
}

void QORGameLobbyScreen::AddChatMessageLine(std::u16string_view sender, std::u16string_view text, int32_t kind)
{
    // ReceiveChatLine may answer nothing, and then no line is added.
    if (const std::optional<FormattedChatLine> line = chat.ReceiveChatLine(sender, text, kind))
        AppendChatLine(chatReceivedTextList, *line);
}

void QORGameLobbyScreen::AddJoinedChannelLine(std::u16string_view channel)
{
    AppendChatLine(chatReceivedTextList, frontEnd.formatter.JoinedChannel(channel, frontEnd.lobby.SelectedPlayer()));
    changeChannelDialog.AddVisitedChannel(channel);
}

void QORGameLobbyScreen::OnSetupChanged(const GalaxySetup& setup)
{
    // This must be a copy taken before ShowGalaxySetup replaces the options. A reference would
    // compare the new options with themselves and no change would be announced.
    const GameOptions before = galaxyInfoWindow.gameOptions;
    galaxyInfoWindow.ShowGalaxySetup(setup);
    gameOptionsDialog.SetOptions(galaxyInfoWindow.gameOptions);
    if (!setupChangeQuiet && galaxyInfoWindow.gameOptions.DiffersFrom(before))
        AppendChatLine(chatReceivedTextList, frontEnd.formatter.GameSetupChanged());
    // Cleared by any report, even one that changes nothing, so the second report after the screen
    // was hidden can already be announced.
    setupChangeQuiet = false;
}

bool QORGameLobbyScreen::AreOptionsLocked()
{
    const int32_t type = frontEnd.session.Players().type;
    // Relies on the numbering of PlayerSetupType: odd values within this range may edit. Even
    // values and values outside the range are locked, so renumbering the types changes who can
    // edit.
    return !(type >= PlayerSetupType::SinglePlayerNewGame && type <= PlayerSetupType::OnlineHostMatchedGame &&
             type % 2 == 1);
}

void QORGameLobbyScreen::OnOptionsChanged()
{
    frontEnd.session.ChangeGameOptions(gameOptionsDialog.GetOptions());
}

bool QORGameLobbyScreen::IsWindowEnabled(Window& child)
{
    PlayerSetup& players = frontEnd.session.Players();
    if (&child == &startGameButton)
        return frontEnd.network.IsServer() && players.CanStart().canStart;
    if (&child == &backButton) {
        const int32_t local = players.FindLocalPlayerSlotIndex();
        // A negative index means no local slot was found. It is tested first to keep it out of the
        // array, and it leaves the back button enabled. A player who is ready must withdraw that
        // before going back.
        return local < 0 || !players.slots[local].isReadyToStart;
    }
    return true;
}

void QORGameLobbyScreen::OnScreenButtonPressed(ScreenButton& button, int32_t)
{
    if (&button == &backButton) {
        frontEnd.session.LeaveGameLobby();
    } else if (&button == &changeChannelButton) {
        changeChannelDialog.Open();
    } else if (&button == &openGameOptionsDialogButton) {
        gameOptionsDialog.Open();
    } else if (&button == &startGameButton) {
        // A nextSeed of 0 or more is used as it is; a negative one means a random seed is drawn.
        const int32_t seed = frontEnd.nextSeed >= 0 ? frontEnd.nextSeed
                                                    : GetCore().PresentationRandom().RandomIndex(0x7FFFFFFF);
        frontEnd.session.StartGame(seed);
    }
}

bool QORGameLobbyScreen::OnFocusKey(const WindowKeyEvent& event)
{
    if (event.kind != kWindowKeyEnter)
        return false;
    SubmitChatEntry(chat, chatEntry, chatReceivedTextList);
    return true;
}

void QORGameLobbyScreen::OnVisibilityChanged()
{
    if (visible) {
        chatEntry.Focus();
    } else {
        // Hiding the screen drops any half-typed message and makes the next setup report quiet, so
        // that the options a newly opened lobby starts with are not announced as a change.
        chatEntry.textEntry.SetText(u"");
        setupChangeQuiet = true;
    }
}

void QORGameLobbyScreen::Render(const Point&)
{
    GetWindowPainter().PaintBrushInArea(*this, backdrop.GetBrush(), area);
}

} // namespace Tarv
