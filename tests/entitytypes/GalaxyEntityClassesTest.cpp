// The entity classes of the galaxy's scenery, made from the definitions of
// tests/data/galaxy: the facets each answers, its saved state in order and
// its checksum.
#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityUIDMap.h"
#include "facets/IArchive.h"
#include "facets/ICheckSum.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/IPlayerOwned.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/IPlanetBonus.h"
#include "facets/planets/IPlanetConnection.h"
#include "facets/planets/IResourceAsteroid.h"
#include "facets/planets/IStar.h"
#include "facets/presentation/IName.h"
#include "facets/presentation/IPipCloud.h"
#include "facets/production/IShipBuilder.h"
#include "facets/spawned/IDebris.h"
#include "foundation/CheckSum.h"
#include "foundation/Core.h"
#include "support/GalaxyScenario.h"
#include "support/RecordingArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::RecordingArchive;
using TestKit::SavedLabels;

// Saves, reads into a fresh entity of the definition within a read whose
// map knows the entities referred to, and saves again.
void ExpectStateRoundTrip(GalaxyScenario& scenario, Entity& entity, std::initializer_list<Entity*> known = {})
{
    RecordingArchive archive;
    entity.GetIArchive()->SaveState(archive);
    // The copy is made from the same definition, so it has the same class but begins with fresh
    // state; what the second save shows beyond that must come from the load.
    Entity* copy = scenario.Create(entity.definition->name.View());
    // The map has to exist before the load and outlive ResolveFixups. Saved references are ids,
    // and the entities passed in known are registered under their ids so that those can be matched
    // to pointers again.
    EntityUIDMap& map = CreateEntityUIDMap();
    for (Entity* other : known)
        map.Register(other, other->id);
    archive.Rewind();
    copy->GetIArchive()->LoadState(archive);
    // Must come after the load and before the map is destroyed. If the copy's parent were not
    // restored by now, its entityID line would differ in the second save.
    map.ResolveFixups();
    DestroyEntityUIDMap();
    // Lines left over would mean that the load reads fewer fields than the save writes.
    EXPECT_TRUE(archive.AtEnd());
    RecordingArchive again;
    copy->GetIArchive()->SaveState(again);
    // Comparing the two saves checks the saved fields with their values and order, without naming
    // them here.
    EXPECT_EQ(again.Lines(), archive.Lines());
}

// gtest builds a new fixture for each test, so entities placed by one test are not in the scenario
// of the next.
class GalaxyEntityClasses : public testing::Test {
protected:
    GalaxyScenario scenario;
};

TEST_F(GalaxyEntityClasses, StarHoldsItsChildrenAndAnswersNoRelease)
{
    Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(1, 2, 3, {4.0f, 5.0f, 6.0f}));
    // The only child given to the star. It accounts for the two "id" labels in the list below and
    // for the doubled id in the checksum, so placing another child here would change both.
    Entity* asteroid = scenario.PlaceAt(u"ResourceAsteroidMetal", *star, {});
    EXPECT_NE(star->GetIStar(), nullptr);
    EXPECT_NE(star->GetIParent(), nullptr);
    EXPECT_EQ(star->GetIRelease(), nullptr);
    // Its name facet starts empty and allows 24 characters.
    ASSERT_NE(star->GetIName(), nullptr);
    EXPECT_TRUE(star->GetIName()->GetName().empty());
    EXPECT_EQ(star->GetIName()->GetMaxNameLength(), 24);
    EXPECT_EQ(star->GetIPlayerOwned(), nullptr);
    // A mesh radius of 5000, half as much again.
    EXPECT_EQ(star->GetISpatial()->GetRadius(), 7500.0f);
    // The empire window's flag and the 158 game-event times after the
    // parent.
    std::vector<std::string> starLabels = {"Basis", "Pos", "SectorIndexX", "SectorIndexY", "SectorIndexZ",
                                           "SectorPosition", "}", "Rot", "}", "buffs", "proxySensorPlayers",
                                           "proxyHyperspaceDetectorPlayers", "weaponPassiveBuffs",
                                           "cachedPlayerOrbitBodyInfoState", "parent", "entityID", "}",
                                           "areChildrenVisible", "lastGameEventTimeCount"};
    // The 158 equal labels are inserted by number, which is why the list is built in three parts.
    // The parts follow the order of saving, and the number must equal the count that the label
    // before them announces.
    starLabels.insert(starLabels.end(), 158, "lastGameEventTime");
    // The repeats have fixed sizes: a "playerCount" is followed by ten "value" labels, one for
    // each player slot, and the rally points are ten blocks of the same six fields and braces. The
    // "id" after "numChildren" and the one after "resourceAsteroids" are the same asteroid, listed
    // twice.
    starLabels.insert(starLabels.end(), {"Name", "initialRot",
                                        "allConnections", "phaseLaneConnections", "incomingHyperspacers",
                                        "playerOrbitBodyInfo", "orbitBodyInfoCount", "}", "pipCloudContainer",
                                        "pipCloud", "pipCloud", "pipCloud", "pipCloud", "}",
                                        "cultureInfo", "cultureRatePerConnectionPerPlayer", "playerCount",
                                        "value", "value", "value", "value", "value", "value", "value", "value",
                                        "value", "value", "}", "enemyCultureBuildRatePenalty", "playerCount",
                                        "value", "value", "value", "value", "value", "value", "value", "value",
                                        "value", "value", "}", "cachedEnemyCultureBuildRatePenalty",
                                        "doesPlayerHaveFullCultureConnectionArray", "playerCount", "value",
                                        "value", "value", "value", "value", "value", "value", "value", "value",
                                        "value", "}", "highestCultureRatePlayerIndex", "}",
                                        "isAvailableHyperspaceNode", "numChildren",
                                        "id", "numPlanets", "numCapitalShips", "numStarBases",
                                        "numCapitalShipsAndFrigatesAndStarBases", "sensorShips", "resourceAsteroids",
                                        "id", "numDeadChildren", "skyboxMeshName", "skyboxMeshNameForProperties",
                                        "planetExtentsRadius", "shipRequestCount", "slotsUsedByCapitalShips",
                                        "playerCount", "value", "value", "value", "value", "value", "value",
                                        "value", "value", "value", "value", "}", "slotsUsedByFrigates",
                                        "playerCount", "value", "value", "value", "value", "value", "value",
                                        "value", "value", "value", "value", "}", "rallyPointInfoCount",
                                        "rallyPointInfo", "useRallyOffset", "rallyTarget", "entityID", "}",
                                        "rallyOffset", "}", "rallyPointInfo", "useRallyOffset", "rallyTarget",
                                        "entityID", "}", "rallyOffset", "}", "rallyPointInfo", "useRallyOffset",
                                        "rallyTarget", "entityID", "}", "rallyOffset", "}", "rallyPointInfo",
                                        "useRallyOffset", "rallyTarget", "entityID", "}", "rallyOffset", "}",
                                        "rallyPointInfo", "useRallyOffset", "rallyTarget", "entityID", "}",
                                        "rallyOffset", "}", "rallyPointInfo", "useRallyOffset", "rallyTarget",
                                        "entityID", "}", "rallyOffset", "}", "rallyPointInfo", "useRallyOffset",
                                        "rallyTarget", "entityID", "}", "rallyOffset", "}", "rallyPointInfo",
                                        "useRallyOffset", "rallyTarget", "entityID", "}", "rallyOffset", "}",
                                        "rallyPointInfo", "useRallyOffset", "rallyTarget", "entityID", "}",
                                        "rallyOffset", "}", "rallyPointInfo", "useRallyOffset", "rallyTarget",
                                        "entityID", "}", "rallyOffset", "}"});
    EXPECT_EQ(SavedLabels(*star), starLabels);
    // The basis, the buffs, the orbit body (an available node with no
    // players yet), the asteroid in two of the children's lists, and the
    // empty ship builder (its twenty zero slot values and ten empty rally
    // points).
    EXPECT_EQ(star->GetICheckSum()->ComputeSum(),
              static_cast<int32_t>(static_cast<uint32_t>(star->GetISpatial()->GetBasis().ComputeCheckSum()) +
                                   static_cast<uint32_t>(star->GetIBuffContainer()->ComputeCheckSum()) +
                                   static_cast<uint32_t>(star->GetIOrbitBody()->ComputeCheckSum()) +
                                   static_cast<uint32_t>(2 * asteroid->id) +
                                   static_cast<uint32_t>(star->GetIShipBuilder()->ComputeCheckSum())));
    // Twenty slot values, ten for capital ships and ten for frigates, leave thirty of the fifty
    // terms to the ten rally points, three apiece.
    EXPECT_EQ(star->GetIShipBuilder()->ComputeCheckSum(), 50 * FloatCheckSum(0.0f));
    EXPECT_EQ(star->GetIStar()->planetExtentsRadius, -1.0f);
}

// The asteroid draws the mesh it shows from the simulation's stream as it is
// made.
TEST_F(GalaxyEntityClasses, ResourceAsteroidDrawsItsMeshAndSumsItsPlace)
{
    Entity* star = scenario.PlaceStar(u"StarYellow", {});
    // A copy of the stream, taken after the star is placed and just before the asteroid is made.
    // Drawing from the copy predicts the asteroid's draw without advancing the shared stream;
    // taken any later, it would already be past that draw.
    RandomStream expected = GetCore().SynchronisedRandom();
    Entity* asteroid = scenario.PlaceAt(u"ResourceAsteroidMetal", *star, {1.0f, 2.0f, 3.0f});
    IResourceAsteroid& resource = *asteroid->GetIResourceAsteroid();
    // The expected index is one of two choices, and computing it moves the copy on by one draw,
    // which the next check relies on.
    EXPECT_EQ(resource.meshNameIndex, expected.RandomIndex(2));
    // Equal streams show that making the asteroid used exactly that one draw. One more or one
    // fewer would shift the later draws of the simulation.
    EXPECT_EQ(GetCore().SynchronisedRandom(), expected);
    // Player 3 comes back as the term 3 in the expected sum below.
    asteroid->GetIPlayerOwned()->SetPlayerIndex(3, false);
    // This rate and the count after it are given values other than zero, so that they show in the
    // facet's sum and in the round trip.
    resource.extractionRate = 1.5f;
    resource.refineryCount = 2;
    // Labels are compared exactly: this class saves its place as "basis", while the star uses
    // "Basis".
    EXPECT_EQ(SavedLabels(*asteroid),
              (std::vector<std::string>{"basis", "Pos", "SectorIndexX", "SectorIndexY", "SectorIndexZ",
                                        "SectorPosition", "}", "Rot", "}", "parent", "entityID", "}",
                                        "areChildrenVisible", "playerIndex", "extractor", "extractionRate",
                                        "refineryRate", "maxRefineryCount",
                                        "refineryCount", "meshNameIndex"}));
    // The parent counts by its id and the owner by its index. The basis is added by itself as well
    // as through the spatial facet's own sum, so dropping either term changes the total.
    const CheckSumTotal expectedSum = CheckSumTotal()
                                          .Add(asteroid->GetISpatial()->GetBasis().ComputeCheckSum())
                                          .Add(star->id)
                                          .Add(3)
                                          .Add(asteroid->GetISpatial()->ComputeCheckSum())
                                          .Add(resource.ComputeCheckSum());
    EXPECT_EQ(asteroid->GetICheckSum()->ComputeSum(), expectedSum.Value());
    // The terms follow the saved order from the extractor to the refinery count: 0, 1.5, 0, 0 and
    // 2. The mesh index is saved after them but has no term here.
    EXPECT_EQ(resource.ComputeCheckSum(),
              CheckSumTotal().Add(0).AddFloat(1.5f).AddFloat(0.0f).Add(0).Add(2).Value());
    // The star is passed as known because the asteroid's saved parent refers to it by id.
    ExpectStateRoundTrip(scenario, *asteroid, {star});
}

TEST_F(GalaxyEntityClasses, DebrisStateAndSums)
{
    Entity* star = scenario.PlaceStar(u"StarYellow", {});
    scenario.Flush();
    // The star's id in the sum below shows that the star becomes the parent of the piece.
    Entity* piece = scenario.SpawnDebris(*star, *star, u"DebrisChunk");
    // The parent comes before the basis here, the reverse of the asteroid's order, so the two
    // lists cannot share a common beginning.
    EXPECT_EQ(SavedLabels(*piece),
              (std::vector<std::string>{"parent", "entityID", "}", "basis", "Pos", "SectorIndexX", "SectorIndexY",
                                        "SectorIndexZ", "SectorPosition", "}", "Rot", "}", "lastTimeUpdated",
                                        "lifetime", "linearVelocity", "axisOfSelfRotation", "angularSpeed",
                                        "meshName"}));
    // Unlike the asteroid's total, this one has no separate term for the basis; the place enters
    // through the spatial facet's sum.
    const int32_t expected = CheckSumTotal()
                                 .Add(star->id)
                                 .Add(piece->GetIDebris()->ComputeCheckSum())
                                 .Add(piece->GetISpatial()->ComputeCheckSum())
                                 .Value();
    EXPECT_EQ(piece->GetICheckSum()->ComputeSum(), expected);
    // The mesh's radius: the example cube's.
    EXPECT_NEAR(piece->GetISpatial()->GetRadius(), 1.732051f, 1e-6f);
    ExpectStateRoundTrip(scenario, *piece, {star});
}

// Never drawn, a bonus saves -1 and sums to -1; a draw stays in its range.
TEST_F(GalaxyEntityClasses, PlanetBonusLevel)
{
    Entity* bonus = scenario.Create(u"PlanetBonusCrystalCaves");
    // The level needed is the whole saved state of a bonus.
    EXPECT_EQ(SavedLabels(*bonus), std::vector<std::string>{"upgradeLevelNeeded"});
    EXPECT_EQ(bonus->GetICheckSum()->ComputeSum(), -1);
    // Its icons are its definition's.
    ASSERT_NE(bonus->GetIHUD(), nullptr);
    IPlanetBonus& level = *bonus->GetIPlanetBonus();
    // The definition's bonus level, 3, is also the upper limit that the draws below must keep to.
    EXPECT_EQ(level.GetBonusLevel(), 3);
    // A local stream with a fixed seed makes the draws the same on each run and leaves the
    // simulation's stream alone.
    RandomStream random(11);
    for (int32_t i = 0; i < 50; ++i) {
        level.RollUpgradeLevelNeeded(random);
        // Both ends are allowed, so a draw gives 1, 2 or 3 and does not fall back to the undrawn
        // -1.
        EXPECT_GE(level.upgradeLevelNeeded, 1);
        EXPECT_LE(level.upgradeLevelNeeded, 3);
    }
    // Run after the draws on purpose: the saved level is now between 1 and 3, whereas a fresh copy
    // holds -1, so a load that did nothing would be noticed.
    ExpectStateRoundTrip(scenario, *bonus);
}

// A pip cloud answers no checksum facet; its sum is its own id when it has
// no orbit body and stands for nothing.
TEST_F(GalaxyEntityClasses, PipCloudSumsIds)
{
    Entity* cloud = scenario.Create(u"PipCloudFriendlyShips");
    EXPECT_EQ(cloud->GetICheckSum(), nullptr);
    EXPECT_EQ(cloud->GetIPipCloud()->GetPipCloudType(), PipCloudType::FriendlyShips);
    IPipCloud& pips = *cloud->GetIPipCloud();
    // With no checksum facet to go through, the caller hands the cloud's own id to the sum.
    EXPECT_EQ(pips.ComputeCheckSum(cloud->id), cloud->id);
    Entity* star = scenario.PlaceStar(u"StarYellow", {});
    pips.orbitBody = star;
    // The star is now both the orbit body and an entry in the list, and it counts once for each
    // role. With a cloud id of 4 and a star id of 6, the sum is 4 + 6 + 6 = 16.
    pips.entities.PushBack(star);
    EXPECT_EQ(pips.ComputeCheckSum(cloud->id), cloud->id + 2 * star->id);
    // The list holds the star at this point, yet the orbit body is the one thing saved; the
    // entities enter the sum but not the archive.
    EXPECT_EQ(SavedLabels(*cloud), std::vector<std::string>{"orbitBody"});
}

TEST_F(GalaxyEntityClasses, PlanetConnectionEnds)
{
    Entity* lane = scenario.Create(u"PlanetConnection");
    Entity* a = scenario.PlaceStar(u"StarYellow", {});
    Entity* b = scenario.PlaceStar(u"StarYellow", {});
    IPlanetConnection& connection = *lane->GetIPlanetConnection();
    // Each end's ten empty culture records and no leader.
    const int32_t culture = connection.playerCultureInfoFromA.ComputeCheckSum();
    // Without end points the sum comes from the culture records alone. Both ends are equally
    // empty, so the value taken from one end is counted twice.
    EXPECT_EQ(lane->GetICheckSum()->ComputeSum(), 2 * culture);
    connection.endPointA = a;
    connection.endPointB = b;
    connection.length = 1200.0f;
    connection.type = PlanetConnectionType::Wormhole;
    // The ends add their ids, while the length of 1200 and the type, both set just above, leave
    // the sum unchanged.
    EXPECT_EQ(lane->GetICheckSum()->ComputeSum(), a->id + b->id + 2 * culture);
    RecordingArchive archive;
    lane->GetIArchive()->SaveState(archive);
    // Whole lines are compared here, not just labels: end points are written as ids, and the
    // length without a decimal part.
    std::vector<std::string> lines = {"endPointA " + std::to_string(a->id), "endPointB " + std::to_string(b->id),
                                      "length 1200"};
    // Both ends write the same block, A before B, and differ in the opening line alone.
    for (const char* end : {"playerCultureInfoFromA {", "playerCultureInfoFromB {"}) {
        lines.push_back(end);
        lines.push_back("playerCultureInfoCount 10");
        for (int32_t i = 0; i < 10; ++i) {
            // One record of six lines for each player index from 0 to 9. The index is written even
            // though the culture values are zero.
            for (const std::string& line : {std::string("playerCultureInfo {"), "playerIndex " + std::to_string(i),
                                            std::string("cultureRate 0"), std::string("culturePoints 0"),
                                            std::string("prevCulturePoints 0"), std::string("}")})
                lines.push_back(line);
        }
        // -1 stands for no leader, as index 0 is a real player.
        lines.push_back("leaderIndex -1");
        lines.push_back("}");
    }
    // Saved last, after both culture blocks, and by name rather than by number.
    lines.push_back("type Wormhole");
    // In all 132 lines: three at the top, 64 for each end (opening, count, ten records of six,
    // leader, closing) and the type.
    EXPECT_EQ(archive.Lines(), lines);
}

} // namespace
} // namespace Tarv
