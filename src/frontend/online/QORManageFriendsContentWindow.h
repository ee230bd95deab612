#pragma once
// The friends tab of the online lobby: the account player's friends,
// coloured by where the service last saw them, the selected friend's
// record, and the buttons that add or remove a friend and join the
// friend's channel or game. Friends are kept by the service: the tab
// sends requests and shows what the lobby client reports.

#include "frontend/online/AddFriendDialogWindow.h"
#include "frontend/online/OnlineScreenParts.h"
#include "frontend/online/QORPlayerInfoWindow.h"
#include "ui/controls/ScreenButton.h"
#include "ui/controls/ScreenLabel.h"
#include "ui/controls/ScreenTextList.h"

#include <string>

namespace Tarv {

class OnlineFrontEnd;

class QORManageFriendsContentWindow final : public OnlineTabPage,
                                            public ScreenButtonCallback,
                                            public TextListCallback,
                                            public QORPlayerInfoWindowCallback {
public:
    static constexpr int32_t kListFont = 1;

    // The add-friend dialog is laid out with the entry look; its owner
    // makes it a child of the lobby screen.
    QORManageFriendsContentWindow(OnlineFrontEnd& frontEnd, ScreenTextEntryDef& entryDef);

    void RefreshFriends();
    void RefreshFriendInfo();
    // Takes a record the service sent when it is the selected friend's.
    void OnPlayerInfo(const QORPlayerInfo& info);
    // Empty when no friend is selected.
    std::u16string SelectedFriend() const;

    bool IsWindowEnabled(Window& child) override;
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;
    void OnSelectionChanged(TextList&) override { RefreshFriendInfo(); }
    const QORPlayerInfo& GetPlayerInfo() override { return selectedFriendInfo; }

    OnlineFrontEnd& frontEnd;
    QORPlayerInfo selectedFriendInfo;
    FixedTextScreenLabel friendNameListLabel{u"friendNameListLabel"};
    ScreenTextList friendNameList{u"friendNameList", kListFont};
    FixedIconAndTextScreenButton addFriendButton{u"addFriendButton", this};
    FixedIconAndTextScreenButton removeFriendButton{u"removeFriendButton", this};
    FixedIconAndTextScreenButton joinFriendChannel{u"joinFriendChannel", this};
    FixedIconAndTextScreenButton joinFriendGame{u"joinFriendGame", this};
    QORPlayerInfoWindow friendInfoWindow{*this};
    AddFriendDialogWindow addFriendDialog;
};

} // namespace Tarv
