// The galaxy randomizer editor driven by injected input on an 800 x 600
// screen, its files in a per-user folder of the test's own: a scenario
// made from the built-in template, edited (a star, a ring and a planet
// group added, a bar moved, counts typed, a type chosen), saved and read
// back; the file operations' names, with the names a user types that
// cannot name a file of the folder refused; the preview's setups; and the
// editor's frame.
#include "files/FolderTable.h"
#include "files/Settings.h"
#include "foundation/text/Utf.h"
#include "frontend/setup/GalaxyRandomizerTabContentWindow.h"
#include "galaxy/scenario/GalaxyScenarioDef.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "player/setup/PlayerSetup.h"
#include "support/ScopedEnvironment.h"
#include "support/RecordingArchive.h"
#include "support/ScopedSetting.h"
#include "support/TestSupport.h"
#include "support/WindowTesting.h"
#include "ui/FocusWindow.h"
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::LinesWith;

constexpr std::string_view kRandomizerData = "frontend/setup";
constexpr int32_t kUserGenerated = static_cast<int32_t>(GalaxyScenarioFileLocation::UserGenerated);

// Points of tests/data/frontend/setup/Window/GalaxyRandomizer.window, the
// editor covering the screen. Entries and bars start right of their 60
// pixel labels; an entry clicked at its right end types after its text.
constexpr Point kCreateButton{160, 260};
constexpr Point kDeleteButton{55, 300};
constexpr Point kCopyButton{160, 300};
constexpr Point kRenameButton{55, 340};
constexpr Point kSaveButton{160, 340};
constexpr Point kPreviewButton{55, 260};
constexpr Point kAddStarButton{265, 285};
constexpr Point kRemoveStarButton{370, 285};
constexpr Point kStarTypeButton{320, 325};
constexpr Point kStarPlayersEntry{318, 362};
constexpr Point kAddRingButton{470, 210};
constexpr Point kAddPlanetButton{650, 210};
// The arrows of the ring's range bars (490 to 600) and the end arrow of
// the scale bar (300 to 420).
constexpr Point kRingMinBarEnd{597, 245};
constexpr Point kRingMinBarBegin{493, 245};
constexpr Point kRingMaxBarBegin{493, 270};
constexpr Point kScaleBarEnd{417, 20};
constexpr Point kPlanetMinEntry{708, 287};
constexpr Point kPlanetMaxEntry{708, 317};
// The 300 x 200 dialogs are centred: their box starts at (250, 200).
constexpr Point kRenameEntry{520, 275};
constexpr Point kEditorDialogAccept{470, 375};

// Starts nothing: keeps what the editor handed over.
class RecordingPreview final : public GalaxyRandomizerPreviewCallback {
public:
    void StartPreviewGame(const GalaxySetup& galaxy, const PlayerSetup& players) override
    {
        ++starts;
        this->galaxy.Assign(galaxy);
        this->players = players;
    }

    int32_t starts = 0;
    GalaxySetup galaxy;
    PlayerSetup players;
};

// What a screen is to its tabs: the owner of their tab order.
class SetupRoot final : public Window, public FocusWindowCallback {
public:
    SetupRoot() : Window(u"SetupRoot") {}
    ~SetupRoot() override { RemoveAllChildren(); }

    FocusWindow focus{*this, this};
};

GalaxyScenarioDef::MultipleOrbitBodyTypeInfo TypeInfo(std::u16string_view designName, std::u16string_view stringId)
{
    GalaxyScenarioDef::MultipleOrbitBodyTypeInfo info;
    info.designName = designName;
    info.designStringId = stringId;
    return info;
}

class GalaxyRandomizer : public testing::Test {
protected:
    GalaxyRandomizer()
    {
        for (const char* file : {"Window/GalaxyRandomizer.window", "Window/GalaxyRandomizerRenameFileDialog.window",
                                 "Window/GalaxyRandomizerEntityTypeDialog.window", "Galaxy/RandomTemplate.galaxy"})
            bench.AddFixtureFrom(kRandomizerData, file);
        bench.LoadStringsFrom(kRandomizerData);
        bench.SetScreen(800, 600);
        types.starTypes.PushBack(TypeInfo(u"Yellow", u"IDSStarYellow"));
        types.starTypes.PushBack(TypeInfo(u"Blue", u"IDSStarBlue"));
        types.starTypes.PushBack(TypeInfo(u"Red", u"IDSStarRed"));
        types.planetTypes.PushBack(TypeInfo(u"Terran", u"IDSPlanetTerran"));
        types.planetTypes.PushBack(TypeInfo(u"Desert", u"IDSPlanetDesert"));
        types.planetTypes.PushBack(TypeInfo(u"Ice", u"IDSPlanetIce"));
        // As a screen holds the tab: the page, then the editor's dialogs
        // above it.
        root.SetArea(IntRect{0, 0, 800, 600});
        root.AddChild(tab);
        root.AddChild(Editor().renameFileDialog);
        root.AddChild(Editor().selectEntityTypeDialog);
        tab.SetArea(root.area);
        Editor().own.area = IntRect{0, 0, 800, 600};
        Editor().scenarioDef = &types;
        Editor().previewCallback = &preview;
        tab.RegisterDefs(bench.defs);
        GetMainWindow().Proxy().AddChild(root);
        tab.OnTabSelected();
    }
    ~GalaxyRandomizer() override { GetMainWindow().Proxy().RemoveChild(root); }

    GalaxyRandomizerWindow& Editor() { return tab.galaxyRandomizerWindow; }

    std::vector<std::string> Click(const Point& point)
    {
        bench.input.Click(point.x, point.y);
        return bench.CheckedFrame();
    }
    void Type(std::u16string_view text)
    {
        bench.input.Type(text);
        bench.CheckedFrame();
    }
    void Backspace()
    {
        bench.input.TapKey(Platform::InputKey::Backspace);
        bench.CheckedFrame();
    }
    // The middle of a list's row, from the list's own layout.
    static Point Row(TextList& list, int32_t row)
    {
        const IntRect content = list.GetContentArea();
        int32_t top = content.top;
        for (int32_t i = 0; i < row; ++i)
            top += list.items[i].GetHeight();
        return {content.left + 20, top + list.items[row].GetHeight() / 2};
    }
    static std::vector<std::string> Rows(const TextList& list)
    {
        std::vector<std::string> rows;
        for (int32_t i = 0; i < list.items.Count(); ++i)
            rows.push_back(ToUtf8(list.items[i].text.View()));
        return rows;
    }
    static std::string Selected(const TextList& list)
    {
        const int32_t row = list.GetSelectedIndex();
        return row < 0 ? std::string() : ToUtf8(list.items[row].text.View());
    }
    static Tarv::GalaxyScenario Saved(std::u16string_view name)
    {
        Tarv::GalaxyScenario scenario;
        EXPECT_TRUE(Tarv::GalaxyScenario::LoadByFileName(kUserGenerated, scenario, name));
        return scenario;
    }
    // A random scenario of its own in the folder.
    static void SaveRandomFile(std::u16string_view name, int32_t players)
    {
        Tarv::GalaxyScenario scenario;
        scenario.isBrowsable = true;
        scenario.useRandomGenerator = true;
        GalaxyScenarioRandomizer::StarParams star;
        star.type = u"Yellow";
        star.maxPlayerCount = players;
        scenario.randomizerParams.stars.PushBack(star);
        ASSERT_TRUE(Tarv::GalaxyScenario::SaveToFile(name, scenario));
    }
    void SelectFile(std::string_view name)
    {
        const std::vector<std::string> rows = Rows(Editor().fileList);
        const auto found = std::find(rows.begin(), rows.end(), name);
        ASSERT_NE(found, rows.end()) << name;
        Click(Row(Editor().fileList, static_cast<int32_t>(found - rows.begin())));
        ASSERT_EQ(Selected(Editor().fileList), name);
    }

    TestKit::ScratchFolder home;
    TestKit::ScopedEnvironment userRoot{"XDG_DATA_HOME", std::filesystem::absolute(home.Path()).string()};
    TestKit::WindowBench bench;
    GalaxyScenarioDef types;
    RecordingPreview preview;
    SetupRoot root;
    GalaxyRandomizerTabContentWindow tab;
};

TEST_F(GalaxyRandomizer, AStarARingAndAPlanetGroupAddedByInputAreSavedAsEdited)
{
    Click(kCreateButton);
    ASSERT_EQ(Rows(Editor().fileList), std::vector<std::string>{"New-0"});
    SelectFile("New-0");
    // The template: a yellow star seating 2 with one ring of 2 to 4
    // Terran worlds; each player has a home and 1 to 2 extra planets, so
    // 2 x (1 + 1) + 2 = 6 to 2 x (1 + 2) + 4 = 10 planets.
    EXPECT_EQ(Rows(Editor().starList), std::vector<std::string>{"Yellow star"});
    EXPECT_EQ(Rows(Editor().ringList), std::vector<std::string>{"Ring 0"});
    EXPECT_EQ(Rows(Editor().planetList), std::vector<std::string>{"Terran"});
    EXPECT_EQ(LinesWith(bench.CheckedFrame(), "\"6 - 10\"").size(), 1u);

    // The new star is the blue template seating 1, without rings: 3
    // players, 8 to 13 planets.
    Click(kAddStarButton);
    EXPECT_EQ(Rows(Editor().starList), (std::vector<std::string>{"Yellow star", "Blue star"}));
    EXPECT_EQ(Selected(Editor().starList), "Yellow star");
    const std::vector<std::string> added = bench.CheckedFrame();
    EXPECT_EQ(LinesWith(added, "\"3\"").size(), 1u);
    EXPECT_EQ(LinesWith(added, "\"8 - 13\"").size(), 1u);
    Click(Row(Editor().starList, 1));
    EXPECT_TRUE(Rows(Editor().ringList).empty());
    EXPECT_FALSE(Editor().ringMinRangeScrollBar.IsVisible());
    Click(kAddRingButton);
    EXPECT_EQ(Rows(Editor().ringList), std::vector<std::string>{"Ring 0"});
    EXPECT_TRUE(Editor().ringMinRangeScrollBar.IsVisible());
    Click(kAddPlanetButton);
    EXPECT_EQ(Rows(Editor().planetList), std::vector<std::string>{"Ice"});
    EXPECT_EQ(LinesWith(bench.CheckedFrame(), "\"9 - 16\"").size(), 1u);

    // The inner range, 40 of 10 to 100, steps by a twentieth of the range
    // (4) a click: six clicks make 64, past the outer 60, which follows.
    for (int32_t click = 0; click < 6; ++click)
        Click(kRingMinBarEnd);
    EXPECT_EQ(Editor().ringMinRangeScrollBar.scrollBar.position, 64);
    EXPECT_EQ(Editor().ringMaxRangeScrollBar.scrollBar.position, 64);

    // 15 typed after clearing: 1, then 15 held to 10; the entry shows it
    // and takes no third character.
    Click(kStarPlayersEntry);
    Backspace();
    Type(u"1");
    EXPECT_EQ(Editor().starPlayerCountTextEntry.textEntry.Text(), u"1");
    Type(u"5");
    EXPECT_EQ(Editor().starPlayerCountTextEntry.textEntry.Text(), u"10");
    Type(u"7");
    EXPECT_EQ(Editor().starPlayerCountTextEntry.textEntry.Text(), u"10");
    // The group's counts typed the wrong way round: 5 and 2.
    Click(kPlanetMinEntry);
    Backspace();
    Type(u"5");
    Click(kPlanetMaxEntry);
    Backspace();
    Type(u"2");
    EXPECT_EQ(Editor().planetMinCountTextEntry.textEntry.Text(), u"5");
    EXPECT_EQ(Editor().planetMaxCountTextEntry.textEntry.Text(), u"2");

    // The blue star becomes red through the type dialog.
    Click(kStarTypeButton);
    ASSERT_TRUE(Editor().selectEntityTypeDialog.IsOpen());
    EXPECT_EQ(Rows(Editor().selectEntityTypeDialog.typeList),
              (std::vector<std::string>{"Yellow star", "Blue star", "Red star"}));
    EXPECT_EQ(Selected(Editor().selectEntityTypeDialog.typeList), "Blue star");
    Click(Row(Editor().selectEntityTypeDialog.typeList, 2));
    Click(kEditorDialogAccept);
    EXPECT_FALSE(Editor().selectEntityTypeDialog.IsOpen());
    EXPECT_EQ(Rows(Editor().starList), (std::vector<std::string>{"Yellow star", "Red star"}));

    // Saving puts the counts in order: 2 to 5. Players 2 + 10; planets
    // 2 x 2 + 2 + 10 x 2 + 2 = 28 to 2 x 3 + 4 + 10 x 3 + 5 = 45.
    Click(kSaveButton);
    const std::vector<std::string> saved = bench.CheckedFrame();
    EXPECT_EQ(LinesWith(saved, "\"12\"").size(), 1u);
    EXPECT_EQ(LinesWith(saved, "\"28 - 45\"").size(), 1u);

    const Tarv::GalaxyScenario file = Saved(u"New-0");
    EXPECT_TRUE(file.isBrowsable);
    EXPECT_TRUE(file.useRandomGenerator);
    // Only moving the scale bar changes the scale: showing it does not.
    EXPECT_EQ(file.metersPerGalaxyUnit, 1234.5f);
    ASSERT_EQ(file.randomizerParams.stars.Count(), 2);
    const GalaxyScenarioRandomizer::StarParams& yellow = file.randomizerParams.stars[0];
    EXPECT_EQ(yellow.type, u"Yellow");
    EXPECT_EQ(yellow.maxPlayerCount, 2);
    EXPECT_EQ(yellow.connectionStarRadiusRange, 0.9f);
    ASSERT_EQ(yellow.rings.Count(), 1);
    EXPECT_EQ(yellow.rings[0].starRadiusRange.minPercentage, 0.5f);
    const GalaxyScenarioRandomizer::StarParams& red = file.randomizerParams.stars[1];
    EXPECT_EQ(red.type, u"Red");
    EXPECT_EQ(red.maxPlayerCount, 10);
    EXPECT_EQ(red.radius, 80.0f);
    EXPECT_EQ(red.connectionChance, 0.25f);
    ASSERT_EQ(red.rings.Count(), 1);
    EXPECT_EQ(red.rings[0].starRadiusRange.minPercentage, 0.64f);
    EXPECT_EQ(red.rings[0].starRadiusRange.maxPercentage, 0.64f);
    EXPECT_EQ(red.rings[0].militiaColonizationPerc, 0.1f);
    ASSERT_EQ(red.rings[0].planetGroups.Count(), 1);
    const GalaxyScenarioRandomizer::PlanetGroup& ice = red.rings[0].planetGroups[0];
    EXPECT_EQ(ice.minCount, 2);
    EXPECT_EQ(ice.maxCount, 5);
    ASSERT_EQ(ice.planetTypes.Count(), 1);
    EXPECT_EQ(ice.planetTypes[0], u"Ice");
}

TEST_F(GalaxyRandomizer, NewAndCopiedFilesTakeTheFirstFreeName)
{
    SaveRandomFile(u"New-0", 1);
    SaveRandomFile(u"New-1", 1);
    SaveRandomFile(u"Alpha", 2);
    Editor().RefreshFileList();
    Click(kCreateButton);
    EXPECT_TRUE(Tarv::GalaxyScenario::FileExists(u"New-2", kUserGenerated));
    // The counter is the window's: a name freed meanwhile is not reused.
    SelectFile("New-2");
    Click(kDeleteButton);
    EXPECT_FALSE(Tarv::GalaxyScenario::FileExists(u"New-2", kUserGenerated));
    EXPECT_EQ(Selected(Editor().fileList), "");
    Click(kCreateButton);
    EXPECT_TRUE(Tarv::GalaxyScenario::FileExists(u"New-3", kUserGenerated));
    EXPECT_FALSE(Tarv::GalaxyScenario::FileExists(u"New-2", kUserGenerated));

    SelectFile("Alpha");
    Click(kCopyButton);
    EXPECT_EQ(Selected(Editor().fileList), "Alpha-Copy-0");
    SelectFile("Alpha");
    Click(kCopyButton);
    EXPECT_EQ(Selected(Editor().fileList), "Alpha-Copy-1");
    EXPECT_EQ(Saved(u"Alpha-Copy-1").GetPlayerCount(), 2);
}

// Names typed into the rename dialog stay names of the folder: a path, a
// climb or a name that is taken keeps the accept off, the first three with
// a line that says why, and nothing on disk changes.
TEST_F(GalaxyRandomizer, RenameRefusesNamesThatCannotNameAFileOfTheFolder)
{
    SaveRandomFile(u"Alpha", 2);
    SaveRandomFile(u"Beta", 3);
    const std::string folder = TestKit::Narrow(GetFolderPath(kFolderMapDesigner).View());
    TestKit::WriteFileBytes(folder + "/../Outside.galaxy", "keep");
    Editor().RefreshFileList();
    SelectFile("Alpha");
    Click(kRenameButton);
    ASSERT_TRUE(Editor().renameFileDialog.IsOpen());
    EXPECT_EQ(Editor().renameFileDialog.Text(), u"Alpha");

    struct Case {
        std::u16string name;
        bool saysWhy;
    };
    for (const Case& refused : {Case{u"../Outside", true}, Case{u"sub/Alpha", true}, Case{u"..\\Outside", true},
                                Case{u"..", true}, Case{u"two..dots", true}, Case{u"Beta", false}}) {
        SCOPED_TRACE(ToUtf8(refused.name));
        Editor().renameFileDialog.textEntry.textEntry.SetText(u"");
        Click(kRenameEntry);
        Type(refused.name);
        EXPECT_EQ(Editor().renameFileDialog.Text(), refused.name);
        const std::vector<std::string> frame = Click(kEditorDialogAccept);
        EXPECT_TRUE(Editor().renameFileDialog.IsOpen());
        EXPECT_EQ(LinesWith(frame, "Not a file name").size(), refused.saysWhy ? 1u : 0u);
    }
    EXPECT_EQ(TestKit::ReadFileBytes(folder + "/../Outside.galaxy"), "keep");
    EXPECT_EQ(Rows(Editor().fileList), (std::vector<std::string>{"Alpha", "Beta"}));

    // A name is at most 100 characters; one that long is a name like any
    // other.
    Editor().renameFileDialog.textEntry.textEntry.SetText(u"");
    Click(kRenameEntry);
    Type(std::u16string(120, u'g'));
    const std::u16string longest(100, u'g');
    EXPECT_EQ(Editor().renameFileDialog.Text(), longest);
    Click(kEditorDialogAccept);
    EXPECT_FALSE(Editor().renameFileDialog.IsOpen());
    EXPECT_FALSE(Tarv::GalaxyScenario::FileExists(u"Alpha", kUserGenerated));
    EXPECT_EQ(Saved(longest).GetPlayerCount(), 2);
    EXPECT_EQ(Selected(Editor().fileList), ToUtf8(longest));
}

// A file whose name is no plain file name is never listed, so no
// operation can reach it.
TEST_F(GalaxyRandomizer, AFileWithARefusedNameIsNotListedNorDeleted)
{
    SaveRandomFile(u"Alpha", 2);
    const std::string folder = TestKit::Narrow(GetFolderPath(kFolderMapDesigner).View());
    const std::string odd = TestKit::ReadFileBytes(folder + "/Alpha.galaxy");
    TestKit::WriteFileBytes(folder + "/odd..name.galaxy", odd);
    Editor().RefreshFileList();
    EXPECT_EQ(Rows(Editor().fileList), std::vector<std::string>{"Alpha"});
    SelectFile("Alpha");
    Click(kDeleteButton);
    EXPECT_TRUE(Rows(Editor().fileList).empty());
    EXPECT_EQ(TestKit::ReadFileBytes(folder + "/odd..name.galaxy"), odd);
}

TEST_F(GalaxyRandomizer, AScenarioWithoutTheRandomGeneratorShowsNoEditingAndNoPreview)
{
    Tarv::GalaxyScenario fixed;
    fixed.isBrowsable = true;
    ASSERT_TRUE(Tarv::GalaxyScenario::SaveToFile(u"Fixed", fixed));
    Editor().RefreshFileList();
    SelectFile("Fixed");
    const std::vector<std::string> frame = bench.CheckedFrame();
    for (const char* hidden : {"\"Stars\"", "\"Copy\"", "\"Rename\"", "\"Save\"", "\"Preview\"", "\"Rings\""})
        EXPECT_TRUE(LinesWith(frame, hidden).empty()) << hidden;
    EXPECT_EQ(LinesWith(frame, "\"Delete\"").size(), 1u);
    Click(kPreviewButton);
    EXPECT_EQ(preview.starts, 0);
    Click(kDeleteButton);
    EXPECT_FALSE(Tarv::GalaxyScenario::FileExists(u"Fixed", kUserGenerated));
}

TEST_F(GalaxyRandomizer, PreviewSavesAndHandsOverARandomGalaxyAndOneLocalPlayer)
{
    const TestKit::ScopedSetting name(kSettingPlayerName, u"Tester");
    Click(kCreateButton);
    SelectFile("New-0");
    Click(kAddStarButton);
    Click(kPreviewButton);
    ASSERT_EQ(preview.starts, 1);
    EXPECT_TRUE(preview.galaxy.isPreview);
    EXPECT_TRUE(preview.galaxy.useRandomScenario);
    EXPECT_EQ(preview.galaxy.randomScenario.randomizerParams.stars.Count(), 2);
    EXPECT_EQ(Saved(u"New-0").randomizerParams.stars.Count(), 2);
    EXPECT_EQ(preview.players.type, PlayerSetupType::RandomizerGame);
    int32_t humans = 0;
    for (const PlayerSetupSlot& slot : preview.players.slots) {
        if (slot.status == PlayerSlotStatus::Human) {
            ++humans;
            EXPECT_EQ(slot.name, u"Tester");
        }
    }
    EXPECT_EQ(humans, 1);
}

TEST_F(GalaxyRandomizer, BarsMoveTheirValuesAndTheRingRangeStaysOrderedAndAtLeastATenth)
{
    Click(kCreateButton);
    SelectFile("New-0");
    // The scale, 1234.5 shown as 1234 of 500 to 5000, steps by 225.
    Click(kScaleBarEnd);
    // The template's ring spans 50 to 80: the inner bar stops at 10; the
    // outer, brought down to it, takes the inner along.
    for (int32_t click = 0; click < 12; ++click)
        Click(kRingMinBarBegin);
    EXPECT_EQ(Editor().ringMinRangeScrollBar.scrollBar.position, 10);
    EXPECT_EQ(Editor().ringMaxRangeScrollBar.scrollBar.position, 80);
    for (int32_t click = 0; click < 20; ++click)
        Click(kRingMaxBarBegin);
    EXPECT_EQ(Editor().ringMaxRangeScrollBar.scrollBar.position, 10);
    Click(kSaveButton);
    const Tarv::GalaxyScenario file = Saved(u"New-0");
    EXPECT_EQ(file.metersPerGalaxyUnit, 1459.0f);
    ASSERT_EQ(file.randomizerParams.stars.Count(), 1);
    ASSERT_EQ(file.randomizerParams.stars[0].rings.Count(), 1);
    EXPECT_EQ(file.randomizerParams.stars[0].rings[0].starRadiusRange.minPercentage, 0.1f);
    EXPECT_EQ(file.randomizerParams.stars[0].rings[0].starRadiusRange.maxPercentage, 0.1f);
}

TEST_F(GalaxyRandomizer, AStarTypeTheDefinitionLacksIsListedAsUnknown)
{
    Tarv::GalaxyScenario scenario;
    scenario.isBrowsable = true;
    scenario.useRandomGenerator = true;
    for (const char16_t* type : {u"Purple", u"Red"}) {
        GalaxyScenarioRandomizer::StarParams star;
        star.type = type;
        scenario.randomizerParams.stars.PushBack(star);
    }
    ASSERT_TRUE(Tarv::GalaxyScenario::SaveToFile(u"Odd", scenario));
    Editor().RefreshFileList();
    SelectFile("Odd");
    EXPECT_EQ(Rows(Editor().starList), (std::vector<std::string>{"unknown", "Red star"}));
    // The dialog finds no row for it: nothing is chosen until one is.
    Click(kStarTypeButton);
    EXPECT_EQ(Selected(Editor().selectEntityTypeDialog.typeList), "");
    EXPECT_FALSE(Editor().selectEntityTypeDialog.IsAcceptEnabled());
}

TEST_F(GalaxyRandomizer, RemovingTheLastStarHidesEveryStarRingAndPlanetControl)
{
    Click(kCreateButton);
    SelectFile("New-0");
    Click(kRemoveStarButton);
    EXPECT_TRUE(Rows(Editor().starList).empty());
    for (Window* control : std::initializer_list<Window*>{
             &Editor().selectStarTypeButton, &Editor().starPlayerCountTextEntry, &Editor().ringList,
             &Editor().ringMinRangeScrollBar, &Editor().planetList, &Editor().selectPlanetTypeButton,
             &Editor().planetMinCountTextEntry})
        EXPECT_FALSE(control->IsVisible()) << ToUtf8(control->name);
    EXPECT_TRUE(Editor().starList.IsVisible());
}

// The tab writes its button and the editor's entry, which holds nothing:
// the editor's definition is its own file.
TEST_F(GalaxyRandomizer, TheTabWritesTheEditorsEntryEmpty)
{
    TestKit::RecordingArchive archive;
    tab.Write(archive);
    const std::vector<std::string> lines = archive.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("tabButtonIcon", 0), 0u);
    EXPECT_EQ(lines[1].rfind("tabButtonText", 0), 0u);
    EXPECT_EQ(lines[2], "galaxyRandomizerWindow {");
    EXPECT_EQ(lines[3], "}");
}

// The editor's texts on a file of the template, in drawing order: what
// shows, where, and the totals.
TEST_F(GalaxyRandomizer, TheEditorsFrame)
{
    Click(kCreateButton);
    SelectFile("New-0");
    // Every control of the three columns shows: the file is selected and a
    // row of each list too. Players 2, planets 6 - 10 (see above); the
    // group's counts 2 and 4.
    EXPECT_EQ(LinesWith(bench.CheckedFrame(), "text "), (std::vector<std::string>{
        "text \"Scenarios\" font 18 10,10,210,30",
        "text \"New-0\" font 1 16,36,192,50",
        "L2 text \"Preview\" font 7 10,245,105,275",
        "L2 text \"Create\" font 7 115,245,210,275",
        "L2 text \"Delete\" font 7 10,285,105,315",
        "L2 text \"Copy\" font 7 115,285,210,315",
        "L2 text \"Rename\" font 7 10,325,105,355",
        "L2 text \"Save\" font 7 115,325,210,355",
        "text \"Scale\" font 18 220,10,300,30",
        "text \"Players:\" font 18 220,35,320,55",
        "text \"Planets:\" font 18 220,60,320,80",
        "text \"2\" font 18 320,35,420,55",
        "text \"6 - 10\" font 18 320,60,420,80",
        "text \"Stars\" font 18 220,85,420,105",
        "text \"Yellow star\" font 1 226,111,402,125",
        "L2 text \"Add\" font 7 220,270,315,300",
        "L2 text \"Remove\" font 7 325,270,420,300",
        "L2 text \"Star type\" font 7 220,310,420,340",
        "text \"Players\" font 18 220,350,280,374",
        "text \"2\" font 20 284,352,292,372",
        "text \"Radius\" font 18 220,380,280,400",
        "text \"Reach\" font 18 220,405,280,425",
        "text \"Links\" font 18 220,430,280,450",
        "text \"Rings\" font 18 430,10,600,30",
        "text \"Ring 0\" font 1 436,36,582,50",
        "L2 text \"Add\" font 7 430,195,510,225",
        "L2 text \"Remove\" font 7 520,195,600,225",
        "text \"Inner\" font 18 430,235,490,255",
        "text \"Outer\" font 18 430,260,490,280",
        "text \"Militia\" font 18 430,285,490,305",
        "text \"Planet groups\" font 18 610,10,790,30",
        "text \"Terran\" font 1 616,36,772,50",
        "L2 text \"Add\" font 7 610,195,695,225",
        "L2 text \"Remove\" font 7 705,195,790,225",
        "L2 text \"Planet type\" font 7 610,235,790,265",
        "text \"Fewest\" font 18 610,275,670,299",
        "text \"2\" font 20 674,277,682,297",
        "text \"Most\" font 18 610,305,670,329",
        "text \"4\" font 20 674,307,682,327"}));
}

} // namespace
} // namespace Tarv
