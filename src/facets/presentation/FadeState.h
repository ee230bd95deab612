#pragma once
// The fade of an interface element that appears and disappears gradually:
// a direction, a level the owner draws as an alpha, a flag that makes the
// next step report a change, and a timer on real time. A fade is interface
// state only: it never enters the simulation, a saved game or a checksum.

#include "foundation/Timer.h"

namespace Tarv {

struct FadeState {
    // True moves the value towards 1, false towards 0.
    bool fadingIn = false;
    float value = 0.0f;
    // The next step reports a change even when the value stays.
    bool reportOnce = false;
    RealTimer timer;
};

// One step: the seconds since the last step (a first step starts the timer
// and so counts nothing before it) times the rate, towards the direction's
// end; the timer restarts. With the reverse flag, a value at its end turns
// the direction. True when the value moved or a report was owed.
bool UpdateFade(FadeState& fade, float ratePerSecond, bool reverseAtEnd);

// Turn the direction. A running timer restarts, so the next step counts
// only the time since the turn; a stopped one stays stopped. The value and
// the report flag are left alone.
void FadeIn(FadeState& fade);
void FadeOut(FadeState& fade);

} // namespace Tarv
