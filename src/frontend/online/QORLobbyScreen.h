#pragma once
// Front-end screen 10, the online lobby: a tab window of the chat, the
// hosting of a new game, the join tab, the host settings and the local
// player's setup (whose name is the lobby player's here). Closing it leaves any custom
// game, tells the service the player left the lobby, shuts the game server
// and client down and returns to the login screen, still logged in.

#include "frontend/online/OnlineScreenParts.h"
#include "frontend/online/QORChatContentWindow.h"
#include "frontend/online/QORHostNewGameContentWindow.h"
#include "frontend/online/QORHostSetupContentWindow.h"
#include "frontend/online/QORJoinGameContentWindow.h"
#include "frontend/online/QORManageFriendsContentWindow.h"
#include "frontend/setup/PlayerSetupContentWindow.h"
#include "ui/controls/TabWindow.h"

#include <string_view>

namespace Tarv {

class OnlineFrontEnd;

class QORLobbyScreen final : public OnlineScreen, public TabWindowCallback {
public:
    static constexpr std::u16string_view kDefName = u"QORLobbyScreen";
    static constexpr int32_t kTabCount = 6;

    QORLobbyScreen(OnlineFrontEnd& frontEnd, WindowDefs& defs);

    // The selected tab is shown afresh.
    void OnShown();
    void ShowJoinTab(std::u16string_view gameName);

    void OnTabWindowCloseRequested() override;
    bool OnFocusKey(const WindowKeyEvent& event) override;

    OnlineFrontEnd& frontEnd;
    TabWindow tabWindow{this, kTabCount};
    ScreenTextEntryDef textEntryDef;
    ScreenTextEntryDef chatEntryDef;
    ScreenCheckBoxDef checkBoxDef;
    QORChatContentWindow chatContentWindow;
    QORManageFriendsContentWindow manageFriendsContentWindow;
    QORHostNewGameContentWindow hostNewGameContentWindow;
    QORJoinGameContentWindow joinGameContentWindow;
    QORHostSetupContentWindow hostSetupContentWindow;
    PlayerSetupContentWindow playerSetupContentWindow;
};

} // namespace Tarv
