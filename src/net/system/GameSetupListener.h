#pragma once
// What the network system tells the game setup flow above it of the game
// client's outcomes outside a running game, after its own handling (the
// refused client disconnected, the lost server shut down), and asks of
// the setup it sends. Every operation does nothing (or answers none)
// unless overridden.

#include <cstdint>

namespace Tarv {

class GalaxySetup;

class GameSetupListener {
public:
    // The client's end point answered; the join is under way.
    virtual void OnGameServerConnected() {}
    // The connection to the game server is gone (code 0: closed on
    // purpose, by either side).
    virtual void OnGameServerDisconnected(int32_t /*code*/) {}
    // A LAN game asks for its password before the join.
    virtual void OnGamePasswordRequested() {}
    virtual void OnJoinResult(int32_t /*result*/) {}
    // The galaxy setup the host chose, which its setup commands carry;
    // null: none chosen.
    virtual const GalaxySetup* SetupGalaxy() const { return nullptr; }

protected:
    ~GameSetupListener() = default;
};

} // namespace Tarv
