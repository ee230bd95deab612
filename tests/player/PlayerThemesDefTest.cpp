/*
 * Checks how the sets of player themes and pictures are loaded, looked up, reloaded, watched and
 * stored. Helper functions write the text of definition, manifest and group files into a data
 * root, and Load turns them into groups of brushes, one list for each of four types. A reference
 * holds a group name and an index and finds its brush in the set it is given. The files must
 * therefore be in place before Load, and a reference has to follow the set through later loads and
 * unloads.
 */
#include "player/race/PlayerThemesDef.h"

#include "facets/constants/PlayerTradeNetworkDef.h"
#include "files/Settings.h"
#include "files/WatchedFileRegistration.h"
#include "media/brushes/Brush.h"
#include "player/race/PlayerWatchedFiles.h"
#include "support/RecordingArchive.h"
#include "support/RenderTesting.h"
#include "support/ScopedSetting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReportCapture;

// Puts the byte order mark and the TXT line in front of the content. The group file "Broken" lacks
// this start, and its group ends up without brushes.
std::string TextArchive(std::string_view lines)
{
    return "\xEF\xBB\xBFTXT\r\n" + std::string(lines);
}

// A layout of cells 10 by 10 pixels, four to a row, starting at (x, 0).
std::string Layout(std::string_view label, int x)
{
    // The strides equal the cell size, so cells touch. Four of them span 40 pixels, less than the
    // 100 between the layouts in Group, so cells of different types cannot share a box.
    return std::string(label) + "\r\n\ttextureName \"PlayerCells\"\r\n\tstartTopLeft [ " + std::to_string(x) +
           " , 0 ]\r\n\twidth 10\r\n\theight 10\r\n\trowItemCount 4\r\n\thorizontalStride 10\r\n"
           "\tverticalStride 10\r\n";
}

// Builds a group file in which one count serves all four layouts. Themes and pictures differ in
// the label of the count and in the names of the types.
std::string Group(std::string_view countLabel, int count, const char* const (&types)[4])
{
    std::string text = std::string(countLabel) + " " + std::to_string(count) + "\r\n";
    for (int type = 0; type < 4; ++type)
        text += Layout(types[type], 100 * type);
    return TextArchive(text);
}

// The order is the numeric type that GetBrush takes: Picture is 2 and PlanetIcon is 3. Changing it
// would break the checks that pair these numbers with the enumerators.
const char* const kThemeTypes[4] = {"Icon", "IconOverlay", "Picture", "PlanetIcon"};
const char* const kPictureTypes[4] = {"LargeScreenPicture", "SmallScreenPicture", "BottomBarPicture", "ButtonIcon"};

// The count is taken from the list itself, so a name given twice counts twice.
std::string Manifest(std::initializer_list<std::string_view> names)
{
    std::string text = "fileCount " + std::to_string(names.size()) + "\r\n";
    for (std::string_view name : names)
        text += "fileName \"" + std::string(name) + "\"\r\n";
    return TextArchive(text);
}

// The pixel box of cell i of the layout of a type.
IntRect Cell(int type, int i)
{
    // For type 2 and cell 5, x is 200 + 10 * 1 = 210 and y is 10 * 1 = 10, which gives the box
    // 210, 10, 220, 20.
    const int x = 100 * type + 10 * (i % 4);
    const int y = 10 * (i / 4);
    return IntRect{x, y, x + 10, y + 10};
}

// A data root with theme groups "Standard" (8 themes) and "Special" (4),
// a manifest naming a missing group, one that is no archive and Standard
// twice, and picture groups "Portraits" (5 pictures).
class PlayerGroupsTest : public testing::Test {
protected:
    PlayerGroupsTest()
    {
        // The unknown index 6 lies beyond the 4 themes of Special on purpose, so that looking it
        // up has to wrap.
        root.AddFile("Window/PlayerThemesDef.playerThemesDef",
                     TextArchive("defaultPlayerThemeGroupName \"Standard\"\r\nspecialPlayerThemeGroupName "
                                 "\"Special\"\r\nunownedThemeIndex 1\r\nunknownThemeIndex 6\r\n"));
        root.AddFile("playerThemes.manifest",
                     Manifest({"Standard.playerThemeGroup", "Missing.playerThemeGroup", "Special.playerThemeGroup",
                               "Broken.playerThemeGroup", "Standard.playerThemeGroup"}));
        root.AddFile("Window/Standard.playerThemeGroup", Group("themeCount", 8, kThemeTypes));
        root.AddFile("Window/Special.playerThemeGroup", Group("themeCount", 4, kThemeTypes));
        root.AddFile("Window/Broken.playerThemeGroup", "no archive");
        root.AddFile("Window/PlayerPicturesDef.playerPicturesDef",
                     TextArchive("defaultPlayerPictureGroupName \"Portraits\"\r\n"));
        root.AddFile("playerPictures.manifest", Manifest({"Portraits.playerPictureGroup"}));
        root.AddFile("Window/Portraits.playerPictureGroup", Group("pictureCount", 5, kPictureTypes));
        // The capture must exist before the loads to catch their reports. It ends with the
        // constructor, so its text is copied into a member for the tests.
        ReportCapture capture;
        themes.Load();
        pictures.Load();
        reports = capture.Text();
    }
    ~PlayerGroupsTest() override
    {
        // A test may have unloaded the themes already, so Unload has to bear being called twice.
        themes.Unload();
        pictures.Unload();
    }

    // Declared first, so it exists before the sets and is destroyed after them.
    TestKit::ScopedDataRoot root;
    PlayerThemesDef themes;
    PlayerPicturesDef pictures;
    std::string reports;
};

TEST_F(PlayerGroupsTest, LoadsTheManifestsGroupsInOrderSkippingMissingFiles)
{
    // A manifest entry without a file is passed over without a report that names it.
    EXPECT_EQ(reports.find("Missing.playerThemeGroup"), std::string::npos) << reports;
    // Five names less the missing one leave four groups. The later ones move up, so Special is at
    // 1 although the manifest has it third.
    ASSERT_EQ(themes.groups.Count(), 4);
    EXPECT_EQ(themes.GroupAt(0)->name, u"Standard");
    EXPECT_EQ(themes.GroupAt(1)->name, u"Special");
    // A file that exists but cannot be read as an archive still keeps its place, as a group of 0
    // brushes.
    EXPECT_EQ(themes.GroupAt(2)->name, u"Broken");
    EXPECT_EQ(themes.GroupAt(3)->name, u"Standard");
    EXPECT_EQ(themes.defaultGroupIndex, 0);
    EXPECT_EQ(themes.specialGroupIndex, 1);
    // Names compare exactly; the first of two equal names is found.
    EXPECT_EQ(themes.FindGroupIndex(u"standard"), -1);
    EXPECT_EQ(themes.FindGroupIndex(u"Standard"), 0);
    for (int32_t type = 0; type < 4; ++type) {
        EXPECT_EQ(themes.GroupAt(0)->BrushCount(type), 8);
        EXPECT_EQ(themes.GroupAt(2)->BrushCount(type), 0);
        // Entry i takes cell i of its type's layout.
        EXPECT_EQ(themes.GroupAt(0)->GetBrush(type, 5)->states[0].pixelBox, Cell(type, 5));
    }
    EXPECT_EQ(pictures.defaultGroupIndex, 0);
    EXPECT_EQ(pictures.GroupAt(0)->BrushCount(3), 5);
}

TEST_F(PlayerGroupsTest, AThemeReferenceWrapsItsIndexAndFindsNothingWithoutBrushes)
{
    PlayerBrushGroup& standard = *themes.GroupAt(0);
    struct Case {
        const char16_t* group;
        int32_t index;
        Brush* expected;
    };
    // The expected brushes are those of group 0, compared by address, so a match also shows that
    // the name led to the first of the two Standard groups.
    const Case cases[] = {
        {u"Standard", 1, standard.GetBrush(2, 1)},
        {u"Standard", 9, standard.GetBrush(2, 1)}, // 9 of 8 wraps to 1
        {u"Standard", -1, nullptr},
        {u"Broken", 0, nullptr},
        {u"Nowhere", 0, nullptr},
    };
    for (const Case& test : cases) {
        // A new reference for each case, so that nothing resolved for an earlier one can carry
        // over.
        PlayerThemeRef reference(test.group, test.index);
        EXPECT_EQ(reference.GetBrush(PlayerThemeType::Picture, themes), test.expected)
            << TestKit::Narrow(test.group) << " " << test.index;
    }
    // Index 9 wraps to 1, so the box is 210, 0, 220, 10 in the Picture layout.
    EXPECT_EQ(PlayerThemeRef(u"Standard", 9).GetBrush(PlayerThemeType::Picture, themes)->states[0].pixelBox,
              Cell(2, 1));

    PlayerBrushGroup& special = *themes.GroupAt(1);
    // Unowned and unknown themes come from the special group, not the default one; the definition
    // file gives index 1 for unowned.
    EXPECT_EQ(themes.GetUnownedThemeBrush(PlayerThemeType::Icon), special.GetBrush(0, 1));
    EXPECT_EQ(themes.GetUnknownThemeBrush(PlayerThemeType::PlanetIcon), special.GetBrush(3, 2)); // 6 of 4
    // A type outside the four gives null, even though the group and the index are good.
    EXPECT_EQ(themes.GetUnknownThemeBrush(PlayerThemeType::Invalid), nullptr);
}

TEST_F(PlayerGroupsTest, APictureReferenceCountsNegativeIndicesBackFromTheLastButOne)
{
    PlayerBrushGroup& portraits = *pictures.GroupAt(0);
    const struct {
        int32_t index;
        int32_t cell;
    } cases[] = {{0, 0}, {4, 4}, {7, 2}, {-1, 3}, {-5, 4}, {-6, 3}};
    for (const auto& test : cases) {
        PlayerPictureRef reference(u"Portraits", test.index);
        EXPECT_EQ(reference.GetBrush(PlayerPictureType::ButtonIcon, pictures), portraits.GetBrush(3, test.cell))
            << test.index;
    }
    EXPECT_EQ(PlayerPictureRef(u"Nowhere", 0).GetBrush(PlayerPictureType::ButtonIcon, pictures), nullptr);
}

TEST_F(PlayerGroupsTest, AReferenceResolvesOnceAndAgainAfterTheSetIsLoadedAnew)
{
    PlayerThemeRef reference(u"Special", 0);
    // This first lookup matters: the reference has now resolved against the old load, where
    // Special was group 1.
    ASSERT_NE(reference.GetBrush(PlayerThemeType::Icon, themes), nullptr);

    // The group moves to the front: the reference follows it.
    root.AddFile("playerThemes.manifest", Manifest({"Special.playerThemeGroup", "Standard.playerThemeGroup"}));
    ReportCapture capture;
    // Loads over a loaded set with no Unload between. The old groups must be replaced: had the new
    // ones been appended, the first Special would still be at 1.
    themes.Load();
    EXPECT_EQ(themes.specialGroupIndex, 0);
    EXPECT_EQ(reference.GetBrush(PlayerThemeType::Icon, themes), themes.GroupAt(0)->GetBrush(0, 0));

    themes.Unload();
    // The brush found before the unload must not be handed out again, since its group is no longer
    // in the set.
    EXPECT_EQ(reference.GetBrush(PlayerThemeType::Icon, themes), nullptr);
    EXPECT_EQ(themes.defaultGroupIndex, -1);
}

TEST_F(PlayerGroupsTest, AGroupFileIsReadAgainAlone)
{
    // Kept across the reload to show below that the group object stays the same and just its
    // content changes, so pointers to a group survive ReloadGroupFile.
    PlayerBrushGroup* special = themes.GroupAt(1);
    root.AddFile("Window/Special.playerThemeGroup", Group("themeCount", 2, kThemeTypes));
    EXPECT_TRUE(themes.groups.ReloadGroupFile(special->filePath.View()));
    EXPECT_EQ(themes.GroupAt(1), special);
    EXPECT_EQ(special->BrushCount(0), 2);
    EXPECT_EQ(themes.GroupAt(0)->BrushCount(0), 8);
    // A path that belongs to no loaded group is refused, not added as a new group.
    EXPECT_FALSE(themes.groups.ReloadGroupFile(u"Window/Other.playerThemeGroup"));
}

// The program's sets watch their definition files and each group file.
TEST_F(PlayerGroupsTest, TheProgramsSetsWatchTheirDefinitionAndGroupFiles)
{
    TestKit::ScopedSetting watching(kSettingIsWatchedFilesOn, true);
    ReportCapture capture;
    // These are the program's own sets, not the fixture's, though they read the fixture's files.
    // The fixture's destructor does not reach them, so the test unloads them itself at the end.
    GetPlayerThemesDef().Load();
    GetPlayerPicturesDef().Load();
    // Installed after both loads, because the list of group files to watch is known only once the
    // manifests are read.
    InstallPlayerWatchedFileSources();
    WatchedFilesHolder holder;
    RegisterWatchedFiles(holder);
    // The sources are needed just while the files are registered. The holder keeps the paths,
    // which are read from it below.
    RemovePlayerWatchedFileSources();
    std::vector<std::string> watched;
    for (int32_t i = 0; i < holder.files.FileCount(); ++i) {
        const std::string path = TestKit::Narrow(holder.files.PathAt(i).View());
        // Compares only files in the Window folder, by the part after "/Window/", whose length is
        // the 8 added here, so the location of the data root does not matter.
        if (path.find("/Window/") != std::string::npos)
            watched.push_back(path.substr(path.find("/Window/") + 8));
    }
    // Each definition file comes before its groups. Standard appears twice because it was loaded
    // twice, and Broken is watched although it gave no brushes.
    EXPECT_EQ(watched, (std::vector<std::string>{"PlayerThemesDef.playerThemesDef", "Standard.playerThemeGroup",
                                                 "Special.playerThemeGroup", "Broken.playerThemeGroup",
                                                 "Standard.playerThemeGroup", "PlayerPicturesDef.playerPicturesDef",
                                                 "Portraits.playerPictureGroup"}));
    holder.files.Clear();
    GetPlayerThemesDef().Unload();
    GetPlayerPicturesDef().Unload();
}

TEST(PlayerGroups, WithoutTheirFilesTheSetsHoldNoGroupsAndFindNothing)
{
    TestKit::ScopedDataRoot root;
    PlayerThemesDef themes;
    // Set beforehand to show that Load clears old values even when there is no definition file to
    // read.
    themes.defaultPlayerThemeGroupName = u"Leftover";
    ReportCapture capture;
    themes.Load();
    EXPECT_EQ(themes.groups.Count(), 0);
    EXPECT_TRUE(themes.defaultPlayerThemeGroupName.IsEmpty());
    EXPECT_EQ(themes.defaultGroupIndex, -1);
    EXPECT_EQ(themes.specialGroupIndex, -1);
    EXPECT_EQ(themes.GetUnownedThemeBrush(PlayerThemeType::Icon), nullptr);
    EXPECT_EQ(PlayerThemeRef(u"", 0).GetBrush(PlayerThemeType::Icon, themes), nullptr);
}

// A group file asking for more entries than a group holds is cut to the
// limit, reported.
TEST(PlayerGroups, AnEntryCountBeyondTheLimitIsReportedAndCut)
{
    TestKit::ScopedDataRoot root;
    root.AddFile("playerPictures.manifest", Manifest({"Huge.playerPictureGroup"}));
    // The count still fits a signed 32-bit integer, so it is the entry limit that has to stop it.
    root.AddFile("Window/Huge.playerPictureGroup", Group("pictureCount", 2000000000, kPictureTypes));
    PlayerPicturesDef pictures;
    ReportCapture capture;
    pictures.Load();
    ASSERT_EQ(pictures.groups.Count(), 1);
    // The group is kept with its first entries, not dropped.
    EXPECT_EQ(pictures.GroupAt(0)->BrushCount(0), PlayerBrushGroup::kMaxEntries);
    EXPECT_NE(capture.Text().find("pictureCount exceeds the maximum allowed. 2000000000 requested but only 1024 "
                                  "allowed."),
              std::string::npos)
        << capture.Text();
    pictures.Unload();
}

// A reference stores its index and group name; what it resolved to is not
// stored. The trade network's tuning is one value.
TEST(PlayerGroups, AReferenceStoresItsIndexAndGroupName)
{
    TestKit::RecordingArchive archive;
    // The negative index is stored as given. Wrapping belongs to the lookup, which knows the size
    // of the group.
    PlayerPictureRef written(u"Portraits", -1);
    written.Write(archive);
    PlayerThemeRef(u"Standard", 4).Write(archive);
    PlayerTradeNetworkDef tradeNetwork;
    // 0.25 is exact in binary, so both the text and the value read back can be compared for
    // equality.
    tradeNetwork.incomeRateBonusPerLongestNodeDistanceNode = 0.25f;
    tradeNetwork.Write(archive);
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"pictureIndex -1", "groupName Portraits", "themeIndex 4",
                                                         "groupName Standard",
                                                         "incomeRateBonusPerLongestNodeDistanceNode 0.25"}));
    // Reading must follow the order of writing: picture, theme, trade network. AtEnd then shows
    // that the reads took up everything that was written.
    archive.Rewind();
    PlayerPictureRef picture;
    PlayerThemeRef theme;
    PlayerTradeNetworkDef readNetwork;
    picture.Read(archive);
    theme.Read(archive);
    readNetwork.Read(archive);
    EXPECT_TRUE(archive.AtEnd());
    EXPECT_EQ(picture.entryIndex, -1);
    EXPECT_EQ(picture.groupName, u"Portraits");
    EXPECT_EQ(theme.entryIndex, 4);
    EXPECT_EQ(theme.groupName, u"Standard");
    EXPECT_EQ(readNetwork.incomeRateBonusPerLongestNodeDistanceNode, 0.25f);
}

} // namespace
} // namespace Tarv
