#pragma once
// Two machines in one process, each a game with its network system over
// its own sockets on loopback, its game setup flow and its lobby client,
// with the test lobby server beside them ("ann" plays "Ann", "bob" plays
// "Bob"). The flows' screens are the test's: a recording one by default.

#include "net/lobby/QORClient.h"
#include "net/lobby/SocketLobbySockets.h"
#include "net/setup/GameSetupSession.h"
#include "net/sockets/SocketSystem.h"
#include "net/system/NetworkSystem.h"
#include "support/HostChecksumSettings.h"
#include "support/LockstepPeers.h"
#include "support/TestLobbyServer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tarv::TestKit {

// Writes what the flow asks of the front end as lines ("Screen 11",
// "Message IDS_X IDS_Y 17", "PasswordDialog", "LeaveInGameViews").
class RecordingSetupScreens : public GameSetupScreens {
public:
    void ShowMessage(std::u16string_view titleId, std::u16string_view textId, int32_t buttons) override;
    void OpenScreen(int32_t screen) override;
    void OpenGamePasswordDialog() override { lines.push_back(u"PasswordDialog"); }
    void HostPendingGame(int32_t pendingKind, bool useRelay) override;
    // "GalaxySetup <scenario file name>"
    void ShowGalaxySetup(const GalaxySetup& setup) override;
    void LeaveInGameViews() override { lines.push_back(u"LeaveInGameViews"); }
    void ResetProfilerCard() override { lines.push_back(u"ResetProfilerCard"); }
    bool Saw(std::u16string_view line) const;

    std::vector<std::u16string> lines;
    // What the host window does with an accepted create request.
    std::function<void(int32_t pendingKind, bool useRelay)> host;
};

class SetupSessionPeers {
public:
    static constexpr int32_t kSeed = 7;

    SetupSessionPeers();
    ~SetupSessionPeers();
    SetupSessionPeers(const SetupSessionPeers&) = delete;
    SetupSessionPeers& operator=(const SetupSessionPeers&) = delete;

    // One frame: the lobby server, then every machine (network, game,
    // lobby client).
    void Frame();
    bool FramesUntil(const std::function<bool()>& done, int32_t maxFrames = 4000);

    NetworkSystem& Net(int32_t peer) { return *networks_[static_cast<size_t>(peer)]; }
    GameSetupSession& Session(int32_t peer) { return *sessions_[static_cast<size_t>(peer)]; }
    QORClient& Lobby(int32_t peer) { return *lobbies_[static_cast<size_t>(peer)]; }
    Game& GameOf(int32_t peer) { return peers->Peer(peer); }
    SocketSystem& Sockets(int32_t peer) { return *sockets_[static_cast<size_t>(peer)]; }

    // Connects, logs in with the account and selects its player.
    bool LogIn(int32_t peer, std::u16string_view account, std::u16string_view password, std::u16string_view player);
    // The hosted lobby: the "Duel" scenario's two seats, kept for the two
    // names, every other slot closed, with the scenario file's checksum.
    static PlayerSetup HostLobby(std::u16string_view first, std::u16string_view second);
    bool BothRunning();
    // Runs both games to the tick with the lobby service and clients
    // beside them, which carry a relayed game; the script (if any) runs in
    // each peer's frame as well.
    bool RunGamesUntilTick(int32_t tick, std::function<void(int32_t peer, Game& game)> script = {});

    TestLobbyServer server;
    RecordingSetupScreens screens[2];

private:
    std::vector<std::unique_ptr<SocketSystem>> sockets_;
    std::vector<NetworkSystem*> networks_;

public:
    std::unique_ptr<LockstepPeers> peers;

private:
    // The games' checksums, every 100th tick, of the whole galaxy (set
    // once the games are made, which read the settings).
    std::optional<HostChecksumSettings> checksums_;
    std::vector<std::unique_ptr<GameSetupSession>> sessions_;
    std::vector<std::unique_ptr<SocketLobbySockets>> lobbySockets_;
    std::vector<std::unique_ptr<QORClient>> lobbies_;
};

} // namespace Tarv::TestKit
