#pragma once
// Front-end screen 9: connecting to the online lobby service with an
// account name and password, the account's players once logged in, and
// the choice of the player to use, which opens the online lobby at once.
// The password typed is sent in the login request and wiped from its
// entry as soon as it is sent; it is written nowhere.

#include "frontend/online/AddPlayerDialogWindow.h"
#include "frontend/online/ManageAccountDialogWindow.h"
#include "frontend/online/OnlineScreenParts.h"
#include "frontend/online/RemovePlayerDialogWindow.h"
#include "frontend/online/QORPlayerList.h"
#include "ui/controls/ScreenButton.h"
#include "ui/controls/ScreenCheckBox.h"
#include "ui/controls/ScreenLabel.h"
#include "ui/controls/ScreenTextEntry.h"
#include "ui/controls/TabWindow.h"

namespace Tarv {

class OnlineFrontEnd;

// Overwrites every character the entry held, then empties it.
void WipeEntryText(TextEntry& entry);

class QORLoginContentWindow final : public OnlineTabPage, public ScreenButtonCallback {
public:
    static constexpr int32_t kEntryLength = 20;

    QORLoginContentWindow(OnlineFrontEnd& frontEnd, ScreenTextEntryDef& entryDef);

    void OnLobbyConnected();
    void OnLoginResult(int32_t code);
    void OnLobbyDisconnected();
    void RefreshPlayerControls();

    bool IsWindowEnabled(Window& child) override;
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;
    void OnChildActivated(Window& child) override;
    void OnTabSelected() override;
    bool OnPageKey(const WindowKeyEvent& event) override;
    void Render(const Point& cursor) override;

    OnlineFrontEnd& frontEnd;
    bool pendingLogin = false;
    ScreenTextEntry accountNameTextEntry;
    ScreenTextEntry accountPasswordTextEntry;
    FixedIconAndTextScreenButton loginButton{u"loginButton", this};
    FixedTextScreenLabel playerListLabel{u"playerListLabel"};
    QORPlayerList playerList;
    FixedIconAndTextScreenButton usePlayerButton{u"usePlayerButton", this};
    ScreenCheckBoxDef isAccountNameSavedCheckBoxDef;
    BoolSettingCheckBox isAccountNameSavedCheckBox;
    FixedIconAndTextScreenButton manageAccountButton{u"manageAccountButton", this};
    FixedIconAndTextScreenButton addPlayerButton{u"addPlayerButton", this};
    FixedIconAndTextScreenButton removePlayerButton{u"removePlayerButton", this};
    // Children of the screen, above the tab.
    ManageAccountDialogWindow manageAccountDialog;
    AddPlayerDialogWindow addPlayerDialog;
    RemovePlayerDialogWindow removePlayerDialog;
    bool firstShow = true;
};

class QORLoginScreen final : public OnlineScreen, public TabWindowCallback {
public:
    static constexpr std::u16string_view kDefName = u"QORLoginScreen";

    QORLoginScreen(OnlineFrontEnd& frontEnd, WindowDefs& defs);

    void OnTabWindowCloseRequested() override;
    bool OnFocusKey(const WindowKeyEvent& event) override;

    OnlineFrontEnd& frontEnd;
    TabWindow tabWindow{this, 1};
    ScreenTextEntryDef textEntryDef;
    QORLoginContentWindow loginContentWindow;
};

} // namespace Tarv
