#pragma once
// What a command asks of the game it runs in. Commands execute inside a
// game's frame (session commands on arrival, simulation commands in the
// tick); the game whose frame runs installs itself here for that time, so
// several games in one process (the peers of a test, a local game beside a
// preview) each get their own commands. With no game installed the answers
// are those of no game: nothing runs, nothing is scheduled.

#include "foundation/InstalledCallback.h"

#include <cstdint>

namespace Tarv {

class Command;
class CommandVector;
class GalaxySetup;
class PlayerSetup;
class SyncErrorInfo;

class GameSession {
public:
    virtual ~GameSession() = default;

    // --- The network around this peer ---
    // This peer runs the game server.
    virtual bool IsServer() const { return false; }
    // This peer's game client is connected to a server.
    virtual bool IsClientConnected() const { return false; }
    // A recording plays back (class-3 commands are refused, reservations
    // are not undone).
    virtual bool IsPlayingBack() const { return false; }

    // --- Commands ---
    // Issues a command from this peer (the caller keeps it).
    virtual void SendCommand(Command& /*command*/) {}
    // The server's grant (UPDATESIMULATION): the commands as one clump,
    // which takes them over (the list is left empty), then the ticks.
    virtual void ScheduleGrant(CommandVector& /*commands*/, int32_t /*ticks*/) {}

    // --- Session ---
    // The start-game command on this peer: the session begins, the command
    // system runs against the game's galaxy, the player system takes the
    // setup and finds the local player, the galaxy is built from the setup
    // and the seed, and the sync log opens.
    virtual void StartSession(const GalaxySetup& /*galaxySetup*/, const PlayerSetup& /*playerSetup*/,
                              int32_t /*randomSeed*/)
    {
    }
    virtual void ToggleIsMultiPlayerPaused(int32_t /*requestingPlayerIndex*/) {}
    virtual void SetMultiPlayerPaused(bool /*paused*/) {}

    // --- Sync check ---
    // A client's checksum report for a tick (SIMULATIONUPDATED, on the
    // server).
    virtual void OnCheckSumReported(int32_t /*tick*/, int32_t /*playerIndex*/, int32_t /*checkSum*/) {}
    // A detected sync error (SyncErrorDetected, on every peer).
    virtual void SaveSyncError(const SyncErrorInfo& /*info*/) {}
};

// The game whose frame runs, or a stand-in of no game.
inline GameSession& GetGameSession()
{
    return InstalledCallback<GameSession>::Get();
}
// Null installs none; answers the previous one.
inline GameSession* SetGameSession(GameSession* session)
{
    return InstalledCallback<GameSession>::Set(session);
}

} // namespace Tarv
