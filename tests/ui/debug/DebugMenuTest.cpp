// The engine's switch menu and the paged menu's base, drawn into a debug
// text capture.
#include "foundation/DebugTextRender.h"
#include "media/display/InputDevices.h"
#include "support/DebugTextCapture.h"
#include "support/FakeTicks.h"
#include "ui/debug/DebugMenu.h"
#include "ui/debug/DebugMenuPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::DebugTextCapture;

// Holds the modifier for the life of the object.
class HeldModifier {
public:
    // The destructor clears the modifier instead of restoring an earlier state, so the inner of
    // two nested holders would end the hold for both.
    HeldModifier() { SetModifierHeld(true); }
    ~HeldModifier() { SetModifierHeld(false); }
    // A copy's destructor would release the modifier while the first holder still lives.
    HeldModifier(const HeldModifier&) = delete;
    HeldModifier& operator=(const HeldModifier&) = delete;
};

TEST(EngineDebugMenu, NextWalksAnExpandedBranchAndWrapsFromTheLastBranch)
{
    DebugMenu menu;
    // A position of -1 means the branch line itself. Branch 0 is closed, so the step skips its
    // items and lands on the next branch line.
    menu.SelectNext();
    EXPECT_EQ(menu.selectedBranch, 1);
    EXPECT_EQ(menu.selectedPosition, -1);
    // "BreakNetwork2" holds two items.
    menu.branches[1].expanded = true;
    for (const int32_t position : {0, 1}) {
        menu.SelectNext();
        EXPECT_EQ(menu.selectedBranch, 1);
        EXPECT_EQ(menu.selectedPosition, position);
    }
    EXPECT_EQ(menu.GetSelectedItem(), kDebugApplyBuffDoAction);
    // Past the last item of the open branch the selection moves to the next branch's own line.
    menu.SelectNext();
    EXPECT_EQ(menu.selectedBranch, 2);
    EXPECT_EQ(menu.selectedPosition, -1);
    // 13 is the last of the 14 branches; the position is still -1 from the step before.
    menu.selectedBranch = 13;
    menu.SelectNext();
    EXPECT_EQ(menu.selectedBranch, 0);
}

TEST(EngineDebugMenu, PreviousFromTheFirstBranchLandsOnTheLastItemOfAnExpandedLastBranch)
{
    DebugMenu menu;
    // Going back from branch 0 wraps to 13, which is closed, so its line is selected and not an
    // item.
    menu.SelectPrevious();
    EXPECT_EQ(menu.selectedBranch, 13);
    EXPECT_EQ(menu.selectedPosition, -1);
    // "Camera" (10) holds LockCamera alone; going back from "DustClouds".
    menu.branches[10].expanded = true;
    menu.selectedBranch = 11;
    // An open branch is entered from its end when walking back; the next step back goes from its
    // only item, position 0, to the branch line.
    menu.SelectPrevious();
    EXPECT_EQ(menu.selectedBranch, 10);
    EXPECT_EQ(menu.GetSelectedItem(), kDebugLockCamera);
    menu.SelectPrevious();
    EXPECT_EQ(menu.selectedPosition, -1);
}

TEST(EngineDebugMenu, TheModifierAppliesAChangeTenTimes)
{
    DebugMenu menu;
    // "Screenshot" (3): TranslateDist is the tenth item, HideSkybox the fourth.
    menu.selectedBranch = 3;
    // Positions count from 0, so the tenth item is 9. The selection is set directly, and the
    // branch need not be open for its item to be found.
    menu.selectedPosition = 9;
    ASSERT_EQ(menu.GetSelectedItem(), kDebugTranslateDist);
    {
        HeldModifier modifier;
        menu.ChangeSelected(true);
        // 100 + 10 x 50.
        EXPECT_EQ(menu.GetFloat(kDebugTranslateDist), 600.0f);
        menu.selectedPosition = 3;
        menu.ChangeSelected(true);
        // Ten flips are an even number, so the switch ends as it began; the single flip after the
        // modifier is released turns it on.
        EXPECT_FALSE(menu.GetBool(kDebugHideSkybox));
    }
    menu.ChangeSelected(true);
    EXPECT_TRUE(menu.GetBool(kDebugHideSkybox));
    // A branch line opens and closes.
    menu.selectedPosition = -1;
    // The direction is "down" here, yet the closed branch opens: on a branch line the change acts
    // as a toggle.
    menu.ChangeSelected(false);
    EXPECT_TRUE(menu.branches[3].expanded);
}

// The clock stands 10 s after start-up: the timer's start of 0 lies far
// behind, so the first poll fires; a repeat needs more than 0.05 s.
TEST(EngineDebugMenu, AHeldInputFiresAtOnceThenRepeatsEveryTwentiethOfASecond)
{
    TestKit::FakeTicks ticks;
        DebugMenu menu;
    menu.shown = true;
    DebugTextCapture capture;
    menu.inputs[DebugMenu::kNext].held = true;
    menu.UpdateAndDraw();
    EXPECT_EQ(menu.selectedBranch, 1);
    EXPECT_TRUE(menu.inputs[DebugMenu::kNext].repeating);
    // 0.04 s since the first firing is too short for a repeat.
    ticks.ms += 40;
    menu.UpdateAndDraw();
    EXPECT_EQ(menu.selectedBranch, 1);
    // Now 0.06 s have passed since the last firing. The time counts from there and not from the
    // last poll, or these 20 ms would not be enough.
    ticks.ms += 20;
    menu.UpdateAndDraw();
    EXPECT_EQ(menu.selectedBranch, 2);
}

TEST(EngineDebugMenu, DrawsBranchesAndTheItemsOfExpandedOnesSplitAtTheColon)
{
    DebugMenu menu;
    menu.shown = true;
    menu.branches[8].expanded = true;
    menu.selectedBranch = 8;
    menu.selectedPosition = 2;
    DebugTextCapture capture;
    menu.UpdateAndDraw();
    ASSERT_EQ(capture.blocks.size(), 1u);
    const DebugTextCapture::Block& block = capture.blocks[0];
    EXPECT_EQ(block.position, (Point{5, 30}));
    EXPECT_TRUE(block.split);
    EXPECT_EQ(block.separator, u':');
    // Closed branches carry '+', open ones '-', and items are indented by two blanks: 14 branches
    // and 3 items give 17 lines. The captured text keeps its colon, as the split is only a
    // property of the block.
    const std::vector<std::string> expected = {
        "+BreakNetwork1", "+BreakNetwork2", "+BreakNetwork3", "+Screenshot", "+Windows", "+TextOverlays1",
        "+TextOverlays2", "+MainViewOverlays", "-Effects", "  HideSkybox: FALSE", "  HideStars: FALSE",
        "  LensFlareOverrideAlpha: 0.00", "+Sound", "+Camera", "+DustClouds", "+PostProcess", "+Dump"};
    EXPECT_EQ(block.Texts(), expected);
    // The selected item is black on white; the others white on nothing.
    EXPECT_EQ(block.lines[11].colour, (Color{0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(block.lines[11].backdrop, (Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(block.lines[10].backdrop.alpha, 0.0f);
}

TEST(EngineDebugMenu, NamesOutsideTheTablesAreAnErrorOrNothing)
{
    EXPECT_EQ(DebugMenu::GetItemName(20), u"*error*");
    EXPECT_EQ(DebugMenu::GetItemName(-1), u"*error*");
    // A branch index past the last gives an empty name, unlike an item's error text; 13 is the
    // highest valid one.
    EXPECT_TRUE(DebugMenu::GetBranchName(14).empty());
    EXPECT_EQ(DebugMenu::GetBranchName(13), u"Dump");
}

// A page menu of a root listing 70 switches and a second page.
class PageMenu : public testing::Test {
protected:
    PageMenu()
    {
        // With the page added below this makes 71 entries, more than the 62 key letters.
        for (int32_t i = 0; i < 70; ++i) {
            // The page's list holds plain pointers. Each switch has its own allocation, so its
            // address stays valid when the vector grows.
            switches.push_back(std::make_unique<BoolDebugMenuItem>(u"Switch"));
            root.items.PushBack(switches.back().get());
        }
        root.items.PushBack(&second);
        // The second page is listed under both others, so a test can reach it from two possible
        // parents.
        first.items.PushBack(&second);
        root.Activate(true);
    }

    std::vector<std::string> Draw()
    {
        // Earlier blocks are dropped first, so an empty result means that this call drew nothing.
        capture.blocks.clear();
        menu.UpdateAndDraw();
        return capture.blocks.empty() ? std::vector<std::string>() : capture.blocks.back().Texts();
    }

    DebugTextCapture capture;
    // Declared before the pages, which take a reference to it when they are built.
    DebugMenu2 menu;
    DebugMenuPage root{menu, u"Root", false};
    DebugMenuPage first{menu, u"First"};
    DebugMenuPage second{menu, u"Second"};
    std::vector<std::unique_ptr<BoolDebugMenuItem>> switches;
};

TEST_F(PageMenu, AHiddenMenuDrawsNothing)
{
    EXPECT_TRUE(Draw().empty());
    // The character is reported as not taken, and the switch that 'a' would flip stays off.
    EXPECT_FALSE(menu.OnCharacter(u'a'));
    EXPECT_FALSE(switches[0]->Value());
}

TEST_F(PageMenu, EntriesFromTheSixtyThirdOnHaveABlankLetter)
{
    menu.shown = true;
    const std::vector<std::string> lines = Draw();
    // 40 blanks, the title, an empty line, 71 entries, the final empty line.
    ASSERT_EQ(lines.size(), 75u);
    EXPECT_EQ(lines[0], std::string(40, ' '));
    EXPECT_EQ(lines[1], "    Root");
    EXPECT_EQ(lines[3], "[a] Switch                         false");
    EXPECT_EQ(lines[3 + 61], "[9] Switch                         false");
    EXPECT_EQ(lines[3 + 62], "[ ] Switch                         false");
    EXPECT_EQ(lines[3 + 70], "[ ] Second");
    EXPECT_EQ(capture.blocks.back().position, (Point{5, 5}));
    EXPECT_FALSE(capture.blocks.back().split);
}

TEST_F(PageMenu, ASwitchShowsFalseInLightGreyAndTrueInGreen)
{
    menu.shown = true;
    Draw();
    EXPECT_EQ(capture.blocks.back().lines[3].colour, Color::Named(NamedColor::LightGray));
    EXPECT_TRUE(menu.OnCharacter(u'a'));
    const std::vector<std::string> lines = Draw();
    EXPECT_EQ(lines[3], "[a] Switch                         true");
    EXPECT_EQ(capture.blocks.back().lines[3].colour, Color::Named(NamedColor::Green));
}

TEST_F(PageMenu, APageKeepsTheParentItWasFirstOpenedFrom)
{
    menu.shown = true;
    // The root is the current page here, so it becomes the parent.
    first.Activate(true);
    EXPECT_EQ(first.parent, &root);
    second.Activate(true);
    EXPECT_EQ(second.parent, &first);
    root.Activate(true);
    EXPECT_EQ(root.parent, nullptr);
    // Opened from the root this time, but the parent set by the first opening stays, and '<' will
    // lead to the first page.
    second.Activate(true);
    EXPECT_EQ(second.parent, &first);
    const std::vector<std::string> lines = Draw();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 2], "[<] First");
    // '<' climbs; the root has no parent to climb to.
    EXPECT_TRUE(menu.OnCharacter(u'<'));
    EXPECT_EQ(menu.currentPage, &first);
    EXPECT_TRUE(menu.OnCharacter(u'<'));
    // At the root the character is still taken, though the page does not change.
    EXPECT_TRUE(menu.OnCharacter(u'<'));
    EXPECT_EQ(menu.currentPage, &root);
}

TEST_F(PageMenu, WithoutAPageTheMenuSaysSoInRed)
{
    menu.shown = true;
    menu.currentPage = nullptr;
    const std::vector<std::string> lines = Draw();
    // The blank line and the final empty line are drawn even without a page; the notice stands
    // where the title would.
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(40, ' '), "No Debug Menu Page Available", ""}));
    EXPECT_EQ(capture.blocks.back().lines[1].colour, Color::Named(NamedColor::Red));
}

} // namespace
} // namespace Tarv
