#include "support/SavedFileTesting.h"
#include "support/TestScreen.h"
#include "support/WindowTesting.h"
#include "ui/BrushAnimationSystem.h"
#include "ui/MainWindow.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/controls/FileNameListWindow.h"
#include "ui/controls/MessageWindow.h"
#include "ui/controls/StatefulScreenButton.h"
#include "ui/controls/TabWindow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tarv {

#define TARV_TAB_TEST_SPEEDS(X) X(Slow) X(Normal) X(Fast)
TARV_NAMED_ENUM(TabTestSpeed, TARV_TAB_TEST_SPEEDS)
#undef TARV_TAB_TEST_SPEEDS

namespace {

using Platform::InputKey;
using TestKit::LinesWith;

// A page of the options screen: its tab's icon and text, then a block per
// control under the control's name. It notes into the screen's log when
// its tab is selected and left, and where it was asked to paint its mark.
class TestPage final : public FixedIconAndTextTabContentWindow {
public:
    TestPage(const char16_t* windowName, std::vector<std::string>& screenLog)
        : FixedIconAndTextTabContentWindow(windowName), log(screenLog)
    {
    }
    ~TestPage() override { RemoveAllChildren(); }

    template <class Control>
    void AddControl(Control& control)
    {
        AddChild(control);
        controls_.emplace_back(control.name, &control);
    }

    void Read(Archive& archive) override
    {
        ReadTabButton(archive);
        FieldReader fields(archive);
        for (auto& [label, control] : controls_)
            fields(label, *control);
    }
    void Write(Archive&) override {}
    bool IsTabEnabled() override { return enabled; }
    void OnTabSelected() override { log.push_back(ToUtf8(name) + " selected"); }
    void OnTabDeselected() override { log.push_back(ToUtf8(name) + " left"); }
    void PaintTabIndicator(const IntRect& indicator) override
    {
        log.push_back(ToUtf8(name) + " mark " + TestKit::RectText(indicator));
    }

    std::vector<std::string>& log;
    bool enabled = true;

private:
    std::vector<std::pair<std::u16string_view, Archivable*>> controls_;
};

// The options screen of tests/data/ui/Window/Tabs.window, 500 x 400 at
// (100, 50): a tab window over all of it with three pages. Tab button i
// spans (110, 90 + 30i) to (210, 120 + 30i), its indicator (200, 95 + 30i)
// to (208, 115 + 30i); pages fill (220, 90) to (590, 440); the close
// button is at (570, 55), 24 square. The game page holds a speed button
// at (230, 100), the sound page a push button there, the files page a list
// of saved games from (230, 100) to (430, 400).
class OptionsScreen final : public TestKit::TestScreen,
                            public TabWindowCallback,
                            public StatefulScreenButtonCallback {
public:
    explicit OptionsScreen(WindowDefs& registry) : TestScreen(registry, u"Tabs")
    {
        gamePage.AddControl(speedButton);
        soundPage.AddControl(playButton);
        filesPage.AddControl(fileList);
        AddControl(tabWindow);
        AddPart(u"gamePage", gamePage);
        AddPart(u"soundPage", soundPage);
        AddPart(u"filesPage", filesPage);
        Register();
        log.clear();
        for (TestPage* page : {&gamePage, &soundPage, &filesPage})
            tabWindow.AddTab(*page);
    }

    void OnTabWindowCloseRequested() override { log.push_back("close"); }
    void OnStatefulButtonChanged(ScreenButton& button) override { log.push_back(ToUtf8(button.name) + " changed"); }

    TabWindow tabWindow{this, 3};
    TestPage gamePage{u"gamePage", log};
    TestPage soundPage{u"soundPage", log};
    TestPage filesPage{u"filesPage", log};
    StatefulEnumScreenButton<TabTestSpeed> speedButton{u"speedButton", this};
    FixedIconAndTextScreenButton playButton{u"playButton", this};
    FileNameListWindow fileList{u"fileList"};
};

class TabWindowTest : public testing::Test {
protected:
    TabWindowTest()
    {
        bench.AddFixture("Window/Tabs.window");
        bench.AddFixture("Window/MessageDialog.window");
        bench.AddFixture("Window/BrushAnimation.brushanimations");
        // The program's animations, started afresh.
        BrushAnimationSystem& animations = GetBrushAnimationSystem();
        animations.Load();
        for (BrushAnimationSystem::BrushAnimationInfo& info : animations.infos) {
            info.currentFrame = 0;
            info.frameTime = 0.0f;
        }
        bench.LoadStrings();
        bench.SetScreen(800, 600);
        screen.emplace(bench.defs);
        GetMainWindow().Proxy().AddChild(*screen);
    }
    ~TabWindowTest() override
    {
        GetMainWindow().Proxy().RemoveChild(*screen);
        GetBrushAnimationSystem().Release();
    }

    TabWindow& Tabs() { return screen->tabWindow; }
    // The screen's log without the pages' marks.
    std::vector<std::string> Events() const
    {
        std::vector<std::string> events;
        for (const std::string& line : screen->log) {
            if (line.find(" mark ") == std::string::npos)
                events.push_back(line);
        }
        return events;
    }
    // Which pages show.
    std::vector<bool> Shown() const
    {
        return {screen->gamePage.visible, screen->soundPage.visible, screen->filesPage.visible};
    }
    void Click(int32_t x, int32_t y, int32_t button = 0)
    {
        bench.input.Click(x, y, button);
        bench.CheckedFrame();
    }
    void ClickTab(int32_t index) { Click(150, 100 + 30 * index); }

    TestKit::WindowBench bench;
    std::optional<OptionsScreen> screen;
};

TEST_F(TabWindowTest, TheFirstTabAddedIsSelectedAndTheButtonsStackDownwards)
{
    EXPECT_EQ(Tabs().selected, 0);
    EXPECT_EQ(screen->log, (std::vector<std::string>{"gamePage selected"}));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    ASSERT_EQ(Tabs().TabCount(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Tabs().TabButton(i).area, (IntRect{110, 90 + 30 * i, 210, 120 + 30 * i})) << i;
    EXPECT_EQ(screen->filesPage.area, (IntRect{220, 90, 590, 440}));
    EXPECT_EQ(screen->speedButton.area, (IntRect{230, 100, 330, 130}));
    EXPECT_EQ(screen->fileList.fileNameList.area, (IntRect{230, 100, 430, 400}));
    EXPECT_EQ(screen->fileList.fileNameList.itemSpacing, 2);
    EXPECT_TRUE(bench.reports.Messages().empty()) << bench.reports.Text();
}

TEST_F(TabWindowTest, ClickingThroughTheTabsShowsEachPageInTurn)
{
    screen->log.clear();
    for (const int32_t tab : {1, 2, 0}) {
        ClickTab(tab);
        EXPECT_EQ(Tabs().selected, tab);
        EXPECT_EQ(Tabs().GetSelectedContent(), Tabs().TabButton(tab).content);
        std::vector<bool> expected(3, false);
        expected[static_cast<size_t>(tab)] = true;
        EXPECT_EQ(Shown(), expected) << tab;
    }
    EXPECT_EQ(Events(), (std::vector<std::string>{
                                                   "gamePage left", "soundPage selected",
                                                   "soundPage left", "filesPage selected",
                                                   "filesPage left", "gamePage selected",
                                               }));
}

TEST_F(TabWindowTest, AFramePaintsTheBackdropsTitleIndicatorsAndTabs)
{
    ClickTab(1);
    screen->log.clear();
    bench.recorder.showFormats = true;
    const std::vector<std::string> frame = bench.CheckedFrame();
    // The tab window's own items in order: buttons' backdrop and detail,
    // the title (centred) and its overlay, the selected page's backdrop,
    // then per tab the indicator backdrop and, for the selected tab, the
    // current frame of the indicator animation.
    // The cursor is still over the tab window.
    const std::vector<std::string> own(frame.begin() + 1, frame.begin() + 10);
    EXPECT_EQ(own, (std::vector<std::string>{
                       "brush TabsBack(CursorOver) 100,80,215,450",
                       "brush TabsDetail(Normal) 100,80,215,90",
                       "text \"Options\" font 4 220,55,590,85 fmt 2,2,1,0,0",
                       "brush TitleOverlay(Normal) 220,85,590,89",
                       "brush ContentBack(Normal) 220,90,590,440",
                       "brush Indicator(Normal) 200,95,208,115",
                       "brush Indicator(Normal) 200,125,208,145",
                       "brush TabWindowActiveButtonIndicator(Normal) 200,125,208,145",
                       "brush Indicator(Normal) 200,155,208,175",
                   }));
    // Every page but the selected one paints its own mark.
    EXPECT_EQ(screen->log, (std::vector<std::string>{"gamePage mark 200,95,208,115", "filesPage mark 200,155,208,175"}));
    // The tab buttons: the selected one in the active look (with its
    // overlay), each with its page's icon and text.
    EXPECT_EQ(LinesWith(frame, "ButtonOver"), (std::vector<std::string>{"L3 brush ButtonOver(CursorOver) 110,120,210,150"}));
    EXPECT_EQ(LinesWith(frame, "font 7 140,"), (std::vector<std::string>{
                                                   "L2 text \"Game\" font 7 140,90,210,120 fmt 0,2,1,0,1",
                                                   "L2 text \"Sound\" font 7 140,120,210,150 fmt 0,2,1,0,1",
                                                   "L2 text \"Files\" font 7 140,150,210,180 fmt 0,2,1,0,1",
                                               }));
    // Only the sound page's button shows.
    EXPECT_EQ(LinesWith(frame, "\"Play\"").size(), 1u);
    EXPECT_TRUE(LinesWith(frame, "\"Slow\"").empty());
}

TEST_F(TabWindowTest, TheSelectedTabsIndicatorRunsOnRealTime)
{
    // Four frames at 5 a second: a frame 0.25 s later shows the next.
    std::vector<std::string> shown;
    for (int32_t call = 0; call < 5; ++call) {
        bench.ticks.Advance(0.25);
        const std::vector<std::string> frame = bench.CheckedFrame();
        const std::vector<std::string> indicator = LinesWith(frame, "TabWindowActiveButtonIndicator");
        ASSERT_EQ(indicator.size(), 1u);
        shown.push_back(std::to_string(GetBrushAnimationSystem().infos[9].currentFrame));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"1", "2", "3", "0", "1"}));
}

TEST_F(TabWindowTest, ADisabledSelectedPageGivesTheSelectionToTheFirstEnabledOneAtTheNextPaint)
{
    screen->gamePage.enabled = false;
    EXPECT_EQ(Tabs().selected, 0);
    bench.CheckedFrame();
    EXPECT_EQ(Tabs().selected, 1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    // A disabled tab's button takes no click.
    ClickTab(0);
    EXPECT_EQ(Tabs().selected, 1);
    screen->soundPage.enabled = false;
    screen->filesPage.enabled = false;
    bench.CheckedFrame();
    EXPECT_EQ(Tabs().selected, -1);
    EXPECT_EQ(Tabs().GetSelectedContent(), nullptr);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(TabWindowTest, SelectingNoTabHidesThePageAndAnIndexOutsideChangesNothing)
{
    Tabs().SelectTab(5);
    EXPECT_EQ(Tabs().selected, 0);
    Tabs().SelectTab(-1);
    EXPECT_EQ(Tabs().selected, -1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    Tabs().SelectTabByContent(screen->filesPage);
    EXPECT_EQ(Tabs().selected, 2);
    // The owner hides the page; showing the selected tab brings it back.
    screen->filesPage.SetVisible(false);
    Tabs().ShowSelectedTab();
    EXPECT_TRUE(screen->filesPage.visible);
}

TEST_F(TabWindowTest, TheCloseButtonAsksTheOwnerWhateverPressesIt)
{
    screen->log.clear();
    Click(580, 65, 0);
    Click(580, 65, 1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"close", "close"}));
}

TEST_F(TabWindowTest, RemovingAllTabsLeavesThePageAndFreesTheButtons)
{
    ClickTab(2);
    screen->log.clear();
    Tabs().RemoveAllTabs();
    EXPECT_EQ(screen->log, (std::vector<std::string>{"filesPage left"}));
    EXPECT_EQ(Tabs().selected, -1);
    EXPECT_EQ(Tabs().TabCount(), 0);
    EXPECT_EQ(screen->filesPage.parent, nullptr);
    EXPECT_EQ(Tabs().children.Count(), 1); // the close button
    // Rebuilt, as the player screen does, with a page fewer.
    Tabs().AddTab(screen->soundPage);
    Tabs().AddTab(screen->filesPage);
    EXPECT_EQ(Tabs().selected, 0);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
}

TEST_F(TabWindowTest, ATabWindowTakesNoMoreTabsThanItWasMadeFor)
{
    TestPage extra(u"extraPage", screen->log);
    Tabs().AddTab(extra);
    EXPECT_EQ(Tabs().TabCount(), 3);
    EXPECT_EQ(extra.parent, nullptr);
}

TEST_F(TabWindowTest, APageButtonCyclesItsStatesWhenClicked)
{
    StatefulEnumScreenButton<TabTestSpeed>& speed = screen->speedButton;
    std::vector<int32_t> states;
    for (const int32_t button : {0, 0, 0, 1}) {
        Click(240, 110, button);
        states.push_back(speed.state);
    }
    // Slow, then forward to Normal, Fast, Slow, and back to Fast.
    EXPECT_EQ(states, (std::vector<int32_t>{1, 2, 0, 2}));
    EXPECT_EQ(LinesWith(bench.CheckedFrame(), "\"Fast\""),
              (std::vector<std::string>{"L2 text \"Fast\" font 7 260,100,330,130"}));
}

TEST_F(TabWindowTest, TheFilesPageListsTheSavedGamesAndHandsBackTheChosenName)
{
    TestKit::SavedFileFolders folders;
    folders.Write(0, "Second.save", 10);
    folders.Write(0, "First.save", 20);
    folders.Write(0, "Ignored.record", 0);
    ClickTab(2);
    screen->fileList.ShowFilesOfKind(0, false);
    // Items of the list font are 14 high, 2 more with the gap; clicking the
    // second chooses it.
    Click(300, 100 + 16 + 5);
    const std::optional<SavedFileChoice> choice = screen->fileList.SelectedSave();
    ASSERT_TRUE(choice);
    EXPECT_EQ(TestKit::Narrow(choice->name.View()), "First");
    EXPECT_EQ(TestKit::Narrow(choice->Path().View()), (folders.Folder(0) / "First.save").string());
}

TEST_F(TabWindowTest, AMessageWindowTakesEveryInputUntilItCloses)
{
    MessageWindow& message = GetMessageWindow();
    bench.defs.Register(message, &message, MessageWindow::kDefName);
    GetMainWindow().Proxy().AddChild(message);
    message.ShowMessage(u"Save failed", u"The disk is full.", kFontUsageListItem);
    screen->log.clear();
    // Tabs, the close button and the page's button behind it take nothing;
    // nor do keys.
    ClickTab(1);
    Click(580, 65);
    Click(240, 110);
    bench.input.TapKey(InputKey::Space);
    bench.CheckedFrame();
    EXPECT_EQ(Tabs().selected, 0);
    EXPECT_EQ(screen->speedButton.state, 0);
    EXPECT_TRUE(Events().empty());
    EXPECT_TRUE(message.IsOpen());
    // Its OK button (at (350, 360), 100 x 30, in the box centred on the
    // screen) closes it; the tabs answer again.
    Click(400, 375);
    EXPECT_FALSE(message.IsOpen());
    ClickTab(1);
    EXPECT_EQ(Tabs().selected, 1);
    GetMainWindow().Proxy().RemoveChild(message);
    bench.defs.Unregister(message);
}

TEST_F(TabWindowTest, WindowAreasOutlineTheTabWindowsParts)
{
    GetWindowDebugSwitches().showWindowAreas = true;
    bench.recorder.showColours = true;
    const std::vector<std::string> borders = LinesWith(bench.CheckedFrame(), "border");
    GetWindowDebugSwitches().showWindowAreas = false;
    // Named colours: the area white, the buttons' backdrop and the
    // indicators red, its detail yellow, the title green, its overlay
    // yellow-green.
    const std::vector<std::string> expected{
        "border 2 100,50,600,450 #ffffffff", "border 1 100,80,215,450 #ffff0000",
        "border 1 100,80,215,90 #ffffff00",  "border 1 220,55,590,85 #ff008000",
        "border 1 220,85,590,89 #ff99cc33",  "border 1 200,95,208,115 #ffff0000",
        "border 1 200,125,208,145 #ffff0000", "border 1 200,155,208,175 #ffff0000",
    };
    // The tab window's own outlines come first; its buttons' follow.
    ASSERT_GE(borders.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(borders.begin(), borders.begin() + 8), expected);
}

} // namespace
} // namespace Tarv
