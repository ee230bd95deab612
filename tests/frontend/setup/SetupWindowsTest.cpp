// The setup windows on their own: the galaxy info panel's facts and
// formats, the saved-file kind selector's stepping, the game options
// dialog and its remembered options, and the galaxy setup window's
// scenario list, location button and galaxy setup.
#include "files/Settings.h"
#include "frontend/setup/GalaxyInfoWindow.h"
#include "frontend/setup/GalaxySetupWindow.h"
#include "frontend/setup/GameOptionsDialogWindow.h"
#include "frontend/setup/SelectGameSaveTypeWindow.h"
#include "galaxy/scenario/GalaxyScenario.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "support/GalaxyScenario.h"
#include "support/SavedFileTesting.h"
#include "support/ScopedSetting.h"
#include "support/WindowTesting.h"
#include "ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ScopedSetting;

TEST(GalaxyInfoWindowFormats, TheGameTimeIsShownWithinADayAndItsSecondsRounded)
{
    // 3725 s: 1 h, 2 min, 5 s; 3725.6 s rounds its seconds up; 90000 s is
    // a day (86400 s) and one hour more; a day itself is not taken off.
    const struct {
        float seconds;
        const char16_t* shown;
    } cases[] = {{3725.0f, u"1:02:05"}, {3725.6f, u"1:02:06"}, {90000.0f, u"1:00:00"}, {86400.0f, u"24:00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(GalaxyInfoWindow::FormatGameTime(c.seconds), c.shown) << c.seconds;
}

TEST(SelectGameSaveTypeWindowSteps, PressesStepThroughTheKindsOfTheModeAndWrap)
{
    struct Owner final : SelectGameSaveTypeWindowCallback {
        void OnSaveKindChanged(SelectGameSaveTypeWindow&) override { ++changes; }
        int32_t changes = 0;
    };
    // Mode 3: the multiplayer saves, 1 then 3; mode 0 every kind, in the
    // order 0, 2, 1, 3, 4, 6, 5, 7. A kind not offered stands at -1: a
    // step forward gives the first kind, one back the one before the last
    // (-2 wraps to count - 2).
    const struct {
        int32_t mode;
        int32_t from;
        int32_t pressKind;
        int32_t to;
    } cases[] = {
        {3, 1, kPressPrimary, 3},   {3, 3, kPressPrimary, 1},   {3, 1, kPressSecondary, 3},
        {3, 3, kPressSecondary, 1}, {3, 1, kPressEnter, 3},     {3, 1, kPressPadButton, 3},
        {0, 7, kPressPrimary, 0},   {0, 0, kPressSecondary, 7}, {0, 99, kPressPrimary, 0},
        {0, 99, kPressSecondary, 5}, {0, 2, 4, 0},
    };
    for (const auto& c : cases) {
        Owner owner;
        SelectGameSaveTypeWindow window(&owner, c.mode);
        window.currentKind = c.from;
        window.OnScreenButtonPressed(window.changeTypeButton, c.pressKind);
        EXPECT_EQ(window.currentKind, c.to) << c.mode << " " << c.from << " " << c.pressKind;
        EXPECT_EQ(owner.changes, 1);
    }
    Owner owner;
    EXPECT_EQ(SelectGameSaveTypeWindow(&owner, 3).currentKind, 1);
    EXPECT_EQ(SelectGameSaveTypeWindow(&owner, 2).currentKind, 4);
}

struct OptionsOwner final : GameOptionsDialogWindowCallback {
    bool UsesRememberedOptions() override { return remembers; }
    bool AreOptionsLocked() override { return locked; }
    void OnOptionsChanged() override { ++accepted; }
    bool remembers = false;
    bool locked = false;
    int32_t accepted = 0;
};

class GameOptionsDialog : public testing::Test {
protected:
    TestKit::SavedFileFolders userFolders;
    ScopedSetting pirates{kSettingLastSelectedArePiratesActive, true};
    ScopedSetting build{kSettingLastSelectedBuildSpeed, 1};
    ScopedSetting supply{kSettingLastSelectedFleetSupply, 1};
    OptionsOwner owner;
    GameOptionsDialogWindow dialog{owner};
};

TEST_F(GameOptionsDialog, TheButtonsHoldTheOptionsAPressChanges)
{
    GameOptions options;
    options.areTeamsLocked = true;
    options.arePiratesActive = false;
    options.researchSpeed = 2;
    options.fleetSupplyScalar = 0;
    dialog.SetOptions(options);
    EXPECT_FALSE(dialog.GetOptions().DiffersFrom(options));
    EXPECT_FALSE(dialog.GetOptions().useQuickStart);
    // A right press inverts a bool like any other, and steps a speed back.
    dialog.arePiratesActiveButton.OnScreenButtonPressed(dialog.arePiratesActiveButton, kPressSecondary);
    dialog.buildSpeedButton.OnScreenButtonPressed(dialog.buildSpeedButton, kPressSecondary);
    dialog.fleetSupplyScalarButton.OnScreenButtonPressed(dialog.fleetSupplyScalarButton, kPressPrimary);
    EXPECT_TRUE(dialog.GetOptions().arePiratesActive);
    EXPECT_EQ(dialog.GetOptions().buildSpeed, 0);
    EXPECT_EQ(dialog.GetOptions().fleetSupplyScalar, 1);
    // The owner locks them.
    owner.locked = true;
    EXPECT_FALSE(dialog.IsWindowEnabled(dialog.buildSpeedButton));
    owner.locked = false;
    EXPECT_TRUE(dialog.IsWindowEnabled(dialog.buildSpeedButton));
}

TEST_F(GameOptionsDialog, OnlyAnOwnerThatRemembersOptionsHasThemLoadedAndStored)
{
    GameOptions options;
    options.arePiratesActive = false;
    options.buildSpeed = 2;
    dialog.SetOptions(options);
    dialog.Open();
    EXPECT_FALSE(dialog.GetOptions().arePiratesActive);
    EXPECT_TRUE(dialog.OnAccept());
    EXPECT_EQ(owner.accepted, 1);
    EXPECT_TRUE(GetSettings().GetBool(kSettingLastSelectedArePiratesActive));
    EXPECT_EQ(GetSettings().GetInt(kSettingLastSelectedBuildSpeed), 1);

    // Remembered: opening brings the settings back over the states,
    // accepting stores them.
    owner.remembers = true;
    dialog.Open();
    EXPECT_TRUE(dialog.GetOptions().arePiratesActive);
    EXPECT_EQ(dialog.GetOptions().buildSpeed, 1);
    dialog.fleetSupplyScalarButton.OnScreenButtonPressed(dialog.fleetSupplyScalarButton, kPressPrimary);
    EXPECT_TRUE(dialog.OnAccept());
    EXPECT_EQ(GetSettings().GetInt(kSettingLastSelectedFleetSupply), 2);
    const std::string saved = TestKit::ReadFileBytes(TestKit::Narrow(Settings::DefaultFilePath().View()));
    EXPECT_NE(saved.find("LastSelectedFleetSupply"), std::string::npos);
}

class SetupWindows : public testing::Test {
protected:
    SetupWindows() { bench.LoadStringsFrom("frontend/online"); }

    TestKit::SavedFileFolders userFolders;
    ScopedSetting lastScenario{kSettingLastSelectedScenarioName, u"Nowhere"};
    // Before the bench, which adds its root to the scenarios'.
    TestKit::OnlyDataRoot scenarios{TestKit::GalaxyScenario::ScenarioDataFolders()};
    TestKit::WindowBench bench;
};

TEST_F(SetupWindows, AScenariosFactsAreItsOwnNamesLookedUpAndItsGameTypesJoined)
{
    GalaxyInfoWindow info(true);
    const struct {
        const char16_t* file;
        const char16_t* name;
        const char16_t* types;
        int32_t players;
    } cases[] = {
        // Its own name, unchanged; no game types: an empty text.
        {u"Hidden", u"Hidden", u"", 1},
        {u"Duel", u"Duel", u"Solo", 2},
        // A string identifier looked up; two types joined.
        {u"Frontier", u"The Frontier", u"2 vs 2, Free for all", -1},
    };
    for (const auto& c : cases) {
        info.ShowScenarioFile(c.file, 0);
        EXPECT_TRUE(info.IsValid()) << TestKit::Narrow(c.file);
        EXPECT_EQ(info.displayName, c.name);
        EXPECT_EQ(info.recommendedGameTypes, c.types);
        if (c.players >= 0) {
            EXPECT_EQ(info.playerCount, c.players);
        }
    }
    // A file that does not open is shown as an invalid scenario.
    info.ShowScenarioFile(u"Missing", 0);
    EXPECT_EQ(info.shown, GalaxyInfoWindow::kScenario);
    EXPECT_FALSE(info.IsValid());
    info.Clear();
    EXPECT_FALSE(info.IsValid());
}

TEST_F(SetupWindows, TheScenarioListSelectsTheRememberedNameOrTheFirstAndTheLocationButtonWraps)
{
    GalaxySetupWindow window;
    window.RefreshScenarioList();
    // No file of that name: the first row, the setting left as it was.
    ASSERT_GE(window.scenarioList.items.Count(), 2);
    EXPECT_EQ(window.scenarioList.GetSelectedIndex(), 0);
    EXPECT_EQ(window.SelectedFileName(), u"Duel");
    EXPECT_EQ(std::u16string_view(GetSettings().GetString(kSettingLastSelectedScenarioName)), u"Nowhere");
    EXPECT_EQ(window.galaxyInfoWindow.displayName, u"Duel");

    // A built-in scenario travels by name, with the dialog's options.
    GameOptions options;
    options.incomeSpeed = 0;
    window.gameOptionsDialog.SetOptions(options);
    const GalaxySetup setup = window.MakeGalaxySetup();
    EXPECT_FALSE(setup.useRandomScenario);
    EXPECT_EQ(setup.scenarioFileName, u"Duel");
    EXPECT_EQ(setup.scenarioFileLocation, 0);
    EXPECT_EQ(setup.gameOptions.incomeSpeed, 0);

    // Back from "BuiltInSmall" is "Morvick", which has no scenarios: an
    // empty list, nothing selected, the facts left as they were.
    window.scenarioFileLocationButton.OnScreenButtonPressed(window.scenarioFileLocationButton, kPressSecondary);
    EXPECT_EQ(window.Location(), 4);
    EXPECT_EQ(window.scenarioList.items.Count(), 0);
    EXPECT_FALSE(window.HasUsableSelection());
    EXPECT_EQ(window.galaxyInfoWindow.displayName, u"Duel");
}

TEST_F(SetupWindows, AScenarioOfThePlayersOwnTravelsInsideTheGalaxySetup)
{
    Tarv::GalaxyScenario mine;
    ASSERT_TRUE(Tarv::GalaxyScenario::LoadByFileName(0, mine, u"Duel"));
    mine.browseName = u"Mine";
    ASSERT_TRUE(Tarv::GalaxyScenario::SaveToFile(u"Mine", mine));
    GalaxySetupWindow window;
    window.scenarioFileLocationButton.state = static_cast<int32_t>(GalaxyScenarioFileLocation::UserGenerated);
    window.RefreshScenarioList();
    ASSERT_EQ(window.SelectedFileName(), u"Mine");
    const GalaxySetup setup = window.MakeGalaxySetup();
    EXPECT_TRUE(setup.useRandomScenario);
    EXPECT_EQ(setup.randomScenario.browseName, u"Mine");
    EXPECT_EQ(setup.randomScenario.stars.Count(), mine.stars.Count());
    // Chosen by hand, the name is remembered.
    window.scenarioList.ClearSelection();
    window.scenarioList.SetItemSelected(0, true);
    EXPECT_EQ(std::u16string_view(GetSettings().GetString(kSettingLastSelectedScenarioName)), u"Mine");
}

} // namespace
} // namespace Tarv
