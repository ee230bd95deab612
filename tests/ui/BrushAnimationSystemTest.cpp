#include "archive/ArchiveFields.h"
#include "archive/FileArchiveSystem.h"
#include "files/Settings.h"
#include "files/WatchedFileRegistration.h"
#include "support/GameSimulationClock.h"
#include "support/ScopedSetting.h"
#include "support/SystemMessageCapture.h"
#include "support/WindowTesting.h"
#include "ui/BrushAnimationSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::Narrow;

constexpr int32_t kCoinDrop = static_cast<int32_t>(BrushAnimationKind::BottomWindowCoinDrop);
constexpr int32_t kPirateWarning = static_cast<int32_t>(BrushAnimationKind::PirateRaidWarning);
constexpr int32_t kTabIndicator = static_cast<int32_t>(BrushAnimationKind::TabWindowActiveButtonIndicator);

// The animations of tests/data/ui/Window/BrushAnimation.brushanimations:
// the coin drop has 6 frames of 32 x 32, four to a row 32 apart, rows 40
// apart, at 10 a second on game time; the tab indicator 4 frames at 5 a
// second on real time; the others 2 frames at 4 a second.
class BrushAnimationSystemTest : public testing::Test {
protected:
    BrushAnimationSystemTest()
    {
        bench.AddFixture("Window/BrushAnimation.brushanimations");
        system.Load();
    }

    // The frame the animation shows now, by position in its frames.
    int32_t FrameNow(int32_t index)
    {
        Brush* brush = system.GetCurrentFrameBrush(index);
        if (!brush)
            return -1;
        return static_cast<int32_t>(brush - system.frames[index].data());
    }
    // Writes the animation file anew with one value of the coin drop changed.
    void EditCoinDrop(const std::string& from, const std::string& to)
    {
        const std::string file = TestKit::ReadFixture("Window/BrushAnimation.brushanimations");
        bench.Edit("Window/BrushAnimation.brushanimations", TestKit::Replaced(file, from, to));
    }

    TestKit::WindowBench bench;
    TestKit::GameSimulationClock gameClock;
    BrushAnimationSystem system;
};

TEST_F(BrushAnimationSystemTest, TheFramesAreCutRowByRowFromTheTexture)
{
    ASSERT_EQ(system.frames[kCoinDrop].size(), 6u);
    std::vector<std::string> boxes;
    for (const Brush& frame : system.frames[kCoinDrop]) {
        EXPECT_EQ(Narrow(frame.name.View()), "BottomWindowCoinDrop");
        for (const Brush::StateInfo& state : frame.states) {
            EXPECT_EQ(Narrow(state.fileName.View()), "BottomWindowCoinDrop.tga");
            EXPECT_NE(state.texture, nullptr);
            EXPECT_EQ(state.pixelBox, frame.states[0].pixelBox);
        }
        boxes.push_back(TestKit::RectText(frame.states[0].pixelBox));
    }
    // Four across from (0, 0) by 32, then the next row 40 down.
    EXPECT_EQ(boxes, (std::vector<std::string>{"0,0,32,32", "32,0,64,32", "64,0,96,32", "96,0,128,32", "0,40,32,72",
                                               "32,40,64,72"}));
    EXPECT_EQ(system.frames[kTabIndicator].size(), 4u);
    EXPECT_TRUE(bench.reports.Messages().empty()) << bench.reports.Text();
}

TEST_F(BrushAnimationSystemTest, FramesAdvanceAtTheirRatesOnTheirClocks)
{
    // Game time from 0 and the wall clock from 10 s, both by 0.25 s a call:
    // the coin drop (period 0.1) and the tab indicator (period 0.2) move one
    // frame a call, never two; the first call of the indicator sees 10 s
    // past its frame time of 0 and moves too. Both wrap.
    struct Step {
        int32_t coinDrop;
        int32_t indicator;
    };
    const std::vector<Step> expected{{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 1}, {5, 2}, {0, 3}, {1, 0}};
    for (size_t call = 0; call < expected.size(); ++call) {
        gameClock.seconds = 0.25 * static_cast<double>(call);
        bench.ticks.SetSeconds(10.0 + 0.25 * static_cast<double>(call));
        EXPECT_EQ(FrameNow(kCoinDrop), expected[call].coinDrop) << "call " << call;
        EXPECT_EQ(FrameNow(kTabIndicator), expected[call].indicator) << "call " << call;
    }
}

TEST_F(BrushAnimationSystemTest, GameTimeAnimationsStandStillWhileTheGameDoes)
{
    gameClock.seconds = 5.0;
    FrameNow(kPirateWarning);
    FrameNow(kTabIndicator);
    std::vector<int32_t> pirate;
    std::vector<int32_t> indicator;
    for (int32_t call = 0; call < 3; ++call) {
        bench.ticks.Advance(0.3);
        pirate.push_back(FrameNow(kPirateWarning));
        indicator.push_back(FrameNow(kTabIndicator));
    }
    EXPECT_EQ(pirate, (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(indicator, (std::vector<int32_t>{2, 3, 0}));
}

TEST_F(BrushAnimationSystemTest, AClockThatWentBackStartsTheAnimationAgain)
{
    gameClock.seconds = 3.0;
    EXPECT_EQ(FrameNow(kCoinDrop), 1);
    gameClock.seconds = 3.5;
    EXPECT_EQ(FrameNow(kCoinDrop), 2);
    // A new game: its clock starts at 0.
    gameClock.seconds = 0.0;
    EXPECT_EQ(FrameNow(kCoinDrop), 0);
    EXPECT_EQ(system.infos[kCoinDrop].frameTime, 0.0f);
    gameClock.seconds = 0.2;
    EXPECT_EQ(FrameNow(kCoinDrop), 1);
}

TEST_F(BrushAnimationSystemTest, AMissingFileKeepsTheDefinitionsAndStillRebuildsTheFrames)
{
    system.infos[kCoinDrop].numFrames = 3;
    bench.render.root.RemoveFile("Window/BrushAnimation.brushanimations");
    system.Release();
    EXPECT_TRUE(system.frames[kCoinDrop].empty());
    EXPECT_EQ(system.GetCurrentFrameBrush(kCoinDrop), nullptr);
    system.Load();
    EXPECT_EQ(system.frames[kCoinDrop].size(), 3u);
    EXPECT_EQ(system.frames[kTabIndicator].size(), 4u);
}

TEST_F(BrushAnimationSystemTest, NamesConvertExactlyAndOnlyUnknownOnesAreReported)
{
    EXPECT_EQ(BrushAnimationSystem::GetAnimationFromName(u"PirateRaidWarning"), 8);
    EXPECT_EQ(BrushAnimationSystem::GetAnimationFromName(u"PlayerSetupReadyToStartFalse"), 13);
    EXPECT_TRUE(bench.reports.Messages().empty());
    EXPECT_EQ(BrushAnimationSystem::GetAnimationFromName(u"Invalid"), -1);
    EXPECT_TRUE(bench.reports.Messages().empty());
    EXPECT_EQ(BrushAnimationSystem::GetAnimationFromName(u"pirateraidwarning"), -1);
    EXPECT_EQ(bench.reports.Text(), "Failed to convert 'pirateraidwarning' to an enum value.\n");
}

TEST_F(BrushAnimationSystemTest, AWindowDefinitionKeepsItsAnimationByName)
{
    struct Choice final : Archivable {
        void Read(Archive& archive) override
        {
            BrushAnimationSystem::ReadAnimationKind(archive, u"autoCastBrushAnimation", autoCast);
            BrushAnimationSystem::ReadAnimationKind(archive, u"actionInProgressBrushAnimation", inProgress);
        }
        void Write(Archive&) override {}
        int32_t autoCast = 99;
        int32_t inProgress = 99;
    } choice;
    const std::string path = bench.Path("Window/Choice.window");
    bench.render.root.AddFile("Window/Choice.window", "\xEF\xBB\xBFTXT\r\nautoCastBrushAnimation \"AutoCastEnabledOverlay\"\r\n");
    FileArchiveSystem& archives = GetFileArchiveSystem();
    FileArchive* archive = archives.OpenForRead(TestKit::Wide(path), false);
    ASSERT_NE(archive, nullptr);
    choice.Read(*archive);
    archives.CloseRead(archive);
    EXPECT_EQ(choice.autoCast, 6);
    // The absent label reads as the empty name: -1, and reported.
    EXPECT_EQ(choice.inProgress, -1);
    EXPECT_TRUE(bench.reports.Contains("Failed to convert '' to an enum value.\n")) << bench.reports.Text();
}

// Outside values of the coin drop's definition: what the frames become and
// what a call answers (-1 for no brush).
TEST_F(BrushAnimationSystemTest, OutsideCountsAndRatesNeitherDivideByZeroNorReachPastTheFrames)
{
    struct Case {
        const char* from;
        const char* to;
        size_t frames;
        std::vector<int32_t> shown; // at game time 1, 2, 3
        bool reported;
    };
    const std::vector<Case> cases{
        {"numFrames 6", "numFrames 0", 0, {-1, -1, -1}, false},
        {"numFrames 6", "numFrames -3", 0, {-1, -1, -1}, false},
        {"numFrames 6", "numFrames 100000", 256, {1, 2, 3}, true},
        {"framesPerSecond 10", "framesPerSecond 0", 6, {0, 0, 0}, false},
        {"framesPerSecond 10", "framesPerSecond -5", 6, {0, 0, 0}, false},
        {"numPerRow 4", "numPerRow 0", 6, {1, 2, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        system.infos[kCoinDrop] = BrushAnimationSystem::BrushAnimationInfo{};
        bench.reports.Clear();
        EditCoinDrop(c.from, c.to);
        system.Load();
        EXPECT_EQ(system.frames[kCoinDrop].size(), c.frames);
        std::vector<int32_t> shown;
        for (const double seconds : {1.0, 2.0, 3.0}) {
            gameClock.seconds = seconds;
            shown.push_back(FrameNow(kCoinDrop));
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(bench.reports.Messages().empty(), !c.reported) << bench.reports.Text();
    }
}

TEST_F(BrushAnimationSystemTest, AReloadWithFewerFramesStartsAnAnimationPastThemAgain)
{
    for (const double seconds : {1.0, 2.0, 3.0, 4.0, 5.0}) {
        gameClock.seconds = seconds;
        FrameNow(kCoinDrop);
    }
    EXPECT_EQ(system.infos[kCoinDrop].currentFrame, 5);
    EditCoinDrop("numFrames 6", "numFrames 2");
    system.Release();
    system.Load();
    // Frame 5 is gone: the animation starts again at frame 0 and moves on
    // from there at the next period.
    EXPECT_EQ(FrameNow(kCoinDrop), 0);
    gameClock.seconds = 6.0;
    EXPECT_EQ(FrameNow(kCoinDrop), 1);
}

// While installed, the file is watched: an edit rebuilds every animation's
// frames, keeps where each animation is, and is announced in the chat.
TEST_F(BrushAnimationSystemTest, AnEditedFileIsReloadedAndAnnounced)
{
    TestKit::ScopedSetting watching(kSettingIsWatchedFilesOn, true);
    TestKit::SystemMessageCapture chat;
    gameClock.seconds = 1.0;
    FrameNow(kCoinDrop);
    system.InstallWatchedFileSource();
    WatchedFilesHolder holder;
    RegisterWatchedFiles(holder);
    system.RemoveWatchedFileSource();
    holder.files.Start();
    const std::string path = bench.Path("Window/BrushAnimation.brushanimations");
    const std::string file = TestKit::ReadFixture("Window/BrushAnimation.brushanimations");
    TestKit::WriteFileBytes(path + ".next", TestKit::Replaced(file, "numFrames 6", "numFrames 3"));
    TestKit::MoveIntoPlaceLater(path + ".next", path);
    const bool announced = chat.WaitForMessages(holder.files, 1);
    holder.files.Clear();
    holder.Stop();

    ASSERT_TRUE(announced);
    ASSERT_EQ(chat.messages.size(), 1u);
    EXPECT_EQ(chat.messages[0].rfind("Brush Animations Reloaded: ", 0), 0u) << chat.messages[0];
    EXPECT_EQ(system.frames[kCoinDrop].size(), 3u);
    EXPECT_EQ(system.infos[kCoinDrop].currentFrame, 1);
    EXPECT_EQ(system.infos[kCoinDrop].frameTime, 1.0f);
}

} // namespace
} // namespace Tarv
