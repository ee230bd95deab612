/*
 * Runs whole games inside a test, either as several peers in step, alone, or replaying another
 * game's commands, and records checksums to compare. In each case a StartGameCommand is sent
 * through the game, then repeated Update calls move it on while its TickTrace, set as the tick
 * observer, collects the points. Peer 0 has to be the server, since LockstepPeers sends the start
 * through it and measures progress by it first. Games hold plain pointers to their transports and
 * observers, so these must stay alive until Shutdown.
 */
#include "support/LockstepPeers.h"
#include "support/LockstepScript.h"

#include "archive/BitStreamArchive.h"
#include "files/FolderTable.h"
#include "foundation/text/Format.h"
#include "game/commands/SessionCommands.h"
#include "files/SavedFilePaths.h"
#include "files/Settings.h"
#include "game/core/GameScreensCallback.h"
#include "game/save/SavedGame.h"
#include "support/ScopedSetting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <utility>

namespace Tarv::TestKit {

void TickTrace::OnGameStarted(Game& game)
{
    if (game.gameTimeTick == 0 && !game.Recording().IsPlayingBack())
        PlaceDuelFleets(game.GetGalaxy());
    // Points at the owner's function object rather than a copy, so a function assigned after the
    // peers were built is still called. It runs after the fleets are placed, and also for saved
    // games and playbacks.
    if (started && *started)
        (*started)(game);
}

void TickTrace::OnTickRun(Game& game, int32_t tick)
{
    if (tick % GalaxyScenario::kChecksumPeriod == 0)
        points.push_back({tick, game.Sync().cachedCheckSum});
}

std::vector<ScenarioPlayer> DuelLobby()
{
    std::vector<ScenarioPlayer> lobby = {ScenarioPlayer(0, u"PlayerSurveyor", PlayerSlotStatus::Human),
                                         ScenarioPlayer(1, u"PlayerSurveyor", PlayerSlotStatus::Human)};
    // These ids match the first two of DuelPeerIds: slot 0 gets 101 and slot 1 gets 102. The third
    // peer, 103, is named by no slot and so watches.
    lobby[0].networkId = LockstepPeers::kServerId;
    lobby[1].networkId = LockstepPeers::kServerId + 1;
    return lobby;
}

Game& RunDuelServer(LockstepPeers& peers, int32_t tick)
{
    peers.Start(GalaxyScenario::SetupOfFile(u"Duel"), DuelLobby(), GalaxyScenario::kDefaultSeed);
    EXPECT_TRUE(peers.RunAllUntilTick(tick));
    return peers.Peer(0);
}

std::string SaveWithScreens(Game& game, GameScreensCallback& screens, std::u16string_view name)
{
    // Stays in force until the function returns and then gives way to the earlier value.
    ScopedSetting encoding(kSettingSavedGameFileFormat, 0);
    game.SetScreens(&screens);
    const bool saved = game.SaveGame(name, 1, false);
    // Detached whether or not the save worked, so the game keeps no pointer to the caller's
    // screens.
    game.SetScreens(nullptr);
    return saved ? ReadFileBytes(Narrow(SavedFilePath(1, name).View())) : std::string();
}

LockstepPeers::LockstepPeers(std::vector<uint32_t> networkIds, int32_t seed)
    : environment_(GalaxyScenario::ScenarioDataFolders(), seed)
{
    environment_.LoadGalaxyGeneration();
    // The list of games is empty only for the first id, which therefore becomes the server; later
    // ids join as clients.
    for (const uint32_t id : networkIds)
        AddPeer(games_.empty() ? &network_.AddServer(id) : &network_.AddClient(id));
}

LockstepPeers::LockstepPeers(int32_t count, const TransportMaker& makeTransport, int32_t seed)
    : environment_(GalaxyScenario::ScenarioDataFolders(), seed)
{
    environment_.LoadGalaxyGeneration();
    for (int32_t peer = 0; peer < count; ++peer) {
        // The maker takes the finished game, so the peer is added without a transport and gets it
        // just below.
        AddPeer(nullptr);
        transports_.push_back(makeTransport(*games_.back(), peer));
        games_.back()->SetTransport(transports_.back().get());
    }
}

// The lists of games, traces and frozen flags grow together, so one index serves all three. The
// recording's number is the count before this game is added: the second peer writes
// AutoRecord-Peer1.cache, while the first keeps its path.
void LockstepPeers::AddPeer(CommandTransport* transport)
{
    auto game = std::make_unique<Game>();
    game->Init(false);
    game->SetTransport(transport);
    // Each peer records its own game.
    if (!games_.empty())
        game->Recording().cachePath = PathString(std::u16string_view(
            FormatString(u"%s/AutoRecord-Peer%d.cache", GetFolderPath(kFolderCache), static_cast<int32_t>(games_.size()))));
    auto trace = std::make_unique<TickTrace>();
    trace->started = &started;
    game->SetTickObserver(trace.get());
    games_.push_back(std::move(game));
    traces_.push_back(std::move(trace));
    frozen.push_back(false);
}

LockstepPeers::~LockstepPeers()
{
    for (std::unique_ptr<Game>& game : games_)
        game->Shutdown();
    // Released only after every game has shut down, so a game can still reach its transport while
    // it does.
    transports_.clear();
}

void LockstepPeers::Start(const GalaxySetup& setup, const std::vector<ScenarioPlayer>& lobby, int32_t seed)
{
    StartGameCommand start(setup, GalaxyScenario::LobbySetup(lobby), seed);
    games_.front()->Send(start);
}

void LockstepPeers::RunFrame()
{
    for (int32_t peer = 0; peer < Count(); ++peer) {
        // Skips the script as well as the Update, so a frozen peer sends no scripted orders.
        if (frozen[peer])
            continue;
        if (script)
            script(peer, *games_[peer]);
        games_[peer]->Update();
    }
}

bool LockstepPeers::RunUntilTick(int32_t tick, int32_t maxFrames)
{
    for (int32_t frame = 0; frame < maxFrames && games_.front()->gameTimeTick < tick; ++frame)
        RunFrame();
    return games_.front()->gameTimeTick >= tick;
}

bool LockstepPeers::RunAllUntilTick(int32_t tick)
{
    // The server gets four frames for each tick: for tick 200 that is 800 frames. The other peers
    // then have up to 100 more to catch up, during which the server runs on too and may end past
    // the tick.
    if (!RunUntilTick(tick, tick * 4))
        return false;
    auto allAt = [&] {
        for (const std::unique_ptr<Game>& game : games_) {
            if (game->gameTimeTick < tick)
                return false;
        }
        return true;
    };
    for (int32_t frame = 0; frame < 100 && !allAt(); ++frame)
        RunFrame();
    return allAt();
}

SoloGame::SoloGame()
{
    game_.Init(false);
    game_.SetTickObserver(&trace_);
}

SoloGame::~SoloGame()
{
    game_.Shutdown();
}

void SoloGame::Start(const GalaxySetup& setup, const PlayerSetup& lobby, int32_t seed)
{
    StartGameCommand start(setup, lobby, seed);
    game_.Send(start);
}

void SoloGame::StartSaved(int32_t kind, std::u16string_view name)
{
    GameSaveInfo info;
    PlayerSetup lobby;
    // A failed read marks the test as failed but does not stop it; the start is still sent with
    // the lobby as it stands.
    EXPECT_TRUE(ReadSavedGamePlayerSetup(kind, name, info, lobby));
    GalaxySetup setup;
    setup.savedGameType = kind;
    setup.savedGameFileName = name;
    Start(setup, lobby, 0);
}

void SoloGame::RunTicks(int32_t count)
{
    // Counts from the current tick: at tick 250 with a count of 100 it stops at 350, or after 400
    // frames. Nothing reports a stall, so a caller who depends on the ticks must check
    // gameTimeTick.
    const int32_t end = game_.gameTimeTick + count;
    for (int32_t frame = 0; frame < count * 4 && game_.gameTimeTick < end; ++frame)
        game_.Update();
}

void SoloGame::RunToEnd(int32_t maxFrames)
{
    // No game stands at tick -1, so the first frame runs. The loop ends after the first frame that
    // leaves the tick unchanged, which means a mere pause also counts as the end.
    int32_t lastTick = -1;
    for (int32_t frame = 0; frame < maxFrames && game_.gameTimeTick != lastTick; ++frame) {
        lastTick = game_.gameTimeTick;
        game_.Update();
    }
}

namespace {

// The clumps of the history, each copied through the bit stream.
void CopyHistory(CommandSystem& from, CommandSystem& to)
{
    for (SimulationCommandClump& clump : from.clumps) {
        BitStreamArchive written;
        clump.Write(written);
        // Reads from the buffer of the written archive, which must therefore live until the copy
        // is read.
        BitStreamArchive read(written.SentLength(), written.Buffer());
        SimulationCommandClump& copy = to.clumps.emplace_back();
        copy.Read(read);
        EXPECT_FALSE(read.HasError());
    }
}

} // namespace

ReplayedGame::ReplayedGame(const GalaxySetup& setup, const std::vector<ScenarioPlayer>& lobby, int32_t seed,
                           CommandSystem& history)
    : ReplayedGame(setup, GalaxyScenario::LobbySetup(lobby), seed, history)
{
}

ReplayedGame::ReplayedGame(const GalaxySetup& setup, const PlayerSetup& lobby, int32_t seed, CommandSystem& history)
{
    game_.Init(false);
    game_.SetTickObserver(&trace_);
    game_.isPlayingBack = true;
    StartGameCommand start(setup, lobby, seed);
    game_.Send(start);
    // Appended behind the clumps the game already holds, and done before the first Update so that
    // the commands are there when their ticks come.
    CopyHistory(history, game_.Commands());
}

void ReplayedGame::RunTicks(int32_t count)
{
    // Counts Updates, not ticks, unlike SoloGame::RunTicks: a frame that runs no tick still uses
    // up one of the count.
    for (int32_t i = 0; i < count; ++i)
        game_.Update();
}

} // namespace Tarv::TestKit
