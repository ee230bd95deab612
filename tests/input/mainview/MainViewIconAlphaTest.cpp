// How opaque the main view draws its icons around the star system in focus.
#include "facets/movement/IOrbitBody.h"
#include "input/mainview/MainViewIconAlpha.h"
#include "input/mainview/MainViewWorld.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

class MainViewIconAlpha : public TestKit::MainViewWorld {
protected:
    void SetUp() override
    {
        MainViewWorld::SetUp();
        VisibilityDistanceData& distances = GetGameplayConstants().visibilityDistance;
        distances.veryDistantIconFadeNearThresholdDistance = 1000.0f;
        distances.veryDistantIconFadeFarThresholdDistance = 3000.0f;
    }
};

TEST_F(MainViewIconAlpha, WithoutAFocusBodyEveryIconKeepsItsAlpha)
{
    SetMainViewIconFocus(icons, {nullptr, 2000.0f});
    EXPECT_EQ(icons.focusSystemIconAlpha, 1.0f);
    EXPECT_EQ(icons.otherSystemIconAlpha, 1.0f);
    EXPECT_EQ(GetMainViewIconAlpha(*cruiser, icons, 0.75f, 5000.0f, nullptr, false), 0.75f);
}

TEST_F(MainViewIconAlpha, TheFocusSystemFadesFromItsGravityWellInToAFifth)
{
    const float well = GetOrbitBodyMoveAreaRadius(*planet);
    ASSERT_GT(well, 0.0f);
    SetMainViewIconFocus(icons, {planet, well});
    EXPECT_EQ(icons.focusSystemIconAlpha, 1.0f);
    SetMainViewIconFocus(icons, {planet, 0.0f});
    EXPECT_FLOAT_EQ(icons.focusSystemIconAlpha, 0.2f);
    // 2000 lies halfway from the near threshold 1000 to the far 3000.
    SetMainViewIconFocus(icons, {planet, 2000.0f});
    EXPECT_FLOAT_EQ(icons.otherSystemIconAlpha, 0.5f);
    // An icon at the focus body keeps its alpha; the focus body itself,
    // at no body of its own, takes the focus factor.
    EXPECT_EQ(GetMainViewIconAlpha(*cruiser, icons, 0.5f, 9000.0f, nullptr, false), 0.5f);
    // While a front-end screen is up nothing fades.
    SetMainViewIconFocus(icons, {planet, 0.0f});
    EXPECT_EQ(GetMainViewIconAlpha(*planet, icons, 0.5f, 9000.0f, nullptr, true), 0.5f);
}

} // namespace
} // namespace Tarv
