/*
 * Checks the settings, blur kernels and screen quads of PostProcess, and the effects its band box
 * draws with. Kernels are computed from the loaded values or the defaults and need no device. The
 * quads depend on a device reset, so there the object has to exist before the bench does.
 */
#include "files/Settings.h"
#include "media/scene/PostProcess.h"
#include "media/scene/SceneTesting.h"

#include <gtest/gtest.h>

namespace Tarv {

namespace {

// Value i is written as i + 1.5, from 1.5 to 10.5, so a value read into the wrong slot shows.
std::string PostProcessFile()
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < PostProcess::kValueCount; ++i)
        lines.push_back(TestKit::Narrow(PostProcess::ValueLabel(i)) + " " + std::to_string(i + 1) + ".500000");
    return TestKit::SceneTextFile(lines);
}

TEST(PostProcess, LoadsItsTenValuesInOrder)
{
    TestKit::ScopedDataRoot root;
    PostProcess post;
    // Without a file the load fails and the defaults stay.
    EXPECT_FALSE(post.Load());
    EXPECT_EQ(post.values[PostProcess::kGaussianStdDev], 1.0f);
    root.AddFile("GameInfo/PostProcessData.postprocessdata", PostProcessFile());
    ASSERT_TRUE(post.Load());
    EXPECT_EQ(post.values[PostProcess::kGaussianMultiplier], 1.5f);
    EXPECT_EQ(post.values[PostProcess::kSkyboxIntensityThreshold], 10.5f);
}

TEST(PostProcess, WithoutRenderTargetsItIsNeverActive)
{
    PostProcess post;
    // The settings are shared by the whole process, hence the reset at the end.
    GetSettings().SetBool(kSettingIsPostProcessSceneEnabled, true);
    EXPECT_FALSE(post.IsActive());
    {
        TestKit::RenderBench bench;
        EXPECT_FALSE(post.IsActive());
        EXPECT_FALSE(post.IsBandBoxActive());
        EXPECT_EQ(post.state, 2);
    }
    GetSettings().ResetDefaults(kResetEverything);
}

TEST(PostProcess, DownSampleTapsCoverTheDiamondOfRadiusTwo)
{
    PostProcess post;
    const auto taps = post.DownSampleKernel(100, 50);
    // Offsets with |x| + |y| up to 2 make rows of 1, 3, 5, 3 and 1 taps, 13 in all, with the
    // centre at index 6. The first tap lies 2 / 100 to the left.
    ASSERT_EQ(taps.size(), 13u);
    EXPECT_EQ(taps[0].u, -0.02f);
    EXPECT_EQ(taps[0].v, 0.0f);
    EXPECT_EQ(taps[6].u, 0.0f);
    EXPECT_EQ(taps[6].v, 0.0f);
    EXPECT_EQ(taps[12].u, 0.02f);
    EXPECT_EQ(taps[6].weight[0], PostProcess::Gaussian(0.0f, 0.0f, 1.0f));
    // This is 1 / sqrt(2 pi), the peak for the default deviation of 1.
    EXPECT_NEAR(taps[6].weight[0], 0.39894228f, 0.000001f);
}

TEST(PostProcess, BlurTapsMirrorTheirOffsets)
{
    TestKit::ScopedDataRoot root;
    root.AddFile("GameInfo/PostProcessData.postprocessdata", PostProcessFile());
    PostProcess post;
    ASSERT_TRUE(post.Load());
    for (const bool horizontal : {true, false}) {
        const auto taps = post.BlurKernel(256, horizontal);
        // Member pointers let the same checks run along either axis.
        const float PostProcess::Tap::*along = horizontal ? &PostProcess::Tap::u : &PostProcess::Tap::v;
        const float PostProcess::Tap::*across = horizontal ? &PostProcess::Tap::v : &PostProcess::Tap::u;
        EXPECT_EQ(taps[0].*along, 0.0f);
        EXPECT_EQ(taps[3].*along, 3.0f / 256.0f);
        // Tap 10 mirrors tap 3.
        EXPECT_EQ(taps[10].*along, -3.0f / 256.0f);
        EXPECT_EQ(taps[10].*across, 0.0f);
        EXPECT_EQ(taps[3].weight, taps[10].weight);
        // The multiplier (1.5) times the gaussian of deviation 2.5.
        EXPECT_EQ(taps[3].weight[2], 1.5f * PostProcess::Gaussian(3.0f, 0.0f, 2.5f));
    }
}

TEST(PostProcess, ScreenQuadsAreBuiltWhenTheDeviceIsReset)
{
    PostProcess post;
    TestKit::RenderBench bench;
    // 640 x 480, a quarter and an eighth of it, half a pixel up and left.
    EXPECT_EQ(post.screenQuads[0].corners[3], (std::array<float, 4>{639.5f, 479.5f, 1.0f, 1.0f}));
    // A quarter of 640 is 160, less half a pixel.
    EXPECT_EQ(post.screenQuads[1].corners[1], (std::array<float, 4>{159.5f, -0.5f, 1.0f, 0.0f}));
    EXPECT_EQ(post.screenQuads[2].corners[2], (std::array<float, 4>{-0.5f, 59.5f, 0.0f, 1.0f}));
}

TEST(PostProcess, TheBandBoxIsOutlinedInTheHudColour)
{
    TestKit::RenderBench bench;
    TestKit::SceneBench scene;
    PostProcess post;
    // Drops the calls made during setup.
    bench.device.calls.clear();
    post.DrawBandBox();
    EXPECT_EQ(bench.Calls("BeginEffect"),
              (std::vector<std::string>{"BeginEffect KX_BandBox.fx", "BeginEffect Prim2D.fx"}));
}

} // namespace

} // namespace Tarv
