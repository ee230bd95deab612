#pragma once
// Turns the parameters of a random scenario into an explicit map: stars at
// map positions, planets in rings around each star, each player's home
// planet with its extra planets, phase lanes inside each star system that
// never cross, and wormhole links between planets. Galaxy generation runs it
// on the working scenario with the simulation stream before any entity is
// made, so every peer draws the same map. Positions are whole map units.
//
// The parameters come from files and peers: the randomizer bounds what they
// can ask for (stars, rings, planets per star system, players) before they
// drive a loop, and reports what it leaves out.

#include "archive/ArchiveFields.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class GalaxyScenario;
class GalaxyScenarioStar;
class RandomStream;

using ScenarioText = FixedString<256>;
using ScenarioTextVector = DynamicVector<ScenarioText>;

class GalaxyScenarioRandomizer {
public:
    // The most stars a random map holds; later star parameters are left out.
    static constexpr int32_t kMaxStarCount = 16;
    // The most planets one star system holds (ring planets, home planets
    // and their extra planets together); later ones are not placed.
    static constexpr int32_t kMaxPlanetsPerStar = 32;
    // The most players a map seats: one per lobby slot.
    static constexpr int32_t kMaxPlayerCount = 10;

    // Multipliers of a distance.
    class RadiusRange final : public ArchivedRecord<RadiusRange> {
    public:
        float minPercentage = 0.0f;
        float maxPercentage = 0.0f;

    private:
        friend ArchivedRecord<RadiusRange>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"minPercentage", minPercentage);
            fields(u"maxPercentage", maxPercentage);
        }
    };

    // Between minCount and maxCount planets, each of a type drawn from the
    // list.
    class PlanetGroup final : public ArchivedRecord<PlanetGroup> {
    public:
        int32_t minCount = 0;
        int32_t maxCount = 0;
        ScenarioTextVector planetTypes;

    private:
        friend ArchivedRecord<PlanetGroup>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"minCount", minCount);
            fields(u"maxCount", maxCount);
            fields(u"planetTypeCount", u"planetType", planetTypes);
        }
    };
    using PlanetGroupVector = DynamicVector<PlanetGroup>;

    class PlayerParams final : public ArchivedRecord<PlayerParams> {
    public:
        int32_t startingCredits = 0;
        int32_t startingMetal = 0;
        int32_t startingCrystal = 0;
        ScenarioText homePlanetType;
        RadiusRange homePlanetStarRadiusRange;
        bool areExtraPlanetsColonized = false;
        float extraPlanetsMaxRadius = 0.0f;
        RadiusRange extraPlanetsRadiusRange;
        PlanetGroupVector extraPlanetGroups;

    private:
        friend ArchivedRecord<PlayerParams>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"startingCredits", startingCredits);
            fields(u"startingMetal", startingMetal);
            fields(u"startingCrystal", startingCrystal);
            fields(u"homePlanetType", homePlanetType);
            fields(u"homePlanetStarRadiusRange", homePlanetStarRadiusRange);
            fields(u"areExtraPlanetsColonized", areExtraPlanetsColonized);
            fields(u"extraPlanetsMaxRadius", extraPlanetsMaxRadius);
            fields(u"extraPlanetsRadiusRange", extraPlanetsRadiusRange);
            fields(u"extraPlanetGroupCount", u"extraPlanetGroup", extraPlanetGroups);
        }
    };

    class StarRingParams final : public ArchivedRecord<StarRingParams> {
    public:
        RadiusRange starRadiusRange;
        float militiaColonizationPerc = 0.0f;
        PlanetGroupVector planetGroups;

    private:
        friend ArchivedRecord<StarRingParams>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"starRadiusRange", starRadiusRange);
            fields(u"militiaColonizationPerc", militiaColonizationPerc);
            fields(u"planetGroupCount", u"planetGroup", planetGroups);
        }
    };

    class StarParams final : public ArchivedRecord<StarParams> {
    public:
        ScenarioText type;
        float radius = 0.0f;
        float connectionStarRadiusRange = 0.0f;
        float connectionChance = 0.0f;
        int32_t maxPlayerCount = 0;
        DynamicVector<StarRingParams> rings;

    private:
        friend ArchivedRecord<StarParams>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"type", type);
            fields(u"radius", radius);
            fields(u"connectionStarRadiusRange", connectionStarRadiusRange);
            fields(u"connectionChance", connectionChance);
            fields(u"maxPlayerCount", maxPlayerCount);
            fields(u"ringCount", u"ring", rings);
        }
    };

    class Params final : public ArchivedRecord<Params> {
    public:
        RadiusRange starPosOffsetRange;
        PlayerParams playerParams;
        DynamicVector<StarParams> stars;

    private:
        friend ArchivedRecord<Params>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"starPosOffsetRange", starPosOffsetRange);
            fields(u"playerParams", playerParams);
            fields(u"starCount", u"star", stars);
        }
    };

    GalaxyScenarioRandomizer(RandomStream& random, const Params& params) : random_(random), params_(params) {}
    GalaxyScenarioRandomizer(const GalaxyScenarioRandomizer&) = delete;
    GalaxyScenarioRandomizer& operator=(const GalaxyScenarioRandomizer&) = delete;

    // Fills the scenario's stars (with their planets and lanes), its
    // inter-star connections and its players for playerCount players, and
    // sets its width and height. The scenario's own players that are
    // neither normal, raiding nor insurgent are the militia the rings draw.
    void Run(Tarv::GalaxyScenario& scenario, int32_t playerCount);

    // A position at a random angle in the first half of the sector [a0, a1)
    // degrees about the centre, at a random multiple of the distance drawn
    // from the range (angle drawn second).
    Point RandomPolarPosition(float distance, float angle0, float angle1, Point centre, const RadiusRange& range);

private:
    struct RunState;

    // The types of the groups, each group's count drawn first, shuffled.
    ScenarioTextVector PlanetTypeList(const PlanetGroupVector& groups);
    void AddStar(Tarv::GalaxyScenario& scenario, const StarParams& star, Point position);
    // False, with nothing added, once the star system is full.
    bool AddPlanet(RunState& run, GalaxyScenarioStar& star, std::u16string_view type, Point position, bool isHome,
                   std::u16string_view owner);
    void AddRing(RunState& run, GalaxyScenarioStar& star, const StarRingParams& ring);
    void AddHomeSystem(RunState& run, GalaxyScenarioStar& star, std::u16string_view player, int32_t slot,
                       int32_t slotCount);
    void PairWormholes(Tarv::GalaxyScenario& scenario);
    static void FitExtents(Tarv::GalaxyScenario& scenario);

    RandomStream& random_;
    const Params& params_;
    int32_t starCounter_ = 0;
    int32_t planetCounter_ = 0;
};
// Read and Write are made in GalaxyScenarioRandomizer.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyScenarioRandomizer::RadiusRange)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyScenarioRandomizer::PlanetGroup)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyScenarioRandomizer::PlayerParams)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyScenarioRandomizer::StarRingParams)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyScenarioRandomizer::StarParams)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyScenarioRandomizer::Params)

} // namespace Tarv
