#pragma once
// Where a ship retreats to, judged from its player's knowledge: the nearest
// neighbour of its orbit body that is a friendly planet, else a neutral
// one, else any planet. The orders reach it through their player-search
// callback, which the galaxy installs.

namespace Tarv {

void InstallRetreatSearch();

} // namespace Tarv
