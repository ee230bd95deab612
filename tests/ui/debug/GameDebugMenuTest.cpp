// The game debug menu's tree, walked with key letters typed into the
// recording input device: every page is reached, the switches change the
// records their systems read, and the stepping entries step.
#include "facets/DebugAISwitches.h"
#include "facets/DebugAbilitySwitches.h"
#include "facets/DebugBuildSwitches.h"
#include "files/Settings.h"
#include "galaxy/Galaxy.h"
#include "game/core/Game.h"
#include "media/scene/SkyboxRenderer.h"
#include "net/sockets/SocketSystem.h"
#include "net/system/NetworkSystem.h"
#include "support/DebugMenuTesting.h"
#include "support/DebugTextCapture.h"
#include "support/GalaxyScenario.h"
#include "support/ScopedSetting.h"
#include "support/SystemMessageCapture.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/debug/DebugKeyLetters.h"
#include "ui/debug/GameDebugMenu.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::DebugTextCapture;

// The characters typed in one frame, handed to the menu as the frame's
// input.
void Type(GameDebugMenu& menu, std::u16string_view keys)
{
    TestKit::TypeIntoMenu(menu, keys);
}

// The current page's lines as drawn.
std::vector<std::string> Shown(GameDebugMenu& menu)
{
    DebugTextCapture capture;
    menu.UpdateAndDraw();
    return capture.blocks.empty() ? std::vector<std::string>() : capture.blocks.back().Texts();
}

class GameDebugMenuKeys : public testing::Test {
protected:
    GameDebugMenuKeys() { menu.shown = true; }

    GameDebugMenu menu;
};

TEST_F(GameDebugMenuKeys, KeyLettersReachEveryPageOfTheTree)
{
    std::set<DebugMenuPage*> reached{&menu.root};
    std::function<void()> visit = [&] {
        DebugMenuPage* here = menu.currentPage;
        for (int32_t i = 0; i < here->items.Count(); ++i) {
            auto* page = dynamic_cast<DebugMenuPage*>(here->items[i]);
            if (!page || reached.count(page) != 0)
                continue;
            Type(menu, std::u16string(1, DebugKeyLetter(i)));
            ASSERT_EQ(menu.currentPage, page);
            reached.insert(page);
            visit();
            Type(menu, u"<");
            ASSERT_EQ(menu.currentPage, here);
        }
    };
    visit();
    // Every page of the tree, and beside them the pages the spawn page
    // made when it opened (the active and the random player's).
    const std::vector<DebugMenuPage*> pages = menu.Pages();
    EXPECT_EQ(pages.size(), 26u);
    for (DebugMenuPage* page : pages)
        EXPECT_EQ(reached.count(page), 1u) << TestKit::Narrow(page->GetDisplayTitle().View());
    EXPECT_GT(reached.size(), pages.size());
}

TEST_F(GameDebugMenuKeys, TheRootHasNoParentAndAPageKeepsTheOneItWasFirstOpenedFrom)
{
    std::vector<std::string> lines = Shown(menu);
    ASSERT_GE(lines.size(), 15u);
    EXPECT_EQ(lines[1], "    Root");
    EXPECT_EQ(lines[3], "[a] Change Galaxy");
    EXPECT_EQ(lines[14], "[l] Network");
    EXPECT_EQ(lines.size(), 16u);
    Type(menu, u"ab");
    EXPECT_EQ(menu.currentPage, &menu.overrides);
    EXPECT_EQ(menu.overrides.parent, &menu.changeGalaxy);
    lines = Shown(menu);
    EXPECT_EQ(lines[lines.size() - 2], "[<] Change Galaxy");
}

// Each switch is turned on by its letters from the root and off by the same
// letters again: the record its system reads follows.
TEST_F(GameDebugMenuKeys, SwitchesTurnTheRecordsTheirSystemsRead)
{
    struct Case {
        std::u16string_view keys;
        bool& record;
    };
    const std::vector<Case> cases = {
        {u"abd", GetDebugBuildSwitches().instantBuildTimes},
        {u"abf", GetDebugBuildSwitches().noSlotRestrictions},
        {u"abe", GetDebugAbilitySwitches().instantAbilityCooldowns},
        {u"abg", GetDebugAbilitySwitches().infiniteAntiMatter},
        {u"aeb", GetDebugAbilitySwitches().autoCastDisabled},
        {u"aea", GetDebugAISwitches().aiDisabled},
        {u"aec", GetDebugAISwitches().autoAttackDisabled},
        {u"aed", GetDebugAISwitches().alwaysAcceptAlliances},
        {u"fa", GetWindowDebugSwitches().showWindowAreas},
        {u"fe", GetWindowDebugSwitches().showBrushesUnderCursor},
        {u"ff", GetWindowDebugSwitches().showBrushesRendered},
        {u"lf", GetDebugAbilitySwitches().forceShowSimulationValues},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TestKit::Narrow(c.keys));
        ASSERT_FALSE(c.record);
        for (const bool on : {true, false}) {
            menu.root.Activate(true);
            Type(menu, c.keys);
            EXPECT_EQ(c.record, on);
        }
    }
}

TEST_F(GameDebugMenuKeys, AnEntryListedOnTwoPagesIsOneObject)
{
    // "Show Sounds" on "Sound", then seen on "Overlays".
    Type(menu, u"ia<b");
    const std::vector<std::string> lines = Shown(menu);
    ASSERT_GE(lines.size(), 18u);
    EXPECT_EQ(lines[17], "[o] Show Sounds                    true");
    // "Change Active Player" has no parent of its own.
    EXPECT_EQ(menu.sound.items[10], &menu.changeActivePlayer);
    EXPECT_EQ(menu.changePlayer.items[0], &menu.changeActivePlayer);
}

// "Fake Lag of CPU" steps by 1 ms, never below 0; white at 0, red above.
TEST_F(GameDebugMenuKeys, ALagStepsWithinItsBoundsAndTurnsRedAboveZero)
{
    Type(menu, u"l-c");
    EXPECT_EQ(menu.fakeLagOfCPU.Milliseconds(), 0);
    EXPECT_EQ(menu.fakeLagOfCPU.GetTextColor(), Color::Named(NamedColor::White));
    Type(menu, u"c");
    EXPECT_EQ(menu.fakeLagOfCPU.Milliseconds(), 1);
    EXPECT_EQ(menu.fakeLagOfCPU.GetTextColor(), Color::Named(NamedColor::Red));
    const std::vector<std::string> lines = Shown(menu);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[3], "[a] Fake Lag to Server             0 (ms)");
    EXPECT_EQ(lines[5], "[c] Fake Lag of CPU                1 (ms)");
    // 100000 at most.
    for (int32_t i = 0; i < 1001; ++i)
        menu.fakeLagToServer.Activate(true);
    EXPECT_EQ(menu.fakeLagToServer.Milliseconds(), 100000);
}

TEST_F(GameDebugMenuKeys, TheAutoStepRateStepsByAHundredth)
{
    Type(menu, u"ahh-h");
    const std::vector<std::string> lines = Shown(menu);
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(lines[10], "[h] AutoSingleStepRate             0.01");
}

// The settings page: three fixed entries, then one per bool setting, made
// anew at each opening.
TEST_F(GameDebugMenuKeys, TheSettingsPageListsTheBoolSettingsOnceAtEachOpening)
{
    int32_t bools = 0;
    for (int32_t index = 0; index < kSettingCount; ++index)
        bools += GetSettings().Get(index).GetType() == VariantType::Bool ? 1 : 0;
    Type(menu, u"k<k");
    EXPECT_EQ(menu.settings.items.Count(), 3 + bools);
    const std::vector<std::string> lines = Shown(menu);
    EXPECT_EQ(lines[3], "[a] Reset All");
    EXPECT_EQ(lines[4].substr(0, 21), "[b] QorServerAddress ");
}

TEST_F(GameDebugMenuKeys, TheServerPortMovesToTheNextCandidateOrToTheFirst)
{
    struct Case {
        int32_t stored;
        int32_t next;
    };
    // 6001 is no candidate: the first. 7000 wraps to 6000.
    for (const Case c : {Case{6001, 6000}, Case{6000, 7000}, Case{7000, 6000}}) {
        TestKit::ScopedSetting port(kSettingQorServerPort, c.stored);
        menu.root.Activate(true);
        Type(menu, u"kc");
        EXPECT_EQ(GetSettings().GetInt(kSettingQorServerPort), c.next);
    }
}

TEST_F(GameDebugMenuKeys, ABoolSettingIsInvertedFromItsEntry)
{
    Type(menu, u"k");
    const auto* entry = dynamic_cast<BoolSettingDebugMenuItem*>(menu.settings.items[3]);
    ASSERT_NE(entry, nullptr);
    const bool before = GetSettings().GetBool(entry->settingIndex);
    TestKit::ScopedSetting keep(entry->settingIndex, before);
    Type(menu, u"d");
    EXPECT_EQ(GetSettings().GetBool(entry->settingIndex), !before);
    const std::string text = TestKit::Narrow(entry->GetText().View());
    EXPECT_EQ(text.substr(text.size() - 5), before ? "false" : " true");
}

// "Rendering" ('e'), "Change Skybox" ('a'): one entry per skybox of the
// renderer's manifest; choosing one shows it by its name without ".mesh".
TEST_F(GameDebugMenuKeys, TheSkyboxPageListsTheManifestAndChoosesOne)
{
    SkyboxRenderer& skybox = GetSkyboxRenderer();
    const DynamicVector<FixedString<260>> savedNames = skybox.manifestNames;
    skybox.manifestNames.Clear();
    skybox.manifestNames.PushBack(FixedString<260>(u"SkyboxBlue.MESH"));
    skybox.manifestNames.PushBack(FixedString<260>(u"SkyboxRed.mesh"));
    Type(menu, u"ea");
    const std::vector<std::string> lines = Shown(menu);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[3], "[a] SkyboxBlue.MESH");
    EXPECT_EQ(lines[4], "[b] SkyboxRed.mesh");
    Type(menu, u"b");
    EXPECT_EQ(skybox.chosenName, u"SkyboxRed");
    skybox.SelectByName(u"");
    skybox.manifestNames = savedNames;
}

// The running galaxy's speeds step through 0 .. 2 and say so.
TEST(GameDebugMenuInAGalaxy, BuildSpeedWrapsBothWays)
{
    TestKit::GalaxyScenario scenario;
    DebugMenuContext context;
    context.galaxy = &scenario.World();
    GameDebugMenu menu(context);
    menu.shown = true;
    TestKit::SystemMessageCapture messages;
    scenario.World().gameOptions.buildSpeed = 2;
    Type(menu, u"aj");
    EXPECT_EQ(scenario.World().gameOptions.buildSpeed, 0);
    Type(menu, u"-j-o");
    EXPECT_EQ(scenario.World().gameOptions.buildSpeed, 2);
    EXPECT_EQ(scenario.World().gameOptions.fleetSupplyScalar, 0);
    EXPECT_EQ(messages.messages, (std::vector<std::string>{"BuildSpeed changed to Slow", "BuildSpeed changed to Fast",
                                                           "FleetSupplyScalar changed to Small"}));
}

// The network page's migration switches are the network system's own.
TEST(GameDebugMenuOnANetwork, TheMigrationSwitchesAreTheNetworkSystems)
{
    Game game;
    SocketSystem sockets;
    NetworkSystem network(game, sockets);
    DebugMenuContext context;
    context.network = &network;
    GameDebugMenu menu(context);
    menu.migrationBlockNewClients.Activate(true);
    EXPECT_TRUE(network.migrationSwitches.blockNewClients);
    EXPECT_FALSE(network.migrationSwitches.useOldServer);
    menu.migrationUseOldServer.Activate(false);
    EXPECT_TRUE(network.migrationSwitches.useOldServer);
    menu.migrationBlockNewClients.Activate(true);
    EXPECT_FALSE(network.migrationSwitches.blockNewClients);
}

} // namespace
} // namespace Tarv
