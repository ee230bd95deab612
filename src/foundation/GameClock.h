#pragma once
// Game time, in seconds of simulation, as the foundation sees it. The game
// owns the clock (each simulation tick adds 0.01 s) and installs itself here;
// game-time timers and presentation code below the game read it through this
// interface. With no clock installed game time stands at 0.

namespace Tarv {

class GameClockCallback {
public:
    virtual double GetGameTime() const = 0;

protected:
    ~GameClockCallback() = default;
};

// Installs the clock and returns the previous one (null: none).
GameClockCallback* SetGameClock(GameClockCallback* clock);
double GetGameTime();

} // namespace Tarv
