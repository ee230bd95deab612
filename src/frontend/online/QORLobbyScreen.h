#pragma once
// Front-end screen 10, the online lobby: a tab window of the chat, the
// hosting of a new or a saved game, the join tab, the host settings, the
// local player's setup (whose name is the lobby player's here) and the galaxy
// randomizer. Closing it leaves any custom
// game, tells the service the player left the lobby, shuts the game server
// and client down and returns to the login screen, still logged in.

#include "frontend/online/OnlineScreenParts.h"
#include "frontend/online/QORChatContentWindow.h"
#include "frontend/online/QORHostNewGameContentWindow.h"
#include "frontend/online/QORHostSavedGameContentWindow.h"
#include "frontend/online/QORHostSetupContentWindow.h"
#include "frontend/online/QORJoinGameContentWindow.h"
#include "frontend/online/QORManageFriendsContentWindow.h"
#include "frontend/setup/GalaxyRandomizerTabContentWindow.h"
#include "frontend/setup/PlayerSetupContentWindow.h"
#include "ui/controls/TabWindow.h"

#include <string_view>

namespace Tarv {

class OnlineFrontEnd;

class QORLobbyScreen final : public OnlineScreen, public TabWindowCallback {
public:
    static constexpr std::u16string_view kDefName = u"QORLobbyScreen";
    static constexpr int32_t kTabCount = 8;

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
    QORHostSavedGameContentWindow hostSavedGameContentWindow;
    QORJoinGameContentWindow joinGameContentWindow;
    QORHostSetupContentWindow hostSetupContentWindow;
    PlayerSetupContentWindow playerSetupContentWindow;
    GalaxyRandomizerTabContentWindow galaxyRandomizer;
};

} // namespace Tarv
