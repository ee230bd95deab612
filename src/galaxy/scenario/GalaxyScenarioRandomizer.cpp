/*
 * Builds a random galaxy map into a scenario from the parameters, for a given number of players.
 * Run drives it: it adds the player records and the stars, then fills one star at a time with ring
 * planets, home systems and lanes, and at the end links wormholes across the map and shifts
 * everything to positive coordinates. What the steps share travels in RunState, while random_ and
 * the two name counters are members. All draws come from random_, so adding, dropping or
 * reordering a draw changes whatever is drawn after it.
 */
#include "galaxy/scenario/GalaxyScenarioRandomizer.h"

#include "foundation/ErrorReport.h"
#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"
#include "foundation/text/Format.h"
#include "galaxy/scenario/GalaxyScenario.h"
#include "foundation/RandomDraws.h"
#include "galaxy/scenario/GalaxyScenarioLaneGraph.h"

#include <algorithm>
#include <limits>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(GalaxyScenarioRandomizer::RadiusRange)
TARV_ARCHIVED_RECORD_MADE_HERE(GalaxyScenarioRandomizer::PlanetGroup)
TARV_ARCHIVED_RECORD_MADE_HERE(GalaxyScenarioRandomizer::PlayerParams)
TARV_ARCHIVED_RECORD_MADE_HERE(GalaxyScenarioRandomizer::StarRingParams)
TARV_ARCHIVED_RECORD_MADE_HERE(GalaxyScenarioRandomizer::StarParams)
TARV_ARCHIVED_RECORD_MADE_HERE(GalaxyScenarioRandomizer::Params)

namespace {

constexpr float kRadiansPerDegreeFloat = 0.017453293f;
// Planets of this type enter a type list in twos, and PairWormholes later links them.
constexpr std::u16string_view kWormholeType = u"Wormhole";

// Map coordinates stay well inside the int range whatever the parameters,
// so that sums of them never overflow.
constexpr int64_t kCoordinateLimit = int64_t{1} << 28;

int32_t ClampCoordinate(int64_t value)
{
    return static_cast<int32_t>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

// The sum is made in 64 bits, because dx and dy are, and is clamped only afterwards.
Point Moved(Point position, int64_t dx, int64_t dy)
{
    return Point{ClampCoordinate(position.x + dx), ClampCoordinate(position.y + dy)};
}

// The number k of a group: minCount plus a draw over the span, at most
// maxCount (one draw, always).
int32_t DrawGroupCount(RandomStream& random, const GalaxyScenarioRandomizer::PlanetGroup& group)
{
    // The added 1 makes maxCount itself reachable. With 2 to 4 the span is 3, so a draw of 0.5
    // gives 1.5, cut to 1, and the count is 3.
    const double span = static_cast<double>(group.maxCount) - static_cast<double>(group.minCount) + 1.0;
    const auto drawn = static_cast<float>(static_cast<double>(random.NextFloat()) * span);
    const int64_t count = int64_t{group.minCount} + TruncateToInt(drawn);
    // The cap catches a draw that reaches the full span. It also settles a group whose maxCount is
    // below its minCount: the result is then maxCount.
    return static_cast<int32_t>(std::min<int64_t>(count, group.maxCount));
}

// Seats per star, lowered one at a time from star 0 round the stars until
// they seat no more than the players. Whole rounds are taken at once, so a
// seat count no file could mean costs no more than a small one.
std::vector<int64_t> SeatsPerStar(const DynamicVector<GalaxyScenarioRandomizer::StarParams>& stars, int32_t starCount,
                                  int32_t playerCount)
{
    // Example: seats 5, 1, 4 for 4 players. Two whole rounds leave 3, 0, 2, which is 5 seats and
    // one too many; the last pass takes one from star 0, giving 2, 0, 2.
    std::vector<int64_t> seats;
    for (int32_t j = 0; j < starCount; ++j)
        seats.push_back(std::max(0, stars[j].maxPlayerCount));
    // A star that has run out of seats stays at 0 while the rounds go on for the others, so the
    // sum has to be taken star by star.
    const auto seatedAfterRounds = [&seats](int64_t rounds) {
        int64_t sum = 0;
        for (const int64_t count : seats)
            sum += std::max<int64_t>(count - rounds, 0);
        return sum;
    };
    // With no stars the sum is 0 and the function ends here, so the search for the largest element
    // below never meets an empty list. This relies on playerCount not being negative.
    if (seatedAfterRounds(0) <= playerCount)
        return seats;
    // The last round that ends with too many seats still.
    int64_t low = 0;
    // After as many rounds as the largest star has seats nothing is left, so the answer lies below
    // this.
    int64_t high = *std::max_element(seats.begin(), seats.end());
    while (low < high) {
        // Rounded up so that low = middle always moves forward; rounded down, low 0 and high 1
        // would repeat without end.
        const int64_t middle = (low + high + 1) / 2;
        if (seatedAfterRounds(middle) > playerCount)
            low = middle;
        else
            high = middle - 1;
    }
    for (int64_t& count : seats)
        count = std::max<int64_t>(count - low, 0);
    // One more whole round would bring the seats down to the player count or below, so a single
    // pass that may stop early is enough.
    int64_t seated = seatedAfterRounds(0);
    for (int64_t& count : seats) {
        if (seated <= playerCount)
            break;
        // Stars without seats are passed over, neither going negative nor counting as a seat
        // taken.
        if (count > 0) {
            --count;
            --seated;
        }
    }
    return seats;
}

} // namespace

// What the steps of one Run hand to each other.
struct GalaxyScenarioRandomizer::RunState {
    Tarv::GalaxyScenario& scenario;
    // The militia records found before the new players are added; each ring picks its owner from
    // these.
    GalaxyScenarioPlayerVector militia;
    // Design names in seat order, held as values so that they do not depend on the scenario's
    // player list.
    std::vector<ScenarioName> playerNames;
    // Drawn once per run, so each home system gets the same extra types in the same order.
    ScenarioTextVector extraPlanetTypes;
    // Keeps the report of a full star system to one per star; Run clears it before each star.
    bool reportedFull = false;
};

// Angles are in degrees, and the percentages of the range are fractions of distance, so 1 means
// the full distance. Takes two draws, first the distance and then the angle.
Point GalaxyScenarioRandomizer::RandomPolarPosition(float distance, float angle0, float angle1, Point centre,
                                                    const RadiusRange& range)
{
    const float percentage = random_.NextFloat() * (range.maxPercentage - range.minPercentage) + range.minPercentage;
    const float radius = percentage * distance;
    // Only the first half of the sector is used: 90 to 180 gives angles from 90 to 135. Bodies in
    // neighbouring sectors thus keep at least half a sector between them. The outer max turns a
    // reversed sector into the single angle angle0.
    const float high = std::max(angle1 - (angle1 - angle0) * 0.5f, angle0);
    const float degrees = random_.NextFloat() * (high - angle0) + angle0;
    const float radians = degrees * kRadiansPerDegreeFloat;
    const int32_t x = TruncateToInt(radius * Cos(radians));
    const int32_t y = TruncateToInt(radius * Sin(radians));
    return Moved(centre, x, y);
}

// Draws a count for each group, then a type for each place, and mixes the groups together at the
// end.
ScenarioTextVector GalaxyScenarioRandomizer::PlanetTypeList(const PlanetGroupVector& groups)
{
    ScenarioTextVector types;
    for (const PlanetGroup& group : groups) {
        // Drawn before the group is checked for types, so a group without any still uses up one
        // draw.
        const int32_t count = DrawGroupCount(random_, group);
        const int32_t choices = group.planetTypes.Count();
        if (choices < 1)
            continue;
        // The limit here only bounds the list, and a wormhole adds two entries for one k; it is
        // AddPlanet that holds a star to its limit.
        for (int32_t k = 0; k < count && types.Count() < kMaxPlanetsPerStar; ++k) {
            const ScenarioText& type = group.planetTypes[random_.RandomIndex(choices)];
            types.PushBack(type);
            if (type == kWormholeType)
                types.PushBack(type);
        }
    }
    // Callers turn an entry's index into its sector, so without the shuffle each group would sit
    // together on one side of the ring.
    std::vector<ScenarioText> shuffled =
        DrawAndRemoveShuffle(random_, std::vector<ScenarioText>(types.begin(), types.end()));
    ScenarioTextVector result;
    for (const ScenarioText& type : shuffled)
        result.PushBack(type);
    return result;
}

void GalaxyScenarioRandomizer::AddStar(Tarv::GalaxyScenario& scenario, const StarParams& params, Point position)
{
    GalaxyScenarioStar& star = scenario.stars.PushBack();
    star.type = params.type;
    star.radius = params.radius;
    star.pos = position;
    // The counter runs over all stars, so two stars of one type still get different names, which
    // end in -0 and -1 when they are the first two.
    FormatText(star.nameInfo.designName.Buffer(), u"%s-%d", params.type.View(), starCounter_++);
}

// Returns false, with nothing added and no number used up, when the star is full. The number in
// the name runs over the planets of all stars, not of this one. An empty owner means nobody.
bool GalaxyScenarioRandomizer::AddPlanet(RunState& run, GalaxyScenarioStar& star, std::u16string_view type,
                                         Point position, bool isHome, std::u16string_view owner)
{
    if (star.planets.Count() >= kMaxPlanetsPerStar) {
        if (!run.reportedFull)
            ReportError(u"GalaxyScenarioRandomizer: the star system '%s' holds its most planets (%d); the rest are "
                        u"not placed.\n",
                        star.nameInfo.designName.View(), kMaxPlanetsPerStar);
        run.reportedFull = true;
        return false;
    }
    GalaxyScenarioPlanet& planet = star.planets.PushBack();
    planet.type = type;
    planet.pos = position;
    planet.useDefaultTemplate = true;
    planet.isHomePlanet = isHome;
    planet.owner = owner;
    FormatText(planet.nameInfo.designName.Buffer(), u"%s-%d", type, planetCounter_++);
    return true;
}

void GalaxyScenarioRandomizer::AddRing(RunState& run, GalaxyScenarioStar& star, const StarRingParams& ring)
{
    // One militia player is drawn for the whole ring, so its colonized planets share an owner.
    // With no militia in the scenario the name stays empty, and a planet that wins its roll is
    // still unowned.
    ScenarioName militia;
    if (const int32_t pool = run.militia.Count(); pool >= 1)
        militia = run.militia[random_.RandomIndex(pool)].nameInfo.designName;
    const ScenarioTextVector types = PlanetTypeList(ring.planetGroups);
    const int32_t count = types.Count();
    const float step = count > 0 ? 360.0f / static_cast<float>(count) : 0.0f;
    for (int32_t k = 0; k < count; ++k) {
        // An empty type leaves its sector bare and takes no draws; the other planets keep their
        // sectors.
        if (types[k].IsEmpty())
            continue;
        const bool owned = RollChance(random_, ring.militiaColonizationPerc);
        const Point position = RandomPolarPosition(star.radius, step * static_cast<float>(k),
                                                   step * static_cast<float>(k + 1), star.pos, ring.starRadiusRange);
        AddPlanet(run, star, types[k].View(), position, false, owned ? militia.View() : std::u16string_view());
    }
}

// Places one player's home planet in its sector of the star, then the extra planets around that
// home. slotCount must be at least 1, as it divides the circle.
void GalaxyScenarioRandomizer::AddHomeSystem(RunState& run, GalaxyScenarioStar& star, std::u16string_view player,
                                             int32_t slot, int32_t slotCount)
{
    const PlayerParams& players = params_.playerParams;
    const float sector = 360.0f / static_cast<float>(slotCount);
    const Point home = RandomPolarPosition(star.radius, sector * static_cast<float>(slot),
                                           sector * static_cast<float>(slot + 1), star.pos,
                                           players.homePlanetStarRadiusRange);
    AddPlanet(run, star, players.homePlanetType.View(), home, true, player);
    const int32_t extras = run.extraPlanetTypes.Count();
    if (extras < 1)
        return;
    const float step = 360.0f / static_cast<float>(extras);
    for (int32_t k = 0; k < extras; ++k) {
        // The sectors here are centred on the home planet, not on the star.
        const Point position =
            RandomPolarPosition(players.extraPlanetsMaxRadius, step * static_cast<float>(k),
                                step * static_cast<float>(k + 1), home, players.extraPlanetsRadiusRange);
        AddPlanet(run, star, run.extraPlanetTypes[k].View(), position, false,
                  players.areExtraPlanetsColonized ? player : std::u16string_view());
    }
}

void GalaxyScenarioRandomizer::PairWormholes(Tarv::GalaxyScenario& scenario)
{
    struct WormholeInfo {
        int32_t starIndex;
        int32_t planetIndex;
    };
    std::vector<WormholeInfo> wormholes;
    for (int32_t s = 0; s < scenario.stars.Count(); ++s) {
        const GalaxyScenarioStar& star = scenario.stars[s];
        for (int32_t p = 0; p < star.planets.Count(); ++p) {
            if (star.planets[p].type == kWormholeType)
                wormholes.push_back({s, p});
        }
    }
    // The first wormhole left is joined to a random other one until fewer than two remain; an odd
    // one stays unlinked. Both ends may lie in the same star system.
    while (wormholes.size() >= 2) {
        const auto count = static_cast<int32_t>(wormholes.size());
        const auto drawn = static_cast<float>(static_cast<double>(random_.NextFloat()) * (count - 1));
        // Index 0 is the wormhole being paired, so the partner comes from 1 to count - 1. With 5
        // left, a draw of 0.6 gives 2.4, cut to 2, and so partner 3. The min covers a draw that
        // reaches the top.
        const int32_t partner = std::min(TruncateToInt(drawn) + 1, count - 1);
        GalaxyScenarioInterStarConnection& link = scenario.interStarConnections.PushBack();
        link.starIndexA = wormholes[0].starIndex;
        link.planetIndexA = wormholes[0].planetIndex;
        link.starIndexB = wormholes[static_cast<size_t>(partner)].starIndex;
        link.planetIndexB = wormholes[static_cast<size_t>(partner)].planetIndex;
        link.spawnProbability = 1.0f;
        link.type = PlanetConnectionType::Wormhole;
        // The partner has the higher index and goes first; removing the front one before it would
        // shift the partner down by one.
        wormholes.erase(wormholes.begin() + partner);
        wormholes.erase(wormholes.begin());
    }
}

void GalaxyScenarioRandomizer::FitExtents(Tarv::GalaxyScenario& scenario)
{
    // Starting from 0 keeps the origin, where star 0 is placed, inside the extents, and means that
    // dx and dy are never negative.
    int64_t minX = 0;
    int64_t maxX = 0;
    int64_t minY = 0;
    int64_t maxY = 0;
    const auto include = [&](int64_t x, int64_t y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    for (const GalaxyScenarioStar& star : scenario.stars) {
        // The star counts less its radius on both sides.
        const int32_t radius = TruncateToInt(star.radius);
        include(int64_t{star.pos.x} - radius, int64_t{star.pos.y} - radius);
        for (const GalaxyScenarioPlanet& planet : star.planets)
            include(planet.pos.x, planet.pos.y);
    }
    const int64_t dx = -minX;
    const int64_t dy = -minY;
    const int64_t width = maxX + dx;
    const int64_t height = maxY + dy;
    // The margin comes from the width and serves both axes. With x from -100 to 300 and y from -50
    // to 150 the map is 400 by 200, the margin 40 and the result 440 by 240; x = -100 lands on 20.
    const float margin = static_cast<float>(width) * 0.1f;
    scenario.galaxyWidth = static_cast<float>(width) + margin;
    scenario.galaxyHeight = static_cast<float>(height) + margin;
    const int32_t half = TruncateToInt(margin * 0.5f);
    for (GalaxyScenarioStar& star : scenario.stars) {
        // Stars and planets move by the same offset, so distances and lanes stay as they were
        // unless a coordinate meets the clamp.
        star.pos = Moved(star.pos, dx + half, dy + half);
        for (GalaxyScenarioPlanet& planet : star.planets)
            planet.pos = Moved(planet.pos, dx + half, dy + half);
    }
}

// Adds to the scenario it is given. Star j of the scenario is read as star j of the parameters, so
// the scenario must come in without stars.
void GalaxyScenarioRandomizer::Run(Tarv::GalaxyScenario& scenario, int32_t playerCount)
{
    starCounter_ = 0;
    planetCounter_ = 0;
    RunState run{scenario, {}, {}, {}, false};
    for (const GalaxyScenarioPlayer& player : scenario.players) {
        if (player.IsMilitia())
            run.militia.PushBack(player);
    }

    const int32_t players = std::clamp(playerCount, 0, kMaxPlayerCount);
    for (int32_t i = 0; i < players; ++i) {
        GalaxyScenarioPlayer& player = scenario.players.PushBack();
        FormatText(player.nameInfo.designName.Buffer(), u"Player-%d", i);
        player.isNormalPlayer = true;
        player.startingCredits = params_.playerParams.startingCredits;
        player.startingMetal = params_.playerParams.startingMetal;
        player.startingCrystal = params_.playerParams.startingCrystal;
        run.playerNames.push_back(player.nameInfo.designName);
    }

    // This count, not the length of the parameter list, bounds the loops over stars below.
    const int32_t starCount = std::min(params_.stars.Count(), kMaxStarCount);
    if (params_.stars.Count() > kMaxStarCount)
        ReportError(u"GalaxyScenarioRandomizer: %d stars asked for; a map holds at most %d.\n", params_.stars.Count(),
                    kMaxStarCount);
    if (starCount > 0) {
        AddStar(scenario, params_.stars[0], Point{0, 0});
        // Star 0 stands in the middle and the others share the circle around it: 5 stars give
        // sectors of 90 degrees. A lone star never uses the step.
        const float step = starCount >= 2 ? 360.0f / static_cast<float>(starCount - 1) : 0.0f;
        for (int32_t l = 0; l + 1 < starCount; ++l) {
            const float distance = params_.stars[0].radius + params_.stars[l + 1].radius;
            AddStar(scenario, params_.stars[l + 1],
                    RandomPolarPosition(distance, step * static_cast<float>(l), step * static_cast<float>(l + 1),
                                        Point{0, 0}, params_.starPosOffsetRange));
        }
    }

    const std::vector<int64_t> seats = SeatsPerStar(params_.stars, starCount, players);
    run.extraPlanetTypes = PlanetTypeList(params_.playerParams.extraPlanetGroups);
    // Runs on across the stars, so players are seated in order from star 0. Those beyond the last
    // seat keep their player record but get no home planet.
    size_t nextPlayer = 0;
    for (int32_t j = 0; j < starCount; ++j) {
        const StarParams& params = params_.stars[j];
        GalaxyScenarioStar& star = scenario.stars[j];
        run.reportedFull = false;
        for (const StarRingParams& ring : params.rings)
            AddRing(run, star, ring);
        const auto seated = static_cast<int32_t>(seats[static_cast<size_t>(j)]);
        for (int32_t i = 0; i < seated && nextPlayer < run.playerNames.size(); ++i, ++nextPlayer)
            AddHomeSystem(run, star, run.playerNames[nextPlayer].View(), i, seated);
        // Made only when the star has all its planets, because the graph has a node for each
        // planet in the list and refers to it by index.
        GalaxyScenarioLaneGraph lanes(star);
        lanes.AddNearbyLanes(random_, star.radius * params.connectionStarRadiusRange, params.connectionChance);
        lanes.JoinUnconnected();
        lanes.PruneNarrowAngles();
    }

    // Needs the planets of all stars in place, since the links store star and planet indices.
    PairWormholes(scenario);
    FitExtents(scenario);
}

} // namespace Tarv
