#pragma once
// The local player's result that the lobby service is told when an online
// game ends: who played, how it ended, how long it ran, and the newest
// sample of the player's statistics.

#include "net/lobby/QORRecords.h"

namespace Tarv {

class Game;

// Not valid (all zero) when the game has no local player. The two integer
// lists of the report are left empty: the player record keeps none.
QORGameResultReport BuildGameResultReport(Game& game);

} // namespace Tarv
