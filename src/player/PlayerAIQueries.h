#pragma once
// What the computer player's parts ask of a player's AI record alike: its
// style, whether it has grown (or the game has run) far enough for a step,
// and the players it has discovered. The mission planners and the build
// planners both ask, so the answers live with the record.

#include "facets/constants/PlayerAISharedDef.h"
#include "foundation/containers/FixedVector.h"

#include <cstdint>

namespace Tarv {

class PlayerFacet;

// Aggressive to Economic: the lobby's choice, else the offset drawn at the
// start; always Aggressive for a player beyond the ten.
AIStyle GetPlayerAIStyle(const PlayerFacet& player);
// The bids the player places against a pirate raid on it: one draw of the
// shared stream gives 1 to the style's "MaxBountyBidCount" (at least 1;
// exactly 1 beyond the ten). Drawn at the start and whenever the bounty
// planner takes the turn.
int32_t DrawBountyBidCount(const PlayerFacet& player);
// The player has owned n planets at once, or (owning none yet) sees a
// player with n, or the game has run more than the minutes.
bool HasPlayerReachedPlanetCount(const PlayerFacet& player, int32_t n, float minutes);

// The indices of the players a player has discovered, in index order;
// those beyond the capacity are left out.
using KnownPlayerIndices = FixedVector<int32_t, 32>;
KnownPlayerIndices CollectKnownPlayerIndices(PlayerFacet& player);

} // namespace Tarv
