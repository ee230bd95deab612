// Fades on real time: the step, and the toggles that turn a fade around.
#include "facets/presentation/FadeState.h"

#include "support/FakeTicks.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

class FadeStateTest : public ::testing::Test {
protected:
    TestKit::FakeTicks ticks;
    FadeState fade;
};

// The time before the first step never counts, also after a toggle:
// the toggle leaves the timer stopped, the step starts it.
TEST_F(FadeStateTest, ToggleBeforeTheFirstStepKeepsTheTimerStopped)
{
    FadeIn(fade);
    EXPECT_TRUE(fade.fadingIn);
    EXPECT_FALSE(fade.timer.IsValid());

    ticks.Advance(5.0);
    EXPECT_TRUE(UpdateFade(fade, 1.0f, false));
    EXPECT_FLOAT_EQ(fade.value, 0.0f);
    EXPECT_TRUE(fade.timer.IsValid());

    ticks.Advance(0.25);
    UpdateFade(fade, 2.0f, false);
    EXPECT_FLOAT_EQ(fade.value, 0.5f);
}

// Stepped at 10 s, fading out at 0; turned in at 11 s; stepped at 11.25 s
// at rate 1: only the 0.25 s since the turn counts.
TEST_F(FadeStateTest, FadeInOnARunningFadeCountsOnlyTheTimeSinceTheToggle)
{
    UpdateFade(fade, 1.0f, false);
    ticks.Advance(1.0);
    FadeIn(fade);
    EXPECT_FLOAT_EQ(fade.value, 0.0f);
    ticks.Advance(0.25);
    EXPECT_TRUE(UpdateFade(fade, 1.0f, false));
    EXPECT_FLOAT_EQ(fade.value, 0.25f);
}

// Turning to the direction it already has still drops the time since the
// last step; FadeOut likewise.
TEST_F(FadeStateTest, ATurnToTheSameDirectionStillRestartsTheTimer)
{
    fade.fadingIn = true;
    UpdateFade(fade, 1.0f, false);
    ticks.Advance(0.5);
    FadeIn(fade);
    ticks.Advance(0.125);
    UpdateFade(fade, 1.0f, false);
    EXPECT_FLOAT_EQ(fade.value, 0.125f);

    ticks.Advance(0.5);
    FadeOut(fade);
    EXPECT_FLOAT_EQ(fade.value, 0.125f);
    ticks.Advance(0.025);
    UpdateFade(fade, 1.0f, false);
    EXPECT_NEAR(fade.value, 0.1f, 1e-5f);
}

// At 0 and fading out the value stays and nothing is reported, however
// often it is turned out again; a toggle leaves an owed report alone.
TEST_F(FadeStateTest, AFadeAtItsEndStaysAndReportsOnlyWhatIsOwed)
{
    UpdateFade(fade, 1.0f, false);
    ticks.Advance(1.0);
    FadeOut(fade);
    EXPECT_FALSE(UpdateFade(fade, 1.0f, false));
    EXPECT_FLOAT_EQ(fade.value, 0.0f);

    fade.reportOnce = true;
    FadeOut(fade);
    EXPECT_TRUE(fade.reportOnce);
    ticks.Advance(1.0);
    EXPECT_TRUE(UpdateFade(fade, 1.0f, false));
    EXPECT_FALSE(fade.reportOnce);
    EXPECT_FALSE(UpdateFade(fade, 1.0f, false));
    EXPECT_FLOAT_EQ(fade.value, 0.0f);
}

// A step clamps at the end; with the reverse flag the step that finds the
// value at its end turns the direction, without it the fade stays.
TEST_F(FadeStateTest, StepsClampAndTurnAtTheEndsWhenAsked)
{
    struct Case {
        bool fadingIn;
        float value;
        bool reverse;
        float valueAfterFirst;
        bool turnedAfterSecond;
    };
    const Case cases[] = {
        {true, 0.75f, false, 1.0f, false},
        {true, 0.75f, true, 1.0f, true},
        {false, 0.25f, false, 0.0f, false},
        {false, 0.25f, true, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "in " << c.fadingIn << " reverse " << c.reverse);
        FadeState state;
        state.fadingIn = c.fadingIn;
        state.value = c.value;
        UpdateFade(state, 1.0f, c.reverse);
        ticks.Advance(0.5);
        EXPECT_TRUE(UpdateFade(state, 1.0f, c.reverse));
        EXPECT_FLOAT_EQ(state.value, c.valueAfterFirst);
        EXPECT_EQ(state.fadingIn, c.fadingIn);
        ticks.Advance(0.5);
        EXPECT_FALSE(UpdateFade(state, 1.0f, c.reverse));
        EXPECT_EQ(state.fadingIn != c.fadingIn, c.turnedAfterSecond);
    }
}

} // namespace
} // namespace Tarv
