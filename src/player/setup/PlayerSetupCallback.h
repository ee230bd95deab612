#pragma once
// What the lobby setup asks of the layers above it: the network's view of
// this machine, the commands that carry setup changes between host and
// clients, the game-setup flow's galaxy set-up, the online lobby and the
// message window. The network, command and front-end layers implement it;
// until one is installed the answers are those of a machine alone, with
// no lobby, that sends nothing.

#include "facets/constants/GameOptions.h"
#include "foundation/InstalledCallback.h"
#include "player/setup/HostExeInfo.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class PlayerSetupSlot;
struct PlayerSetupSnapshot;

class PlayerSetupCallback {
public:
    virtual ~PlayerSetupCallback() = default;

    // This machine's network player id.
    virtual uint32_t LocalNetworkPlayerID() const { return 0; }
    // Whether the game client is connected to a host.
    virtual bool IsClientConnected() const { return false; }
    // The online lobby client's state; 2 is signed in.
    virtual int32_t OnlineLobbyState() const { return 0; }
    // Teams times players per team of an online game type; -1 for a type
    // the table lacks.
    virtual int32_t OnlineGameTypePlayerCount(int32_t /*gameType*/) const { return -1; }

    // ChangePlayerSetupSlotCommand (id 2) through the command system.
    virtual void SendChangeSlotCommand(int32_t /*slotIndex*/, const PlayerSetupSlot& /*slot*/) {}
    // SetGalaxyCreationInfoCommand (id 4) with the flow's galaxy set-up.
    virtual void SendGalaxyCreationInfo(int32_t /*scenarioChecksum*/) {}
    // ChangeClientPlayerSetupTypeCommand (id 3).
    virtual void SendClientSetupType(int32_t /*setupType*/, const GameOptions& /*options*/,
                                     const HostExeInfo& /*host*/)
    {
    }
    // The hosted game's settings to the online lobby.
    virtual void SendHostedGameSettings(const PlayerSetupSnapshot& /*snapshot*/) {}

    // The game-setup flow's galaxy set-up: its options and the saved game
    // it resumes (empty for a new game).
    virtual GameOptions SetupGameOptions() const { return GameOptions(); }
    virtual std::u16string_view SetupSavedGameFileName() const { return {}; }
    // This program's compatibility stamp.
    virtual ExeStats LocalExeStats() const { return ExeStats(); }
    // Whether a multiplayer saved game, or a multiplayer autosave, of the
    // name exists.
    virtual bool MultiplayerSavedGameExists(std::u16string_view /*name*/, bool /*autosave*/) const { return false; }

    // Leaves the game lobby the client is in.
    virtual void LeaveGameLobby() {}
    // Shows a message under the network-error title; the string id and the
    // text it formatted to.
    virtual void ShowNetworkError(std::u16string_view /*stringId*/, std::u16string_view /*text*/) {}
};

inline PlayerSetupCallback& GetPlayerSetupCallback()
{
    return InstalledCallback<PlayerSetupCallback>::Get();
}
// Null installs none; answers the previous one.
inline PlayerSetupCallback* SetPlayerSetupCallback(PlayerSetupCallback* callback)
{
    return InstalledCallback<PlayerSetupCallback>::Set(callback);
}

// Installs the callback for the scope's life, then the previous one again.
class ScopedPlayerSetupCallback {
public:
    explicit ScopedPlayerSetupCallback(PlayerSetupCallback& callback) : previous_(SetPlayerSetupCallback(&callback)) {}
    ~ScopedPlayerSetupCallback() { SetPlayerSetupCallback(previous_); }
    ScopedPlayerSetupCallback(const ScopedPlayerSetupCallback&) = delete;
    ScopedPlayerSetupCallback& operator=(const ScopedPlayerSetupCallback&) = delete;

private:
    PlayerSetupCallback* previous_;
};

} // namespace Tarv
