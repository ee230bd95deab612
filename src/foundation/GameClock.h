#pragma once
// Game time as the foundation sees it: seconds of simulation and the
// simulation frame counter. The game owns the clock (each simulation tick
// adds 0.01 s and one frame) and installs itself here; game-time timers, the
// galaxy's periodic passes and presentation code below the game read it
// through this interface. With no clock installed game time stands at 0.

#include <cstdint>

namespace Tarv {

class GameClockCallback {
public:
    virtual ~GameClockCallback() = default;

    virtual double GetGameTime() const { return 0.0; }
    // The ticks run since the game started: the frame whose passes are
    // running, counted before the tick ends.
    virtual int32_t GetGameTick() const { return 0; }
};

// Installs the clock and returns the previous one (null: none).
GameClockCallback* SetGameClock(GameClockCallback* clock);
double GetGameTime();
// Game time as the simulation's saved times hold it, in single precision.
inline float GetGameTimeFloat()
{
    return static_cast<float>(GetGameTime());
}
int32_t GetGameTick();

} // namespace Tarv
