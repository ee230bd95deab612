/*
 * Runs the lobby's chat tab. Typed lines go through the chat entry, which may return a line to
 * echo, and received lines go through the same object before reaching the message list. Player
 * changes rebuild the name list from the lobby client, and its selection governs the player info
 * button.
 */
#include "frontend/online/QORChatContentWindow.h"

#include "files/Settings.h"
#include "foundation/text/Format.h"
#include "frontend/online/OnlineFrontEnd.h"
#include "frontend/online/OnlineLists.h"
#include "ui/InterfaceColors.h"

namespace Tarv {

void SubmitChatEntry(QORChatEntry& chat, ScreenTextEntry& entry, TextList& list)
{
    // The chat entry works on its own copy of the text, so the typed line is copied in, and
    // whatever Enter leaves there is copied back to the widget.
    chat.SetText(entry.textEntry.Text());
    const std::optional<FormattedChatLine> echo = chat.Enter();
    entry.textEntry.SetText(chat.Text());
    if (echo && !echo->IsEmpty())
        AppendChatLine(list, *echo);
}

QORChatContentWindow::QORChatContentWindow(OnlineFrontEnd& owner, ScreenTextEntryDef& chatEntryDef,
                                           ScreenTextEntryDef& entryDef)
    : OnlineTabPage(u"QORChatContentWindow"), frontEnd(owner), chat(owner.lobby, owner.ignores, owner.formatter),
      chatTextEntry(u"chatTextEntry", chatEntryDef, nullptr, static_cast<int32_t>(QORChatEntry::kTextCapacity)),
      channelNameWindow(owner.lobby), changeChannelDialog(owner.lobby, entryDef),
      playerInfoDialog(owner, true)
{
    // The two dialogs are missing from this list on purpose of ownership: they are not children of
    // the page.
    parts.Add(*this, {{u"qorUsersCountLabel", qorUsersCountLabel},
                      {u"chatMessageList", chatMessageList},
                      {u"chatTextEntry", chatTextEntry},
                      {u"channelPlayerNameList", channelPlayerNameList},
                      {u"channelNameWindow", channelNameWindow},
                      {u"changeChannelButton", changeChannelButton},
                      {u"showPlayerInfoButton", showPlayerInfoButton}});
}

void QORChatContentWindow::AddChatMessageLine(std::u16string_view sender, std::u16string_view text, int32_t kind)
{
    // No line comes back when the chat entry decides that nothing should be shown, and the list
    // then stays untouched.
    if (const std::optional<FormattedChatLine> line = chat.ReceiveChatLine(sender, text, kind))
        AppendChatLine(chatMessageList, *line);
}

void QORChatContentWindow::AddJoinedChannelLine(std::u16string_view channel)
{
    AppendChatLine(chatMessageList, frontEnd.formatter.JoinedChannel(channel, frontEnd.lobby.SelectedPlayer()));
    // The channel is also given to the change-channel dialog as one already visited.
    changeChannelDialog.AddVisitedChannel(channel);
}

void QORChatContentWindow::OnScreenButtonPressed(ScreenButton& button, int32_t)
{
    if (&button == &changeChannelButton)
        changeChannelDialog.Open();
    else if (&button == &showPlayerInfoButton)
        playerInfoDialog.ShowPlayer(SelectedText(channelPlayerNameList));
}

bool QORChatContentWindow::IsWindowEnabled(Window& child)
{
    // Only the player info button has a condition, a selected name; every other child is enabled.
    return &child != &showPlayerInfoButton || channelPlayerNameList.GetSelectedIndex() >= 0;
}

void QORChatContentWindow::OnChildActivated(Window& child)
{
    // Activating a name acts as a press of the info button, under the same condition.
    if (&child == &channelPlayerNameList && IsWindowEnabled(showPlayerInfoButton))
        OnScreenButtonPressed(showPlayerInfoButton, kPressEnter);
}

void QORChatContentWindow::RefreshChannelPlayers(std::u16string_view name, bool added)
{
    // The first fill of an empty list announces nobody.
    if (!name.empty() && channelPlayerNameList.items.Count() > 0) {
        if (const std::optional<FormattedChatLine> line = chat.ChannelPlayerChanged(name, added))
            AppendChatLine(chatMessageList, *line);
    }
    RebuildKeepingSelection(channelPlayerNameList, ChannelPlayerRows(frontEnd.lobby), true);
}

const char16_t* QORChatContentWindow::GetLabelText(ScreenLabel&)
{
    const char16_t* format = LookUpText(u"IDSQORLobbyScreenQORUsersCountLabelFormat");
    // The text is kept in a member because the returned pointer must outlive this call; it stays
    // valid until the next call replaces it. A missing format gives an empty text.
    usersCountText_ = FormatStringChecked(format ? format : u"", u"%d", frontEnd.lobby.LobbyUsers());
    return usersCountText_.c_str();
}

Color QORChatContentWindow::GetLabelTextColor(ScreenLabel&)
{
    return FadedBy(Color::Named(static_cast<NamedColor>(135)), alpha);
}

bool QORChatContentWindow::OnPageKey(const WindowKeyEvent& event)
{
    // Enter is consumed even when the line produces no echo; other keys are left to the caller.
    if (event.kind != kWindowKeyEnter)
        return false;
    SubmitChatEntry(chat, chatTextEntry, chatMessageList);
    return true;
}

} // namespace Tarv
