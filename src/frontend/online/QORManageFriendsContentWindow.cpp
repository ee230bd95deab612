/*
 * Fills the friends tab and acts on its buttons. RefreshFriends rebuilds the rows from the lobby
 * client's friend list, then RefreshFriendInfo looks up the record of the selected row. That
 * record, selectedFriendInfo, is what the info panel draws, what enables the join buttons and what
 * the joins use, so it must follow the selection. A record the service sends later reaches it
 * through OnPlayerInfo.
 */
#include "frontend/online/QORManageFriendsContentWindow.h"

#include "frontend/online/OnlineFrontEnd.h"
#include "frontend/online/OnlineLists.h"
#include "frontend/online/QORLobbyScreen.h"
#include "ui/InterfaceColors.h"

namespace Tarv {

namespace {

// Grey while the service has not seen the friend logged in, plain once
// it has, and positive while the friend is in a game's lobby or game.
std::vector<OnlineListRow> FriendRows(const QORClient& lobby)
{
    std::vector<OnlineListRow> rows;
    const std::vector<std::u16string>& friends = lobby.Friends();
    for (size_t i = 0; i < friends.size(); ++i) {
        const QORPlayerInfo* info = lobby.FindFriendStatus(friends[i]);
        const char16_t* colour = info == nullptr || !info->loggedIn ? u"subValue"
                                 : !info->gameName.empty()          ? u"positive"
                                                                    : u"normal";
        // The row text is altered for display, so the row also carries the friend's index, from
        // which SelectedFriend finds the real name.
        rows.push_back({ChatFormatter::Showable(friends[i]), GetInterfaceColor(colour), static_cast<int32_t>(i)});
    }
    return rows;
}

} // namespace

QORManageFriendsContentWindow::QORManageFriendsContentWindow(OnlineFrontEnd& owner, ScreenTextEntryDef& entryDef)
    : OnlineTabPage(u"QORManageFriendsContentWindow"), frontEnd(owner), addFriendDialog(owner.lobby, entryDef)
{
    // Without this a change of the selected row would not reach OnSelectionChanged, and the record
    // of the friend chosen before would stay.
    friendNameList.callback = this;
    parts.Add(*this, {{u"friendNameListLabel", friendNameListLabel},
                      {u"friendNameList", friendNameList},
                      {u"addFriendButton", addFriendButton},
                      {u"removeFriendButton", removeFriendButton},
                      {u"joinFriendChannel", joinFriendChannel},
                      {u"joinFriendGame", joinFriendGame},
                      {u"friendInfoWindow", friendInfoWindow}});
    RefreshFriendInfo();
}

std::u16string QORManageFriendsContentWindow::SelectedFriend() const
{
    // Both the row and the index it carries are checked, since the client's list can shrink before
    // the rows are rebuilt: a row with index 2 gives an empty name once only two friends are left.
    const int32_t selected = friendNameList.GetSelectedIndex();
    if (selected < 0 || selected >= friendNameList.items.Count())
        return {};
    const int32_t index = friendNameList.items[selected].value1;
    const std::vector<std::u16string>& friends = frontEnd.lobby.Friends();
    return index >= 0 && index < static_cast<int32_t>(friends.size()) ? friends[static_cast<size_t>(index)]
                                                                        : std::u16string();
}

void QORManageFriendsContentWindow::RefreshFriends()
{
    // The rows come first, as the record is looked up by the row selected after the rebuild.
    RebuildKeepingSelection(friendNameList, FriendRows(frontEnd.lobby), true);
    RefreshFriendInfo();
}

void QORManageFriendsContentWindow::RefreshFriendInfo()
{
    // Reset first, so that a friend without a known status does not show the record of the friend
    // selected before.
    selectedFriendInfo = QORPlayerInfo{};
    const std::u16string name = SelectedFriend();
    if (const QORPlayerInfo* info = name.empty() ? nullptr : frontEnd.lobby.FindFriendStatus(name))
        selectedFriendInfo = *info;
    for (Window* child : std::initializer_list<Window*>{&joinFriendChannel, &joinFriendGame, &friendInfoWindow})
        child->SetVisible(!name.empty());
}

void QORManageFriendsContentWindow::OnPlayerInfo(const QORPlayerInfo& info)
{
    // SelectedFriend is empty when no row is selected, so a record without a name would match it
    // but for the first test.
    if (!info.name.empty() && info.name == SelectedFriend())
        selectedFriendInfo = info;
}

bool QORManageFriendsContentWindow::IsWindowEnabled(Window& child)
{
    const QORClient& lobby = frontEnd.lobby;
    const bool hasPlayer = lobby.LoginState() == QORLoginState::LoggedIn && !lobby.SelectedPlayer().empty();
    const QORPlayerStatus status = selectedFriendInfo.Status();
    if (&child == &addFriendButton)
        return hasPlayer;
    if (&child == &removeFriendButton)
        return hasPlayer && !SelectedFriend().empty();
    // A channel can be joined from either lobby status, a game only while it is still in its
    // lobby: a friend in a started game leaves both buttons disabled.
    if (&child == &joinFriendChannel)
        return status == QORPlayerStatus::InChatLobby || status == QORPlayerStatus::InGameLobby;
    if (&child == &joinFriendGame)
        return status == QORPlayerStatus::InGameLobby;
    return true;
}

void QORManageFriendsContentWindow::OnScreenButtonPressed(ScreenButton& button, int32_t)
{
    QORLobbyScreen& screen = frontEnd.LobbyScreen();
    if (&button == &addFriendButton) {
        addFriendDialog.Open();
    } else if (&button == &removeFriendButton) {
        frontEnd.lobby.RemoveFriend(SelectedFriend());
    } else if (&button == &joinFriendChannel) {
        frontEnd.lobby.JoinChatChannel(selectedFriendInfo.channel);
        screen.tabWindow.SelectTabByContent(screen.chatContentWindow);
    } else if (&button == &joinFriendGame) {
        // Copied: the join may change the record under it.
        const std::u16string game = selectedFriendInfo.gameName;
        frontEnd.lobby.JoinCustomGame(game, u"");
        screen.ShowJoinTab(game);
    }
}

} // namespace Tarv
