/*
 * Answers time and tick queries from the installed clock; without one the interface's defaults
 * make both 0.
 */
#include "foundation/GameClock.h"

#include "foundation/InstalledCallback.h"

namespace Tarv {

GameClockCallback* SetGameClock(GameClockCallback* clock)
{
    return InstalledCallback<GameClockCallback>::Set(clock);
}

double GetGameTime()
{
    return InstalledCallback<GameClockCallback>::Get().GetGameTime();
}

int32_t GetGameTick()
{
    return InstalledCallback<GameClockCallback>::Get().GetGameTick();
}

} // namespace Tarv
