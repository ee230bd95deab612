/*
 * Moves a galaxy scenario to and from its file fields and answers questions about its players,
 * planets, texts and coordinates. The flag useRandomGenerator splits scenarios into two forms,
 * randomizer parameters or a drawn map, and both the file layout and the count queries follow it.
 * Counts come from file values, so they are summed in 64 bits and brought back to the int range
 * only at the end. Players added afterwards pass a name check against those already held.
 */
#include "galaxy/scenario/GalaxyScenario.h"

#include "archive/Archive.h"
#include "archive/ArchiveFields.h"
#include "files/StringSystem.h"
#include "foundation/ErrorReport.h"
#include "galaxy/scenario/GalaxyScenarioText.h"

#include <algorithm>
#include <limits>

namespace Tarv {

namespace {

// Sums of counts from a file, held to the int range.
int32_t ClampedCount(int64_t count)
{
    return static_cast<int32_t>(std::clamp<int64_t>(count, 0, std::numeric_limits<int32_t>::max()));
}

// Returns the sum in 64 bits and unclamped, since GetMaxPlanetCount still adds to it or multiplies
// it.
int64_t SumMaxCounts(const GalaxyScenarioRandomizer::PlanetGroupVector& groups)
{
    int64_t sum = 0;
    for (const GalaxyScenarioRandomizer::PlanetGroup& group : groups)
        sum += group.maxCount;
    return sum;
}

} // namespace

// Empty for Invalid and for a number that matches no enumerator, so a caller must be ready for an
// ID without text.
FixedString<64> GalaxyScenarioGameTypeStringID(GalaxyScenarioGameType type)
{
    FixedString<64> id;
    if (EnumNameOrNull<GalaxyScenarioGameType>(static_cast<int32_t>(type)) && type != GalaxyScenarioGameType::Invalid) {
        id = u"IDS_GalaxyScenarioGameType_";
        id.Append(EnumName(type));
    }
    return id;
}

// --- File layout ------------------------------------------------------------------------

template <class Fields>
void GalaxyScenario::ArchiveFields(Fields& fields)
{
    int32_t version = kVersion;
    if constexpr (Fields::kReading) {
        // Not kVersion as a default: the current version has to come from the file itself for the
        // check below to pass.
        version = -1;
        fields(u"versionNumber", version);
        isVersionValid = version == kVersion;
        // Another version's layout is unknown: nothing more is read.
        if (!isVersionValid)
            return;
    } else {
        fields(u"versionNumber", version);
    }
    fields(u"isBrowsable", isBrowsable);
    fields(u"browsePictureName", browsePictureName);
    fields(u"browseName", browseName);
    fields(u"browseDescription", browseDescription);
    fields(u"isFirstCapitalShipIsFlagship", isFirstCapitalShipIsFlagship);
    fields(u"randomizeStartingPositions", randomizeStartingPositions);
    fields(u"planetArtifactDensity", planetArtifactDensity);
    fields(u"planetBonusDensity", planetBonusDensity);
    // Writes one field for each upgrade path, its label made from the prefix and the path, first
    // all the normal start levels and then all the quick start ones.
    for (const auto& [prefix, levels] :
         {std::pair{u"normalStartHomePlanetUpgradeLevel:", &normalStartHomePlanetLevels},
          std::pair{u"quickStartHomePlanetUpgradeLevel:", &quickStartHomePlanetLevels}}) {
        for (int32_t path = 0; path < HomePlanetLevels::kSize; ++path)
            fields(EnumValueLabel(prefix, static_cast<PlanetUpgradePathType>(path)).View(), (*levels)[path]);
    }
    fields(u"recommendedGameTypeCount", u"recommendedGameType", recommendedGameTypes);
    fields(u"metersPerGalaxyUnit", metersPerGalaxyUnit);
    fields(u"pixelsPerGalaxyUnit", pixelsPerGalaxyUnit);
    fields(u"useRandomGenerator", useRandomGenerator);
    // The flag must be archived before this point because it selects the layout of the rest. A
    // read fills only the chosen half and leaves the members of the other half as they were.
    if (useRandomGenerator)
        fields(u"randomizerParams", randomizerParams);
    else
        ArchiveMap(fields);
}

template <class Fields>
void GalaxyScenario::ArchiveMap(Fields& fields)
{
    fields(u"galaxyWidth", galaxyWidth);
    fields(u"galaxyHeight", galaxyHeight);
    fields(u"nextStarNameUniqueId", nextStarNameUniqueId);
    fields(u"nextPlanetNameUniqueId", nextPlanetNameUniqueId);
    fields(u"starCount", u"star", stars);
    fields(u"interStarConnectionCount", u"interStarConnection", interStarConnections);
    fields(u"playerCount", u"player", players);
    fields(u"templates", u"template", templates);
}

TARV_ARCHIVE_FIELDS_READ_WRITE(GalaxyScenario)

// --- Queries ----------------------------------------------------------------------------

GalaxyScenario::GalaxyScenario(GalaxyScenarioDef* definition) : scenarioDef(definition) {}

void GalaxyScenario::Assign(const GalaxyScenario& other)
{
    *this = other;
}

// Takes the generator's parameters and the general rules but not the drawn map: stars,
// connections, players and templates stay as they are, as do the browse texts. A new member that a
// generated galaxy depends on has to be added to this list by hand.
void GalaxyScenario::CopyRandomizerSetup(const GalaxyScenario& other)
{
    useRandomGenerator = other.useRandomGenerator;
    randomizerParams = other.randomizerParams;
    isFirstCapitalShipIsFlagship = other.isFirstCapitalShipIsFlagship;
    planetArtifactDensity = other.planetArtifactDensity;
    planetBonusDensity = other.planetBonusDensity;
    normalStartHomePlanetLevels = other.normalStartHomePlanetLevels;
    quickStartHomePlanetLevels = other.quickStartHomePlanetLevels;
    recommendedGameTypes = other.recommendedGameTypes;
    galaxyWidth = other.galaxyWidth;
    galaxyHeight = other.galaxyHeight;
    metersPerGalaxyUnit = other.metersPerGalaxyUnit;
    pixelsPerGalaxyUnit = other.pixelsPerGalaxyUnit;
}

// A drawn map counts the normal players it lists, as many as NormalPlayers can hold; a random one
// adds up the seats its stars offer.
int32_t GalaxyScenario::GetPlayerCount() const
{
    if (!useRandomGenerator)
        return GetNormalPlayers().Count();
    int64_t count = 0;
    for (const GalaxyScenarioRandomizer::StarParams& star : randomizerParams.stars)
        count += star.maxPlayerCount;
    return ClampedCount(count);
}

// An upper bound for a random scenario, the exact number for a drawn map.
int32_t GalaxyScenario::GetMaxPlanetCount() const
{
    int64_t count = 0;
    if (!useRandomGenerator) {
        for (const GalaxyScenarioStar& star : stars)
            count += star.planets.Count();
        return ClampedCount(count);
    }
    int64_t seats = 0;
    for (const GalaxyScenarioRandomizer::StarParams& star : randomizerParams.stars) {
        seats += star.maxPlayerCount;
        for (const GalaxyScenarioRandomizer::StarRingParams& ring : star.rings)
            count += SumMaxCounts(ring.planetGroups);
    }
    // Sums of file values: each term is held before the products grow.
    const int64_t extras = std::clamp<int64_t>(SumMaxCounts(randomizerParams.playerParams.extraPlanetGroups),
                                               std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    seats = std::clamp<int64_t>(seats, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    // Each seat counts for one planet plus all the extra planet groups. Stars with 4 and 2 seats,
    // extras of 3 and ring groups of 20 give 6 + 6 * 3 + 20 = 44. With both factors held to the
    // int range, the product stays within 2^62 and fits 64 bits.
    return ClampedCount(seats + seats * extras + count);
}

GalaxyScenario::NormalPlayers GalaxyScenario::GetNormalPlayers() const
{
    NormalPlayers normal;
    for (const GalaxyScenarioPlayer& player : players) {
        // A refused PushBack ends the loop, so when the list is full the players that come first
        // in the scenario are the ones kept.
        if (player.isNormalPlayer && !normal.PushBack(player))
            break;
    }
    return normal;
}

GalaxyScenarioPlayerVector GalaxyScenario::GetOtherPlayers() const
{
    GalaxyScenarioPlayerVector others;
    for (const GalaxyScenarioPlayer& player : players) {
        if (!player.isNormalPlayer)
            others.PushBack(player);
    }
    return others;
}

void GalaxyScenario::AddPlayer(const GalaxyScenarioPlayer& player)
{
    // Design names identify players, so the one already held wins and the newcomer is reported and
    // dropped.
    const bool taken = std::any_of(players.begin(), players.end(), [&player](const GalaxyScenarioPlayer& held) {
        return held.nameInfo.designName == player.nameInfo.designName;
    });
    if (taken) {
        ReportError(u"Galaxy Scenario found with player name the same as an autoAddPlayer.\n\nFile: %s\nPlayerName: %s\n",
                    fileName.View(), player.nameInfo.designName.View());
        return;
    }
    players.PushBack(player);
}

// Goes through AddPlayer one at a time, so a name repeated within the added list is caught as
// well.
void GalaxyScenario::AddPlayers(const GalaxyScenarioPlayerVector& added)
{
    for (const GalaxyScenarioPlayer& player : added)
        AddPlayer(player);
}

FixedString<256> GalaxyScenario::GetBrowseName() const
{
    FixedString<256> name = GalaxyScenarioText(browseName.View());
    // Without a browse text the scenario is listed under its file name.
    if (name.IsEmpty())
        name = fileName.View();
    return name;
}

FixedString<256> GalaxyScenario::GetBrowseDescription() const
{
    return GalaxyScenarioText(browseDescription.View());
}

GalaxyPosition GalaxyScenario::GetGalaxyPosition(Point position) const
{
    // Each product and each sum rounded to float.
    const float m = metersPerGalaxyUnit;
    // Moves the origin from the map's corner to its centre. With a width of 100, a height of 60
    // and 10 meters a unit, the corner (0, 0) gives x = -500 and y = -300, and the point (50, 30)
    // gives 0 for both.
    const float originX = -0.5f * galaxyWidth * m;
    const float originY = -0.5f * galaxyHeight * m;
    const float offsetX = m * static_cast<float>(position.x);
    const float offsetY = m * static_cast<float>(position.y);
    const float x = originX + offsetX;
    const float y = originY + offsetY;
    // The map lies in the plane of x and z, with its y axis reversed: the corner of the example
    // above ends at (-500, 0, 300). The whole offset goes into the vector first, and Normalize
    // then works on the complete position.
    GalaxyPosition result(0, 0, 0, Vector3{x, 0.0f, -y});
    result.Normalize();
    return result;
}

} // namespace Tarv
