#pragma once
// The game: it builds the game-level systems (the entity pool and the
// galaxy, the command system, the sync check, the game events), loads
// their data in Init, runs one frame in Update (network pump, the game's
// ticks or the front end) and Render, and releases everything in Shutdown.
// It starts and ends a session, owns pause and game speed, and runs the
// fixed 0.01-second simulation tick with the pacing that keeps peers in
// lockstep.
//
// Several games may live in one process (the peers of a test, joined by
// InMemoryNetwork). The simulation clock, the simulation random stream and
// the receiver of commands are the process's; a game takes them over for
// the time its work runs (Scope), and gives them back after, so each game
// draws and counts only its own.
//
// The screens (front end, HUD, windows, camera, chat) are left to the
// layers above behind GameScreensCallback; networking behind
// CommandTransport.

#include "entitytypes/system/EntityPool.h"
#include "foundation/GameClock.h"
#include "foundation/RandomStream.h"
#include "foundation/Timer.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedLoopVector.h"
#include "galaxy/Galaxy.h"
#include "game/GameEventSystem.h"
#include "game/commands/CommandGameCallback.h"
#include "game/achievements/Achievements.h"
#include "game/core/GameScreensCallback.h"
#include "game/core/GameSetupFlowCallback.h"
#include "game/recording/Recorder.h"
#include "game/save/SavedGame.h"
#include "game/stats/GameStats.h"
#include "game/sync/SyncState.h"
#include "game/transport/CommandSystem.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tarv {

class CommandTransport;
struct SavedFileEntry;
class PlayerSimulation;
class Game;

// Who watches the game run: a recorder, a test's checksum trace.
class GameTickObserver {
public:
    // The galaxy is built, before its first tick.
    virtual void OnGameStarted(Game& /*game*/) {}
    // After the tick's checksum, before the clock moves on.
    virtual void OnTickRun(Game& game, int32_t tick) = 0;

protected:
    ~GameTickObserver() = default;
};

// The multiplayer tick pacing.
struct GamePacing {
    // Ticks this peer may still run; raised by each UPDATESIMULATION.
    int32_t ticksAvailable = 0;
    int32_t ticksGranted = 0;
    // One entry per client frame: 1 ran no tick, 3 one, 2 two.
    FixedLoopVector<int32_t, 1000> frameTickLog;
    int32_t stallFrameCount = 0;
    bool isSomeoneLagging = false;
    // Wall-clock seconds of the server's next report of every client.
    float nextClientReportTime = 0.0f;
    bool isStallNoticeShown = false;
    bool isStallNoticeOpen = false;
    bool haveTicksRun = false;
    float tickStartTime = 0.0f;
    // Wall-clock seconds of the last measured ticks (and sleeps).
    FixedLoopVector<float, 100> tickDurations;
};

class Game final : public CommandGameCallback, public CommandSystemHost, public GameClockCallback {
public:
    static constexpr int32_t kGrantedTicks = 5;
    static constexpr int32_t kReportPeriod = 100;
    static constexpr int32_t kReservedClumps = 10000;
    static constexpr int32_t kStallFramesBeforeNotice = 100;
    static constexpr float kClientReportSeconds = 5.0f;
    static constexpr double kTickSeconds = static_cast<double>(0.01f);
    static constexpr int32_t kSinglePlayerSaveKind = 0;
    static constexpr int32_t kMultiPlayerSaveKind = 1;
    static constexpr int32_t kSinglePlayerAutoSaveKind = 2;
    static constexpr int32_t kMultiPlayerAutoSaveKind = 3;

    // The game's work on the process's clock, random stream and command
    // receiver while it lives; nested scopes of one game are free.
    class Scope {
    public:
        explicit Scope(Game& game);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Game& game_;
    };

    Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    ~Game() override;

    // Loads the game's data (unless the process has loaded it: a test's
    // scenario kit, a second game) and starts the session-independent
    // systems. Always true.
    bool Init(bool loadData = true);
    void Shutdown();
    // One frame.
    void Update();
    void Render(bool skipOverlays);

    // Null: this peer is alone.
    void SetTransport(CommandTransport* transport);
    // Null: no screens.
    void SetScreens(GameScreensCallback* screens);
    // The game setup's lobby, which the lobby commands change; null: none.
    void SetSessionPlayerSetup(PlayerSetup* setup) { sessionPlayerSetup_ = setup; }
    void SetTickObserver(GameTickObserver* observer) { tickObserver_ = observer; }
    // The flow that checks the host's galaxy setup; null: none, the setup
    // is dropped.
    void SetSetupFlow(GameSetupFlowCallback* flow) { setupFlow_ = flow; }

    // --- Session ---
    void StartGame(const GalaxySetup& setup, int32_t randomSeed) override;
    void EndGame(bool saveStats);
    void ResetGameSession(bool saveStats);
    void ChangeLocalPause(bool pause, bool announce);
    void ToggleIsMultiPlayerPaused(int32_t requestingPlayerIndex);
    void StepGameSpeed(bool up);
    bool IsPaused() const;

    // --- Ticks ---
    void RunTick();
    void UpdateGame();
    void UpdateServer();
    void UpdateClient();
    void UpdateLocal();
    int32_t ComputeSchedulingDelay() const;
    int32_t GetPlayerLatencyInTicks(int32_t slot) const;
    void CheckLaggingPlayers();
    void SendPlayerClientInfos();
    int32_t TakeClientTickBudget();

    // Issues a command from this peer, in the game's scope.
    void Send(Command& command);

    // --- Saved games and recordings ---
    // Saves under a plain file name in the kind's folder (kinds 4 to 7 a
    // recording); false when nothing was written (a name that is not a
    // plain file name, a kind outside 0 .. 7, a file that cannot be
    // written). The file is written whole or not at all.
    bool SaveGame(std::u16string_view name, int32_t kind, bool announce);
    // Into the galaxy (started, empty): a saved game, or for kinds 4 to 7
    // the playback of a recording. False when the file is missing or was
    // refused; the game then holds nothing of it.
    bool LoadGame(int32_t kind, std::u16string_view name);
    void WriteSavedGame(Archive& archive);
    SavedGameRead ReadSavedGame(Archive& archive);
    bool DoesSaveFileExist(int32_t kind, std::u16string_view name) const;
    void ListSavedFiles(int32_t kind, std::vector<SavedFileEntry>& list) const;
    bool DeleteSavedFile(int32_t kind, std::u16string_view name);
    // Step 9 of every tick.
    void AutoSaveIfDue();

    Galaxy& GetGalaxy() { return galaxy_; }
    CommandSystem& Commands() { return commandSystem_; }
    SyncState& Sync() { return syncState_; }
    GamePacing& Pacing() { return pacing_; }
    const GamePacing& Pacing() const { return pacing_; }
    GameEventSystem& GameEvents() { return gameEvents_; }
    GameStats& Stats() { return gameStats_; }
    Achievements& GetAchievements() { return achievements_; }
    Recorder& Recording() { return recorder_; }
    // The pacing record of a normal player (0..9); null for none.
    PlayerSimulation* PlayerSync(int32_t playerIndex) const;
    RandomStream& SimulationRandom();

    int32_t gameTimeTick = 0;
    double gameTimeSeconds = 0.0;

    bool isSessionActive = false;
    bool isGameRunning = false;
    // The player quit the game for the front end; cleared when the next
    // game starts.
    bool isQuitting = false;
    int32_t localPauseCount = 0;
    int32_t singleStepCount = 0;
    int32_t pauseScreenshotIndex = 0;
    int32_t pauseChangeTick = 0;
    bool isMultiPlayerPaused = false;
    int32_t multiPlayerPausesUsed = 0;
    int32_t gameSpeed = 1;
    float tickInterpolation = 0.0f;
    float simulatedTimeSinceRender = 0.0f;
    // A debug menu's artificial lag, milliseconds.
    int32_t artificialLagMs = 0;
    // A recorded game plays back: its commands are in the clumps already,
    // none is undone or issued.
    bool isPlayingBack = false;
    // The start of a game skips the autosave due on its first tick.
    bool skipNextAutoSave = false;

    // --- GameClockCallback ---
    double GetGameTime() const override { return gameTimeSeconds; }
    int32_t GetGameTick() const override { return gameTimeTick; }

    // --- CommandSystemHost ---
    int32_t LocalPlayerIndex() const override { return galaxy_.GetLocalPlayerIndex(); }
    int32_t PlayerIndexOfPeer(uint32_t networkId) const override;
    bool IsMigrating() const override;

    // --- CommandGameCallback ---
    Galaxy* GameGalaxy() override { return &galaxy_; }
    int32_t CurrentTick() const override { return gameTimeTick; }
    bool IsGameServer() const override { return commandSystem_.IsServer(); }
    bool IsClientConnected() const override { return commandSystem_.IsClientConnected(); }
    bool IsPlayingBack() const override { return isPlayingBack; }
    void SendCommand(Command& command) override { Send(command); }
    void ScheduleClump(CommandVector& commands) override;
    void GrantTicks(int32_t count) override;
    void PrepareGameStart() override { screens_->PrepareGameStart(); }
    void ShowLoadingScreen(std::u16string_view raceName) override { screens_->ShowLoadingScreen(raceName); }
    void CloseLoadingScreen() override { screens_->CloseLoadingScreen(); }
    void BeginGameSession() override;
    void PrepareGameResources() override;
    void ShowLocalPlayerStart(bool isNewGame) override;
    void ReportCheckSum(int32_t tick, int32_t playerIndex, int32_t checkSum) override;
    void HandleSyncError(const SyncErrorInfo& info) override;
    void ToggleMultiPlayerPaused(int32_t playerIndex) override { ToggleIsMultiPlayerPaused(playerIndex); }
    void SetMultiPlayerPaused(bool isPaused) override { isMultiPlayerPaused = isPaused; }
    void AddChatMessage(int32_t fromPlayer, int32_t messageType, std::u16string_view text) override
    {
        screens_->AddChatMessage(fromPlayer, messageType, text);
    }
    bool IsPlaybackShowingEverything() const override { return screens_->IsPlaybackShowingEverything(); }
    PlayerSetup* SessionPlayerSetup() override { return sessionPlayerSetup_; }
    void SetServerMigration(const GameServerMigration& migration) override;
    void SetGalaxyCreationInfo(const GalaxySetup& setup, int32_t scenarioFileChecksum) override
    {
        if (setupFlow_)
            setupFlow_->OnGalaxyCreationInfo(setup, scenarioFileChecksum);
    }
    void AddLobbyChatLine(std::u16string_view line) override { screens_->AddLobbyChatLine(line); }
    void SaveGame(std::u16string_view fileName, bool isMultiplayer) override
    {
        SaveGame(fileName, isMultiplayer ? kMultiPlayerSaveKind : kSinglePlayerSaveKind, true);
    }

private:
    void Activate();
    void Deactivate();
    void RunGameFrames();
    void RunTicksOnce();
    // Ticks run again: a stall's notice is closed.
    void CloseStallNotice();
    void AddStringMessage(std::u16string_view stringId);
    float WallSeconds() const;
    // The remote human slots: held by a human on another peer.
    bool IsRemoteHumanSlot(int32_t slot) const;
    void LoadData();
    void ReleaseData();
    SavedGameParts Parts();
    void ShowFileError(std::u16string_view textId, std::u16string_view path);
    void WriteStatsFile(std::u16string_view savePath);
    void ReadStatsFile(std::u16string_view savePath);

    GameScreensCallback noScreens_;
    GameScreensCallback* screens_ = &noScreens_;
    GameTickObserver* tickObserver_ = nullptr;
    GameSetupFlowCallback* setupFlow_ = nullptr;
    PlayerSetup* sessionPlayerSetup_ = nullptr;
    GamePacing pacing_;
    EntityPool entityPool_;
    Galaxy galaxy_;
    SyncState syncState_;
    CommandSystem commandSystem_;
    GameEventSystem gameEvents_;
    GameStats gameStats_;
    Recorder recorder_;
    Achievements achievements_;
    RealTimer tickTimer_;
    // The simulation stream while the game is out of scope; the process's
    // while in it.
    RandomStream random_;
    bool dataLoaded_ = false;

    int32_t scopeDepth_ = 0;
    GameClockCallback* previousClock_ = nullptr;
    CommandGameCallback* previousCommandGame_ = nullptr;
    PlayerWinCallback* previousWin_ = nullptr;
};

} // namespace Tarv
