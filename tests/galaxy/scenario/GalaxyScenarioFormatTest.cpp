// The scenario record and its file layout: golden text of a small map,
// both encodings read back to the same bytes, a version other than 3, the
// random layout's missing map, and the counts, players and positions the
// record answers.
#include "archive/ArchiveTesting.h"
#include "archive/FileArchiveSystem.h"
#include "galaxy/scenario/GalaxyScenario.h"
#include "support/GoldenArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReportCapture;
using TestKit::ScratchFolder;

// A file of the scenario's own layout (the scenario at the top level).
bool WriteScenarioFile(const std::u16string& path, Tarv::GalaxyScenario& scenario, bool binary)
{
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForWrite(path, false, binary);
    if (!archive)
        return false;
    scenario.Write(*archive);
    // The result of Close is passed on, so a write that fails at the end also fails the test's
    // assertion.
    return files.Close(archive);
}

// What a read yields besides the scenario itself. With opened still false, the other two members
// hold their defaults and say nothing about a file.
struct ReadScenario {
    bool opened = false;
    FileReadOutcome outcome;
    int32_t checksum = 0;
};

// Reads into the caller's scenario rather than a new one, so a test can fill in values first and
// see whether the read replaces them.
ReadScenario ReadScenarioFile(const std::u16string& path, Tarv::GalaxyScenario& scenario)
{
    ReadScenario read;
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(path, false);
    if (!archive)
        return read;
    read.opened = true;
    scenario.Read(*archive);
    // Asked for before CloseRead, while the archive is still open.
    read.checksum = archive->Checksum();
    read.outcome = files.CloseRead(archive);
    return read;
}

GalaxyScenarioPlayer Player(std::u16string_view designName, bool normal)
{
    GalaxyScenarioPlayer player;
    player.nameInfo.designName = designName;
    player.isNormalPlayer = normal;
    return player;
}

// One star with a home planet and a lane from the star to it, one player.
Tarv::GalaxyScenario SmallMap()
{
    // The values differ from the defaults in many places, so that the golden text shows that they
    // are written and not just their labels.
    Tarv::GalaxyScenario scenario;
    scenario.isBrowsable = true;
    scenario.browseName = u"Small";
    scenario.recommendedGameTypes.PushBack(GalaxyScenarioGameType::FFA);
    scenario.galaxyWidth = 100.0f;
    scenario.galaxyHeight = 50.0f;
    // The reference is used until the lane is added below, so no second star may be added in
    // between: growing the list could move this one.
    GalaxyScenarioStar& star = scenario.stars.PushBack();
    star.nameInfo.designName = u"Sun";
    star.type = u"Yellow";
    star.pos = Point{10, 20};
    star.radius = 5.0f;
    GalaxyScenarioPlanet& planet = star.planets.PushBack();
    planet.nameInfo.designName = u"Home";
    planet.type = u"Terran";
    planet.pos = Point{12, 20};
    planet.owner = u"Player-0";
    planet.isHomePlanet = true;
    // Index 0 is the population level. It comes out as "normalStartUpgradeLevelForPopulation 1" in
    // the golden text, with the other levels at 0.
    planet.normalStartLevels[0] = 1;
    planet.planetItems.subTemplates.PushBack(ScenarioText(u"Garrison"));
    GalaxyScenarioConnection& lane = star.connections.PushBack();
    // -1 stands for the star itself, and 0 and up index its planets.
    lane.planetIndexA = -1;
    lane.planetIndexB = 0;
    lane.type = PlanetConnectionType::PhaseLane;
    scenario.players.PushBack(Player(u"Player-0", true));
    return scenario;
}

// The text layout of SmallMap, value by value.
const char* const kSmallMapLines[] = {
    "versionNumber 3",
    "isBrowsable TRUE",
    "browsePictureName \"\"",
    "browseName \"Small\"",
    "browseDescription \"\"",
    "isFirstCapitalShipIsFlagship TRUE",
    "randomizeStartingPositions TRUE",
    "planetArtifactDensity 0.000000",
    "planetBonusDensity 0.000000",
    "normalStartHomePlanetUpgradeLevel:Population 0",
    "normalStartHomePlanetUpgradeLevel:CivilianModules 0",
    "normalStartHomePlanetUpgradeLevel:TacticalModules 0",
    "normalStartHomePlanetUpgradeLevel:Home 0",
    "normalStartHomePlanetUpgradeLevel:ArtifactLevel 0",
    "normalStartHomePlanetUpgradeLevel:Infrastructure 0",
    "quickStartHomePlanetUpgradeLevel:Population 0",
    "quickStartHomePlanetUpgradeLevel:CivilianModules 0",
    "quickStartHomePlanetUpgradeLevel:TacticalModules 0",
    "quickStartHomePlanetUpgradeLevel:Home 0",
    "quickStartHomePlanetUpgradeLevel:ArtifactLevel 0",
    "quickStartHomePlanetUpgradeLevel:Infrastructure 0",
    "recommendedGameTypeCount 1",
    "recommendedGameType \"FFA\"",
    "metersPerGalaxyUnit 1.000000",
    "pixelsPerGalaxyUnit 1.000000",
    "useRandomGenerator FALSE",
    "galaxyWidth 100.000000",
    "galaxyHeight 50.000000",
    "nextStarNameUniqueId 0",
    "nextPlanetNameUniqueId 0",
    "starCount 1",
    "star",
    "\tdesignName \"Sun\"",
    "\tinGameName \"\"",
    "\ttype \"Yellow\"",
    "\tpos [ 10 , 20 ]",
    "\tradius 5.000000",
    "\tplanetCount 1",
    "\tplanet",
    "\t\tdesignName \"Home\"",
    "\t\tinGameName \"\"",
    "\t\ttype \"Terran\"",
    "\t\tpos [ 12 , 20 ]",
    "\t\towner \"Player-0\"",
    "\t\tisHomePlanet TRUE",
    "\t\tnormalStartUpgradeLevelForPopulation 1",
    "\t\tnormalStartUpgradeLevelForCivilianModules 0",
    "\t\tnormalStartUpgradeLevelForTacticalModules 0",
    "\t\tnormalStartUpgradeLevelForArtifacts 0",
    "\t\tnormalStartUpgradeLevelForInfrastructure 0",
    "\t\tquickStartUpgradeLevelForPopulation 0",
    "\t\tquickStartUpgradeLevelForCivilianModules 0",
    "\t\tquickStartUpgradeLevelForTacticalModules 0",
    "\t\tquickStartUpgradeLevelForArtifacts 0",
    "\t\tquickStartUpgradeLevelForInfrastructure 0",
    "\t\tplanetItems",
    "\t\t\ttemplateName \"\"",
    "\t\t\tsubTemplates 1",
    "\t\t\ttemplate \"Garrison\"",
    "\t\t\tgroups 0",
    "\t\tspawnProbability 1.000000",
    "\t\tuseDefaultTemplate TRUE",
    "\tconnectionCount 1",
    "\tconnection",
    "\t\tplanetIndexA -1",
    "\t\tplanetIndexB 0",
    "\t\tspawnProbability 1.000000",
    "\t\ttype \"PhaseLane\"",
    "\tspawnProbability 1.000000",
    "interStarConnectionCount 0",
    "playerCount 1",
    "player",
    "\tdesignName \"Player-0\"",
    "\tinGameName \"\"",
    "\toverrideRaceName \"\"",
    "\tteamIndex -1",
    "\tstartingCredits 0",
    "\tstartingMetal 0",
    "\tstartingCrystal 0",
    "\tisNormalPlayer TRUE",
    "\tisRaidingPlayer FALSE",
    "\tisInsurgentPlayer FALSE",
    "\tthemeGroup \"\"",
    "\tthemeIndex 0",
    "\tpictureGroup \"\"",
    "\tpictureIndex 0",
    "templates 0",
};

// Joins the golden lines with the line ends a text archive uses and has TextArchiveBytes make file
// bytes of them. Tests below change this text to get files that Write would not produce, such as
// one of another version or one with a block left out.
std::string SmallMapText()
{
    std::string lines;
    for (const char* line : kSmallMapLines)
        lines += std::string(line) + "\r\n";
    return TestKit::TextArchiveBytes(lines);
}

TEST(GalaxyScenarioFormat, SmallMapIsWrittenLabelByLabel)
{
    ScratchFolder folder;
    Tarv::GalaxyScenario scenario = SmallMap();
    ASSERT_TRUE(WriteScenarioFile(folder.WideFile("small.galaxy"), scenario, false));
    // The whole file is compared, so a label that is added, dropped, renamed or moved fails here.
    // A change of layout has to be made in kSmallMapLines too.
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("small.galaxy")), SmallMapText());
}

TEST(GalaxyScenarioFormat, EachEncodingReadsBackToItsOwnBytes)
{
    // The binary form has no golden copy. It is checked by reading the first file and writing it
    // again, which must give the same bytes.
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        ScratchFolder folder;
        Tarv::GalaxyScenario written = SmallMap();
        ASSERT_TRUE(WriteScenarioFile(folder.WideFile("first"), written, binary));
        Tarv::GalaxyScenario read;
        ReportCapture capture;
        const ReadScenario outcome = ReadScenarioFile(folder.WideFile("first"), read);
        // The captured reports are printed with a failure, as the outcome alone would not tell
        // which label went wrong.
        EXPECT_TRUE(outcome.outcome.CleanAndWhole()) << capture.Text();
        EXPECT_TRUE(read.isVersionValid);
        ASSERT_TRUE(WriteScenarioFile(folder.WideFile("second"), read, binary));
        EXPECT_EQ(TestKit::ReadFileBytes(folder.File("second")), TestKit::ReadFileBytes(folder.File("first")));
    }
}

TEST(GalaxyScenarioFormat, ADefaultScenarioReadsBackAsWritten)
{
    ScratchFolder folder;
    Tarv::GalaxyScenario written;
    ASSERT_TRUE(WriteScenarioFile(folder.WideFile("default"), written, false));
    Tarv::GalaxyScenario read;
    // These three values are set to something other than their defaults before the read. If a read
    // passed over values equal to the default, they would still be false, false and 0.5
    // afterwards.
    read.isFirstCapitalShipIsFlagship = false;
    read.randomizeStartingPositions = false;
    read.planetBonusDensity = 0.5f;
    ASSERT_TRUE(ReadScenarioFile(folder.WideFile("default"), read).outcome.CleanAndWhole());
    EXPECT_TRUE(read.isFirstCapitalShipIsFlagship);
    EXPECT_TRUE(read.randomizeStartingPositions);
    EXPECT_EQ(read.planetBonusDensity, 0.0f);
    EXPECT_TRUE(read.stars.IsEmpty());
}

// A version 2 file: nothing after the version is read, and the checksum
// is the version number alone.
TEST(GalaxyScenarioFormat, AnotherVersionReadsNothingMore)
{
    ScratchFolder folder;
    // Just the version line is changed, so the rest of the file is still a full map that could be
    // read.
    TestKit::WriteFileBytes(folder.File("old"), TestKit::Replaced(SmallMapText(), "versionNumber 3", "versionNumber 2"));
    Tarv::GalaxyScenario read;
    const ReadScenario outcome = ReadScenarioFile(folder.WideFile("old"), read);
    EXPECT_FALSE(read.isVersionValid);
    // The file says TRUE here, so false shows that the read stopped after the version.
    EXPECT_FALSE(read.isBrowsable);
    EXPECT_TRUE(read.stars.IsEmpty());
    EXPECT_EQ(outcome.checksum, 2);
}

TEST(GalaxyScenarioFormat, ARandomScenarioCarriesNoMap)
{
    ScratchFolder folder;
    Tarv::GalaxyScenario written = SmallMap();
    // The map of SmallMap stays in the record, with its star and planet. The flag alone makes the
    // writer leave them out.
    written.useRandomGenerator = true;
    written.randomizerParams.stars.PushBack().maxPlayerCount = 2;
    ASSERT_TRUE(WriteScenarioFile(folder.WideFile("random"), written, false));
    const std::string text = TestKit::ReadFileBytes(folder.File("random"));
    EXPECT_EQ(text.find("galaxyWidth"), std::string::npos);
    // The line break in the pattern limits the search to a label at the start of a line. The
    // randomizer has a starCount of its own, which is indented by a tab and is looked for below.
    EXPECT_EQ(text.find("\r\nstarCount"), std::string::npos);
    EXPECT_NE(text.find("randomizerParams\r\n\tstarPosOffsetRange"), std::string::npos);
    EXPECT_NE(text.find("\tstarCount 1\r\n"), std::string::npos);

    Tarv::GalaxyScenario read;
    ASSERT_TRUE(ReadScenarioFile(folder.WideFile("random"), read).outcome.CleanAndWhole());
    EXPECT_TRUE(read.useRandomGenerator);
    // The written scenario held one star, but none of it went into the file, so none comes back.
    EXPECT_TRUE(read.stars.IsEmpty());
    ASSERT_EQ(read.randomizerParams.stars.Count(), 1);
    EXPECT_EQ(read.randomizerParams.stars[0].maxPlayerCount, 2);
}

TEST(GalaxyScenarioFormat, APlanetWithoutItemsReadsAnEmptyTemplate)
{
    ScratchFolder folder;
    std::string text = SmallMapText();
    // Cuts the block from its heading up to the planet's own spawnProbability, which is the first
    // with two tabs. That takes out five lines: planetItems, templateName, subTemplates, template
    // and groups.
    const size_t from = text.find("\t\tplanetItems");
    const size_t to = text.find("\t\tspawnProbability");
    text.erase(from, to - from);
    text = TestKit::Replaced(text, "\t\tuseDefaultTemplate TRUE\r\n", "");
    TestKit::WriteFileBytes(folder.File("bare"), text);
    Tarv::GalaxyScenario read;
    ReportCapture capture;
    ReadScenarioFile(folder.WideFile("bare"), read);
    ASSERT_EQ(read.stars.Count(), 1);
    ASSERT_EQ(read.stars[0].planets.Count(), 1);
    const GalaxyScenarioPlanet& planet = read.stars[0].planets[0];
    EXPECT_TRUE(planet.planetItems.subTemplates.IsEmpty());
    EXPECT_TRUE(planet.planetItems.groups.IsEmpty());
    // The label was removed from the file, so this is the default value and not one that was read.
    EXPECT_TRUE(planet.useDefaultTemplate);
    // The lane after the planet is read in step.
    EXPECT_EQ(read.stars[0].connections.Count(), 1);
}

// An unknown game type is reported and kept as Invalid; an eleventh is
// reported and dropped.
TEST(GalaxyScenarioFormat, GameTypesAreNamesHeldToTen)
{
    ScratchFolder folder;
    // The count of 12 matches the lines that follow, one "Duel" and eleven "Solo". It is the limit
    // of ten that is tested, not a wrong count.
    std::string types = "recommendedGameTypeCount 12\r\nrecommendedGameType \"Duel\"\r\n";
    for (int i = 0; i < 11; ++i)
        types += "recommendedGameType \"Solo\"\r\n";
    TestKit::WriteFileBytes(folder.File("types"),
                            TestKit::Replaced(SmallMapText(), "recommendedGameTypeCount 1\r\nrecommendedGameType \"FFA\"\r\n",
                                     types));
    Tarv::GalaxyScenario read;
    ReportCapture capture;
    ReadScenarioFile(folder.WideFile("types"), read);
    EXPECT_TRUE(capture.Contains("Failed to convert 'Duel' to an enum value."));
    EXPECT_TRUE(capture.Contains("exceeds the maximum allowed. 12 requested but only 10 allowed."));
    ASSERT_EQ(read.recommendedGameTypes.Count(), 10);
    // The unknown name takes a place of its own: the ten kept are one Invalid and nine Solo, and
    // the last two Solo lines are dropped.
    EXPECT_EQ(read.recommendedGameTypes[0], GalaxyScenarioGameType::Invalid);
    EXPECT_EQ(read.recommendedGameTypes[9], GalaxyScenarioGameType::Solo);
    // The fields after the list are read in step.
    EXPECT_EQ(read.stars.Count(), 1);
    // The string ID is a fixed prefix followed by the name of the type. Invalid has no text to
    // show and gives an empty ID.
    EXPECT_EQ(GalaxyScenarioGameTypeStringID(GalaxyScenarioGameType::FFA).View(), u"IDS_GalaxyScenarioGameType_FFA");
    EXPECT_TRUE(GalaxyScenarioGameTypeStringID(GalaxyScenarioGameType::Invalid).IsEmpty());
}

// Stars seating 2, 0 and 3 players: 5 players; one extra group of at most
// 2 planets and no rings: 5 + 5 x 2 = 15 planets.
TEST(GalaxyScenarioCounts, ARandomScenarioCountsItsSeatsAndPlanets)
{
    Tarv::GalaxyScenario scenario;
    scenario.useRandomGenerator = true;
    // The star without seats is there to show that it adds nothing to either count.
    for (const int32_t seats : {2, 0, 3})
        scenario.randomizerParams.stars.PushBack().maxPlayerCount = seats;
    scenario.randomizerParams.playerParams.extraPlanetGroups.PushBack().maxCount = 2;
    EXPECT_EQ(scenario.GetPlayerCount(), 5);
    EXPECT_EQ(scenario.GetMaxPlanetCount(), 15);

    // Counts no file could mean are held to the int range.
    scenario.randomizerParams.stars[0].maxPlayerCount = 2000000000;
    scenario.randomizerParams.stars[2].maxPlayerCount = 2000000000;
    // The seats add up to 4000000000, past the 2147483647 an int32_t can hold. The sum stops at
    // that limit rather than turning negative, and the planet count built on it does the same.
    EXPECT_EQ(scenario.GetPlayerCount(), INT32_MAX);
    EXPECT_EQ(scenario.GetMaxPlanetCount(), INT32_MAX);
}

TEST(GalaxyScenarioCounts, AMapCountsItsNormalPlayersAndPlanets)
{
    Tarv::GalaxyScenario scenario = SmallMap();
    // The copy brings its planet along, so two stars with one planet each make 2.
    scenario.stars.PushBack(scenario.stars[0]);
    scenario.players.PushBack(Player(u"Pirates", false));
    // The pirates are in the player list but are not normal players, so they take no seat.
    EXPECT_EQ(scenario.GetPlayerCount(), 1);
    EXPECT_EQ(scenario.GetMaxPlanetCount(), 2);
}

TEST(GalaxyScenarioPlayers, NormalPlayersAreTheFirstTenInFileOrder)
{
    Tarv::GalaxyScenario scenario;
    scenario.players.PushBack(Player(u"Pirates", false));
    // Twelve normal players, two more than the limit, follow the pirates. The first in the file is
    // therefore not the first normal one.
    for (int i = 0; i < 12; ++i)
        scenario.players.PushBack(Player(TestKit::Wide("P" + std::to_string(i)), true));
    const Tarv::GalaxyScenario::NormalPlayers normal = scenario.GetNormalPlayers();
    ASSERT_EQ(normal.Count(), 10);
    EXPECT_EQ(normal[0].nameInfo.designName.View(), u"P0");
    EXPECT_EQ(normal[9].nameInfo.designName.View(), u"P9");
    const GalaxyScenarioPlayerVector others = scenario.GetOtherPlayers();
    // P10 and P11 are over the limit but are still normal players, so they don't turn up among the
    // others either.
    ASSERT_EQ(others.Count(), 1);
    EXPECT_EQ(others[0].nameInfo.designName.View(), u"Pirates");
}

TEST(GalaxyScenarioPlayers, APlayerWhoseNameIsTakenIsReportedAndLeftOut)
{
    Tarv::GalaxyScenario scenario = SmallMap();
    // The report names the file, so the scenario needs a file name for the text below.
    scenario.fileName = u"Small";
    GalaxyScenarioPlayerVector added;
    added.PushBack(Player(u"Pirates", false));
    added.PushBack(Player(u"Player-0", false));
    ReportCapture capture;
    scenario.AddPlayers(added);
    EXPECT_EQ(capture.Text(),
              "Galaxy Scenario found with player name the same as an autoAddPlayer.\n\nFile: Small\nPlayerName: "
              "Player-0\n");
    // One player from the map and one added. The clash comes second in the added list and leaves
    // the pirates before it in place.
    ASSERT_EQ(scenario.players.Count(), 2);
    EXPECT_EQ(scenario.players[1].nameInfo.designName.View(), u"Pirates");
    // The added Player-0 was not a normal one. That this flag is still true shows that the map's
    // own player was kept and not overwritten.
    EXPECT_TRUE(scenario.players[0].isNormalPlayer);
}

// Width 100 and height 50 at 2 galaxy units per map unit: the map's centre
// (50, 25) is the origin, and map y grows toward -z.
TEST(GalaxyScenarioPositions, TheMapCentreIsTheGalaxyOrigin)
{
    Tarv::GalaxyScenario scenario = SmallMap();
    scenario.metersPerGalaxyUnit = 2.0f;
    const GalaxyPosition centre = scenario.GetGalaxyPosition(Point{50, 25});
    EXPECT_EQ(centre.local.x, 0.0f);
    EXPECT_EQ(centre.local.z, 0.0f);
    // (60, 35): 10 map units right and 10 down, 20 galaxy units each way.
    const GalaxyPosition corner = scenario.GetGalaxyPosition(Point{60, 35});
    // The offset leads from the centre to the corner: (60 - 50) x 2 = 20 along x, and -(35 - 25) x
    // 2 = -20 along z. The map is flat, so y stays 0.
    const Vector3 offset = corner.GetOffsetTo(centre);
    EXPECT_EQ(offset.x, 20.0f);
    EXPECT_EQ(offset.y, 0.0f);
    EXPECT_EQ(offset.z, -20.0f);
}

TEST(GalaxyScenarioCopies, TheRandomizerSetupCopiesOnlyItsOwnFields)
{
    Tarv::GalaxyScenario source;
    source.useRandomGenerator = true;
    source.randomizerParams.stars.PushBack().maxPlayerCount = 4;
    source.planetBonusDensity = 0.25f;
    source.quickStartHomePlanetLevels[3] = 1;
    source.recommendedGameTypes.PushBack(GalaxyScenarioGameType::Solo);
    source.galaxyWidth = 7.0f;
    source.metersPerGalaxyUnit = 3.0f;
    // This name and the flag below are not part of the randomizer setup. They differ from the
    // target's values so that a copy of them would be noticed.
    source.browseName = u"Source";
    source.randomizeStartingPositions = false;

    Tarv::GalaxyScenario target = SmallMap();
    target.CopyRandomizerSetup(source);
    EXPECT_TRUE(target.useRandomGenerator);
    // The target still has its one map player. With the random flag copied, the seats of the
    // randomizer's stars are counted instead, which gives 4.
    EXPECT_EQ(target.GetPlayerCount(), 4);
    EXPECT_EQ(target.planetBonusDensity, 0.25f);
    EXPECT_EQ(target.quickStartHomePlanetLevels[3], 1);
    // The target had FFA and the source has Solo. A count of 1 means the list was replaced;
    // appending would give 2.
    EXPECT_EQ(target.recommendedGameTypes.Count(), 1);
    EXPECT_EQ(target.galaxyWidth, 7.0f);
    EXPECT_EQ(target.metersPerGalaxyUnit, 3.0f);
    EXPECT_EQ(target.browseName.View(), u"Small");
    EXPECT_TRUE(target.randomizeStartingPositions);
    // The target's own map is left in place, although the flag now says that the scenario is
    // random.
    EXPECT_EQ(target.stars.Count(), 1);
}

} // namespace
} // namespace Tarv
