// The largest random map the randomizer allows, generated for ten
// players: 16 star systems of 32 planets each (512 planets), three rings
// a system, ten players seated one to a system with a home planet and
// three extra planets each, wormholes paired across the map, bonuses and
// artifacts at densities of a fifth, from the definitions of the scenario
// tests (tests/data/scenario over tests/data/galaxy).
//
// GalaxyGenerate times a galaxy made from the setup (Galaxy::Create: the
// randomizer, the players, every entity, the lanes, items, heights, bonuses
// and artifacts) and counts "galaxies/s"; "draws" is the number of draws a
// galaxy takes from the simulation stream, "planets" its planets. Goal:
// under 100 ms a galaxy on one core.

#include "entitytypes/system/EntityPool.h"
#include "entitytypes/system/EntitySystem.h"
#include "files/DataFileSystem.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "galaxy/Galaxy.h"
#include "galaxy/scenario/GalaxyScenarioDef.h"
#include "galaxy/scenario/GalaxySetup.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace Tarv {
namespace {

constexpr int32_t kPlayers = 10;
constexpr int32_t kRingsPerStar = 3;

// The scenario tests' definitions and scenario definition, published while
// a benchmark of them runs.
class GenerationWorld {
public:
    GenerationWorld()
    {
        // The scenario data first, whatever other benchmarks added before.
        DataFileSystem& files = GetDataFileSystem();
        files.RemoveBaseRoot(u"" GALAXY_DATA_DIR);
        files.AddBaseRoot(u"" SCENARIO_DATA_DIR);
        files.AddBaseRoot(u"" GALAXY_DATA_DIR);
        EntitySystem* previous = GetEntitySystem();
        definitions.LoadAll();
        pool.InitPools();
        SetEntitySystem(&definitions);
        GetGalaxyScenarioDef().Load();
        SetEntitySystem(previous);
    }

    EntitySystem definitions;
    EntityPool pool;
};

GalaxyScenarioRandomizer::RadiusRange Range(float low, float high)
{
    GalaxyScenarioRandomizer::RadiusRange range;
    range.minPercentage = low;
    range.maxPercentage = high;
    return range;
}

GalaxyScenarioRandomizer::PlanetGroup Exactly(int32_t count, std::initializer_list<std::u16string_view> types)
{
    GalaxyScenarioRandomizer::PlanetGroup group;
    group.minCount = group.maxCount = count;
    for (const std::u16string_view type : types)
        group.planetTypes.PushBack(ScenarioText(type));
    return group;
}

// Ten systems of 28 ring planets and a player's four, six of 32 ring
// planets; each system's first ring holds a wormhole pick (two wormholes).
GalaxySetup LargestMap()
{
    GalaxySetup setup;
    setup.useRandomScenario = true;
    Tarv::GalaxyScenario& map = setup.randomScenario;
    map.useRandomGenerator = true;
    map.metersPerGalaxyUnit = 1000.0f;
    map.planetBonusDensity = 0.2f;
    map.planetArtifactDensity = 0.2f;
    map.normalStartHomePlanetLevels[static_cast<int32_t>(PlanetUpgradePathType::Home)] = 1;
    GalaxyScenarioRandomizer::Params& params = map.randomizerParams;
    params.starPosOffsetRange = Range(1.2f, 1.6f);
    GalaxyScenarioRandomizer::PlayerParams& players = params.playerParams;
    players.startingCredits = 1000;
    players.homePlanetType = u"Terran";
    players.homePlanetStarRadiusRange = Range(0.3f, 0.35f);
    players.areExtraPlanetsColonized = true;
    players.extraPlanetsMaxRadius = 4000.0f;
    players.extraPlanetsRadiusRange = Range(0.6f, 1.0f);
    players.extraPlanetGroups.PushBack(Exactly(3, {u"Terran", u"Desert"}));
    for (int32_t s = 0; s < GalaxyScenarioRandomizer::kMaxStarCount; ++s) {
        GalaxyScenarioRandomizer::StarParams& star = params.stars.PushBack();
        star.type = u"Yellow";
        star.radius = 60000.0f;
        star.connectionStarRadiusRange = 0.3f;
        star.connectionChance = 0.5f;
        star.maxPlayerCount = s < kPlayers ? 1 : 0;
        const int32_t ringPlanets = GalaxyScenarioRandomizer::kMaxPlanetsPerStar - (s < kPlayers ? 4 : 0);
        for (int32_t r = 0; r < kRingsPerStar; ++r) {
            GalaxyScenarioRandomizer::StarRingParams& ring = star.rings.PushBack();
            ring.starRadiusRange = Range(0.4f + 0.2f * static_cast<float>(r), 0.5f + 0.2f * static_cast<float>(r));
            ring.militiaColonizationPerc = 0.1f;
            const int32_t planets = r == 0 ? ringPlanets - 2 * (kRingsPerStar - 1) : 2;
            ring.planetGroups.PushBack(Exactly(r == 0 ? planets - 2 : planets, {u"Terran", u"Desert", u"Habitable"}));
            if (r == 0)
                ring.planetGroups.PushBack(Exactly(1, {u"Wormhole"}));
        }
    }
    return setup;
}

void SetLobby(Galaxy& galaxy)
{
    PlayerSetup lobby;
    lobby.type = 1;
    for (int32_t slot = 0; slot < PlayerSetup::kSlotCount; ++slot) {
        lobby.slots[slot].actualRace = EntityDefName(u"PlayerSurveyor");
        lobby.slots[slot].status = slot == 0 ? PlayerSlotStatus::Human : PlayerSlotStatus::AI;
    }
    galaxy.Players().SetPlayerSetup(lobby);
}

void GalaxyGenerate(benchmark::State& state)
{
    static GenerationWorld world;
    EntitySystem* previous = GetEntitySystem();
    SetEntitySystem(&world.definitions);
    const GalaxySetup setup = LargestMap();
    int64_t draws = 0;
    int64_t planets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto galaxy = std::make_unique<Galaxy>(world.pool);
        SetLobby(*galaxy);
        GetCore().SynchronisedRandom().Seed(7);
        const RandomStream before = GetCore().SynchronisedRandom();
        state.ResumeTiming();
        galaxy->Create(setup);
        state.PauseTiming();
        draws = 0;
        for (RandomStream replay = before; !(replay == GetCore().SynchronisedRandom()); replay.NextFloat())
            ++draws;
        planets = galaxy->EntitiesOfType(EntityType::Planet).Count();
        galaxy.reset();
        state.ResumeTiming();
    }
    state.counters["galaxies/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["planets"] = static_cast<double>(planets);
    SetEntitySystem(previous);
}

BENCHMARK(GalaxyGenerate)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Tarv
