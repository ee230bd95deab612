// The galaxy section of a saved game: its layout, references between
// entities across a load, and saved state read as the outside data it is.
#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityUIDMap.h"
#include "facets/ICheckSum.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "files/OpenedFile.h"
#include "foundation/CheckSum.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::IdsOf;
using TestKit::ReportCapture;

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

std::string Trimmed(const std::string& line)
{
    const size_t start = line.find_first_not_of('\t');
    return start == std::string::npos ? std::string() : line.substr(start);
}

// The values of the lines under a label, in file order.
std::vector<std::string> ValuesOf(const std::string& text, const std::string& label)
{
    std::vector<std::string> values;
    for (const std::string& line : Lines(text)) {
        const std::string trimmed = Trimmed(line);
        if (trimmed.rfind(label + " ", 0) == 0)
            values.push_back(trimmed.substr(label.size() + 1));
    }
    return values;
}

// An asteroid made before its star (its parent is read before the star
// exists), a bonus, a second star, and a piece of debris.
class GalaxySave : public testing::Test {
protected:
    void SetUp() override
    {
        asteroid = scenario.Create(u"ResourceAsteroidMetal");
        star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(2, 0, 0, {1.0f, 2.0f, 3.0f}));
        star->GetIParent()->AddChild(asteroid);
        scenario.Create(u"PlanetBonusCrystalCaves");
        scenario.PlaceStar(u"StarYellow", {});
        scenario.Flush();
        debris = scenario.SpawnDebris(*asteroid, *star, u"DebrisChunk");
        scenario.Flush();
        scenario.World().Start();
    }

    GalaxyScenario scenario;
    Entity* asteroid = nullptr;
    Entity* star = nullptr;
    Entity* debris = nullptr;
};

// Gathered from the type lists, then sorted: ascending ids whatever the
// types; a read appends them to their lists in that order.
TEST_F(GalaxySave, WritesEntitiesInAscendingIdOrder)
{
    const std::string saved = scenario.Save(false);
    // Each star's four pip clouds follow it.
    std::vector<std::string> names = {"\"ResourceAsteroidMetal\"", "\"StarYellow\""};
    const std::vector<std::string> clouds = {"\"PipCloudPlanets\"", "\"PipCloudModules\"",
                                             "\"PipCloudFriendlyShips\"", "\"PipCloudEnemyShips\""};
    names.insert(names.end(), clouds.begin(), clouds.end());
    names.insert(names.end(), {"\"PlanetBonusCrystalCaves\"", "\"StarYellow\""});
    names.insert(names.end(), clouds.begin(), clouds.end());
    names.push_back("\"Debris\"");
    EXPECT_EQ(ValuesOf(saved, "entityDefName"), names);
    EXPECT_EQ(ValuesOf(saved, "entityCount"), std::vector<std::string>{"13"});
    EXPECT_EQ(ValuesOf(saved, "nextEntityID"), std::vector<std::string>{"13"});
    // The places of the systems that are not part of the galaxy yet.
    const std::vector<std::string> lines = Lines(saved);
    for (const char* place : {"galaxySetup", "playerSystem", "market", "marketStats", "PlanetModuleSystem",
                              "CapitalShipSystem", "FrigateSystem", "pirateRaidSystem", "pipCloudContainerSystem",
                              "orbitSystem", "sensorSystem", "PlanetSystem", "AIUpdateSystem", "damageSystem"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("\t") + place), lines.end()) << place;

    ASSERT_TRUE(scenario.Load(saved));
    EXPECT_EQ(IdsOf(scenario.World().EntitiesOfType(EntityType::Star)), (std::vector<int32_t>{1, 7}));
    EXPECT_EQ(scenario.World().NextEntityID(), 13);
    EXPECT_TRUE(scenario.World().IsSimulating());
}

TEST_F(GalaxySave, ReferencesResolveForwardAndBackAcrossALoad)
{
    for (const bool binary : {false, true}) {
        ASSERT_TRUE(scenario.Load(scenario.Save(binary)));
        Galaxy& galaxy = scenario.World();
        Entity* loadedAsteroid = galaxy.FindEntityByID(0);
        Entity* loadedStar = galaxy.FindEntityByID(1);
        Entity* loadedDebris = galaxy.FindEntityByID(12);
        ASSERT_NE(loadedAsteroid, nullptr);
        ASSERT_NE(loadedDebris, nullptr);
        EXPECT_EQ(loadedAsteroid->GetIChild()->GetParent(), loadedStar);
        EXPECT_EQ(loadedDebris->GetIChild()->GetParent(), loadedStar);
        EXPECT_EQ(IdsOf(loadedStar->GetIParent()->Children()), (std::vector<int32_t>{0, 12}));
        EXPECT_EQ(IdsOf(loadedStar->GetIParent()->List(IParent::kResourceAsteroids)), std::vector<int32_t>{0});
        EXPECT_EQ(GetEntityUIDMap(), nullptr);
    }
}

// An id that names nothing in the saved galaxy reads as no entity.
TEST_F(GalaxySave, AnIdThatNamesNothingReadsAsNull)
{
    std::string saved = scenario.Save(false);
    const size_t parent = saved.find("parent\r\n");
    ASSERT_NE(parent, std::string::npos);
    const size_t id = saved.find("entityID 1", parent);
    saved.replace(id, 10, "entityID 999");
    ASSERT_FALSE(scenario.Load(saved)); // the checksum saw the old parent
    EXPECT_EQ(scenario.World().FindEntityByID(0)->GetIChild()->GetParent(), nullptr);
}

// A parent that lists a child linked elsewhere (or to nothing) drops it, and
// a child its parent does not hold loses the link, so that removing either
// later leaves nothing behind.
TEST_F(GalaxySave, ChildLinksAreMadeToAgreeAfterALoad)
{
    std::string saved = scenario.Save(false);
    // The asteroid's link is moved to the second star, which does not list
    // it; the first still does.
    const size_t parent = saved.find("parent\r\n");
    saved.replace(saved.find("entityID 1", parent), 10, "entityID 7");
    scenario.Load(saved);
    Galaxy& galaxy = scenario.World();
    EXPECT_EQ(galaxy.FindEntityByID(0)->GetIChild()->GetParent(), nullptr);
    EXPECT_EQ(IdsOf(galaxy.FindEntityByID(1)->GetIParent()->Children()), std::vector<int32_t>{12});
    EXPECT_TRUE(galaxy.FindEntityByID(7)->GetIParent()->Children().IsEmpty());
    galaxy.Clear();
}

// Unknown names are reported and passed over, and the entities after them
// are read in step. (Every entity type has its class now.)
TEST_F(GalaxySave, EntitiesThatCannotBeMadeArePassedOver)
{
    std::string saved = scenario.Save(false);
    const std::string bonus = "\"PlanetBonusCrystalCaves\"";
    saved.replace(saved.find(bonus), bonus.size(), "\"NoSuchThing\"");
    const std::string asteroidName = "\"ResourceAsteroidMetal\"";
    saved.replace(saved.find(asteroidName), asteroidName.size(), "\"NoSuchRock\"");
    ReportCapture capture;
    scenario.Load(saved);
    EXPECT_TRUE(capture.Contains("Entity Ref not found: NoSuchThing\n"));
    EXPECT_TRUE(capture.Contains("Galaxy: the saved entity 'NoSuchThing' cannot be made; its state is passed over\n"));
    EXPECT_TRUE(capture.Contains("Galaxy: the saved entity 'NoSuchRock' cannot be made; its state is passed over\n"));
    Galaxy& galaxy = scenario.World();
    EXPECT_EQ(IdsOf(galaxy.EntitiesOfType(EntityType::Star)), (std::vector<int32_t>{1, 7}));
    EXPECT_EQ(IdsOf(galaxy.EntitiesOfType(EntityType::Debris)), std::vector<int32_t>{12});
    EXPECT_TRUE(galaxy.EntitiesOfType(EntityType::ResourceAsteroid).IsEmpty());
    // The star's reference to the asteroid that was not made names nothing,
    // and the star holds no such child.
    EXPECT_EQ(IdsOf(galaxy.FindEntityByID(1)->GetIParent()->Children()), std::vector<int32_t>{12});
    EXPECT_EQ(galaxy.NextEntityID(), 13);
}

// The binary encoding stores no labels: after an entity that cannot be made
// nothing can be read in step, so the read stops there.
TEST_F(GalaxySave, BinaryStopsAtAnEntityThatCannotBeMade)
{
    std::string saved = scenario.Save(true);
    const std::u16string name = u"PlanetBonusCrystalCaves";
    const std::string bytes(reinterpret_cast<const char*>(name.data()), name.size() * 2);
    const std::u16string other = u"PlanetBonusCrystalCavez";
    saved.replace(saved.find(bytes), bytes.size(), reinterpret_cast<const char*>(other.data()), other.size() * 2);
    ReportCapture capture;
    EXPECT_FALSE(scenario.Load(saved));
    EXPECT_EQ(IdsOf(scenario.World().EntitiesOfType(EntityType::Star)), std::vector<int32_t>{1});
}

// A count far beyond the data costs only the entities that are there.
TEST_F(GalaxySave, AHugeCountReadsWhatIsThere)
{
    for (const bool binary : {false, true}) {
        std::string saved = scenario.Save(binary);
        if (binary) {
            // The count is the int before the first name's length.
            const std::u16string name = u"ResourceAsteroidMetal";
            const std::string bytes(reinterpret_cast<const char*>(name.data()), name.size() * 2);
            const size_t at = saved.find(bytes) - 8;
            saved.replace(at, 4, std::string("\xff\xff\xff\x7f", 4));
        } else {
            saved.replace(saved.find("entityCount 13"), 14, "entityCount 2147483647");
        }
        ReportCapture capture;
        scenario.Load(saved);
        EXPECT_EQ(IdsOf(scenario.World().EntitiesOfType(EntityType::Star)), (std::vector<int32_t>{1, 7})) << binary;
    }
}

// Ids read are checked: one an earlier entity holds, or a negative one, is
// reported and its entity dropped, and ids handed out later stay above
// every loaded one.
TEST_F(GalaxySave, TakenAndNegativeIdsAreDropped)
{
    std::string saved = scenario.Save(false);
    // The bonus (id 6) takes id 1, the first star's, and the second star
    // (id 7) -5.
    const size_t bonus = saved.find("\"PlanetBonusCrystalCaves\"");
    saved.replace(saved.find("entityID 6", bonus), 10, "entityID 1");
    saved.replace(saved.find("entityID 7", bonus), 10, "entityID -5");
    saved.replace(saved.find("nextEntityID 13"), 15, "nextEntityID 1");
    ReportCapture capture;
    scenario.Load(saved);
    EXPECT_TRUE(capture.Contains(
        "Galaxy: the saved entity 'PlanetBonusCrystalCaves' has the id 1, which is not free; it is dropped\n"));
    EXPECT_TRUE(capture.Contains("Galaxy: the saved entity 'StarYellow' has the id -5, which is not free; it is dropped\n"));
    Galaxy& galaxy = scenario.World();
    EXPECT_EQ(galaxy.FindEntityByID(1)->definition->entityType, EntityType::Star);
    EXPECT_TRUE(galaxy.EntitiesOfType(EntityType::PlanetBonus).IsEmpty());
    EXPECT_EQ(IdsOf(galaxy.EntitiesOfType(EntityType::Star)), std::vector<int32_t>{1});
    EXPECT_EQ(galaxy.NextEntityID(), 13);
}

// The checksum report: the systems' lines, then each entity with its own
// sum and its print, then their total.
TEST_F(GalaxySave, ChecksumReportWritesItsLines)
{
    TestKit::ScratchFolder folder;
    Galaxy& galaxy = scenario.World();
    OpenedFile* file = OpenFile(folder.WideFile("report.txt"), FileAccess::Write, FileMode::Text);
    ASSERT_NE(file, nullptr);
    galaxy.DumpChecksums(file);
    ASSERT_TRUE(CloseFile(file));

    std::vector<std::string> expected = {
        "Galaxy:" + std::to_string(galaxy.ComputeChecksum(true)),
        // No ships in hyperspace; the sensors' last run at frame 0, their
        // updater's cursors at 0 and its carry of 0.
        "OrbitSystem Checksum: 0",
        "SensorSystem Checksum: " + std::to_string(FloatCheckSum(0.0f)),
        // The player system's report, of no players.
        "PlayerSystem:0",
        "SpatialRadius:" + std::to_string(FloatCheckSum(0.0f)),
        "OrbitSystem:0",
        "SensorSystem:" + std::to_string(FloatCheckSum(0.0f)),
        // Nobody dead, no update yet, and the updater over the asteroid.
        "DamageSystem:" + std::to_string(galaxy.Damage().ComputeCheckSum()),
        "PlayerSystem:0",
        "m_planetModuleSystem:0",
        "m_PlanetSystem:0",
        "m_CapitalShipSystem:0",
        "m_FrigateSystem:0",
        // The raids idle, both waits at 0.
        "m_pirateRaidSystem:" + std::to_string(galaxy.PirateRaids().ComputeChecksum())};
    uint32_t combined = 0;
    const auto entityLine = [&](int32_t id, const std::string& name, const std::string& print) {
        const int32_t sum = galaxy.FindEntityByID(id)->GetICheckSum()->ComputeSum();
        combined += static_cast<uint32_t>(sum);
        expected.push_back("[" + std::to_string(id) + "]" + name + ": " + std::to_string(sum));
        if (!print.empty())
            expected.push_back(print + std::to_string(sum));
    };
    // In type order: debris, the bonus, the asteroid, the stars.
    entityLine(12, "Debris", "Debris:");
    entityLine(6, "PlanetBonusCrystalCaves", "");
    entityLine(0, "ResourceAsteroidMetal", "");
    entityLine(1, "StarYellow", "Star:");
    entityLine(7, "StarYellow", "Star:");
    expected.push_back("CombinedEntities:" + std::to_string(static_cast<int32_t>(combined)));
    const std::string text = TestKit::ReadFileBytes(folder.File("report.txt"));
    EXPECT_EQ(Lines(text.substr(3)), expected);
}

} // namespace
} // namespace Tarv
