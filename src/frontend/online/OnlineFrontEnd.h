#pragma once
// The online path of the front end: the login screen (9), the online lobby
// screen (10) and the online game lobby screen (11) under one parent
// window, one shown at a time. It is what the game setup flow asks of the
// front end: it shows the flow's messages in the message box (texts looked
// up in the string table), switches screens, and hands the lobby
// service's events to the screens that show them.

#include "galaxy/scenario/GalaxySetup.h"
#include "net/chat/ChatFormatter.h"
#include "net/chat/IgnoreList.h"
#include "net/lobby/QORClient.h"
#include "net/setup/GameSetupScreens.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Tarv {

class GameSetupSession;
class NetworkSystem;
class QORGameLobbyScreen;
class QORLobbyScreen;
class QORLoginScreen;
class Window;
class WindowDefs;

class OnlineFrontEnd final : public GameSetupScreens {
public:
    // The message box's text font.
    static constexpr int32_t kMessageFont = 18;

    OnlineFrontEnd(Window& parent, WindowDefs& defs, GameSetupSession& session, NetworkSystem& network,
                   QORClient& lobby);
    ~OnlineFrontEnd();
    OnlineFrontEnd(const OnlineFrontEnd&) = delete;
    OnlineFrontEnd& operator=(const OnlineFrontEnd&) = delete;

    // -1 when none of the three shows.
    int32_t ShownScreen() const { return shown_; }
    QORLoginScreen& Login() { return *login_; }
    QORLobbyScreen& LobbyScreen() { return *lobbyScreen_; }
    QORGameLobbyScreen& GameLobby() { return *gameLobby_; }

    // --- GameSetupScreens ---
    void ShowMessage(std::u16string_view titleId, std::u16string_view textId, int32_t buttons) override;
    void OpenScreen(int32_t screen) override;
    void OnLobbyConnected() override;
    void OnLobbyDisconnected() override;
    void OnLoginResult(int32_t code) override;
    void OnPlayerListChanged() override;
    void OnChannelJoined(std::u16string_view channel) override;
    void OnChannelPlayersChanged(std::u16string_view name, bool added) override;
    void OnChatLine(std::u16string_view sender, std::u16string_view text, int32_t kind) override;
    void OnCustomGameListChanged() override;
    void OnFriendListChanged() override;
    void OnPlayerInfo(const QORPlayerInfo& info) override;
    void HostPendingGame(int32_t pendingKind, bool useRelay) override;
    void ResetProfilerCard() override;
    void ShowGalaxySetup(const GalaxySetup& setup) override;

    GameSetupSession& session;
    NetworkSystem& network;
    QORClient& lobby;
    IgnoreList ignores;
    ChatFormatter formatter;
    // The seed of the next game started; drawn from the presentation
    // stream when the game lobby's start is pressed.
    int32_t nextSeed = -1;

private:
    Window& parent_;
    std::unique_ptr<QORLoginScreen> login_;
    std::unique_ptr<QORLobbyScreen> lobbyScreen_;
    std::unique_ptr<QORGameLobbyScreen> gameLobby_;
    int32_t shown_ = -1;
};

} // namespace Tarv
