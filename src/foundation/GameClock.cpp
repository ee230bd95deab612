#include "foundation/GameClock.h"

namespace Tarv {

namespace {

GameClockCallback* g_gameClock = nullptr;

} // namespace

GameClockCallback* SetGameClock(GameClockCallback* clock)
{
    GameClockCallback* previous = g_gameClock;
    g_gameClock = clock;
    return previous;
}

double GetGameTime()
{
    return g_gameClock ? g_gameClock->GetGameTime() : 0.0;
}

} // namespace Tarv
