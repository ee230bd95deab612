#pragma once
// Game time, in seconds of simulation, as the foundation sees it. The game
// owns the clock (each simulation tick adds 0.01 s) and installs itself here;
// game-time timers and presentation code below the game read it through this
// interface. With no clock installed game time stands at 0.

namespace Tarv {

class GameClockCallback {
public:
    virtual ~GameClockCallback() = default;

    virtual double GetGameTime() const { return 0.0; }
};

// Installs the clock and returns the previous one (null: none).
GameClockCallback* SetGameClock(GameClockCallback* clock);
double GetGameTime();

} // namespace Tarv
