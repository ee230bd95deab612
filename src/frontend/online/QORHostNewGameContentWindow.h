#pragma once
// The host tab of the online lobby for a new game: the game's name and
// password, the scenario and options chosen in the galaxy setup window,
// and the host button, which asks the service to create the custom game;
// once the service accepts, the tab hands the game to the setup flow,
// which starts the game server and opens the online game lobby. The
// scenario's seats are opened for anyone or for the host's friends only.
// The password typed goes to the service in the create request and is
// wiped from its entry once sent.

#include "frontend/online/OnlineScreenParts.h"
#include "frontend/online/QORFriendsOnlyButton.h"
#include "frontend/online/QORTestGameHostingStatusWindow.h"
#include "frontend/setup/GalaxySetupWindow.h"
#include "frontend/setup/GameNameAndPasswordEntryWindow.h"
#include "net/lobby/QORRecords.h"
#include "net/system/NetworkSystem.h"
#include "player/setup/PlayerSetup.h"
#include "ui/controls/ScreenButton.h"
#include "ui/controls/ScreenTextEntry.h"

#include <string>

namespace Tarv {

class OnlineFrontEnd;

class QORHostNewGameContentWindow final : public OnlineTabPage, public ScreenButtonCallback {
public:
    static constexpr int32_t kNameLength = 20;

    QORHostNewGameContentWindow(OnlineFrontEnd& frontEnd, ScreenTextEntryDef& entryDef);

    // The panel's and the galaxy setup window's definitions.
    void RegisterDefs(WindowDefs& defs);
    // The service accepted the create request of the kind.
    void OnCreateGameResult(int32_t pendingRequest, bool hostOnProxy);
    // The selected scenario's seats (none without a usable selection),
    // open to anyone or to the host's friends only, as the friends-only
    // button says.
    PlayerSetup BuildPlayerSetup() const;

    bool IsWindowEnabled(Window& child) override;
    void OnScreenButtonPressed(ScreenButton& button, int32_t pressKind) override;
    void OnTabSelected() override;

    OnlineFrontEnd& frontEnd;
    GameNameAndPasswordEntryWindow gameNameAndPasswordEntryWindow;
    GalaxySetupWindow galaxySetupWindow;
    FixedIconAndTextScreenButton hostNewGameButton{u"hostNewGameButton", this};
    QORFriendsOnlyButton friendsOnlyButton;
    QORTestGameHostingStatusWindow testGameHostingStatusWindow;

private:
    // The name the service knows the game by, until it answers.
    std::u16string requestedName_;
};

// Whether the lobby client may ask for a hosted game now: no create
// request pending, no game server listening, logged in and free, no host
// test running.
bool CanRequestHostedGame(OnlineFrontEnd& frontEnd);
// Asks the service to create the custom game the record describes, with
// the relay setting, the host port and the panel's name and password (each
// cut to 20 characters), and marks the request of the kind pending. The
// password is wiped from the record and the panel once sent. Answers the
// name asked for.
std::u16string RequestHostedGame(OnlineFrontEnd& frontEnd, GameNameAndPasswordEntryWindow& panel,
                                 QORCustomGameInfo& info, int32_t pendingKind);
// The service accepted: the setup flow hosts the game and the service
// hears its settings; the custom game is left when the flow cannot host.
void HostAcceptedGame(OnlineFrontEnd& frontEnd, const GalaxySetup& galaxy, std::u16string_view name,
                      const PlayerSetup& players, GameSetupMode mode, bool hostOnProxy, const GameOptions& announced);

} // namespace Tarv
