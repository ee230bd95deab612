/*
 * Runs two game peers, with their networks, setup sessions and lobby clients, in one process
 * against a test lobby server. The constructor builds and wires them from the sockets upwards;
 * Frame then moves the server, the peers and the lobbies on by one step. While games run to a
 * tick, the server and lobbies are driven from the peers' script instead. The recording screens
 * turn each request into a line of text that a test can look for.
 */
#include "support/SetupSessionPeers.h"

#include "foundation/text/Format.h"
#include "support/NetTesting.h"

namespace Tarv::TestKit {

void RecordingSetupScreens::ShowMessage(std::u16string_view titleId, std::u16string_view textId, int32_t buttons)
{
    lines.push_back(FormatString(u"Message %s %s %d", titleId, textId, buttons));
}

void RecordingSetupScreens::OpenScreen(int32_t screen)
{
    lines.push_back(FormatString(u"Screen %d", screen));
}

void RecordingSetupScreens::HostPendingGame(int32_t pendingKind, bool useRelay)
{
    // Recorded before the callback runs, so a host function that inspects the lines finds this
    // request there. With no callback set, recording is all that happens.
    lines.push_back(FormatString(u"HostPendingGame %d %d", pendingKind, useRelay));
    if (host)
        host(pendingKind, useRelay);
}

void RecordingSetupScreens::ShowGalaxySetup(const GalaxySetup& setup)
{
    lines.push_back(FormatString(u"GalaxySetup %s", setup.scenarioFileName.View()));
}

bool RecordingSetupScreens::Saw(std::u16string_view line) const
{
    for (const std::u16string& l : lines) {
        if (l == line)
            return true;
    }
    return false;
}

SetupSessionPeers::SetupSessionPeers()
{
    server.accounts[u"ann"] = {u"a-pass", {u"Ann"}, {}};
    server.accounts[u"bob"] = {u"b-pass", {u"Bob"}, {}};
    // Both socket systems must exist before the factory below runs, as it indexes into sockets_.
    for (int32_t peer = 0; peer < 2; ++peer)
        sockets_.push_back(std::make_unique<SocketSystem>());
    peers = std::make_unique<LockstepPeers>(2, [this](Game& game, int32_t peer) {
        auto network = std::make_unique<NetworkSystem>(game, *sockets_[static_cast<size_t>(peer)]);
        network->playerName = peer == 0 ? u"Ann" : u"Bob";
        network->colour = peer;
        network->gameHostPort = PickFreePort();
        // A plain pointer only: ownership leaves with the return value.
        networks_.push_back(network.get());
        return network;
    });
    checksums_.emplace();
    for (int32_t peer = 0; peer < 2; ++peer) {
        // The objects sit behind unique_ptr, so references taken for peer 0 still hold when the
        // vectors grow for peer 1.
        sessions_.push_back(std::make_unique<GameSetupSession>(peers->Peer(peer), Net(peer)));
        lobbySockets_.push_back(std::make_unique<SocketLobbySockets>(Sockets(peer)));
        lobbies_.push_back(std::make_unique<QORClient>(Session(peer), *lobbySockets_.back()));
        Session(peer).SetLobby(lobbies_.back().get());
        Session(peer).SetScreens(&screens[peer]);
        Session(peer).WatchGameStart(&peers->TraceObserver(peer));
    }
}

SetupSessionPeers::~SetupSessionPeers()
{
    // Screens are unhooked before the disconnect, so nothing it sets off in a session reaches
    // them. Lobbies then go before sessions and sessions before peers, since each was constructed
    // from the next.
    for (int32_t peer = 0; peer < 2; ++peer) {
        Session(peer).SetScreens(nullptr);
        Lobby(peer).Disconnect();
    }
    lobbies_.clear();
    sessions_.clear();
    peers.reset();
}

void SetupSessionPeers::Frame()
{
    server.Poll();
    peers->RunFrame();
    for (int32_t peer = 0; peer < 2; ++peer)
        Lobby(peer).Update();
}

bool SetupSessionPeers::FramesUntil(const std::function<bool()>& done, int32_t maxFrames)
{
    return RunFramesUntil(done, [&] { Frame(); }, maxFrames);
}

bool SetupSessionPeers::LogIn(int32_t peer, std::u16string_view account, std::u16string_view password,
                              std::u16string_view player)
{
    QORClient& lobby = Lobby(peer);
    // The server shares this thread and is polled by Frame, so each wait has to run frames for an
    // answer to come.
    lobby.Connect(server.Port(), TestLobbyServer::LoopbackAddress());
    if (!FramesUntil([&] { return lobby.IsConnected(); }))
        return false;
    lobby.Login(account, password);
    lobby.SelectPlayer(player);
    return FramesUntil([&] { return lobby.IsReadyForLobby(); });
}

PlayerSetup SetupSessionPeers::HostLobby(std::u16string_view first, std::u16string_view second)
{
    PlayerSetup lobby = GalaxyScenario::LobbySetup(DuelLobby());
    for (int32_t slot = 0; slot < PlayerSetup::kSlotCount; ++slot) {
        PlayerSetupSlot& seat = lobby.slots[slot];
        seat.status = slot < 2 ? PlayerSlotStatus::Available : PlayerSlotStatus::Closed;
        seat.networkPlayerID = 0;
        // Seat and colour numbers agree with the colours the constructor gave the networks: peer 1
        // has colour 1, and so has seat 1.
        seat.colorIndex = slot;
    }
    lobby.slots[0].name = first;
    lobby.slots[1].name = second;
    // The host's setup command carries the scenario file's checksum, which
    // every joiner checks against its own copy.
    const GalaxySetup duel = GalaxyScenario::SetupOfFile(u"Duel");
    // If the file doesn't load, the checksum stays as LobbySetup gave it.
    Tarv::GalaxyScenario scenario;
    if (Tarv::GalaxyScenario::LoadByFileName(duel.scenarioFileLocation, scenario, duel.scenarioFileName.View()))
        lobby.scenarioChecksum = scenario.fileChecksum;
    return lobby;
}

bool SetupSessionPeers::RunGamesUntilTick(int32_t tick, std::function<void(int32_t peer, Game& game)> script)
{
    peers->script = [this, script = std::move(script)](int32_t peer, Game& game) {
        // Polling on peer 0's turn alone keeps the server and both lobbies from being driven again
        // on peer 1's turn.
        if (peer == 0) {
            server.Poll();
            for (int32_t each = 0; each < 2; ++each)
                Lobby(each).Update();
        }
        // An empty script is allowed; calling an empty std::function would throw.
        if (script)
            script(peer, game);
    };
    return peers->RunAllUntilTick(tick);
}

bool SetupSessionPeers::BothRunning()
{
    return GameOf(0).isGameRunning && GameOf(1).isGameRunning;
}

} // namespace Tarv::TestKit
