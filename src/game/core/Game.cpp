/*
 * Runs a game session from start to end and drives its simulation tick by tick. Update pumps the
 * command system, then steps the running game or the front end. In UpdateGame a server grants
 * ticks, a connected client spends its granted ticks, and a game off the network runs its own;
 * both ways of running end in RunTick, which executes the tick's commands, updates the galaxy and
 * moves the time on. The game clock, callbacks and random stream are global, so the entry points
 * that need them open a Scope, which puts this game's in place and later restores the previous
 * ones.
 */
#include "game/core/Game.h"

#include "entitytypes/system/EntitySystem.h"
#include "files/SavedFilePaths.h"
#include "files/Settings.h"
#include "files/StringSystem.h"
#include "foundation/ErrorReport.h"
#include "foundation/Core.h"
#include "foundation/text/Format.h"
#include "galaxy/scenario/GalaxyNamesCallback.h"
#include "galaxy/scenario/GalaxyScenarioDef.h"
#include "game/GameplayConstantsSystem.h"
#include "game/NameSystem.h"
#include "game/commands/GameServerMigration.h"
#include "game/commands/SessionCommands.h"
#include "game/transport/CommandTransport.h"
#include "media/mesh/MeshSystem.h"
#include "platform/Clock.h"
#include "player/PlayerFacet.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

namespace Tarv {

namespace {

// Ascending, so that a step up in StepGameSpeed means a faster game. Each value is the number of
// updates a frame outside a network game.
constexpr std::array<int32_t, 5> kGameSpeeds = {1, 2, 4, 6, 8};

// What the game loads for the whole process, once, and who loaded it.
struct GameData {
    std::unique_ptr<EntitySystem> entities;
    std::unique_ptr<NameSystem> names;
    // Null while nothing is loaded. Only the owner's ReleaseData frees the data, so another Game
    // can come and go without pulling it away.
    const Game* owner = nullptr;
};

GameData& LoadedGameData()
{
    // Built on the first call, so it does not depend on the order in which other static objects
    // are set up.
    static GameData data;
    return data;
}

} // namespace

Game::Scope::Scope(Game& game) : game_(game)
{
    game_.Activate();
}

Game::Scope::~Scope()
{
    game_.Deactivate();
}

void Game::Activate()
{
    // Update, UpdateGame and RunTick each open a scope, so the depth can go 1, 2, 3. Only the
    // outermost swaps: doing it again further in would record this game as its own predecessor,
    // and the real previous clock and callbacks would be lost.
    if (scopeDepth_++ > 0)
        return;
    previousClock_ = SetGameClock(this);
    previousCommandGame_ = SetCommandGameCallback(this);
    previousWin_ = SetPlayerWinCallback(&achievements_);
    // A swap, not a copy: the core gets this game's stream, and random_ holds the core's former
    // one until Deactivate.
    std::swap(GetCore().SynchronisedRandom(), random_);
}

void Game::Deactivate()
{
    if (--scopeDepth_ > 0)
        return;
    // Brings the stream back with every draw made meanwhile. The globals are restored in the
    // reverse order of Activate.
    std::swap(GetCore().SynchronisedRandom(), random_);
    SetPlayerWinCallback(previousWin_);
    SetCommandGameCallback(previousCommandGame_);
    SetGameClock(previousClock_);
}

RandomStream& Game::SimulationRandom()
{
    // Within a scope random_ holds the stream that was active before, so this game's own is the
    // one in the core.
    return scopeDepth_ > 0 ? GetCore().SynchronisedRandom() : random_;
}

Game::Game() : galaxy_(entityPool_), commandSystem_(*this)
{
    tickTimer_.Start();
    achievements_.galaxy = &galaxy_;
    // screens_ is read when a message comes, so a later SetScreens takes effect without setting
    // this again.
    recorder_.addSystemMessage = [this](std::u16string_view text) { screens_->AddSystemMessage(text); };
}

Game::~Game()
{
    // Keeps this game's clock, callbacks and random stream in place during the teardown, and
    // closes before the members are destroyed.
    Scope scope(*this);
    if (isSessionActive)
        ResetGameSession(false);
    commandSystem_.ResetSession();
    galaxy_.Clear();
}

float Game::WallSeconds() const
{
    return RealTimer::Now();
}

bool Game::Init(bool loadData)
{
    Scope scope(*this);
    if (loadData)
        LoadData();
    achievements_.Load();
    commandSystem_.ReserveClumps(kReservedClumps);
    screens_->LoadScreens();
    return true;
}

void Game::Shutdown()
{
    Scope scope(*this);
    // The session ends first, while the screens and the loaded definitions still exist.
    if (isSessionActive)
        ResetGameSession(false);
    screens_->ReleaseScreens();
    commandSystem_.ReserveClumps(0);
    ReleaseData();
}

void Game::LoadData()
{
    GameData& data = LoadedGameData();
    // A second Game returns here with dataLoaded_ unset, so its ReleaseData leaves the shared data
    // alone.
    if (data.owner)
        return;
    data.owner = this;
    dataLoaded_ = true;
    GetGameplayConstantsSystem().Load();
    data.entities = std::make_unique<EntitySystem>();
    data.entities->LoadAll();
    // Made known only after LoadAll, so that nobody reaches a half-loaded system through the
    // global. The loading steps that follow can already use it.
    SetEntitySystem(data.entities.get());
    gameEvents_.LoadDefinitions();
    GetGalaxyScenarioDef().Load();
    data.names = std::make_unique<NameSystem>();
    data.names->BuildNamePools();
    SetGalaxyNamesCallback(data.names.get());
}

void Game::ReleaseData()
{
    GameData& data = LoadedGameData();
    if (!dataLoaded_ || data.owner != this)
        return;
    dataLoaded_ = false;
    // Each global pointer is cleared before its object is freed, so it does not dangle in between.
    SetGalaxyNamesCallback(nullptr);
    data.names.reset();
    GetGalaxyScenarioDef() = GalaxyScenarioDef();
    SetEntitySystem(nullptr);
    data.entities.reset();
    GetGameplayConstantsSystem().Shutdown();
    // Cleared last; from then on a LoadData by any Game loads everything afresh.
    data.owner = nullptr;
}

void Game::SetTransport(CommandTransport* transport)
{
    commandSystem_.SetTransport(transport);
}

bool Game::IsMigrating() const
{
    const CommandTransport* transport = commandSystem_.Transport();
    return transport && transport->IsMigrating();
}

void Game::SetServerMigration(const GameServerMigration& migration)
{
    if (CommandTransport* transport = commandSystem_.Transport())
        transport->SetServerMigration(migration);
}

void Game::SetScreens(GameScreensCallback* screens)
{
    // Null is replaced by noScreens_, so the calls through screens_ need no null test.
    screens_ = screens ? screens : &noScreens_;
}

void Game::Update()
{
    Scope scope(*this);
    // Comes before the branch, so commands are pumped while the front end is up as well.
    commandSystem_.Pump();
    if (isGameRunning && !screens_->IsFrontEndUp())
        RunGameFrames();
    else
        screens_->UpdateFrontEnd();
}

void Game::RunGameFrames()
{
    // A connected peer is paced by the server's grants and runs one update a frame whatever
    // gameSpeed says. Elsewhere a speed of 4 means four updates.
    const int32_t updates = IsClientConnected() ? 1 : gameSpeed;
    for (int32_t i = 0; i < updates; ++i)
        UpdateGame();
}

void Game::Render(bool skipOverlays)
{
    Scope scope(*this);
    if (!galaxy_.IsLoading()) {
        // Time since the last RunTick restarted the timer. Beyond 0.01 it falls to 0 and is not
        // capped: 0.004 stays, 0.012 becomes 0. While the galaxy loads, the old value is kept.
        tickInterpolation = tickTimer_.GetElapsedSeconds();
        if (tickInterpolation > 0.01f)
            tickInterpolation = 0.0f;
    }
    screens_->RenderFrame(skipOverlays, tickInterpolation, simulatedTimeSinceRender);
    // RunTick adds 0.01 for each tick, so four ticks between two frames hand the renderer 0.04;
    // the count then starts again.
    simulatedTimeSinceRender = 0.0f;
}

void Game::Send(Command& command)
{
    Scope scope(*this);
    commandSystem_.SendCommand(command);
}

// --- Session ---

void Game::BeginGameSession()
{
    isSessionActive = true;
    commandSystem_.galaxy = &galaxy_;
}

// The meshes the definitions only listed are read now, on the loading
// screen, and not when a game's first unit of their kind appears.
void Game::PrepareGameResources()
{
    GetMeshSystem().LoadPendingMeshes();
}

void Game::StartGame(const GalaxySetup& setup, int32_t randomSeed)
{
    Scope scope(*this);
    isQuitting = false;
    gameTimeTick = 0;
    gameTimeSeconds = 0.0;
    gameStats_.Reset();
    gameSpeed = 1;
    pacing_ = GamePacing();
    // A peer of a network game plays the slot its network id holds.
    if (CommandTransport* transport = commandSystem_.Transport(); transport && IsClientConnected())
        galaxy_.Players().localPlayerIndex =
            galaxy_.Players().GetPlayerSetup().FindSlotIndexByNetworkPlayerID(transport->LocalNetworkId());
    // Such a saved game is a recording being played back, which must not be recorded again below.
    const bool playsBack = IsSavedFileKind(setup.savedGameType) && setup.savedGameType >= kFirstRecordKind;
    if (setup.savedGameType == -1) {
        // Seeded before Create, so that whatever Create draws follows from randomSeed. The scope
        // is open, so this is the game's own stream. A loaded game is not seeded here.
        GetCore().SynchronisedRandom().Seed(randomSeed);
        galaxy_.Create(setup);
    } else {
        galaxy_.Start();
        LoadGame(setup.savedGameType, setup.savedGameFileName.View());
    }
    isGameRunning = true;
    achievements_.isGameRunning = true;
    skipNextAutoSave = true;
    if (tickObserver_)
        tickObserver_->OnGameStarted(*this);
    if (!playsBack) {
        // A playback keeps the options it loaded; any other game takes those of setup before the
        // recorder starts.
        galaxy_.galaxySetup.gameOptions = setup.gameOptions;
        SavedGameParts parts = Parts();
        recorder_.StartRecording(parts, IsClientConnected());
    }
}

void Game::ShowLocalPlayerStart(bool isNewGame)
{
    screens_->ShowLocalPlayerStart(isNewGame);
    syncState_.OpenLog(galaxy_.GetLocalPlayerIndex(), false);
}

void Game::EndGame(bool saveStats)
{
    Scope scope(*this);
    // The statistics are written from the galaxy, so this has to come before galaxy_.Clear.
    if (saveStats && GetSettings().GetBool(kSettingSavePlayerStats))
        gameStats_.WritePlayerStatsFile(galaxy_);
    recorder_.StopRecordingOrPlayback(commandSystem_);
    isPlayingBack = false;
    syncState_.recordingKind = u"";
    galaxy_.Clear();
    syncState_.Reset();
    isGameRunning = false;
    achievements_.isGameRunning = false;
    pacing_ = GamePacing();
}

void Game::ResetGameSession(bool saveStats)
{
    Scope scope(*this);
    isSessionActive = false;
    // Pauses, queued single steps and the number of multiplayer pauses used belong to the session,
    // so the next one starts from zero.
    localPauseCount = 0;
    singleStepCount = 0;
    isMultiPlayerPaused = false;
    multiPlayerPausesUsed = 0;
    // A session can end without a game having started, in which case there is nothing to end here.
    if (isGameRunning)
        EndGame(saveStats);
    commandSystem_.ResetSession();
    gameEvents_.Reset();
}

bool Game::IsPaused() const
{
    // On a network only the shared flag counts and the local count is ignored.
    if (IsClientConnected())
        return isMultiPlayerPaused;
    return localPauseCount > 0;
}

void Game::AddStringMessage(std::u16string_view stringId)
{
    screens_->AddSystemMessage(GetStringSystem().GetString(stringId));
}

void Game::ChangeLocalPause(bool pause, bool announce)
{
    // A count, so that pauses nest: two pauses and one release leave 1, still paused. The floor of
    // 0 keeps a surplus release from swallowing the next pause.
    localPauseCount = std::max(localPauseCount + (pause ? 1 : -1), 0);
    if (!announce)
        return;
    // Announces the resulting state and not the request: a release that leaves the count at 1
    // still says paused.
    AddStringMessage(IsPaused() ? u"IDSPaused" : u"IDSUnpaused");
    pauseScreenshotIndex = 0;
    pauseChangeTick = gameTimeTick;
}

void Game::ToggleIsMultiPlayerPaused(int32_t requestingPlayerIndex)
{
    Scope scope(*this);
    // The server alone flips the flag; a call on another peer does nothing.
    if (!IsGameServer())
        return;
    TogglePausedMessageCommand message;
    message.playerIndex = requestingPlayerIndex;
    if (isMultiPlayerPaused) {
        isMultiPlayerPaused = false;
        message.isPaused = false;
        message.remainingPauseCount = 0;
    } else {
        // With a limit of 3 and one pause used, remaining is 2, and the message carries 2, this
        // pause included. Lifting a pause uses up none.
        const int32_t remaining = GetSettings().GetInt(kSettingMultiPlayerMaxPauseCount) - multiPlayerPausesUsed;
        if (remaining <= 0)
            return;
        ++multiPlayerPausesUsed;
        isMultiPlayerPaused = true;
        message.isPaused = true;
        message.remainingPauseCount = remaining;
    }
    commandSystem_.SendCommand(message);
}

void Game::StepGameSpeed(bool up)
{
    const auto* found = std::find(kGameSpeeds.begin(), kGameSpeeds.end(), gameSpeed);
    if (found == kGameSpeeds.end())
        return;
    // At speed 8 a step up would give index 5; the clamp makes it 4 again, and the test below
    // returns without a message.
    const int32_t index = std::clamp(static_cast<int32_t>(found - kGameSpeeds.begin()) + (up ? 1 : -1), 0,
                                     static_cast<int32_t>(kGameSpeeds.size()) - 1);
    if (kGameSpeeds[index] == gameSpeed)
        return;
    gameSpeed = kGameSpeeds[index];
    screens_->AddSystemMessage(FormatString(GetStringSystem().GetString(u"IDS_CHANGEGAMESPEED"), gameSpeed));
}

// --- Ticks ---

void Game::RunTick()
{
    Scope scope(*this);
    tickTimer_.Start();
    SavedGameParts parts = Parts();
    // When the recorder says no, nothing of the tick runs and the time stands still.
    if (!recorder_.Step(parts, LocalPlayerIndex()))
        return;
    // The order is part of the simulation: commands take effect before the galaxy moves, and the
    // checksum is taken after it. A peer that did it the other way round would drift from the
    // rest.
    commandSystem_.ExecuteTickCommands(gameTimeTick);
    galaxy_.Update();
    syncState_.UpdateCachedCheckSum(galaxy_, false);
    syncState_.SaveSnapshotIfDue(galaxy_);
    syncState_.WriteLogLine(galaxy_);
    gameStats_.Sample(galaxy_, gameTimeTick);
    gameEvents_.Update(gameTimeTick);
    AutoSaveIfDue();
    if (tickObserver_)
        tickObserver_->OnTickRun(*this, gameTimeTick);
    // Moved on last, so that every step above, the observer included, sees the number of the tick
    // being run.
    ++gameTimeTick;
    gameTimeSeconds += kTickSeconds;
    simulatedTimeSinceRender += 0.01f;
}

void Game::UpdateGame()
{
    Scope scope(*this);
    if (!isGameRunning)
        return;
    achievements_.Update(gameTimeTick);
    // The two tests are independent: a peer that is both server and client grants first and then
    // runs its own ticks.
    if (IsGameServer())
        UpdateServer();
    if (IsClientConnected())
        UpdateClient();
    else
        UpdateLocal();
}

bool Game::IsRemoteHumanSlot(int32_t slot) const
{
    const PlayerSetupSlot& setupSlot = galaxy_.Players().GetPlayerSetup().slots[slot];
    const CommandTransport* transport = commandSystem_.Transport();
    const uint32_t ownId = transport ? transport->LocalNetworkId() : 0;
    // A human whose peer left (network id 0) is waited for no longer.
    return setupSlot.status == PlayerSlotStatus::Human && setupSlot.networkPlayerID != ownId &&
           setupSlot.networkPlayerID != GameServerMigration::kNoNetworkId;
}

int32_t Game::PlayerIndexOfPeer(uint32_t networkId) const
{
    // Before a game runs the peers sit in the lobby's slots, which the
    // galaxy does not hold yet.
    if (!isGameRunning && sessionPlayerSetup_)
        return sessionPlayerSetup_->FindSlotIndexByNetworkPlayerID(networkId);
    return galaxy_.Players().GetPlayerSetup().FindSlotIndexByNetworkPlayerID(networkId);
}

PlayerSimulation* Game::PlayerSync(int32_t playerIndex) const
{
    // Callers walk over all slots and test the result, so an index out of range gives null, as
    // does an entity without the facet.
    if (playerIndex < 0 || playerIndex >= PlayerSetup::kSlotCount)
        return nullptr;
    PlayerFacet* player = GetPlayerFacet(galaxy_.GetPlayerEntity(playerIndex));
    return player ? &player->simulation : nullptr;
}

void Game::UpdateServer()
{
    // While the server role moves, a grant would reach only the peers that
    // have rejoined.
    if (IsMigrating())
        return;
    // Comes first, because both the infos sent next and the decision to grant read the lagging
    // flags it sets.
    CheckLaggingPlayers();
    SendPlayerClientInfos();
    const int32_t delay = ComputeSchedulingDelay();
    // Grants go out only while the stock of ticks is low: with a delay of 5, a stock of 5 still
    // brings one and a stock of 6 does not. A pause or a lagging peer stops them altogether.
    if (!isMultiPlayerPaused && pacing_.ticksAvailable <= delay && !pacing_.isSomeoneLagging)
        commandSystem_.SendUpdateSimulation();
}

int32_t Game::ComputeSchedulingDelay() const
{
    int32_t worstSlot = -1;
    int32_t worstBehind = 0;
    for (int32_t slot = 0; slot < PlayerSetup::kSlotCount; ++slot) {
        const PlayerSimulation* record = IsRemoteHumanSlot(slot) ? PlayerSync(slot) : nullptr;
        if (!record)
            continue;
        const int32_t behind = record->ticksBehind;
        // Strictly greater, so on a tie the lower slot stays, and a peer that is not behind is
        // never picked.
        if (behind > worstBehind) {
            worstBehind = behind;
            worstSlot = slot;
        }
    }
    if (worstSlot < 0)
        return kGrantedTicks;
    // The smaller of the two is added: with a latency of 8 ticks, a peer 12 behind adds 8 and one
    // 3 behind adds 3. Falling behind by more than the latency does not deepen the queue further.
    return kGrantedTicks + std::min(worstBehind, GetPlayerLatencyInTicks(worstSlot));
}

int32_t Game::GetPlayerLatencyInTicks(int32_t slot) const
{
    const CommandTransport* transport = commandSystem_.Transport();
    if (!transport || slot < 0 || slot >= PlayerSetup::kSlotCount)
        return 0;
    const float oneWay =
        transport->RoundTripSeconds(galaxy_.Players().GetPlayerSetup().slots[slot].networkPlayerID) * 0.5f;
    const PlayerSimulation* record = PlayerSync(slot);
    const float tickSeconds = record ? record->averageTickTime : 0.0f;
    // At least 0.01 is used as divisor, which also covers a peer without a record. A round trip of
    // 0.25 is 0.125 one way: 12 ticks at 0.01, or 6 at 0.02, fractions dropped.
    return static_cast<int32_t>(oneWay / (tickSeconds > 0.01f ? tickSeconds : 0.01f));
}

void Game::CheckLaggingPlayers()
{
    // Read before the flag is cleared below. Starting to lag takes more than the tolerance, ending
    // it takes full catching up: with a tolerance of 10, a peer 11 behind stops the grants, and
    // being 1 behind then still holds them.
    const int32_t tolerance =
        pacing_.isSomeoneLagging ? 0 : GetSettings().GetInt(kSettingLaggingPlayersToleranceForDropping);
    pacing_.isSomeoneLagging = false;
    const PlayerSimulation* local = PlayerSync(LocalPlayerIndex());
    // Peers report only now and then, so they are measured against the local player's last report;
    // the current tick would make them look further behind.
    const int32_t localTick = local ? local->lastReportedTick : gameTimeTick;
    for (int32_t slot = 0; slot < PlayerSetup::kSlotCount; ++slot) {
        PlayerSimulation* record = IsRemoteHumanSlot(slot) ? PlayerSync(slot) : nullptr;
        if (!record)
            continue;
        record->isLagging = localTick - record->lastReportedTick > tolerance;
        pacing_.isSomeoneLagging = pacing_.isSomeoneLagging || record->isLagging;
    }
}

void Game::SendPlayerClientInfos()
{
    const float now = WallSeconds();
    if (now < pacing_.nextClientReportTime)
        return;
    const CommandTransport* transport = commandSystem_.Transport();
    const uint32_t ownId = transport ? transport->LocalNetworkId() : 0;
    const PlayerSetup& setup = galaxy_.Players().GetPlayerSetup();
    for (int32_t slot = 0; slot < PlayerSetup::kSlotCount; ++slot) {
        // Only the own slot is left out by ID. Any other slot with a record is reported, whether
        // or not a remote human holds it.
        if (setup.slots[slot].networkPlayerID == ownId)
            continue;
        const PlayerSimulation* record = PlayerSync(slot);
        if (!record)
            continue;
        UpdatePlayerClientInfoCommand info;
        info.playerIndex = slot;
        info.clientInfo.isLagging = record->isLagging;
        info.clientInfo.isMigrating = false;
        info.clientInfo.averageTickUpdateTime = record->averageTickTime;
        info.clientInfo.latency = transport ? transport->RoundTripSeconds(setup.slots[slot].networkPlayerID) : 0.0f;
        info.clientInfo.lastKnownTick = record->lastReportedTick;
        info.clientInfo.userActionCount = record->userActionCount;
        commandSystem_.SendCommand(info);
    }
    pacing_.nextClientReportTime = now + kClientReportSeconds;
}

void Game::CloseStallNotice()
{
    if (!pacing_.isStallNoticeOpen)
        return;
    pacing_.isStallNoticeOpen = false;
    screens_->CloseStallNotice();
}

int32_t Game::TakeClientTickBudget()
{
    int32_t run = 0;
    if (pacing_.ticksAvailable >= 1) {
        // One tick a frame is the rule; a backlog above 100 gives two, so a peer that has fallen
        // behind catches up. A stock of 150 thus falls to 148.
        run = pacing_.ticksAvailable > 100 ? 2 : 1;
        CloseStallNotice();
        pacing_.haveTicksRun = true;
        pacing_.stallFrameCount = 0;
        // The logged numbers are codes, not counts: 1 for no tick, 2 for two ticks and 3 for one.
        pacing_.frameTickLog.PushBack(run == 2 ? 2 : 3);
    } else {
        ++pacing_.stallFrameCount;
        // A frame with a tick sets the count back to 0, so only an unbroken stall gets here.
        // Closing the notice does not clear isStallNoticeShown, so it opens once at most until
        // pacing_ is replaced.
        if (!pacing_.isStallNoticeShown && pacing_.stallFrameCount > kStallFramesBeforeNotice) {
            screens_->OpenStallNotice();
            pacing_.isStallNoticeOpen = true;
            pacing_.isStallNoticeShown = true;
        }
        pacing_.frameTickLog.PushBack(1);
    }
    pacing_.ticksAvailable -= run;
    return run;
}

void Game::UpdateClient()
{
    const int32_t run = TakeClientTickBudget();
    for (int32_t i = 0; i < run; ++i) {
        // Sent before the tick runs, so the checksum is the one cached by an earlier RunTick and
        // not that of the tick about to start.
        if (gameTimeTick % kReportPeriod == 0) {
            SimulationUpdatedCommand report;
            report.playerIndex = LocalPlayerIndex();
            report.gameTimeTick = gameTimeTick;
            report.checkSum = syncState_.cachedCheckSum;
            report.simulationUpdateTime = pacing_.tickDurations.Average();
            const PlayerSimulation* local = PlayerSync(LocalPlayerIndex());
            report.userActionCount = local ? local->userActionCount : 0.0f;
            commandSystem_.SendCommand(report);
        }
        pacing_.tickStartTime = WallSeconds();
        RunTick();
        pacing_.tickDurations.PushBack(WallSeconds() - pacing_.tickStartTime);
    }
    // The sleep is logged like a tick, so that artificial lag shows in the average this peer
    // reports.
    if (artificialLagMs > 0) {
        pacing_.tickStartTime = WallSeconds();
        std::this_thread::sleep_for(std::chrono::milliseconds(artificialLagMs));
        pacing_.tickDurations.PushBack(WallSeconds() - pacing_.tickStartTime);
    }
}

void Game::UpdateLocal()
{
    // A playback holds on its last state.
    if (recorder_.IsPlayingBack() && !recorder_.HasTicksToPlay())
        return;
    bool run = true;
    if (IsPaused()) {
        // A paused game still runs a tick for each queued single step, and each uses up one.
        run = singleStepCount > 0;
        if (run)
            --singleStepCount;
    }
    if (!run)
        return;
    CloseStallNotice();
    RunTick();
    // This path runs without waiting for a grant, so the stock may already be 0 and must not go
    // below.
    if (pacing_.ticksAvailable > 0)
        --pacing_.ticksAvailable;
    // RunTick has already moved the time on: after tick 10 with an empty stock, gameTimeTick is 11
    // and the commands go to tick 12.
    commandSystem_.SchedulePending(gameTimeTick + pacing_.ticksAvailable + 1);
}

void Game::ScheduleClump(CommandVector& commands)
{
    // Ticks already granted may run without further word, so commands are set beyond them: at tick
    // 50 with 5 available, they go to 56.
    commandSystem_.ScheduleClump(commands, gameTimeTick + pacing_.ticksAvailable + 1);
}

void Game::GrantTicks(int32_t count)
{
    // ticksAvailable falls as ticks run, while ticksGranted keeps the total, the bound against
    // which ReportCheckSum tests a tick.
    pacing_.ticksAvailable += count;
    pacing_.ticksGranted += count;
}

// --- Sync check ---

void Game::ReportCheckSum(int32_t tick, int32_t playerIndex, int32_t checkSum)
{
    // No peer runs past the ticks granted: a report beyond them is false,
    // and would only grow the table of slots.
    if (tick > pacing_.ticksGranted) {
        ReportError(u"Refused player %d's checksum report for tick %d: only %d ticks have been granted.\n",
                    playerIndex, tick, pacing_.ticksGranted);
        return;
    }
    SyncErrorInfo info;
    // False means there is nothing to tell. Otherwise the error goes out as a command, so that it
    // is not known to this peer alone.
    if (!syncState_.OnCheckSumReported(tick, playerIndex, checkSum, info))
        return;
    SyncErrorDetectedCommand detected;
    detected.info = info;
    commandSystem_.SendCommand(detected);
}

void Game::HandleSyncError(const SyncErrorInfo& info)
{
    const PathString path = syncState_.SaveSyncError(info, galaxy_, galaxy_.GetLocalPlayerIndex(), false);
    // An empty path means there is no file to announce.
    if (!path.View().empty())
        screens_->AddSystemMessage(FormatString(u"Saved SyncError: %s", path.View()));
}

} // namespace Tarv
