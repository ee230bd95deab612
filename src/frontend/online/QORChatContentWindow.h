#pragma once
// The chat tab of the online lobby: the current channel's messages, the
// chat entry (Enter sends, through the lobby's chat entry, a message or a
// slash command), the channel's players, the channel's name and the count
// of users online.

#include "frontend/online/ChangeChannelDialogWindow.h"
#include "frontend/online/ChannelNameWindow.h"
#include "frontend/online/OnlineScreenParts.h"
#include "frontend/online/QORPlayerInfoDialogWindow.h"
#include "net/chat/QORChatEntry.h"
#include "ui/controls/ScreenButton.h"
#include "ui/controls/ScreenLabel.h"
#include "ui/controls/ScreenTextEntry.h"
#include "ui/controls/ScreenTextList.h"

#include <string>

namespace Tarv {

class OnlineFrontEnd;

// The typed line of a screen's chat entry run through the lobby's chat
// entry on Enter; a line to echo goes to the list.
void SubmitChatEntry(QORChatEntry& chat, ScreenTextEntry& entry, TextList& list);

class QORChatContentWindow final : public OnlineTabPage, public ScreenLabelCallback, public ScreenButtonCallback {
public:
    static constexpr int32_t kMessageFont = 3;
    static constexpr int32_t kNameFont = 1;

    // The change-channel dialog is laid out with the entry look; its
    // owner makes it a child of the lobby screen.
    QORChatContentWindow(OnlineFrontEnd& frontEnd, ScreenTextEntryDef& chatEntryDef, ScreenTextEntryDef& entryDef);

    void AddChatMessageLine(std::u16string_view sender, std::u16string_view text, int32_t kind);
    void AddJoinedChannelLine(std::u16string_view channel);
    void RefreshChannelPlayers(std::u16string_view name, bool added);

    const char16_t* GetLabelText(ScreenLabel& label) override;
    Color GetLabelTextColor(ScreenLabel& label) override;
    void OnTabSelected() override { chatTextEntry.Focus(); }
    bool OnPageKey(const WindowKeyEvent& event) override;
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;
    bool IsWindowEnabled(Window& child) override;
    void OnChildActivated(Window& child) override;

    OnlineFrontEnd& frontEnd;
    QORChatEntry chat;
    ScreenLabel qorUsersCountLabel{u"qorUsersCountLabel", this};
    ScreenTextList chatMessageList{u"QORChatReceivedList", kMessageFont};
    ScreenTextEntry chatTextEntry;
    ScreenTextList channelPlayerNameList{u"channelPlayerNameList", kNameFont};
    ChannelNameWindow channelNameWindow;
    FixedIconAndTextScreenButton changeChannelButton{u"changeChannelButton", this};
    FixedIconAndTextScreenButton showPlayerInfoButton{u"showPlayerInfoButton", this};
    ChangeChannelDialogWindow changeChannelDialog;
    QORPlayerInfoDialogWindow playerInfoDialog;

private:
    std::u16string usersCountText_;
};

} // namespace Tarv
