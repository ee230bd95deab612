/*
 * Lays out one screen with every control from a definition file, then compares painted frames,
 * logged events and sounds with exact expectations. Input is queued on the bench, and a frame is
 * run before the results are read. The screen answers for the plain check box and logs button
 * presses and slider changes, while the second check box works on a setting directly. The full
 * frame below is the reference for positions; the other tests filter single lines out of a frame
 * and look at what has changed.
 */
#include "files/Settings.h"
#include "media/sound/SoundSystem.h"
#include "platform/FileSystem.h"
#include "support/ScopedSetting.h"
#include "support/TestScreen.h"
#include "support/WindowTesting.h"
#include "ui/FocusWindow.h"
#include "ui/MainWindow.h"
#include "ui/WindowDef.h"
#include "ui/controls/ScreenButton.h"
#include "ui/controls/ScreenCheckBox.h"
#include "ui/controls/ScreenLabel.h"
#include "ui/controls/ScreenScrollBar.h"
#include "ui/controls/ScreenTextEntry.h"
#include "ui/controls/ScreenTextList.h"
#include "ui/controls/ScreenWindow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Tarv {
namespace {

// A screen of every control, laid out from tests/data/ui/Window/
// Controls.window at (100, 50), 400 x 300, in its parent; it hears the
// check box and the slider.
class ControlsScreen final : public TestKit::TestScreen,
                             public ScreenCheckBoxCallback,
                             public ScreenScrollBarCallback {
public:
    // Definition parts and controls are added first and Register comes last, when everything the
    // file describes is in place. The order of the controls counts: it sets the tab order, and
    // with it which button starts with the focus.
    explicit ControlsScreen(WindowDefs& registry) : TestScreen(registry, u"Controls")
    {
        AddPart(u"checkBoxDef", checkDef);
        AddPart(u"scrollBarDef", barDef);
        AddPart(u"textEntryDef", entryDef);
        AddControl(okButton);
        AddControl(iconButton);
        AddControl(label);
        AddControl(checkBox);
        AddControl(settingCheckBox);
        AddControl(volume);
        AddControl(nameEntry);
        AddControl(list);
        volume.callback = this;
        Register();
    }

    // The check box asks its owner for the state instead of keeping one, so flipping the flag in
    // Toggle is enough to change its mark.
    bool IsChecked(ScreenCheckBox&) override { return checked; }
    void Toggle(ScreenCheckBox&) override { checked = !checked; }
    void OnScreenScrollBarChanged(ScreenScrollBar& bar) override
    {
        log.push_back("volume " + std::to_string(bar.scrollBar.position));
    }

    bool checked = false;
    // The definitions are declared ahead of the controls, which take them by reference in their
    // initialisers. Both check boxes share checkDef.
    ScreenCheckBoxDef checkDef;
    ScreenScrollBarDef barDef;
    ScreenTextEntryDef entryDef;
    FixedIconAndTextScreenButton okButton{u"okButton", this};
    FixedIconAndTextScreenButton iconButton{u"iconButton", this};
    FixedTextScreenLabel label{u"label"};
    ScreenCheckBox checkBox{u"checkBox", checkDef, this};
    // Takes a setting in place of an owner, so its clicks reach neither Toggle nor the log.
    BoolSettingCheckBox settingCheckBox{u"settingCheckBox", checkDef, kSettingIsAutoSaveOn};
    ScreenScrollBar volume{u"volume", barDef};
    ScreenTextEntry nameEntry{u"nameEntry", entryDef, nullptr, 12};
    ScreenTextList list{u"list"};
};

class ScreenControlsTest : public testing::Test {
protected:
    ScreenControlsTest()
    {
        bench.AddFixture("Window/Controls.window");
        bench.LoadStrings();
        bench.recorder.showFormats = true;
        bench.SetScreen(800, 600);
        // Built only now because its constructor registers it, which needs the fixture file added
        // above.
        screen.emplace(bench.defs);
        GetMainWindow().Proxy().AddChild(*screen);
        // The arguments are maximum, minimum and position. A change of position is told to the
        // screen, so the log is emptied afterwards.
        screen->volume.SetRange(100, 0, 25);
        screen->log.clear();
    }
    // The body runs before the members are destroyed, so the screen leaves the main window while
    // it still exists.
    ~ScreenControlsTest() override { GetMainWindow().Proxy().RemoveChild(*screen); }

    std::vector<std::string> Frame() { return bench.CheckedFrame(); }

    // Declared first, so the setting is off before the screen is built and is put back after the
    // screen has gone.
    TestKit::ScopedSetting autosave{kSettingIsAutoSaveOn, false};
    TestKit::WindowBench bench;
    std::optional<ControlsScreen> screen;
};

// The screen spans (100, 50) .. (500, 350); each control's rectangle is its
// definition's moved by that corner. The two buttons (group 58) and the two
// check boxes (group 4) are drawn as runs, layer by layer. The OK button
// holds the focus (first in the tab order). The slider's bar starts after
// its label's 80 pixels: its track, inside the arrows of 10, runs 200 ..
// 380, and with no page its thumb is the overlay's 16 pixels, a quarter of
// the way along 380 - 16 - 200 = 164: at 241, reaching 2 beyond each end.
// The list's bar sits inside the backdrop's margins (right 3, top 4,
// bottom 5), 16 wide; with no items its thumb fills the track.
const std::vector<std::string> kControlsFrame = {
        "flush",
        "L0 brush ButtonUnder(Focused) 110,60,210,90",
        "L0 brush ButtonUnder(Normal) 220,60,340,90",
        "L1 brush IconA(Normal) 224,60,260,90",
        "L2 text \"OK\" font 7 110,60,210,90 fmt 2,2,1,0,1",
        "L2 text \"Play\" font 7 260,60,340,90 fmt 0,2,1,0,1",
        "L3 brush ButtonOver(Focused) 110,60,210,90",
        "text \"Name:\" font 18 110,100,310,120 fmt 0,2,1,0,0",
        "L0 brush CheckBack(Normal) 110,130,126,146",
        "L0 brush CheckBack(Normal) 110,150,126,166",
        "L1 brush CheckOff(Normal) 110,130,126,146",
        "L1 brush CheckOff(Normal) 110,150,126,166",
        "L2 text \"Show hints\" font 18 130,130,310,146 fmt 0,2,1,0,0",
        "L2 text \"Autosave\" font 18 130,150,310,166 fmt 0,2,1,0,0",
        "text \"Volume\" font 18 110,180,190,196 fmt 0,2,0,0,0",
        "L0 brush HBack(Normal) 190,180,390,196",
        "L1 brush Thumb(Normal) 239,180,259,196",
        "L2 brush Overlay(Normal) 241,180,257,196",
        "L3 brush ArrowBegin(Normal) 190,180,200,196",
        "L4 brush ArrowEnd(Normal) 380,180,390,196",
        "text \"Name:\" font 18 110,210,190,240 fmt 0,2,0,0,0",
        "brush EntryBack(Normal) 190,210,390,240",
        "brush ListBack(Normal) 110,250,310,330",
        "L0 brush VBack(Normal) 291,254,307,325",
        "L1 brush Thumb(Normal) 291,262,307,317",
        "L2 brush Overlay(Normal) 291,264,307,315",
        "L3 brush ArrowBegin(Normal) 291,254,307,264",
        "L4 brush ArrowEnd(Normal) 291,315,307,325",
        "flush clip 112,251,180,78",
        "flush",
};

// The list's bar shows how the numbers arise: the backdrop 110,250,310,330 less its margins gives
// right 307, top 254 and bottom 325, and 16 back from 307 gives left 291. The arrows of 10 leave a
// track from 264 to 315, and the thumb reaches 2 beyond it, from 262 to 317.
TEST_F(ScreenControlsTest, EachControlPaintsItsPartsInOrder)
{
    EXPECT_EQ(Frame(), kControlsFrame);
    EXPECT_TRUE(bench.reports.Messages().empty()) << bench.reports.Text();
}

TEST_F(ScreenControlsTest, APressReachesTheOwnerWithItsKind)
{
    // Several inputs queued for one frame are still handled one by one and in order. Mouse button
    // 0 logs kind 1, button 1 logs kind 2 and a key logs kind 0.
    bench.input.Click(150, 75);
    bench.input.Click(150, 75, 1);
    // The middle button is taken without a press.
    bench.input.Click(150, 75, 2);
    bench.input.TapKey(Platform::InputKey::Enter);
    Frame();
    EXPECT_EQ(screen->log, (std::vector<std::string>{"okButton 1", "okButton 2", "okButton 0"}));
    // Enter presses only the focused button.
    screen->focus.focusIndex = screen->focus.focusables.IndexOf(&screen->iconButton);
    bench.input.TapKey(Platform::InputKey::Enter);
    Frame();
    EXPECT_EQ(screen->log.back(), "iconButton 0");
}

TEST_F(ScreenControlsTest, WhileHeldDownIconAndTextMoveByThePressedOffset)
{
    // Inside the icon button (220 to 340), and held down over the next frame so that the pressed
    // look can be seen.
    bench.input.MoveCursor(300, 75);
    bench.input.PressButton(0);
    const std::vector<std::string> frame = Frame();
    // "offsetWhenPressed" [ 1 , 2 ] of the common look; the underlay stays.
    EXPECT_EQ(TestKit::LinesWith(frame, "ButtonUnder(Pressed)"),
              (std::vector<std::string>{"L0 brush ButtonUnder(Pressed) 220,60,340,90"}));
    // The normal 224,60,260,90 moved by (1, 2) is 225,62,261,92; the text moves by the same
    // amount.
    EXPECT_EQ(TestKit::LinesWith(frame, "IconA"), (std::vector<std::string>{"L1 brush IconA(Pressed) 225,62,261,92"}));
    EXPECT_EQ(TestKit::LinesWith(frame, "\"Play\""),
              (std::vector<std::string>{"L2 text \"Play\" font 7 261,62,341,92 fmt 0,2,1,0,1"}));
    bench.input.ReleaseButton(0);
    Frame();
    EXPECT_EQ(screen->log, (std::vector<std::string>{"iconButton 1"}));
}

TEST_F(ScreenControlsTest, AButtonOfADisabledParentDrawsTheDisabledLook)
{
    bench.recorder.showColours = true;
    TestKit::RefuseEnabling refuse;
    // Set on the screen and not on the buttons, so the refusal has to reach them through their
    // parent.
    screen->enabledCallback = &refuse;
    screen->SetAlpha(0.5f);
    const std::vector<std::string> frame = Frame();
    // "textColorWhenDisabled" ff808080 at half the alpha.
    EXPECT_EQ(TestKit::LinesWith(frame, "\"OK\""),
              (std::vector<std::string>{"L2 text \"OK\" font 7 110,60,210,90 fmt 2,2,1,0,1 #80808080"}));
    // Half alpha shows as 80 in the first byte; the white of the brushes is otherwise unchanged.
    EXPECT_EQ(TestKit::LinesWith(frame, "ButtonUnder"), (std::vector<std::string>{
                                                  "L0 brush ButtonUnder(Disabled) 110,60,210,90 #80ffffff",
                                                  "L0 brush ButtonUnder(Disabled) 220,60,340,90 #80ffffff",
                                              }));
    bench.input.Click(150, 75);
    Frame();
    EXPECT_TRUE(screen->log.empty());
    // The callback is local to this test while the screen lives on into the fixture's destructor,
    // so the pointer is cleared here.
    screen->enabledCallback = nullptr;
}

TEST_F(ScreenControlsTest, ACheckBoxTogglesOnAnyButtonAndOnSpaceWhenFocused)
{
    // On the text, well right of the 16-pixel mark, so the whole control takes the click; the last
    // argument picks a button other than the default.
    bench.input.Click(200, 138, 1);
    std::vector<std::string> frame = Frame();
    EXPECT_TRUE(screen->checked);
    // The second line belongs to the setting check box and shows that it has not changed.
    EXPECT_EQ(TestKit::LinesWith(frame, "L1 brush Check"), (std::vector<std::string>{
                                                     "L1 brush CheckOn(Normal) 110,130,126,146",
                                                     "L1 brush CheckOff(Normal) 110,150,126,166",
                                                 }));
    bench.input.TapKey(Platform::InputKey::Space);
    Frame();
    EXPECT_TRUE(screen->checked) << "the OK button holds the focus";
    screen->focus.focusIndex = screen->focus.focusables.IndexOf(&screen->checkBox);
    bench.input.TapKey(Platform::InputKey::Space);
    bench.input.TapKey(Platform::InputKey::Enter);
    bench.input.TapKey(Platform::InputKey::Space);
    Frame();
    // The box was checked before the three keys, so an odd number of toggles is needed to end
    // here. Were Enter ignored, the two Spaces would cancel out and leave it checked.
    EXPECT_FALSE(screen->checked);
}

TEST_F(ScreenControlsTest, ASettingCheckBoxSavesTheSettingsEveryTime)
{
    const std::string file = Platform::NativePath(Settings::DefaultFilePath().View());
    for (const bool expected : {true, false}) {
        // Removed on each turn, so finding the file afterwards proves that this very click saved
        // it.
        Platform::RemoveFile(file);
        bench.input.Click(200, 158);
        const std::vector<std::string> frame = Frame();
        // The fixture starts the setting at false, so the first click gives true and the second
        // false.
        EXPECT_EQ(GetSettings().GetBool(kSettingIsAutoSaveOn), expected);
        EXPECT_TRUE(Platform::StatPath(file).regular);
        // The box's background is painted in the same rectangle but on a lower layer, so the mark
        // is the last match.
        EXPECT_EQ(TestKit::LinesWith(frame, "110,150,126,166").back(),
                  std::string("L1 brush ") + (expected ? "CheckOn" : "CheckOff") + "(Normal) 110,150,126,166");
    }
}

TEST_F(ScreenControlsTest, SettingTheSliderRangeBringsThePositionIntoIt)
{
    ScreenScrollBar& volume = screen->volume;
    // Set by hand, as if the user were in the middle of a drag, to show that a new range ends it.
    volume.scrollBar.isDragging = true;
    volume.SetRange(50, 10, 3);
    // 3 lies below the minimum of 10 and is raised to it; 80 further down lies above the maximum
    // of 50 and is lowered. Each result is told once.
    EXPECT_EQ(volume.scrollBar.position, 10);
    EXPECT_FALSE(volume.scrollBar.isDragging);
    volume.SetRange(50, 10, 80);
    EXPECT_EQ(volume.scrollBar.position, 50);
    EXPECT_EQ(screen->log, (std::vector<std::string>{"volume 10", "volume 50"}));
    // A click on the bar's end arrow steps it a line (5 % of 100) and is
    // told.
    volume.SetRange(100, 0, 0);
    screen->log.clear();
    // On the end arrow, which spans 380 to 390; the position goes from 0 to 5.
    bench.input.Click(385, 188);
    Frame();
    EXPECT_EQ(screen->log, (std::vector<std::string>{"volume 5"}));
}

TEST_F(ScreenControlsTest, TheEntryTakesTheFocusAndItsFontFromTheSharedLooks)
{
    screen->nameEntry.Focus();
    // The focus goes to the text field inside the control, not to the control itself, so that is
    // the window to compare with.
    EXPECT_EQ(screen->focus.GetFocusedWindow(), &screen->nameEntry.textEntry);
    // Typing depends on the focus taken above.
    bench.input.Type(u"Ada");
    const std::vector<std::string> frame = Frame();
    // The field starts at 190, after its label's 80 pixels, so the text stands at 190 + 4 = 194
    // and from 210 + 2 = 212 down to 240 - 2 = 238.
    EXPECT_EQ(TestKit::Narrow(screen->nameEntry.textEntry.Text()), "Ada");
    // "TextEntry" is font usage 20; the text starts inside the backdrop's
    // margins (left 4, top and bottom 2).
    EXPECT_EQ(TestKit::LinesWith(frame, "\"Ada\""),
              (std::vector<std::string>{"text \"Ada\" font 20 194,212,218,238 fmt 0,2,0,0,0"}));
}

TEST_F(ScreenControlsTest, TheListTakesTheGapBetweenItsItems)
{
    screen->list.AddItem(TextListItem(u"One", 0));
    screen->list.AddItem(TextListItem(u"Two", 0));
    // The content starts at (112, 251), so text begins at 112 + 4 = 116, and rows of 14 + 2 = 16
    // start at 251 and 267. The filter "font 1 " ends in a space to keep out the lines in font 18.
    const std::vector<std::string> frame = Frame();
    // Items of the list font are 14 high, 2 more with the gap, from the
    // content's top (251); their text starts 4 in.
    EXPECT_EQ(TestKit::LinesWith(frame, "font 1 "), (std::vector<std::string>{
                                              "text \"One\" font 1 116,251,292,267 fmt 0,2,1,0,0",
                                              "text \"Two\" font 1 116,267,292,283 fmt 0,2,1,0,0",
                                          }));
}

TEST_F(ScreenControlsTest, ALabelWithoutTextDrawsNothing)
{
    screen->label.textId.Clear();
    // Looks for the label's own rectangle, so text of any kind painted there would be found.
    EXPECT_TRUE(TestKit::LinesWith(Frame(), "110,100,310,120").empty());
}

TEST_F(ScreenControlsTest, ButtonsSoundWhenPressedAndWhenTheCursorFirstComesOver)
{
    // Take() hands over the sounds since the last call and empties the record, so each check
    // covers just the steps before it.
    TestKit::InterfaceSoundRecorder sounds;
    bench.input.MoveCursor(150, 75);
    Frame();
    EXPECT_EQ(sounds.Take(), (std::vector<std::string>{"BUTTONHOVER"}));
    bench.input.MoveCursor(160, 75);
    Frame();
    EXPECT_TRUE(sounds.Take().empty()) << "the same button";
    // Over to the other button, with a press in the same frame: the press is heard before the
    // hover, although the cursor moved first.
    bench.input.MoveCursor(250, 75);
    bench.input.PressButton(0);
    bench.input.ReleaseButton(0);
    Frame();
    EXPECT_EQ(sounds.Take(), (std::vector<std::string>{"BUTTONPRESS", "BUTTONHOVER"}));
    // Outside the screen, which ends at (500, 350), so coming back counts as a new arrival.
    bench.input.MoveCursor(600, 500);
    Frame();
    bench.input.MoveCursor(250, 75);
    Frame();
    EXPECT_EQ(sounds.Take(), (std::vector<std::string>{"BUTTONHOVER"})) << "back after leaving";
    GetSoundSystem().uiSoundsEnabled = false;
    // The cursor goes from the icon button to the OK button and presses it, which would give both
    // sounds if they were on.
    bench.input.Click(150, 75);
    Frame();
    EXPECT_TRUE(sounds.Take().empty());
}

} // namespace
} // namespace Tarv
