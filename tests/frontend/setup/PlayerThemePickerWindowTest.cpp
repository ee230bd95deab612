// The theme picker on its own: its buttons laid out from its definition in
// rows, the colours its owner keeps greyed and unpressable, and a choice
// that reaches the owner only through accept.
#include "frontend/setup/PlayerThemePickerWindow.h"

#include "player/race/PlayerThemesDef.h"
#include "support/WindowTesting.h"
#include "ui/InterfaceColors.h"
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

constexpr std::string_view kSetupFolder = "frontend/setup";

// An owner that holds a theme and a colour and refuses one colour.
class Owner final : public PlayerThemePickerWindowCallback {
public:
    void GetThemeAndColor(int32_t& themeIndex, int32_t& colorIndex) override
    {
        themeIndex = theme;
        colorIndex = colour;
    }
    void SetThemeAndColor(int32_t themeIndex, int32_t colorIndex) override
    {
        theme = themeIndex;
        colour = colorIndex;
        ++reports;
    }
    bool IsColorAvailable(int32_t colorIndex) override { return colorIndex != taken; }

    int32_t theme = 4;
    int32_t colour = 2;
    int32_t taken = 3;
    int32_t reports = 0;
};

// One layout of cells for each of the four kinds of a theme group.
std::string ThemeGroup(int32_t count)
{
    std::string text = "\xEF\xBB\xBFTXT\r\nthemeCount " + std::to_string(count) + "\r\n";
    for (const char* type : {"Icon", "IconOverlay", "Picture", "PlanetIcon"})
        text += std::string(type) +
                "\r\n\ttextureName \"Cells\"\r\n\tstartTopLeft [ 0 , 0 ]\r\n\twidth 1\r\n\theight 1\r\n"
                "\trowItemCount 4\r\n\thorizontalStride 1\r\n\tverticalStride 1\r\n";
    return text;
}

class PlayerThemePicker : public testing::Test {
protected:
    PlayerThemePicker()
    {
        for (const char* file : {"Window/PlayerThemePickerDialog.window", "Window/PlayerThemeButton.window"})
            bench.AddFixtureFrom(kSetupFolder, file);
        bench.SetScreen(800, 600);
        GetMainWindow().Proxy().AddChild(picker);
        picker.RegisterDefs(bench.defs);
    }
    ~PlayerThemePicker() override
    {
        picker.UnregisterDefs(bench.defs);
        GetMainWindow().Proxy().RemoveChild(picker);
        GetPlayerThemesDef().Unload();
    }
    // A default theme group of the count.
    void LoadThemes(int32_t count)
    {
        TestKit::WriteFileBytes(bench.Path("playerThemes.manifest"),
                                "\xEF\xBB\xBFTXT\r\nfileCount 1\r\nfileName \"Standard.x\"\r\n");
        TestKit::WriteFileBytes(bench.Path("Window/Standard.x"), ThemeGroup(count));
        TestKit::WriteFileBytes(bench.Path("Window/PlayerThemesDef.playerThemesDef"),
                                "\xEF\xBB\xBFTXT\r\ndefaultPlayerThemeGroupName \"Standard\"\r\n");
        GetPlayerThemesDef().Load();
    }
    void Click(int32_t x, int32_t y)
    {
        bench.input.Click(x, y);
        bench.Frame();
    }

    TestKit::WindowBench bench;
    Owner owner;
    PlayerThemePickerWindow picker{&owner};
};

TEST_F(PlayerThemePicker, WithoutACallbackItOpensWithNoButtons)
{
    picker.callback = nullptr;
    LoadThemes(12);
    picker.Open();
    EXPECT_TRUE(picker.IsOpen());
    EXPECT_TRUE(picker.themeButtons.empty());
    EXPECT_TRUE(picker.colorButtons.empty());
}

// The 300 x 200 box is centred on 800 x 600: it starts at (250, 200), its
// content area at (270, 250). Theme buttons of 20 x 20, 24 apart, five to
// a row from there; colour buttons the same from 130 to the right.
TEST_F(PlayerThemePicker, TwelveThemesFormRowsOfFiveFiveAndTwo)
{
    LoadThemes(12);
    picker.Open();
    ASSERT_EQ(picker.themeButtons.size(), 12u);
    ASSERT_EQ(picker.colorButtons.size(), 10u);
    const auto topLeft = [](const Window& button) { return Point{button.area.left, button.area.top}; };
    const struct {
        size_t index;
        Point at;
    } kThemes[] = {{0, {270, 250}}, {4, {366, 250}}, {5, {270, 274}}, {9, {366, 274}}, {10, {270, 298}}, {11, {294, 298}}};
    for (const auto& theme : kThemes)
        EXPECT_EQ(topLeft(*picker.themeButtons[theme.index]), theme.at) << theme.index;
    EXPECT_EQ(topLeft(*picker.colorButtons[0]), (Point{400, 250}));
    EXPECT_EQ(topLeft(*picker.colorButtons[9]), (Point{496, 274}));
    EXPECT_EQ(picker.themeButtons[11]->area.right, 314);
    // The owner's choice is selected.
    EXPECT_TRUE(picker.themeButtons[4]->IsSelected());
    EXPECT_TRUE(picker.colorButtons[2]->IsSelected());
}

TEST_F(PlayerThemePicker, ATakenColourIsGreyedAndCannotBePressed)
{
    picker.Open();
    PlayerThemePickerWindow::CustomPlayerColorButton& taken = *picker.colorButtons[3];
    EXPECT_FALSE(taken.IsEnabled());
    EXPECT_TRUE(picker.colorButtons[4]->IsEnabled());
    // Without a colour table every named colour is white: the taken one is
    // as "subValue" is, the others as their player colour.
    EXPECT_EQ(taken.GetThemeColor().ToARGB(), FadedBy(GetInterfaceColor(u"subValue"), 1.0f).ToARGB());
    Click(410 + 24 * 3, 260);
    EXPECT_EQ(picker.currentColor, 2);
    Click(410 + 24 * 4, 260);
    EXPECT_EQ(picker.currentColor, 4);
}

// The dialog's buttons: cancel at (290, 360), accept at (410, 360).
TEST_F(PlayerThemePicker, OnlyAcceptHandsTheChoiceToTheOwner)
{
    LoadThemes(6);
    picker.Open();
    Click(270 + 10, 250 + 10); // theme 0
    Click(410 + 24 * 1, 260);  // colour 1
    EXPECT_EQ(picker.currentTheme, 0);
    Click(350, 375);
    EXPECT_FALSE(picker.IsOpen());
    EXPECT_EQ(owner.reports, 0);
    EXPECT_EQ(owner.theme, 4);
    picker.Open();
    EXPECT_EQ(picker.currentTheme, 4);
    EXPECT_EQ(picker.currentColor, 2);
    Click(270 + 24 + 10, 250 + 10); // theme 1
    Click(410 + 24 * 1, 260);
    Click(470, 375);
    EXPECT_FALSE(picker.IsOpen());
    EXPECT_EQ(owner.reports, 1);
    EXPECT_EQ(owner.theme, 1);
    EXPECT_EQ(owner.colour, 1);
}

} // namespace
} // namespace Tarv
