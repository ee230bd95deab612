/*
 * Loads animation files written by the tests and checks the texture coordinates worked out for
 * their frames. A load reads the file, acquires the texture it names and divides each frame's
 * pixel rectangle by the texture's size. The animation owns one reference to that texture, which
 * Clear or another load gives back.
 */
#include "media/render/TextureAnimation.h"
#include "media/render/TextureSystem.h"
#include "support/RenderTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Tarv {
namespace {

// Corners run from top left to top right, bottom right and bottom left. The order matters because
// quads are compared point by point.
TextureQuad Quad(float left, float top, float right, float bottom)
{
    return TextureQuad{{TexturePoint{left, top}, TexturePoint{right, top}, TexturePoint{right, bottom},
                        TexturePoint{left, bottom}}};
}

// Registers the image as 128 x 64 before a test loads anything, since the frame coordinates are
// fractions of that size.
class TextureAnimationTest : public testing::Test {
protected:
    TextureAnimationTest()
    {
        bench.root.AddFile("Textures/Explosion.dds", "image");
        bench.device.images[u"Explosion.dds"] = Platform::TextureDescription{128, 64, 1, 2};
    }

    TestKit::RenderBench bench;
};

TEST_F(TextureAnimationTest, FramesRunAlongTheRowsOfTheTexture)
{
    bench.root.AddFile("TextureAnimations/Six.anim", TestKit::TextureAnimationFile(6));
    TextureAnimation animation;
    LoadTextureAnimation(animation, u"Six.anim");
    ASSERT_NE(animation.texture, nullptr);
    EXPECT_EQ(animation.texture->GetName(), u"Explosion");
    EXPECT_EQ(animation.numFrames, 6);
    EXPECT_EQ(animation.numFramesPerRow, 4);
    EXPECT_EQ(animation.frameStride, (Point{32, 32}));
    ASSERT_EQ(animation.frames.Count(), 6);
    // x 0, 32, 64, 96 on the row at y 0, then x 0, 32 at y 32, over a
    // 128 x 64 texture.
    const TextureQuad expected[6] = {
        Quad(0.0f, 0.0f, 0.25f, 0.5f),  Quad(0.25f, 0.0f, 0.5f, 0.5f), Quad(0.5f, 0.0f, 0.75f, 0.5f),
        Quad(0.75f, 0.0f, 1.0f, 0.5f),  Quad(0.0f, 0.5f, 0.25f, 1.0f), Quad(0.25f, 0.5f, 0.5f, 1.0f),
    };
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ(animation.frames[i], expected[i]) << i;

    // The animation holds the texture until cleared.
    EXPECT_EQ(animation.texture->referenceCount, 1);
    // Clearing gives back the last reference, so the texture also leaves the texture system's
    // list.
    animation.Clear();
    EXPECT_EQ(animation.texture, nullptr);
    EXPECT_EQ(animation.frames.Count(), 0);
    EXPECT_EQ(GetTextureSystem().FileTextureCount(), 0);
}

TEST_F(TextureAnimationTest, AtMostTwentyFramesAreKept)
{
    // The frame count written to the file, the number of frames kept and the report expected for
    // it.
    struct Case {
        int32_t numFrames;
        int32_t kept;
        std::string report;
    };
    // Exactly 20 passes silently and 24 is cut with a report. Zero and negative counts give no
    // frames and no report.
    const Case cases[] = {
        {20, 20, ""},
        {24, 20, "Frames.anim maxNumFrames exceeded 20. Extra frames ignored."},
        {0, 0, ""},
        {-3, 0, ""},
    };
    // One animation serves all the cases, so each load must also replace the frames of the one
    // before: the count falls from 20 to 0 in the third case.
    TextureAnimation animation;
    for (const Case& c : cases) {
        bench.root.AddFile("TextureAnimations/Frames.anim", TestKit::TextureAnimationFile(c.numFrames));
        TestKit::ReportCapture capture;
        LoadTextureAnimation(animation, u"Frames.anim");
        EXPECT_EQ(animation.frames.Count(), c.kept) << c.numFrames;
        EXPECT_EQ(capture.Text(), c.report) << c.numFrames;
    }
    // Frame 20 of 24 would start the sixth row; the last kept is at x 96
    // on the fifth.
    bench.root.AddFile("TextureAnimations/Frames.anim", TestKit::TextureAnimationFile(24));
    TestKit::ReportCapture capture;
    LoadTextureAnimation(animation, u"Frames.anim");
    // With four frames to a row, frame 19 is column 3 of row 4, at pixel (96, 128). That gives 96
    // / 128 = 0.75 and 128 / 64 = 2.0; coordinates below the texture's edge are kept as they are,
    // not clamped to 1.
    EXPECT_EQ(animation.frames[19], Quad(0.75f, 2.0f, 1.0f, 2.5f));
    // Loading again gave the earlier texture back.
    EXPECT_EQ(animation.texture->referenceCount, 1);
}

TEST_F(TextureAnimationTest, AMissingFileLeavesTheAnimationEmpty)
{
    TextureAnimation animation;
    TestKit::ReportCapture capture;
    // An empty name is passed over silently, while a name that matches no file is reported.
    LoadTextureAnimation(animation, u"");
    EXPECT_EQ(capture.Text(), "");
    LoadTextureAnimation(animation, u"Nope.anim");
    EXPECT_EQ(capture.Text(), "Failed to find data file 'Nope.anim'. (SubPath = TextureAnimations)\n");
    EXPECT_EQ(animation.texture, nullptr);
    EXPECT_EQ(animation.frames.Count(), 0);
}

TEST(TextureAnimation, WithoutATextureSizeEachFrameSpansTheTexture)
{
    // With a data root but no device the texture has no size to divide by, so the frames keep the
    // default quad.
    TestKit::ScopedDataRoot root;
    root.AddFile("TextureAnimations/Two.anim", TestKit::TextureAnimationFile(2));
    TextureAnimation animation;
    LoadTextureAnimation(animation, u"Two.anim");
    ASSERT_EQ(animation.frames.Count(), 2);
    EXPECT_EQ(animation.frames[1], TextureQuad{});
}

} // namespace
} // namespace Tarv
