#pragma once
// The join tab of the online lobby: the custom games the service lists,
// a game name entry and the join button, which asks for the game's
// password first when the listed game has one. Joining only sends the
// request; the setup flow takes it from the service's answer.

#include "frontend/online/EnterPasswordDialogWindow.h"
#include "frontend/online/OnlineScreenParts.h"
#include "frontend/online/QORCustomGameInfoWindow.h"
#include "frontend/online/QORFriendsOnlyButton.h"
#include "ui/controls/ScreenButton.h"
#include "ui/controls/ScreenLabel.h"
#include "ui/controls/ScreenTextEntry.h"
#include "ui/controls/ScreenTextList.h"

#include <string>

namespace Tarv {

class OnlineFrontEnd;
struct QORCustomGameFilter;
struct QORCustomGameInfo;

class QORJoinGameContentWindow final : public OnlineTabPage,
                                       public ScreenButtonCallback,
                                       public ScreenLabelCallback,
                                       public TextListCallback,
                                       public EnterPasswordDialogWindowCallback {
public:
    static constexpr int32_t kNameLength = 20;
    static constexpr int32_t kListFont = 1;
    static constexpr int32_t kPlayerCountLength = 2;

    QORJoinGameContentWindow(OnlineFrontEnd& frontEnd, ScreenTextEntryDef& entryDef);

    void RefreshGames();
    void RequestGameList();
    // The list's filter, from the friends-only button and the player-count
    // entries.
    QORCustomGameFilter Filter() const;
    void JoinSelectedGame();
    // The record of the selected row; null when none is selected.
    const QORCustomGameInfo* SelectedGame() const;

    bool IsWindowEnabled(Window& child) override;
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;
    const char16_t* GetLabelText(ScreenLabel& label) override;
    Color GetLabelTextColor(ScreenLabel& label) override;
    void OnSelectionChanged(TextList& list) override;
    void OnChildActivated(Window& child) override;
    void OnTabSelected() override { RequestGameList(); }

    bool CanSubmitPassword() override;
    void SubmitPassword(std::u16string_view password) override;
    void CancelPassword() override {}

    OnlineFrontEnd& frontEnd;
    ScreenLabel gamesAvailableToJoinCountLabel{u"gamesAvailableToJoinCountLabel", this};
    ScreenLabel gamesStartedCountLabel{u"gamesStartedCountLabel", this};
    FixedIconAndTextScreenButton joinGameButton{u"joinGameButton", this};
    FixedIconAndTextScreenButton refreshButton{u"refreshButton", this};
    FixedTextScreenLabel gameNameTextListLabel{u"gameNameTextListLabel"};
    ScreenTextList gameNameTextList{u"gameNameTextList", kListFont};
    FixedTextScreenLabel gameNameTextEntryLabel{u"gameNameTextEntryLabel"};
    ScreenTextEntry gameNameTextEntry;
    QORFriendsOnlyButton friendsOnlyButton;
    QORCustomGameInfoWindow customGameInfoWindow;
    ScreenTextEntry minPlayerCountTextEntry;
    ScreenTextEntry maxPlayerCountTextEntry;
    FixedTextScreenLabel filtersLabel{u"filtersLabel"};
    EnterPasswordDialogWindow passwordDialog;

private:
    bool CanUseLobby() const;

    std::u16string countText_[2];
    bool isRebuilding_ = false;
    // The game the user chose last.
    std::u16string selectedGameName_;
};

} // namespace Tarv
