/*
 * Takes a hosted game from the button press to the setup flow in two steps: the press sends a
 * create request, and OnCreateGameResult hosts the game once the service has accepted. The free
 * functions hold the steps shared with the saved game tab. The session's pendingHostKind marks a
 * request as waiting, which keeps the host buttons disabled meanwhile. The galaxy and seats are
 * built again when the answer comes, but the name is the one kept from the request.
 */
#include "frontend/online/QORHostNewGameContentWindow.h"

#include "files/Settings.h"
#include "frontend/online/OnlineFrontEnd.h"
#include "frontend/online/QORLoginScreen.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "net/setup/GameSetupSession.h"
#include "net/system/NetworkSystem.h"

#include <algorithm>

namespace Tarv {

// The tabs use this to enable their host buttons. RequestHostedGame does not repeat the checks, so
// another caller has to make them first.
bool CanRequestHostedGame(OnlineFrontEnd& frontEnd)
{
    return frontEnd.session.pendingHostKind == PendingHostKind::None && !frontEnd.network.Server().IsStarted() &&
           frontEnd.lobby.CanJoinCustomGame() && !IsHostTestRunning(frontEnd.lobby);
}

// The caller fills in the settings, scenario and game type beforehand; this adds the connection,
// name and password.
std::u16string RequestHostedGame(OnlineFrontEnd& frontEnd, GameNameAndPasswordEntryWindow& panel,
                                 QORCustomGameInfo& info, int32_t pendingKind)
{
    constexpr size_t kNameLength = QORHostNewGameContentWindow::kNameLength;
    info.hostOnRelay = GetSettings().GetBool(kSettingQorHostGameOnProxyServer);
    info.hostPort = frontEnd.network.gameHostPort;
    // A name of 25 characters is sent as its first 20. The cut name is what gets returned, so
    // hosting later uses the same name as the request.
    info.gameName = panel.GameName().substr(0, kNameLength);
    info.password = panel.Password().substr(0, kNameLength);
    frontEnd.lobby.CreateCustomGame(info);
    // Must come after the request has been made from the record. The characters are overwritten in
    // place, since clearing the string would only reset its length and could leave them in memory.
    std::fill(info.password.begin(), info.password.end(), u'\0');
    WipeEntryText(panel.gamePasswordTextEntry.textEntry);
    frontEnd.session.pendingHostKind = pendingKind;
    return info.gameName;
}

void HostAcceptedGame(OnlineFrontEnd& frontEnd, const GalaxySetup& galaxy, std::u16string_view name,
                      const PlayerSetup& players, GameSetupMode mode, bool hostOnProxy, const GameOptions& announced)
{
    // By now the service has already created the game, so a failure to host must also leave it
    // there. The settings are sent only after hosting has succeeded.
    if (!frontEnd.session.HostGame(u"", galaxy, name, players, mode, false, hostOnProxy)) {
        frontEnd.lobby.LeaveCustomGame();
        return;
    }
    frontEnd.lobby.SendHostedGameSettings(GameSetupSession::HostedGameSettings(players, announced, false));
}

QORHostNewGameContentWindow::QORHostNewGameContentWindow(OnlineFrontEnd& owner, ScreenTextEntryDef& entryDef)
    : OnlineTabPage(u"QORHostNewGameContentWindow"), frontEnd(owner),
      gameNameAndPasswordEntryWindow(owner.network, entryDef), testGameHostingStatusWindow(owner.lobby)
{
    parts.Add(*this, {{u"gameNameAndPasswordEntryWindow", gameNameAndPasswordEntryWindow},
                      {u"galaxySetupWindow", galaxySetupWindow},
                      {u"hostNewGameButton", hostNewGameButton},
                      {u"friendsOnlyButton", friendsOnlyButton},
                      {u"testGameHostingStatusWindow", testGameHostingStatusWindow}});
}

void QORHostNewGameContentWindow::RegisterDefs(WindowDefs& defs)
{
    gameNameAndPasswordEntryWindow.RegisterDef(defs);
    galaxySetupWindow.RegisterDefs(defs);
}

bool QORHostNewGameContentWindow::IsWindowEnabled(Window& child)
{
    if (&child != &hostNewGameButton)
        return true;
    // The name and the selection are tested here because the press handler does not test them
    // again.
    return CanRequestHostedGame(frontEnd) && gameNameAndPasswordEntryWindow.HasValidGameName() &&
           galaxySetupWindow.HasUsableSelection();
}

void QORHostNewGameContentWindow::OnTabSelected()
{
    galaxySetupWindow.RefreshScenarioList();
    gameNameAndPasswordEntryWindow.FillDefaultGameName();
}

PlayerSetup QORHostNewGameContentWindow::BuildPlayerSetup() const
{
    PlayerSetup players;
    // This is the result without a usable selection: no scenario seats are opened. With one, the
    // reset below replaces the slot status by the one the friends-only button asks for.
    players.Reset(PlayerSlotStatus::Available);
    if (!galaxySetupWindow.HasUsableSelection())
        return players;
    GalaxyScenario scenario;
    GalaxySetupWindow::LoadScenarioOf(galaxySetupWindow.MakeGalaxySetup(), scenario);
    const PlayerSlotStatus open = friendsOnlyButton.OpenSlotStatus();
    players.Reset(open);
    players.type = PlayerSetupType::OnlineHostNewGame;
    OpenScenarioPlayerSlots(players, scenario, open);
    return players;
}

void QORHostNewGameContentWindow::OnScreenButtonPressed(ScreenButton& button, int32_t)
{
    if (&button != &hostNewGameButton)
        return;
    const GalaxySetup galaxy = galaxySetupWindow.MakeGalaxySetup();
    QORCustomGameInfo info;
    info.settings = GameSetupSession::HostedGameSettings(BuildPlayerSetup(), galaxy.gameOptions, false);
    info.isNewGame = true;
    // A random scenario is named after its own file entry, as scenarioFileName is for fixed ones.
    // Either is cut to 20 characters, so a name of 26 loses its last 6.
    info.scenarioName = galaxy.useRandomScenario ? galaxy.randomScenario.fileName.View().substr(0, kNameLength)
                                                 : galaxy.scenarioFileName.View().substr(0, kNameLength);
    // Kept because the name entry can be edited before the service answers.
    requestedName_ = RequestHostedGame(frontEnd, gameNameAndPasswordEntryWindow, info, PendingHostKind::NewGame);
}

void QORHostNewGameContentWindow::OnCreateGameResult(int32_t pendingRequest, bool hostOnProxy)
{
    if (pendingRequest != PendingHostKind::NewGame)
        return;
    // The selection may have changed since the request. If it is no longer usable there is nothing
    // to host, so the game just created is left.
    if (!galaxySetupWindow.HasUsableSelection()) {
        frontEnd.lobby.LeaveCustomGame();
        return;
    }
    const GalaxySetup galaxy = galaxySetupWindow.MakeGalaxySetup();
    HostAcceptedGame(frontEnd, galaxy, requestedName_, BuildPlayerSetup(), GameSetupMode::OnlineHostNew, hostOnProxy,
                     galaxy.gameOptions);
}

} // namespace Tarv
