// The randomizer: for a table of maps from two players on one star to ten
// on the largest map, over many seeds, the lanes of a star system never
// cross, every planet is in reach, every player has a home planet with its
// extra planets, and every wormhole joins two wormhole planets; then the
// placements and draws the rules fix.
#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"
#include "galaxy/scenario/GalaxyScenario.h"
#include "galaxy/scenario/GalaxyScenarioLaneGraph.h"
#include "galaxy/scenario/GalaxyScenarioRandomizer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReportCapture;

using Randomizer = GalaxyScenarioRandomizer;

// Both ends are shares of a radius, as 0.5 for half of it, and not whole percent.
Randomizer::RadiusRange Range(float low, float high)
{
    Randomizer::RadiusRange range;
    range.minPercentage = low;
    range.maxPercentage = high;
    return range;
}

// The group takes its types in the order of the list. Callers push groups in a fixed order too,
// since some tests later reach into planetGroups by index.
Randomizer::PlanetGroup Group(int32_t low, int32_t high, std::initializer_list<std::u16string_view> types)
{
    Randomizer::PlanetGroup group;
    group.minCount = low;
    group.maxCount = high;
    for (const std::u16string_view type : types)
        group.planetTypes.PushBack(ScenarioText(type));
    return group;
}

// One row of the table of maps. ParamsOf gives all stars of the map the same radius, seats and
// rings, so a row describes a uniform map; tests that need unlike stars change the params
// afterwards.
struct MapShape {
    // Becomes part of the gtest name of the row, so it has to be unique in the table and made of
    // letters, digits or underscores. Shapes built inside a single test leave it empty.
    const char* name;
    int32_t players;
    int32_t stars;
    int32_t seatsPerStar;
    int32_t ringsPerStar;
    // ringMin and ringMax bound the ordinary planet group of a ring. The wormhole group that
    // ParamsOf adds has its own range of 0 to 1 and is not counted here.
    int32_t ringMin;
    int32_t ringMax;
    // The lower bound is fixed at 0 in ParamsOf, so 0 here means no extra planets.
    int32_t extraMax;
    float starRadius;
};

Randomizer::Params ParamsOf(const MapShape& shape)
{
    Randomizer::Params params;
    params.starPosOffsetRange = Range(1.5f, 2.5f);
    Randomizer::PlayerParams& players = params.playerParams;
    players.startingCredits = 1000;
    players.homePlanetType = u"Terran";
    players.homePlanetStarRadiusRange = Range(0.5f, 0.7f);
    players.areExtraPlanetsColonized = true;
    // Scales with the star system: a star radius of 40000 gives about 8000.
    players.extraPlanetsMaxRadius = shape.starRadius * 0.2f;
    players.extraPlanetsRadiusRange = Range(0.6f, 1.0f);
    players.extraPlanetGroups.PushBack(Group(0, shape.extraMax, {u"Desert", u"Terran"}));
    for (int32_t s = 0; s < shape.stars; ++s) {
        Randomizer::StarParams& star = params.stars.PushBack();
        star.type = u"Yellow";
        star.radius = shape.starRadius;
        star.connectionStarRadiusRange = 0.6f;
        star.connectionChance = 0.7f;
        star.maxPlayerCount = shape.seatsPerStar;
        for (int32_t r = 0; r < shape.ringsPerStar; ++r) {
            Randomizer::StarRingParams& ring = star.rings.PushBack();
            // The bands do not overlap: ring 0 lies at 0.4 to 0.55 of the star's radius, ring 1 at
            // 0.6 to 0.75, ring 2 at 0.8 to 0.95. A fourth ring would start at 1.0, the edge of
            // the system, so three is the most a shape should ask for.
            ring.starRadiusRange = Range(0.4f + 0.2f * static_cast<float>(r), 0.55f + 0.2f * static_cast<float>(r));
            ring.militiaColonizationPerc = 0.3f;
            ring.planetGroups.PushBack(Group(shape.ringMin, shape.ringMax, {u"Terran", u"Desert", u"Habitable"}));
            // Stays the second group of the ring: the draw-counting test removes it as index 1.
            ring.planetGroups.PushBack(Group(0, 1, {u"Wormhole"}));
        }
    }
    return params;
}

// Fills a fresh scenario from a copy of the params, so one set of params can serve many seeds. The
// stream is built from the seed here, which makes a run repeatable.
Tarv::GalaxyScenario RunOn(const Randomizer::Params& params, int32_t players, int32_t seed)
{
    Tarv::GalaxyScenario scenario;
    scenario.useRandomGenerator = true;
    scenario.randomizerParams = params;
    // The militia goes in before the run, so the generated players follow it: with three players
    // the list is Militia-A, Player-0, Player-1, Player-2.
    GalaxyScenarioPlayer& militia = scenario.players.PushBack();
    militia.nameInfo.designName = u"Militia-A";
    RandomStream random(seed);
    Randomizer(random, scenario.randomizerParams).Run(scenario, players);
    return scenario;
}

// Twice the signed area of the triangle a, b, c. The sign tells the side of the line a-b on which
// c lies, and 0 means the three are in line: (0,0), (10,0), (5,5) gives 10 * 5 - 0 * 5 = 50.
int64_t Orientation(Point a, Point b, Point c)
{
    // Widened before subtracting and multiplying: differences of 1000000 give products of 10^12,
    // far beyond 32 bits. Integers keep the zero test exact.
    return (int64_t{b.x} - a.x) * (int64_t{c.y} - a.y) - (int64_t{b.y} - a.y) * (int64_t{c.x} - a.x);
}

// Tests the bounding box alone, so it answers rightly just for a p already known to be in line
// with a and b. For the segment (0,0)-(10,10) it would also accept (10,0); callers check for an
// orientation of 0 first.
bool OnSegment(Point a, Point b, Point p)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Exact: the segments share a point other than a common end (collinear
// overlaps included).
bool SegmentsMeet(Point p, Point q, Point r, Point s)
{
    const int64_t d1 = Orientation(r, s, p);
    const int64_t d2 = Orientation(r, s, q);
    const int64_t d3 = Orientation(p, q, r);
    const int64_t d4 = Orientation(p, q, s);
    // A proper crossing: p and q lie on opposite sides of r-s, and r and s on opposite sides of
    // p-q. For (0,0)-(10,10) against (0,10)-(10,0) the values are -100, 100, 100, -100. Signs are
    // compared rather than multiplied, because a product of two such values could overflow 64
    // bits.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // An end in line with the other segment counts when it also lies within that segment's box.
    // This catches a lane that runs through a planet and lanes that lie on top of each other.
    return (d1 == 0 && OnSegment(r, s, p)) || (d2 == 0 && OnSegment(r, s, q)) || (d3 == 0 && OnSegment(p, q, r)) ||
           (d4 == 0 && OnSegment(p, q, s));
}

// A lane names its ends by planet index, with -1 for the star itself, which has no entry in
// planets.
Point PositionIn(const GalaxyScenarioStar& star, int32_t index)
{
    return index == -1 ? star.pos : star.planets[index].pos;
}

void ExpectNoLanesCross(const GalaxyScenarioStar& star)
{
    const auto& lanes = star.connections;
    for (int32_t i = 0; i < lanes.Count(); ++i) {
        for (int32_t j = i + 1; j < lanes.Count(); ++j) {
            const GalaxyScenarioConnection& a = lanes[i];
            const GalaxyScenarioConnection& b = lanes[j];
            // Lanes with a common end meet there by design, and SegmentsMeet would report that
            // point because its orientation is 0. Such pairs are therefore left out before the
            // test.
            if (a.planetIndexA == b.planetIndexA || a.planetIndexA == b.planetIndexB ||
                a.planetIndexB == b.planetIndexA || a.planetIndexB == b.planetIndexB)
                continue;
            EXPECT_FALSE(SegmentsMeet(PositionIn(star, a.planetIndexA), PositionIn(star, a.planetIndexB),
                                      PositionIn(star, b.planetIndexA), PositionIn(star, b.planetIndexB)))
                << "lanes " << i << " and " << j << " of " << TestKit::Narrow(star.nameInfo.designName.View());
        }
    }
}

// Every planet reaches the star over the system's lanes.
void ExpectEveryPlanetInReach(const GalaxyScenarioStar& star)
{
    std::set<int32_t> reached{-1};
    // Passes over the lanes repeat until one adds nothing, so the order of the lanes does not
    // matter. With lanes 1-2, 0-1 and star-0, the passes add planet 0, then 1, then 2, and a
    // fourth ends the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (const GalaxyScenarioConnection& lane : star.connections) {
            const bool a = reached.count(lane.planetIndexA) > 0;
            const bool b = reached.count(lane.planetIndexB) > 0;
            // Exactly one end is reached, so the other is new. Setting grew for lanes with both
            // ends reached would keep the loop running for good.
            if (a != b) {
                reached.insert(a ? lane.planetIndexB : lane.planetIndexA);
                grew = true;
            }
        }
    }
    // The one more is the star, which is in the set from the start as -1.
    EXPECT_EQ(reached.size(), static_cast<size_t>(star.planets.Count()) + 1)
        << TestKit::Narrow(star.nameInfo.designName.View());
}

class RandomMaps : public testing::TestWithParam<MapShape> {};

TEST_P(RandomMaps, HoldTheirRulesForEverySeed)
{
    const MapShape& shape = GetParam();
    const Randomizer::Params params = ParamsOf(shape);
    for (int32_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Made before the run, so a report raised while generating is caught and fails the seed.
        ReportCapture capture;
        const Tarv::GalaxyScenario map = RunOn(params, shape.players, seed);
        EXPECT_TRUE(capture.Messages().empty()) << capture.Text();
        ASSERT_EQ(map.stars.Count(), shape.stars);
        for (const GalaxyScenarioStar& star : map.stars) {
            ExpectNoLanesCross(star);
            ExpectEveryPlanetInReach(star);
        }
        // Each player: one home planet, and as many extra planets as every
        // other player.
        int32_t ownedByFirst = -1;
        // The first player's total, home planet included, is the measure for the others. The
        // number itself is drawn and differs by seed, so the test can ask just for equality.
        for (int32_t p = 0; p < shape.players; ++p) {
            const std::u16string name = TestKit::Wide("Player-" + std::to_string(p));
            int32_t homes = 0;
            int32_t owned = 0;
            for (const GalaxyScenarioStar& star : map.stars) {
                for (const GalaxyScenarioPlanet& planet : star.planets) {
                    owned += planet.owner == name ? 1 : 0;
                    homes += planet.owner == name && planet.isHomePlanet ? 1 : 0;
                }
            }
            EXPECT_EQ(homes, 1) << TestKit::Narrow(name);
            if (ownedByFirst < 0)
                ownedByFirst = owned;
            EXPECT_EQ(owned, ownedByFirst) << TestKit::Narrow(name);
        }
        // Wormholes join two wormhole planets that are there.
        for (const GalaxyScenarioInterStarConnection& link : map.interStarConnections) {
            EXPECT_EQ(link.type, PlanetConnectionType::Wormhole);
            for (const auto& [starIndex, planetIndex] :
                 {std::pair{link.starIndexA, link.planetIndexA}, std::pair{link.starIndexB, link.planetIndexB}}) {
                // The bounds are asserted, not merely expected, because the indices are used to
                // read the planet right after.
                ASSERT_GE(starIndex, 0);
                ASSERT_LT(starIndex, map.stars.Count());
                ASSERT_GE(planetIndex, 0);
                ASSERT_LT(planetIndex, map.stars[starIndex].planets.Count());
                EXPECT_EQ(map.stars[starIndex].planets[planetIndex].type.View(), u"Wormhole");
            }
        }
        // Everything lies inside the map.
        for (const GalaxyScenarioStar& star : map.stars) {
            EXPECT_GE(star.pos.x - TruncateToInt(star.radius), 0);
            EXPECT_LE(static_cast<float>(star.pos.x - TruncateToInt(star.radius)), map.galaxyWidth);
            for (const GalaxyScenarioPlanet& planet : star.planets) {
                EXPECT_GE(planet.pos.x, 0);
                EXPECT_GE(planet.pos.y, 0);
                EXPECT_LE(static_cast<float>(planet.pos.x), map.galaxyWidth);
                EXPECT_LE(static_cast<float>(planet.pos.y), map.galaxyHeight);
            }
        }
    }
}

// Seats may exceed players: the second row has 3 * 2 = 6 for four and the third 5 * 2 = 10 for
// six, while the first and fourth have exactly as many as they need.
INSTANTIATE_TEST_SUITE_P(
    FromSmallToLarge, RandomMaps,
    testing::Values(MapShape{"TwoOnOneStar", 2, 1, 2, 1, 2, 4, 1, 40000.0f},
                    MapShape{"FourOnThreeStars", 4, 3, 2, 2, 2, 5, 2, 60000.0f},
                    MapShape{"SixOnFiveStars", 6, 5, 2, 2, 3, 6, 2, 60000.0f},
                    MapShape{"EightOnEightStars", 8, 8, 1, 3, 3, 7, 3, 80000.0f},
                    MapShape{"TenOnTheLargestMap", 10, Randomizer::kMaxStarCount, 1, 3, 4, 7, 3, 90000.0f}),
    [](const testing::TestParamInfo<MapShape>& info) { return std::string(info.param.name); });

// The angle of a planet about its star, in degrees from 0 to 360.
float AngleAbout(const GalaxyScenarioStar& star, const GalaxyScenarioPlanet& planet)
{
    const double degrees = std::atan2(planet.pos.y - star.pos.y, planet.pos.x - star.pos.x) * 180.0 / 3.14159265358979;
    // atan2 gives -180 to 180, so a planet straight below in y comes out as -90 and is turned into
    // 270.
    return static_cast<float>(degrees < 0.0 ? degrees + 360.0 : degrees);
}

// One star seating four: each home planet in the first half of its
// quarter.
TEST(RandomizerPlacement, HomePlanetsTakeTheFirstHalfOfTheirSectors)
{
    // No rings, and the extra groups are cleared below, so the four home planets are all the
    // planets there are and planets[i] can stand for sector i.
    MapShape shape{"", 4, 1, 4, 0, 0, 0, 0, 40000.0f};
    Randomizer::Params params = ParamsOf(shape);
    params.playerParams.extraPlanetGroups.Clear();
    for (int32_t seed = 1; seed <= 20; ++seed) {
        const Tarv::GalaxyScenario map = RunOn(params, 4, seed);
        const GalaxyScenarioStar& star = map.stars[0];
        ASSERT_EQ(star.planets.Count(), 4);
        for (int32_t i = 0; i < 4; ++i) {
            const float angle = AngleAbout(star, star.planets[i]);
            // Four seats make sectors of 90 degrees. For i = 2 the home planet belongs in 180 to
            // 225; the half degree on either side allows for positions rounded to whole
            // coordinates.
            EXPECT_GE(angle, 90.0f * static_cast<float>(i) - 0.5f) << i;
            EXPECT_LT(angle, 90.0f * static_cast<float>(i) + 45.5f) << i;
        }
    }
}

// Three stars seating two each and three players: each loses one, star 0
// first.
TEST(RandomizerPlacement, SeatsAreLoweredRoundTheStarsToThePlayers)
{
    // Six seats for three players, so three seats have to go. With extraMax 0 and no rings,
    // planets other than home planets do not appear.
    MapShape shape{"", 3, 3, 2, 0, 0, 0, 0, 40000.0f};
    const Tarv::GalaxyScenario map = RunOn(ParamsOf(shape), 3, 5);
    for (int32_t s = 0; s < 3; ++s) {
        int32_t homes = 0;
        for (const GalaxyScenarioPlanet& planet : map.stars[s].planets)
            homes += planet.isHomePlanet ? 1 : 0;
        EXPECT_EQ(homes, 1) << s;
    }
    // Players are seated in star order, so the second star holds the second player.
    EXPECT_EQ(map.stars[1].planets[0].owner.View(), u"Player-1");

    // Seats no file could mean cost no more than others.
    Randomizer::Params huge = ParamsOf(shape);
    // The seats now sum to 4000000001, beyond 32 bits. Two rounds empty star 1 and leave
    // 1999999998 and 1999999997; from there stars 0 and 2 lose one each per round until 2 and 1
    // remain, three seats for three players. Taking the seats away one by one would need nearly
    // four billion steps.
    huge.stars[0].maxPlayerCount = 2000000000;
    huge.stars[2].maxPlayerCount = 1999999999;
    const Tarv::GalaxyScenario crowded = RunOn(huge, 3, 5);
    // Rounds of star 0, 1, 2 leave 2, 0, 1.
    std::vector<int32_t> homes;
    for (const GalaxyScenarioStar& star : crowded.stars)
        homes.push_back(star.planets.Count());
    EXPECT_EQ(homes, (std::vector<int32_t>{2, 0, 1}));
}

// A wormhole pick places two wormhole planets; the map's wormholes are
// linked in pairs.
TEST(RandomizerPlacement, WormholesComeInPairsAndLinkInPairs)
{
    MapShape shape{"", 1, 2, 1, 0, 0, 0, 0, 40000.0f};
    Randomizer::Params params = ParamsOf(shape);
    params.playerParams.extraPlanetGroups.Clear();
    // Exactly one pick and one type, so the draw cannot choose anything but a wormhole.
    params.playerParams.extraPlanetGroups.PushBack(Group(1, 1, {u"Wormhole"}));
    Randomizer::StarRingParams& ring = params.stars[1].rings.PushBack();
    ring.starRadiusRange = Range(0.5f, 0.6f);
    ring.planetGroups.PushBack(Group(1, 1, {u"Terran"}));
    // A range of 0 to 0 places nothing in the first run. The group holds index 1, so the second
    // run can replace it in place.
    ring.planetGroups.PushBack(Group(0, 0, {u"Wormhole"}));
    // Leaves star 0 as the one star with a seat, so the player and its wormhole pair must be
    // there.
    params.stars[1].maxPlayerCount = 0;
    const Tarv::GalaxyScenario map = RunOn(params, 1, 3);
    // One player with a wormhole pick: two wormhole planets, one link.
    int32_t wormholes = 0;
    for (const GalaxyScenarioPlanet& planet : map.stars[0].planets)
        wormholes += planet.type == u"Wormhole" ? 1 : 0;
    EXPECT_EQ(wormholes, 2);
    ASSERT_EQ(map.interStarConnections.Count(), 1);

    // A ring's pick adds two more: two links.
    params.stars[1].rings[0].planetGroups[1] = Group(1, 1, {u"Wormhole"});
    const Tarv::GalaxyScenario four = RunOn(params, 1, 3);
    int32_t all = 0;
    for (const GalaxyScenarioStar& star : four.stars) {
        for (const GalaxyScenarioPlanet& planet : star.planets)
            all += planet.type == u"Wormhole" ? 1 : 0;
    }
    // Two planets from the player's pick on star 0 and two from the ring's pick on star 1; four
    // planets in pairs make two links.
    EXPECT_EQ(all, 4);
    EXPECT_EQ(four.interStarConnections.Count(), 2);
}

// A ring whose militia share is 0 draws no chance; its militia name is
// drawn all the same while there is militia to draw.
TEST(RandomizerDraws, AnUnsharedRingDrawsOnlyItsMilitiaName)
{
    MapShape shape{"", 0, 1, 0, 1, 3, 3, 0, 40000.0f};
    Randomizer::Params params = ParamsOf(shape);
    params.stars[0].rings[0].militiaColonizationPerc = 0.0f;
    // Drops the wormhole group of ParamsOf, whose count would otherwise cost a draw of its own.
    params.stars[0].rings[0].planetGroups.RemoveAt(1);
    params.stars[0].connectionChance = 0.0f;

    // Counts the draws of a run without a counter in the stream: a second stream with the same
    // seed is advanced until its state equals that of the used one. Changing the number or order
    // of draws in the randomizer would change the maps that seeds give, and this is where it
    // shows.
    const auto drawsOf = [&params](bool withMilitia) {
        Tarv::GalaxyScenario scenario;
        scenario.randomizerParams = params;
        if (withMilitia)
            scenario.players.PushBack().nameInfo.designName = u"Militia-A";
        RandomStream random(9);
        Randomizer(random, scenario.randomizerParams).Run(scenario, 0);
        int32_t draws = 0;
        RandomStream replay(9);
        // The limit ends the loop if the states never agree; the result of 1000 then fails the
        // expectations below.
        while (!(replay == random) && draws < 1000) {
            replay.NextFloat();
            ++draws;
        }
        return draws;
    };
    // The extra list (a group count and its shuffle: 1 + 0) and the ring:
    // its group count, three types, a shuffle of three, two position draws
    // each; no chance draws.
    EXPECT_EQ(drawsOf(false), 1 + 1 + 3 + 3 + 6);
    EXPECT_EQ(drawsOf(true), 1 + 1 + 1 + 3 + 3 + 6);
}

TEST(RandomizerDraws, NoStarsMakesOnlyThePlayers)
{
    Randomizer::Params params;
    const Tarv::GalaxyScenario map = RunOn(params, 3, 1);
    EXPECT_TRUE(map.stars.IsEmpty());
    // The militia and three generated players. Asserted because index 3 is read next.
    ASSERT_EQ(map.players.Count(), 4);
    EXPECT_EQ(map.players[3].nameInfo.designName.View(), u"Player-2");
    EXPECT_TRUE(map.players[3].isNormalPlayer);
    EXPECT_EQ(map.galaxyWidth, 0.0f);
    EXPECT_EQ(map.galaxyHeight, 0.0f);
}

// Ring counts no file could mean are held to a star system's most planets.
TEST(RandomizerBounds, AStarSystemHoldsAtMostItsPlanets)
{
    MapShape shape{"", 2, 1, 2, 2, 1000000, 2000000000, 1000000000, 40000.0f};
    ReportCapture capture;
    const Tarv::GalaxyScenario map = RunOn(ParamsOf(shape), 2, 1);
    // Either ring alone asks for at least 1000000 planets, so the system must be filled exactly to
    // the limit and not merely stay under it.
    EXPECT_EQ(map.stars[0].planets.Count(), Randomizer::kMaxPlanetsPerStar);
    EXPECT_TRUE(capture.Contains("holds its most planets (" + std::to_string(Randomizer::kMaxPlanetsPerStar) + ")"));
}

// P has lanes to A (0 degrees) and B (20 degrees, farther): the lane to B
// goes, and B is reached through A.
TEST(LaneGraph, TheLongerOfTwoCloseLanesIsReplaced)
{
    GalaxyScenarioStar star;
    // The star is set far off, so with a reach of 250 the lanes can join planets alone.
    star.pos = Point{0, -100000};
    for (const Point position : {Point{0, 0}, Point{100, 0}, Point{188, 68}})
        star.planets.PushBack().pos = position;
    RandomStream random(1);
    GalaxyScenarioLaneGraph graph(star);
    // The distances are 100 for P-A, about 200 for P-B and about 111 for A-B, all within 250. A
    // chance of 1 makes the draw certain, hence three lanes.
    graph.AddNearbyLanes(random, 250.0f, 1.0f);
    ASSERT_EQ(star.connections.Count(), 3);
    graph.PruneNarrowAngles();
    // Each lane is stored with its lower index first and in a set, so neither the direction of a
    // lane nor the order of the list matters.
    std::set<std::pair<int32_t, int32_t>> lanes;
    for (const GalaxyScenarioConnection& lane : star.connections)
        lanes.insert({std::min(lane.planetIndexA, lane.planetIndexB), std::max(lane.planetIndexA, lane.planetIndexB)});
    EXPECT_EQ(lanes, (std::set<std::pair<int32_t, int32_t>>{{0, 1}, {1, 2}}));
}

TEST(LaneGraph, SegmentsCrossAsTheRuleSays)
{
    EXPECT_TRUE(DoSegmentsCross({0, 0}, {10, 10}, {0, 10}, {10, 0}));
    EXPECT_FALSE(DoSegmentsCross({0, 0}, {10, 0}, {0, 5}, {10, 5}));
    // The lines would meet at (5,5), but the first segment ends at (4,4).
    EXPECT_FALSE(DoSegmentsCross({0, 0}, {4, 4}, {5, 5}, {10, 0}));
    // Touching counts; parallel never does, even overlapping.
    EXPECT_TRUE(DoSegmentsCross({0, 0}, {10, 0}, {5, 0}, {5, 10}));
    // SegmentsMeet above does count such an overlap, so the check on whole maps is stricter here
    // than this function.
    EXPECT_FALSE(DoSegmentsCross({0, 0}, {10, 0}, {5, 0}, {15, 0}));
}

} // namespace
} // namespace Tarv
