#pragma once
// What the commands ask of the game that runs them: its galaxy and clock,
// the command system's scheduling, the sync check, pause, saving, and the
// session, lobby and interface services the session commands drive. The
// game object implements it; until one is installed the answers are those
// of a machine alone, with no game, no network and no interface, that does
// nothing.

#include "foundation/InstalledCallback.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Tarv {

class Command;
class CommandVector;
class Entity;
class Galaxy;
class GalaxySetup;
class GameOptions;
class GameServerMigration;
class HostExeInfo;
class PingCallback;
class PlayerSetup;
class SyncErrorInfo;

class CommandGameCallback {
public:
    virtual ~CommandGameCallback() = default;

    // --- The game and its clock ---
    // The galaxy the game keeps for the whole run.
    virtual Galaxy* GameGalaxy() { return nullptr; }
    virtual int32_t CurrentTick() const { return 0; }
    virtual bool IsGameServer() const { return false; }
    virtual bool IsClientConnected() const { return false; }
    virtual bool IsPlayingBack() const { return false; }

    // --- The command system ---
    // Issues a command from this peer, as CommandSystem::SendCommand.
    virtual void SendCommand(Command& /*command*/) {}
    // Schedules the commands as one clump, which takes them over.
    virtual void ScheduleClump(CommandVector& /*commands*/) {}
    // Adds to the ticks this peer may run and to the ticks granted.
    virtual void GrantTicks(int32_t /*count*/) {}

    // --- Starting a game ---
    // The start's first steps on this peer: the session's game name to the
    // network, the mesh load times reset, the front end left.
    virtual void PrepareGameStart() {}
    virtual void ShowLoadingScreen(std::u16string_view /*raceName*/) {}
    virtual void CloseLoadingScreen() {}
    // The session is active, the command system's galaxy is the game's,
    // the next due autosave is skipped.
    virtual void BeginGameSession() {}
    // The debug switches a game starts without; every mesh loaded.
    virtual void PrepareGameResources() {}
    // Builds or loads the galaxy (Game::StartGame).
    virtual void StartGame(const GalaxySetup& /*setup*/, int32_t /*randomStreamSeed*/) {}
    // For a local player: focus, selection and camera on its first entity,
    // the HUD, the last-used race setting, the tutorial and the sync log.
    virtual void ShowLocalPlayerStart(bool /*isNewGame*/) {}

    // --- Sync check ---
    // A client's checksum report for a tick.
    virtual void ReportCheckSum(int32_t /*tick*/, int32_t /*playerIndex*/, int32_t /*checkSum*/) {}
    virtual void HandleSyncError(const SyncErrorInfo& /*info*/) {}

    // --- Pause and saving ---
    virtual void ToggleMultiPlayerPaused(int32_t /*playerIndex*/) {}
    virtual void SetMultiPlayerPaused(bool /*isPaused*/) {}
    // Saves the game under a plain file name into the saves folder.
    virtual void SaveGame(std::u16string_view /*fileName*/, bool /*isMultiplayer*/) {}

    // --- The lobby session ---
    // The game-setup session's player setup; null without a session.
    virtual PlayerSetup* SessionPlayerSetup() { return nullptr; }
    virtual void SetSessionGameOptions(const GameOptions& /*options*/) {}
    // Validates and takes the host's galaxy setup, comparing the checksum
    // of the scenario file.
    virtual void SetGalaxyCreationInfo(const GalaxySetup& /*setup*/, int32_t /*scenarioFileChecksum*/) {}
    virtual void SetServerMigration(const GameServerMigration& /*migration*/) {}

    // --- Between players ---
    // What a ping needs of the sensors, the names shown and the effects;
    // null: pings mark their target quietly.
    virtual PingCallback* PingServices() { return nullptr; }

    // --- Chat (system messages go through foundation/SystemMessage.h) ---
    virtual void AddChatMessage(int32_t /*fromPlayer*/, int32_t /*messageType*/, std::u16string_view /*text*/) {}
    // Whether the playback bar shows every player's messages.
    virtual bool IsPlaybackShowingEverything() const { return false; }
    // A line of the front end's game lobby chat; nothing without a lobby.
    virtual void AddLobbyChatLine(std::u16string_view /*line*/) {}
};

inline CommandGameCallback& GetCommandGameCallback()
{
    return InstalledCallback<CommandGameCallback>::Get();
}
// Null installs none; answers the previous one.
inline CommandGameCallback* SetCommandGameCallback(CommandGameCallback* callback)
{
    return InstalledCallback<CommandGameCallback>::Set(callback);
}

} // namespace Tarv
