// The scenario definition of tests/data/galaxy: its file in both
// encodings, the checks after a read, type resolution and its draws, and
// the militia each galaxy draws.
#include "archive/FileArchiveSystem.h"
#include "files/DataFileSystem.h"
#include "files/FolderTable.h"
#include "foundation/RandomStream.h"
#include "galaxy/scenario/GalaxyScenarioDef.h"
#include "support/GalaxyScenario.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Tarv {
namespace {

using TestKit::ReportCapture;
using TestKit::ScratchFolder;

// The tests pass definition.Load() nothing, so the world has to be up first. Members are built in
// the order they are declared and destroyed in reverse, which puts world before definition and
// keeps it until the definition is gone.
class GalaxyScenarioDefinition : public testing::Test {
protected:
    // The definitions of the galaxy tests, published; the stream seeded.
    TestKit::GalaxyScenario world{TestKit::GalaxyScenario::ScenarioDataFolders(), 7};
    // Starts unloaded. A test calls Load itself, after it has set up a ReportCapture to take the
    // report about 'Phantom'.
    GalaxyScenarioDef definition;
    // The stream the tests hand to the resolving and choosing calls. Copies of it are compared
    // with it afterwards to count the draws a call made.
    RandomStream random{11};
};

TEST_F(GalaxyScenarioDefinition, LoadsAndReportsTheNamesNothingKnows)
{
    ReportCapture capture;
    ASSERT_TRUE(definition.Load());
    // The whole text is compared, not a part of it, so a second unknown name in the data would
    // fail here too.
    EXPECT_EQ(capture.Text(), "GalaxyScenarioDef Error: Invalid EntityDefName(PlanetModuleNoSuch) found for 'Phantom'.\n");
    EXPECT_EQ(definition.starTypes.Count(), 1);
    EXPECT_EQ(definition.planetTypes.Count(), 5);
    EXPECT_EQ(definition.orbitBodyTypes.Count(), 4);
    EXPECT_EQ(definition.playerTypes.Count(), 1);
    EXPECT_EQ(definition.autoAddPlayers.Count(), 1);
    EXPECT_EQ(definition.autoAddMiltiaPlayerCountPerGalaxy, 2);
    EXPECT_EQ(definition.autoAddMilitiaPlayers.Count(), 3);
    // The table stays as read.
    EXPECT_NE(definition.FindPlanetItemType(u"Phantom"), nullptr);
}

TEST_F(GalaxyScenarioDefinition, EachEncodingWritesBackTheFileItRead)
{
    PathString path;
    ASSERT_TRUE(GetDataFileSystem().FindFile(GetFolderPath(kFolderGameInfo).View(), path, GalaxyScenarioDef::kFileName,
                                             true));
    const std::string original = TestKit::ReadFileBytes(TestKit::Narrow(path.View()));
    // Takes the report about 'Phantom' that Load makes, which is not what this test is about.
    ReportCapture capture;
    ASSERT_TRUE(definition.Load());
    FileArchiveSystem& files = GetFileArchiveSystem();
    ScratchFolder folder;
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        FileArchive* writer = files.OpenForWrite(folder.WideFile("first"), false, binary);
        ASSERT_NE(writer, nullptr);
        definition.Write(*writer);
        ASSERT_TRUE(files.Close(writer));
        // The file on disk is text, so it can be compared with the text pass alone. The binary
        // pass rests on the comparison of the first and second files below.
        if (!binary) {
            EXPECT_EQ(TestKit::ReadFileBytes(folder.File("first")), original);
        }
        // A fresh definition, so that what reaches the second file can have come only from reading
        // the first.
        GalaxyScenarioDef read;
        FileArchive* reader = files.OpenForRead(folder.WideFile("first"), false);
        ASSERT_NE(reader, nullptr);
        read.Read(*reader);
        EXPECT_TRUE(files.CloseRead(reader).CleanAndWhole());
        writer = files.OpenForWrite(folder.WideFile("second"), false, binary);
        read.Write(*writer);
        ASSERT_TRUE(files.Close(writer));
        EXPECT_EQ(TestKit::ReadFileBytes(folder.File("second")), TestKit::ReadFileBytes(folder.File("first")));
    }
}

TEST_F(GalaxyScenarioDefinition, AReadReplacesEveryList)
{
    ReportCapture capture;
    ASSERT_TRUE(definition.Load());
    // The second load goes into the same object. If a read appended, the counts would be 10, 6 and
    // 10 instead of 5, 3 and 5.
    ASSERT_TRUE(definition.Load());
    EXPECT_EQ(definition.planetTypes.Count(), 5);
    EXPECT_EQ(definition.autoAddMilitiaPlayers.Count(), 3);
    EXPECT_EQ(definition.planetItemsTemplates.Count(), 5);
}

// "Habitable" lists Terran and Desert: each about half the time, one draw
// a resolution.
TEST_F(GalaxyScenarioDefinition, ATypeOfTwoBodiesDrawsOneOfThemEachTime)
{
    ReportCapture capture;
    ASSERT_TRUE(definition.Load());
    int32_t terran = 0;
    constexpr int32_t kResolutions = 1000;
    for (int32_t i = 0; i < kResolutions; ++i) {
        // The copy is taken before the call, so it yields the same number the resolution is about
        // to draw. That the two streams are equal afterwards shows that one number was used.
        RandomStream expected = random;
        const float draw = expected.NextFloat();
        const EntityDefName name = definition.ResolvePlanetType(u"Habitable", random);
        EXPECT_EQ(random, expected);
        // The draw picks by halves in list order: 0.3 gives PlanetTerran, while 0.5 itself already
        // gives PlanetDesert.
        EXPECT_EQ(name.View(), draw < 0.5f ? u"PlanetTerran" : u"PlanetDesert");
        EXPECT_NE(name.defIndex, -1);
        terran += name.View() == u"PlanetTerran" ? 1 : 0;
    }
    // Of 1000 even choices about 500 are expected, with a standard deviation near 16, so the
    // bounds lie some three deviations out. The seed is fixed, so the count is the same on each
    // run.
    EXPECT_GT(terran, 450);
    EXPECT_LT(terran, 550);
}

TEST_F(GalaxyScenarioDefinition, ATypeNoneListsResolvesToNothingWithoutADraw)
{
    ReportCapture load;
    ASSERT_TRUE(definition.Load());
    // An unknown type must leave the stream alone, or the draws that follow it would all shift.
    const RandomStream before = random;
    ReportCapture capture;
    const EntityDefName name = definition.ResolveStarType(u"Blue", random);
    EXPECT_FALSE(name.IsSet());
    EXPECT_EQ(random, before);
    EXPECT_EQ(capture.Text(), "GalaxyScenario type name is not valid. The EntityDefName is not available. "
                              "TypeName:'Blue' -> EntityDefName:''.\n");
}

// "Hollow" lists no orbit body type: it draws as any type does and names
// nothing.
TEST_F(GalaxyScenarioDefinition, ATypeWithoutBodiesDrawsAndNamesNothing)
{
    ReportCapture load;
    ASSERT_TRUE(definition.Load());
    RandomStream expected = random;
    expected.NextFloat();
    ReportCapture capture;
    EXPECT_FALSE(definition.ResolvePlanetType(u"Hollow", random).IsSet());
    EXPECT_EQ(random, expected);
    EXPECT_TRUE(capture.Contains("TypeName:'Hollow'"));
}

TEST_F(GalaxyScenarioDefinition, LooksUpTemplatesItemsAndPlayerTypes)
{
    ReportCapture load;
    ASSERT_TRUE(definition.Load());
    const ScenarioText* terran = definition.GetDefaultTemplateName(EntityDefName(u"PlanetTerran"));
    ASSERT_NE(terran, nullptr);
    EXPECT_EQ(terran->View(), u"TerranDefault");
    EXPECT_EQ(definition.GetDefaultTemplateName(EntityDefName(u"FrigateBattery")), nullptr);
    GalaxyScenarioDef empty;
    EXPECT_EQ(empty.GetDefaultTemplateName(EntityDefName(u"PlanetTerran")), nullptr);

    ASSERT_NE(definition.FindPlanetItemType(u"GunTower"), nullptr);
    EXPECT_EQ(definition.FindPlanetItemType(u"GunTower")->View(), u"PlanetModuleWeaponDefense");
    // The lookup is by exact case.
    EXPECT_EQ(definition.FindPlanetItemType(u"guntower"), nullptr);
    EntityDefName race;
    EXPECT_TRUE(definition.FindPlayerType(u"Surveyor", &race));
    EXPECT_EQ(race.View(), u"PlayerSurveyor");
    // The second argument can be left out when just the presence of the type matters.
    EXPECT_FALSE(definition.FindPlayerType(u"Nomad"));
}

// Three militia, two a galaxy: three draws, two distinct players.
TEST_F(GalaxyScenarioDefinition, EachGalaxyDrawsItsMilitia)
{
    ReportCapture load;
    ASSERT_TRUE(definition.Load());
    RandomStream expected = random;
    for (int32_t draw = 0; draw < 3; ++draw)
        expected.NextFloat();
    const GalaxyScenarioPlayerVector chosen = definition.ChooseMilitiaPlayers(random);
    // Three draws for two chosen players: the number of draws matches the three militia listed,
    // not the count asked for.
    EXPECT_EQ(random, expected);
    ASSERT_EQ(chosen.Count(), 2);
    EXPECT_NE(chosen[0].nameInfo.designName, chosen[1].nameInfo.designName);

    // A count above the list is held to its three entries, and a negative one chooses nobody.
    definition.autoAddMiltiaPlayerCountPerGalaxy = 7;
    EXPECT_EQ(definition.ChooseMilitiaPlayers(random).Count(), 3);
    definition.autoAddMiltiaPlayerCountPerGalaxy = -1;
    EXPECT_EQ(definition.ChooseMilitiaPlayers(random).Count(), 0);
}

} // namespace
} // namespace Tarv
