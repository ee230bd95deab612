/*
 * Shows one player's record in a dialog and acts on that player. ShowPlayer sets the name and asks
 * the service for the record, OnPlayerInfo puts the answer in playerInfo, and the panel, the title
 * and the buttons read it from there. Until the answer comes playerInfo holds just the name, so
 * the buttons depend on a default record's status. Each of the dialog's four own buttons closes it
 * after acting.
 */
#include "frontend/online/QORPlayerInfoDialogWindow.h"

#include "archive/ArchiveFields.h"
#include "frontend/online/OneEntryDialogWindow.h"
#include "frontend/online/OnlineFrontEnd.h"
#include "frontend/online/QORGameLobbyScreen.h"
#include "frontend/online/QORLobbyScreen.h"
#include "net/chat/ChatFormatter.h"

namespace Tarv {

namespace {

// The chat entry holds the whisper command for the name, focused.
void OpenWhisper(QORChatEntry& chat, ScreenTextEntry& entry, std::u16string_view name)
{
    // The chat builds the command first, since the entry is then filled from the chat's text.
    chat.OpenWhisperTo(name);
    entry.textEntry.SetText(chat.Text());
    entry.Focus();
}

bool CanReach(QORPlayerStatus status)
{
    return status == QORPlayerStatus::InChatLobby || status == QORPlayerStatus::InGameLobby;
}

} // namespace

QORPlayerInfoDialogWindow::QORPlayerInfoDialogWindow(OnlineFrontEnd& frontEnd, bool allowJoin)
    : DialogWindow(u"QORPlayerInfoDialogWindow", kDialogCancelOnly), allowJoinGame(allowJoin), frontEnd_(frontEnd)
{
    // The panel is placed by OnAreaChanged, from the dialog's box, like the buttons.
    playerInfoWindow.useDefArea = false;
    for (Window* child : std::initializer_list<Window*>{&playerInfoWindow, &addFriendButton, &joinChannelButton,
                                                        &joinGameButton, &sendWhisperButton})
        AddChild(*child);
}

void QORPlayerInfoDialogWindow::ShowPlayer(std::u16string_view name)
{
    playerInfo = QORPlayerInfo{};
    // The name is stored before the request because OnPlayerInfo compares answers with it. It is
    // cut to 20 characters, and the cut name is also the one asked for.
    playerInfo.name = name.substr(0, kNameLength);
    frontEnd_.lobby.RequestPlayerInfo(playerInfo.name);
    Open();
}

void QORPlayerInfoDialogWindow::OnPlayerInfo(const QORPlayerInfo& info)
{
    // Drops a late answer for another player: if A is shown and then B, A's record no longer
    // matches. The empty test keeps a nameless record out before a player has been shown.
    if (!playerInfo.name.empty() && info.name == playerInfo.name)
        playerInfo = info;
}

const char16_t* QORPlayerInfoDialogWindow::GetTitleText()
{
    // Kept in a member because the caller gets a bare pointer, which holds until the next call
    // rebuilds the text.
    title_ = ChatFormatter::Showable(playerInfo.name);
    return title_.c_str();
}

bool QORPlayerInfoDialogWindow::IsWindowEnabled(Window& window)
{
    const QORPlayerStatus status = playerInfo.Status();
    if (&window == &joinChannelButton || &window == &sendWhisperButton)
        return CanReach(status);
    // The owner can rule out joining games through allowJoinGame, whatever the player's status.
    // Adding a friend has no rule here and is left to the base dialog.
    if (&window == &joinGameButton)
        return allowJoinGame && status == QORPlayerStatus::InGameLobby;
    return DialogWindow::IsWindowEnabled(window);
}

void QORPlayerInfoDialogWindow::OnScreenButtonPressed(ScreenButton& button, int32_t pressKind)
{
    QORClient& lobby = frontEnd_.lobby;
    if (&button == &addFriendButton) {
        lobby.AddFriend(playerInfo.name);
    } else if (&button == &joinChannelButton) {
        lobby.JoinChatChannel(playerInfo.channel);
    } else if (&button == &joinGameButton) {
        lobby.JoinCustomGame(playerInfo.gameName, u"");
        frontEnd_.LobbyScreen().ShowJoinTab(playerInfo.gameName);
    } else if (&button == &sendWhisperButton) {
        // The whisper goes to the chat entry of the screen now shown. In the online lobby the chat
        // tab is selected first, so that the focused entry is the one in view. On other screens
        // the press just closes the dialog.
        if (frontEnd_.ShownScreen() == FrontEndScreenId::OnlineLobby) {
            QORLobbyScreen& screen = frontEnd_.LobbyScreen();
            screen.tabWindow.SelectTabByContent(screen.chatContentWindow);
            OpenWhisper(screen.chatContentWindow.chat, screen.chatContentWindow.chatTextEntry, playerInfo.name);
        } else if (frontEnd_.ShownScreen() == FrontEndScreenId::OnlineGameLobby) {
            OpenWhisper(frontEnd_.GameLobby().chat, frontEnd_.GameLobby().chatEntry, playerInfo.name);
        }
    } else {
        // The base dialog handles its own buttons and decides about closing, so this path returns
        // before the Close below.
        DialogWindow::OnScreenButtonPressed(button, pressKind);
        return;
    }
    Close();
}

void QORPlayerInfoDialogWindow::Read(Archive& archive)
{
    DialogWindow::Read(archive);
    FieldReader fields(archive);
    fields(u"addFriendButton", addFriendButton);
    fields(u"joinChannelButton", joinChannelButton);
    fields(u"joinGameButton", joinGameButton);
    fields(u"sendWhisperButton", sendWhisperButton);
    fields(u"playerInfoWindow", playerInfoWindow);
}

void QORPlayerInfoDialogWindow::OnAreaChanged()
{
    DialogWindow::OnAreaChanged();
    const Point origin = BoxOrigin();
    for (ScreenButton* button : std::initializer_list<ScreenButton*>{&addFriendButton, &joinChannelButton,
                                                                     &joinGameButton, &sendWhisperButton})
        PlaceInBox(*button, origin);
    PlaceInBox(playerInfoWindow, origin);
}

} // namespace Tarv
