#pragma once
// Games kept in step over the in-memory network: one peer runs the game
// server (its own client connected to it), the others are its clients,
// all in this process on the scenario kit's data. The game starts as a
// host starts it: the server sends the start-game command with the lobby,
// the galaxy setup and the seed, and every peer builds the galaxy from it.
// A frame runs each peer's Update in peer order; a script may act on a
// peer before its frame (send its orders, change its state).
//
// Each peer's checksum trace (every 100th tick) is recorded, as is the
// command history (the clumps that ran), so a local game can be given the
// same commands on the same ticks.

#include "game/core/Game.h"
#include "game/transport/InMemoryNetwork.h"
#include "support/FakeTicks.h"
#include "support/GalaxyScenario.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv::TestKit {

// A game's checksum at every 100th tick it runs.
// What the game's start adds on every peer alike: each player's fleet
// (not to a game that continues a saved one or plays a recording).
class TickTrace final : public GameTickObserver {
public:
    void OnGameStarted(Game& game) override;
    void OnTickRun(Game& game, int32_t tick) override;
    std::vector<TracePoint> points;
    // What a test adds at the start, on every peer alike; null: nothing.
    const std::function<void(Game&)>* started = nullptr;
};

class LockstepPeers {
public:
    // The peers' network ids: the server's first.
    static constexpr uint32_t kServerId = 101;

    // Peers given, server first; each takes the slot whose player names its
    // network id (a peer whose id no slot names watches).
    LockstepPeers(std::vector<uint32_t> networkIds, int32_t seed = GalaxyScenario::kDefaultSeed);
    // The peers' transport made for each game (the peers keep it); the
    // network decides who serves and who joins.
    using TransportMaker = std::function<std::unique_ptr<CommandTransport>(Game& game, int32_t peer)>;
    LockstepPeers(int32_t count, const TransportMaker& makeTransport, int32_t seed = GalaxyScenario::kDefaultSeed);
    ~LockstepPeers();
    LockstepPeers(const LockstepPeers&) = delete;
    LockstepPeers& operator=(const LockstepPeers&) = delete;

    // The server starts the game for the lobby.
    void Start(const GalaxySetup& setup, const std::vector<ScenarioPlayer>& lobby, int32_t seed);
    // One frame of every peer that is not frozen, in peer order.
    void RunFrame();
    // Frames until the server has run the ticks; false when it did not get
    // there within the frames (the game stalled).
    bool RunUntilTick(int32_t tick, int32_t maxFrames);
    // Frames until every peer has run the ticks (the server first; its
    // clients follow within their allowance); false when they stalled.
    bool RunAllUntilTick(int32_t tick);

    int32_t Count() const { return static_cast<int32_t>(games_.size()); }
    Game& Peer(int32_t index) { return *games_[index]; }
    const std::vector<TracePoint>& Trace(int32_t index) const { return traces_[index]->points; }
    // The peer's trace as the game's tick observer, for one that watches
    // the game before it.
    GameTickObserver& TraceObserver(int32_t index) { return *traces_[index]; }
    InMemoryNetwork& Network() { return network_; }
    GalaxyScenario& Environment() { return environment_; }
    FakeTicks& WallClock() { return wallClock_; }

    // A frozen peer runs no frames: it neither receives nor reports.
    std::vector<bool> frozen;
    // Before each peer's frame.
    std::function<void(int32_t peer, Game& game)> script;
    // On every peer once its galaxy is built, before the first tick, after
    // the fleets are placed.
    std::function<void(Game& game)> started;

private:
    void AddPeer(CommandTransport* transport);

    FakeTicks wallClock_;
    GalaxyScenario environment_;
    InMemoryNetwork network_;
    std::vector<std::unique_ptr<Game>> games_;
    std::vector<std::unique_ptr<TickTrace>> traces_;
    // Released before the games they carry.
    std::vector<std::unique_ptr<CommandTransport>> transports_;
};

// The peers of the "Duel" games: the server (slot 0), a client (slot 1)
// and a client that watches.
inline std::vector<uint32_t> DuelPeerIds()
{
    return {LockstepPeers::kServerId, LockstepPeers::kServerId + 1, LockstepPeers::kServerId + 2};
}
// Two humans of the data folder's race on the first two peers.
std::vector<ScenarioPlayer> DuelLobby();
// The "Duel" game started on the peers and run to the tick; its server.
Game& RunDuelServer(LockstepPeers& peers, int32_t tick);
// The game saved in the text encoding as a saved game of the name, the
// screens keeping their sections; the file's bytes (empty when refused).
std::string SaveWithScreens(Game& game, GameScreensCallback& screens, std::u16string_view name);

// A game alone on this machine, started as a host starts one: from a
// saved game or a recording when the setup names one.
class SoloGame {
public:
    SoloGame();
    ~SoloGame();
    SoloGame(const SoloGame&) = delete;
    SoloGame& operator=(const SoloGame&) = delete;
    void Start(const GalaxySetup& setup, const PlayerSetup& lobby, int32_t seed);
    // The saved file of the kind, its lobby read from its header.
    void StartSaved(int32_t kind, std::u16string_view name);
    void RunTicks(int32_t count);
    // Frames until no tick runs any more (a playback at its end).
    void RunToEnd(int32_t maxFrames);
    const std::vector<TracePoint>& Trace() const { return trace_.points; }
    Game& GetGame() { return game_; }

private:
    Game game_;
    TickTrace trace_;
};

// A local game alone that plays the commands of another game's history on
// their ticks, as a recording plays back.
class ReplayedGame {
public:
    ReplayedGame(const GalaxySetup& setup, const std::vector<ScenarioPlayer>& lobby, int32_t seed,
                 CommandSystem& history);
    ReplayedGame(const GalaxySetup& setup, const PlayerSetup& lobby, int32_t seed, CommandSystem& history);
    void RunTicks(int32_t count);
    const std::vector<TracePoint>& Trace() const { return trace_.points; }
    Game& GetGame() { return game_; }

private:
    Game game_;
    TickTrace trace_;
};

} // namespace Tarv::TestKit
