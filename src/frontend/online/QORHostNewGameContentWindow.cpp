#include "frontend/online/QORHostNewGameContentWindow.h"

#include "files/Settings.h"
#include "frontend/online/OnlineFrontEnd.h"
#include "frontend/online/QORLoginScreen.h"
#include "net/setup/GameSetupSession.h"

#include <algorithm>

namespace Tarv {

namespace {

bool IsBlank(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' ' || c == u'\t'; });
}

} // namespace

QORHostNewGameContentWindow::QORHostNewGameContentWindow(OnlineFrontEnd& owner, ScreenTextEntryDef& entryDef)
    : OnlineTabPage(u"QORHostNewGameContentWindow"), frontEnd(owner),
      gameNameTextEntry(u"gameNameTextEntry", entryDef, nullptr, kNameLength),
      passwordTextEntry(u"passwordTextEntry", entryDef, nullptr, kNameLength),
      testGameHostingStatusWindow(owner.lobby)
{
    passwordTextEntry.textEntry.isPassword = true;
    parts.Add(*this, {{u"gameNameTextEntry", gameNameTextEntry},
                      {u"passwordTextEntry", passwordTextEntry},
                      {u"hostNewGameButton", hostNewGameButton},
                      {u"friendsOnlyButton", friendsOnlyButton},
                      {u"testGameHostingStatusWindow", testGameHostingStatusWindow}});
}

bool QORHostNewGameContentWindow::IsWindowEnabled(Window& child)
{
    if (&child != &hostNewGameButton)
        return true;
    return frontEnd.session.pendingHostKind == PendingHostKind::None && !frontEnd.network.Server().IsStarted() &&
           frontEnd.lobby.CanJoinCustomGame() && !IsHostTestRunning(frontEnd.lobby) &&
           !IsBlank(gameNameTextEntry.textEntry.Text());
}

PlayerSetup QORHostNewGameContentWindow::BuildPlayerSetup() const
{
    PlayerSetup players = frontEnd.hostedPlayers;
    for (PlayerSetupSlot& slot : players.slots) {
        if (slot.status == PlayerSlotStatus::Available || slot.status == PlayerSlotStatus::AvailableForFriend)
            slot.status = friendsOnlyButton.OpenSlotStatus();
    }
    return players;
}

void QORHostNewGameContentWindow::OnScreenButtonPressed(ScreenButton& button, int32_t)
{
    if (&button != &hostNewGameButton)
        return;
    QORCustomGameInfo info;
    info.hostOnRelay = GetSettings().GetBool(kSettingQorHostGameOnProxyServer);
    info.hostPort = frontEnd.network.gameHostPort;
    info.gameName = gameNameTextEntry.textEntry.Text().substr(0, kNameLength);
    info.password = passwordTextEntry.textEntry.Text().substr(0, kNameLength);
    info.settings = GameSetupSession::HostedGameSettings(BuildPlayerSetup(), frontEnd.hostedGame.gameOptions, false);
    info.isNewGame = true;
    info.scenarioName = frontEnd.hostedGame.scenarioFileName.View().substr(0, kNameLength);
    frontEnd.lobby.CreateCustomGame(info);
    std::fill(info.password.begin(), info.password.end(), u'\0');
    WipeEntryText(passwordTextEntry.textEntry);
    requestedName_ = info.gameName;
    frontEnd.session.pendingHostKind = PendingHostKind::NewGame;
}

void QORHostNewGameContentWindow::OnCreateGameResult(int32_t pendingRequest, bool hostOnProxy)
{
    if (pendingRequest != PendingHostKind::NewGame)
        return;
    const PlayerSetup players = BuildPlayerSetup();
    if (!frontEnd.session.HostGame(u"", frontEnd.hostedGame, requestedName_, players, GameSetupMode::OnlineHostNew,
                                   false, hostOnProxy)) {
        frontEnd.lobby.LeaveCustomGame();
        return;
    }
    frontEnd.lobby.SendHostedGameSettings(GameSetupSession::HostedGameSettings(players, frontEnd.hostedGame.gameOptions, false));
}

} // namespace Tarv
