#pragma once
// Stands in for the game's simulation clock until the game object runs the
// fixed-step loop: each tick is one frame and 0.01 s of game time (the
// single-precision step added to the double seconds). Installed as the game
// clock while it lives.

#include "foundation/GameClock.h"

#include <cstdint>

namespace Tarv::TestKit {

class GameSimulationClock final : public GameClockCallback {
public:
    GameSimulationClock() : previous_(SetGameClock(this)) {}
    ~GameSimulationClock() override { SetGameClock(previous_); }
    GameSimulationClock(const GameSimulationClock&) = delete;
    GameSimulationClock& operator=(const GameSimulationClock&) = delete;

    double GetGameTime() const override { return seconds; }
    int32_t GetGameTick() const override { return tick; }
    // The end of a tick: the frame counter and game time move on.
    void EndTick()
    {
        ++tick;
        seconds += static_cast<double>(0.01f);
    }

    int32_t tick = 0;
    double seconds = 0.0;

private:
    GameClockCallback* previous_;
};

} // namespace Tarv::TestKit
