#pragma once
// What a player's win tells the game above the players: the local
// player's won-game achievements are checked there. The game installs it;
// without one a win tells nobody.

#include "foundation/InstalledCallback.h"

namespace Tarv {

class PlayerFacet;

class PlayerWinCallback {
public:
    virtual ~PlayerWinCallback() = default;
    // The player was just marked as the winner.
    virtual void OnPlayerWon(const PlayerFacet& /*player*/) {}
};

inline PlayerWinCallback* SetPlayerWinCallback(PlayerWinCallback* callback)
{
    return InstalledCallback<PlayerWinCallback>::Set(callback);
}

inline PlayerWinCallback& GetPlayerWinCallback()
{
    return InstalledCallback<PlayerWinCallback>::Get();
}

} // namespace Tarv
