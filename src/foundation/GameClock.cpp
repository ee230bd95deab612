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

} // namespace Tarv
