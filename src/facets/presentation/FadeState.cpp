/*
 * Moves a fade's value between 0 and 1 by elapsed real time, with a timer restarted at each step
 * and turn.
 */
#include "facets/presentation/FadeState.h"

#include <algorithm>
#include <utility>

namespace Tarv {

namespace {

void TurnFade(FadeState& fade, bool fadingIn)
{
    fade.fadingIn = fadingIn;
    if (fade.timer.IsValid())
        fade.timer.Start();
}

} // namespace

bool UpdateFade(FadeState& fade, float ratePerSecond, bool reverseAtEnd)
{
    if (!fade.timer.IsValid())
        fade.timer.Start();
    const float step = fade.timer.GetElapsedSeconds() * ratePerSecond;
    fade.timer.Start();

    bool changed = false;
    if (fade.fadingIn) {
        if (fade.value < 1.0f) {
            // Clamped at the end: value 0.9 with a step of 0.25 gives 1.0, not 1.15.
            fade.value = std::min(fade.value + step, 1.0f);
            changed = true;
        } else if (reverseAtEnd) {
            // Turning takes a step of its own: the value stays at 1 and starts down on the next
            // step.
            fade.fadingIn = false;
        }
    } else {
        if (fade.value > 0.0f) {
            fade.value = std::max(fade.value - step, 0.0f);
            changed = true;
        } else if (reverseAtEnd) {
            fade.fadingIn = true;
        }
    }
    // The exchange comes first so the owed report is cleared even when the value changed too.
    return std::exchange(fade.reportOnce, false) || changed;
}

void FadeIn(FadeState& fade)
{
    TurnFade(fade, true);
}

void FadeOut(FadeState& fade)
{
    TurnFade(fade, false);
}

} // namespace Tarv
