/*
 * Checks the profiler card against a small hand-built tree of timed nodes, through the text it
 * draws and the node it currently stands on. The fixture links the nodes by pointer and installs
 * the root globally; a test then shows the card, sends keys or draws, and compares. Drawn text
 * comes back through a capture object, so expectations are literal lines, padding included.
 * Because the profiler root is shared state, the fixture puts the earlier one back when a test
 * ends.
 */
#include "platform/Clock.h"
#include "support/DebugTextCapture.h"
#include "support/WindowTesting.h"
#include "ui/MainWindow.h"
#include "ui/debug/ProfilerCard.h"
#include "ui/debug/ProfilerNode.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::DebugTextCapture;

// The text left-aligned in a field of that width.
std::string Padded(const std::string& text, size_t width)
{
    // The length test comes first because width - text.size() is unsigned and would wrap for a
    // longer text.
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Counter ticks of that many milliseconds.
int64_t Ms(int64_t ms)
{
    // Multiplying before dividing keeps the precision: at 1,234,567 ticks a second, 3 ms gives
    // 3703 ticks, while dividing first would give 3702.
    return ms * Platform::HighResolutionFrequency() / 1000;
}

// A profile of one frame: the root (1000 ms, one call) has six children;
// the first, "Simulation", has one of its own.
class ProfilerCardTest : public testing::Test {
protected:
    ProfilerCardTest()
    {
        // The four arrays share an index, so entry i describes one child. The times add up to the
        // root's 1000 ms, which makes the expected percentages easy to read off.
        const std::array<const char16_t*, 6> names{u"Simulation", u"Render", u"Sound", u"Input", u"Network", u"Idle"};
        const std::array<int64_t, 6> times{550, 250, 100, 50, 30, 20};
        const std::array<int32_t, 6> calls{1, 2, 4, 1, 1, 1};
        const std::array<int64_t, 6> worst{40, 30, 5, 60, 1, 2};
        root.name = u"Root";
        // Root, six children and Physics; set by hand, so it must follow any change to the tree.
        root.nodeCount = 8;
        root.totalTime = Ms(1000);
        root.callCount = 1;
        for (size_t i = 0; i < children.size(); ++i) {
            ProfilerNode& child = children[i];
            // Siblings form a chain through the last field, and the sixth gets null to end it. The
            // pointers aim into this fixture's own members, so they hold as long as the fixture
            // does.
            child = ProfilerNode{names[i], 0, Ms(times[i]), calls[i], Ms(worst[i]), calls[i], &root, nullptr,
                                 i + 1 < children.size() ? &children[i + 1] : nullptr};
        }
        root.firstChild = &children[0];
        physics = ProfilerNode{u"Physics", 0, Ms(300), 3, Ms(20), 3, &children[0], nullptr, nullptr};
        children[0].firstChild = &physics;
        previousRoot = SetProfilerRoot(&root);
    }
    ~ProfilerCardTest() override
    {
        // Hiding detaches the card from the main window while the test nodes are still installed
        // and alive.
        card.SetShown(false);
        SetProfilerRoot(previousRoot);
    }

    // Draws the card, answering its lines.
    std::vector<std::string> Draw()
    {
        // Dropping earlier captures makes the count below cover this draw alone.
        capture.blocks.clear();
        card.Render(Point{});
        EXPECT_EQ(capture.blocks.size(), 1u);
        // EXPECT_EQ does not stop the function, so back() needs its own guard against an empty
        // list.
        if (capture.blocks.empty())
            return {};
        const DebugTextCapture::Block& block = capture.blocks.back();
        EXPECT_EQ(block.position, (Point{10, 10}));
        EXPECT_FALSE(block.split);
        return block.Texts();
    }
    bool Key(char16_t character) { return card.OnKey(WindowKeyEvent{kWindowKeyCharacter, character}); }

    // Members are destroyed in reverse order, so the card goes before the nodes it points to and
    // before the bench.
    TestKit::WindowBench bench;
    DebugTextCapture capture;
    ProfilerNode root;
    std::array<ProfilerNode, 6> children;
    ProfilerNode physics;
    const ProfilerNode* previousRoot = nullptr;
    ProfilerCard card;
};

TEST_F(ProfilerCardTest, TheRootShowsItsChildrenThenTheWorstTimes)
{
    card.SetShown(true);
    // 4 + 6 + 34 makes 44 columns, the same as the "[a] " prefix plus a 40-wide name, so the
    // headings line up with the rows.
    const std::string header = Padded("8", 4) + " nodes" + std::string(34, ' ');
    // share x 100 without decimals, calls per root call with one; the
    // worst single times largest first, six of them and then "...".
    const std::vector<std::string> expected{
        header + " time(ms) time(%%) callCount",
        "",
        "[a] " + Padded("Simulation", 40) + " 550      55       1.0     ",
        "    " + Padded("Render", 40) + " 250      25       2.0     ",
        "    " + Padded("Sound", 40) + " 100      10       4.0     ",
        "    " + Padded("Input", 40) + " 50       5        1.0     ",
        "    " + Padded("Network", 40) + " 30       3        1.0     ",
        "    " + Padded("Idle", 40) + " 20       2        1.0     ",
        "",
        "Worst Times",
        "",
        "60    ms   1 call(s) [Input]",
        "40    ms   1 call(s) [Simulation]",
        "30    ms   2 call(s) [Render]",
        "5     ms   4 call(s) [Sound]",
        "2     ms   1 call(s) [Idle]",
        "1     ms   1 call(s) [Network]",
        "...",
    };
    // Physics, at 20 ms, is absent although it beats Sound's 5 ms: the worst times cover the shown
    // node's children, not deeper ones.
    EXPECT_EQ(Draw(), expected);
}

TEST_F(ProfilerCardTest, ShareColoursRedAboveHalfAndYellowAboveAFifth)
{
    card.SetShown(true);
    Draw();
    const std::vector<DebugTextRender::StringInfo>& lines = capture.blocks.back().lines;
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0].colour, Color::Named(NamedColor::Ivory));
    // Rows start at index 2, after the header and a blank line: Simulation has 55 %, Render 25 %
    // and Sound 10 %.
    EXPECT_EQ(lines[2].colour, Color::Named(NamedColor::Red));
    EXPECT_EQ(lines[3].colour, Color::Named(NamedColor::Yellow));
    EXPECT_EQ(lines[4].colour, Color::Named(NamedColor::White));
    EXPECT_EQ(lines[4].backdrop.alpha, 0.0f);
}

TEST_F(ProfilerCardTest, ALetterDescendsIntoAChildWithChildrenAndACommaClimbsBack)
{
    card.SetShown(true);
    // 'b' names Render, which has no children; 'z' no child at all.
    for (const char16_t key : {u'b', u'z', u'%', u','}) {
        // A key that leads nowhere still counts as taken; the comma stays put because the root has
        // no parent.
        EXPECT_TRUE(Key(key));
        EXPECT_EQ(card.currentNode, &root);
    }
    EXPECT_TRUE(Key(u'a'));
    EXPECT_EQ(card.currentNode, &children[0]);
    const std::vector<std::string> lines = Draw();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[<] " + Padded("Simulation", 40) + " time(ms) time(%%) callCount");
    // 300 of 550 ms (54.5 %, shown rounded), three calls per call.
    EXPECT_EQ(lines[2], "    " + Padded("Physics", 40) + " 300      55       3.0     ");
    EXPECT_TRUE(Key(u','));
    EXPECT_EQ(card.currentNode, &root);
}

TEST_F(ProfilerCardTest, OnlyCharactersMoveAndEveryKeyIsTaken)
{
    card.SetShown(true);
    // The event carries 'a', which would descend into Simulation if the card ignored the kind of
    // event.
    EXPECT_TRUE(card.OnKey(WindowKeyEvent{kWindowKeyEnter, u'a'}));
    EXPECT_EQ(card.currentNode, &root);
}

TEST_F(ProfilerCardTest, TypedKeysReachTheShownCard)
{
    card.SetShown(true);
    // Unlike Key(), this goes through the bench's input and a frame rather than calling OnKey
    // directly.
    bench.input.Type(u"a");
    bench.Frame();
    EXPECT_EQ(card.currentNode, &children[0]);
}

TEST_F(ProfilerCardTest, TheCardKeepsItsNodeWhileHidden)
{
    EXPECT_FALSE(card.visible);
    EXPECT_EQ(card.currentNode, nullptr);
    card.SetShown(true);
    EXPECT_TRUE(card.visible);
    EXPECT_EQ(card.parent, &GetMainWindow());
    Key(u'a');
    card.SetShown(false);
    // Hiding twice must leave the same state as hiding once.
    card.SetShown(false);
    EXPECT_FALSE(card.visible);
    EXPECT_EQ(card.parent, nullptr);
    card.SetShown(true);
    EXPECT_EQ(card.currentNode, &children[0]);
}

TEST_F(ProfilerCardTest, WithoutProfilerDataOnlyTheHeaderShowsAndKeysDoNothing)
{
    // The destructor still restores previousRoot, which the constructor saved, so the value
    // returned here can be dropped.
    SetProfilerRoot(nullptr);
    card.SetShown(true);
    EXPECT_EQ(card.currentNode, nullptr);
    EXPECT_TRUE(Key(u'a'));
    EXPECT_TRUE(Key(u','));
    EXPECT_EQ(Draw(), (std::vector<std::string>{
                          Padded("0", 4) + " nodes" + std::string(34, ' ') + " time(ms) time(%%) callCount",
                          "",
                      }));
}

TEST_F(ProfilerCardTest, AParentWithoutTimeOrCallsGivesZeroShares)
{
    // Both divisors become zero, yet the child's own 550 ms still shows; its share and calls per
    // call read 0 and 0.0.
    root.totalTime = 0;
    root.callCount = 0;
    card.SetShown(true);
    const std::vector<std::string> lines = Draw();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2], "[a] " + Padded("Simulation", 40) + " 550      0        0.0     ");
}

} // namespace
} // namespace Tarv
