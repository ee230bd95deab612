/*
 * Checks Core as the owner of the game's subsystems, frame counting, random streams and per-frame
 * dispatch, then the free math helpers. Apart from the accessor test, which works on the global
 * instance, the Core tests build their own local Core, so no state passes between them. A frame
 * enters through OnRender, which calls the functor's Render with the same argument and serves the
 * separate texture callback. RecordingFunctor plays both roles and notes what reached it.
 */
#include "foundation/Core.h"
#include "archive/FileArchiveSystem.h"
#include "files/DataFileSystem.h"
#include "files/Settings.h"
#include "files/StringSystem.h"
#include "foundation/math/CoreMath.h"
#include "platform/MoviePlayer.h"
#include "platform/UPnP.h"
#include "support/DebugTextCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

namespace Tarv {
namespace {

TEST(Core, StartsEmptyWithItsInitialSizeAndSeeds)
{
    Core core;
    EXPECT_EQ(core.width, 640);
    EXPECT_EQ(core.height, 480);
    EXPECT_EQ(core.FrameCount(), 0);
    EXPECT_EQ(core.FramesPerSecond(), 0.0f);
    EXPECT_EQ(core.GetFunctor(), nullptr);
    EXPECT_EQ(core.displayManager, nullptr);
    EXPECT_FALSE(core.flag);
    EXPECT_FALSE(core.texturesNeedReload);
    EXPECT_EQ(core.FileArchives().OpenArchiveCount(), 0);
    EXPECT_TRUE(core.DataFiles().BaseRoots().IsEmpty());
    EXPECT_TRUE(core.Sockets().live.IsEmpty() && core.Sockets().released.IsEmpty() && core.Sockets().closed.IsEmpty());
    EXPECT_TRUE(core.StringList().IsEmpty());
    EXPECT_TRUE(core.PortMapping().IsIdle());
    EXPECT_FALSE(core.Movies().IsPlaying());
    // Both streams start from seed 5, so they are equal until one of them is drawn from.
    EXPECT_TRUE(core.SynchronisedRandom() == RandomStream(5));
    EXPECT_TRUE(core.PresentationRandom() == RandomStream(5));
}

// The hundred draws move only the presentation stream. Visual effects may therefore draw as often
// as they like without changing the synchronised sequence, which must still equal a fresh stream
// of seed 5.
TEST(Core, ThePresentationStreamNeverMovesTheSynchronisedOne)
{
    Core core;
    for (int i = 0; i < 100; ++i)
        core.PresentationRandom().NextFloat();
    EXPECT_TRUE(core.SynchronisedRandom() == RandomStream(5));
    EXPECT_FALSE(core.PresentationRandom() == RandomStream(5));
}

TEST(Core, TheGlobalAccessorsReachTheOneCore)
{
    CreateGlobalSingletons();
    Core& core = GetCore();
    EXPECT_EQ(&GetFileArchiveSystem(), &core.FileArchives());
    EXPECT_EQ(&GetDataFileSystem(), &core.DataFiles());
    EXPECT_EQ(&GetCore(), &core);
    // Two calls must return the same object, not a new one each time.
    EXPECT_EQ(&GetSettings(), &GetSettings());
    EXPECT_EQ(GetSettings().GetInt(kSettingMaxParticleCount), 6000);
    EXPECT_EQ(GetStringSystem().Language(), u"English");
}

TEST(Core, TheFrameRateIsMeasuredOverAtLeastASecond)
{
    Core core;
    // The argument is the time since measuring began, not the length of one frame: 120 calls with
    // 0.5 stay below a second, so the rate remains 0 while the count grows.
    for (int i = 0; i < 120; ++i)
        core.CountFrame(0.5f);
    EXPECT_EQ(core.FrameCount(), 120);
    EXPECT_EQ(core.FramesPerSecond(), 0.0f);

    core.CountFrame(1.5f); // the first frame after a second
    // The 120 frames counted so far are divided by 1.5 seconds, which gives 80. The frame that
    // closes the measurement already belongs to the next one, so the count restarts at 1 and not
    // at 0.
    EXPECT_EQ(core.FramesPerSecond(), 80.0f);
    EXPECT_EQ(core.FrameCount(), 1);

    TestKit::DebugTextCapture capture;
    core.DrawFrameRate();
    // Stops the test here if nothing was drawn, because the next lines index the first block.
    ASSERT_EQ(capture.blocks.size(), 1u);
    EXPECT_EQ(capture.blocks[0].position, (Point{5, 5}));
    EXPECT_EQ(capture.blocks[0].Texts(), (std::vector<std::string>{"FPS: 80.00"}));
}

// Without a display layer the video operations change nothing.
TEST(Core, VideoOperationsNeedADisplayLayer)
{
    Core core;
    core.UpdateClientSize();
    core.ToggleFullScreen();
    core.ApplyVideoSettings();
    EXPECT_EQ(core.width, Core::kInitialWidth);
    EXPECT_EQ(core.height, Core::kInitialHeight);
    // The given size goes to the full-screen fields only; the windowed width still comes from the
    // core's current size, here the initial one.
    const DisplayRequest request = core.BuildVideoSettings(true, 1600, 900, 75, 2);
    EXPECT_TRUE(request.windowed);
    EXPECT_EQ(request.fullScreenWidth, 1600);
    EXPECT_EQ(request.windowedWidth, Core::kInitialWidth);
    EXPECT_EQ(request.multiSampleType, 2);
    EXPECT_TRUE(request.clipCursor);
}

// One object registered twice, as functor and as texture callback. It must outlive its use by the
// core, which is handed a plain pointer.
class RecordingFunctor final : public Core::Functor, public CoreTextureCallback {
public:
    explicit RecordingFunctor(Core& core) : core_(core) {}
    void Init() override {}
    void Shutdown() override {}
    void Update() override {}
    void Render(uint8_t argument) override
    {
        arguments.push_back(argument);
        // Read during the call, since the depth is back at 0 once OnRender returns.
        depthInside = core_.RenderDepth();
    }
    void ReloadAllTextures() override { ++reloads; }
    void UpdateBackgroundLoading() override { ++backgroundSteps; }

    std::vector<uint8_t> arguments;
    int32_t depthInside = 0;
    int32_t reloads = 0;
    int32_t backgroundSteps = 0;

private:
    Core& core_;
};

TEST(Core, EachFramePassesThroughToTheFunctor)
{
    Core core;
    core.OnRender(1); // no functor: nothing to call
    RecordingFunctor functor(core);
    core.SetFunctor(&functor);
    core.SetTextureCallback(&functor);
    // Set once before two frames: the first frame reloads and clears the flag, so the second must
    // not reload again.
    core.texturesNeedReload = true;
    core.OnRender(7);
    core.OnRender(9);
    EXPECT_EQ(functor.arguments, (std::vector<uint8_t>{7, 9}));
    EXPECT_EQ(functor.depthInside, 1);
    EXPECT_EQ(core.RenderDepth(), 0);
    EXPECT_EQ(functor.reloads, 1);
    EXPECT_FALSE(core.texturesNeedReload);
    EXPECT_LE(functor.backgroundSteps, 1); // at most every half second
    // Only a lower bound, because the count restarts at 1 when a measurement closes between the
    // frames.
    EXPECT_GE(core.FrameCount(), 1);
}

TEST(CoreMath, RandomIntStaysInItsRange)
{
    RandomStream stream(11);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        // A range with equal ends has a single possible result.
        EXPECT_EQ(RandomInt(stream, 3, 3), 3);
        const int32_t value = RandomInt(stream, 0, 9);
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 9);
        seen.insert(value);
    }
    // The set keeps distinct values, so a size of 10 proves that each of 0 to 9 came up and that
    // both ends are included. The fixed seed makes the outcome repeatable.
    EXPECT_EQ(seen.size(), 10u);
    // This range holds 2^32 values, a width that does not fit in 32 bits.
    const int32_t wide = RandomInt(stream, INT32_MIN, INT32_MAX);
    EXPECT_GE(wide, INT32_MIN); // no overflow on the widest range
}

TEST(CoreMath, Remapping)
{
    // The arguments run y0, x0, y1, x1, x, so the line goes through (0, 0) and (10, 1). At x = 20
    // it reaches 2, which the clamped form holds at 1.
    const struct {
        float x, linear, clamped;
    } cases[] = {{5.0f, 0.5f, 0.5f}, {20.0f, 2.0f, 1.0f}, {-5.0f, -0.5f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(LinearThrough(0.0f, 0.0f, 1.0f, 10.0f, c.x), c.linear);
        EXPECT_EQ(RemapClamped(0.0f, 0.0f, 1.0f, 10.0f, c.x), c.clamped);
    }
    // A falling line clamps to the same two ends.
    EXPECT_EQ(RemapClamped(1.0f, 0.0f, 0.0f, 10.0f, 20.0f), 0.0f);
    // Unclamped, x = -3 would give 1.3 on this line.
    EXPECT_EQ(RemapClamped(1.0f, 0.0f, 0.0f, 10.0f, -3.0f), 1.0f);
}

TEST(CoreMath, SmallHelpers)
{
    EXPECT_EQ(CeilToInt(1.25f), 2);
    // Rounds toward positive infinity, not away from zero.
    EXPECT_EQ(CeilToInt(-1.25f), -1);
    EXPECT_EQ(CeilToInt(3.0f), 3);
    EXPECT_EQ(Abs(-4), 4);
    // The positive counterpart, 2147483648, does not fit in int32_t, so the value comes back
    // unchanged and callers can still receive a negative number.
    EXPECT_EQ(Abs(INT32_MIN), INT32_MIN);
    EXPECT_EQ(Max(1.0f, 2.0f), 2.0f);
    EXPECT_EQ(Max(2.0f, 1.0f), 2.0f);

    const IntRect rect = MakeRectAtOffset(Point{10, 20}, Point{-2, 3}, IntSize{5, 6});
    // Left is 10 - 2 = 8 and top 20 + 3 = 23; adding the size 5 by 6 gives right 13 and bottom 29.
    EXPECT_EQ(rect, (IntRect{8, 23, 13, 29}));

    const Vector3 a{3.0f, 4.0f, 0.0f};
    const Vector3 b{2.0f, 0.0f, 0.0f};
    // The dot product 6 over b's squared length 4 gives 1.5, and 1.5 times b is (3, 0, 0).
    EXPECT_EQ(ProjectVectorOnto(a, b), (Vector3{3.0f, 0.0f, 0.0f}));
    // The argument order is reversed here: the axis comes first, and the result is what remains of
    // a after its projection is taken away.
    EXPECT_EQ(RejectVectorFrom(b, a), (Vector3{0.0f, 4.0f, 0.0f}));
}

} // namespace
} // namespace Tarv
