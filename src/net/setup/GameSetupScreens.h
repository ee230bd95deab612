#pragma once
// What the game setup flow asks of the front end above it: message boxes,
// which screen shows, the password dialog of a LAN join, and the lobby
// service's events the online screens show. The front end implements it;
// every operation does nothing unless overridden.

#include "galaxy/scenario/GalaxySetup.h"
#include "net/lobby/QORRecords.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

// The front end's screens the flow opens.
struct FrontEndScreenId {
    static constexpr int32_t MainMenu = 3;
    static constexpr int32_t Multiplayer = 4;
    static constexpr int32_t SinglePlayerLobby = 5;
    static constexpr int32_t MultiplayerJoin = 6;
    static constexpr int32_t MultiplayerLobby = 7;
    static constexpr int32_t OnlineLogin = 9;
    static constexpr int32_t OnlineLobby = 10;
    static constexpr int32_t OnlineGameLobby = 11;
};

// The message box's button styles the flow uses.
constexpr int32_t kMessageButtonsOk = 17;
constexpr int32_t kMessageButtonsWarning = 15;

class GameSetupScreens {
public:
    // A message box: the title's and the text's string identifiers.
    virtual void ShowMessage(std::u16string_view /*titleId*/, std::u16string_view /*textId*/, int32_t /*buttons*/) {}
    virtual void OpenScreen(int32_t /*screen*/) {}
    virtual void OpenGamePasswordDialog() {}
    // The host's galaxy setup, accepted: both game lobby screens show it.
    virtual void ShowGalaxySetup(const GalaxySetup& /*setup*/) {}
    // A game is left for the front end: the in-game views hidden, the
    // HUD's timers and the camera's roll reset.
    virtual void LeaveInGameViews() {}
    // A game is quit: the profiler card forgets the node it showed, which
    // belonged to the game's profile.
    virtual void ResetProfilerCard() {}
    // A system line in the running game's chat.
    virtual void AddInGameSystemLine(std::u16string_view /*textId*/) {}

    // The lobby service's events, after the flow's own handling.
    virtual void OnLobbyConnected() {}
    virtual void OnLobbyDisconnected() {}
    virtual void OnLoginResult(int32_t /*code*/) {}
    virtual void OnPlayerListChanged() {}
    virtual void OnFriendListChanged() {}
    virtual void OnChannelJoined(std::u16string_view /*channel*/) {}
    virtual void OnChannelPlayersChanged(std::u16string_view /*name*/, bool /*added*/) {}
    virtual void OnChatLine(std::u16string_view /*sender*/, std::u16string_view /*text*/, int32_t /*kind*/) {}
    virtual void OnCustomGameListChanged() {}
    virtual void OnPlayerInfo(const QORPlayerInfo& /*info*/) {}
    // The service accepted the pending create request (0 a new game, 1 a
    // saved one): the host window that asked hosts it now.
    virtual void HostPendingGame(int32_t /*pendingKind*/, bool /*useRelay*/) {}

protected:
    ~GameSetupScreens() = default;
};

} // namespace Tarv
