// Two computer players left alone on a random map of four systems (two
// rings of planets each, a player seated in each of the first two, with
// two extra planets), generated from the definitions of the scenario
// tests, for 30,000 ticks (five game minutes) an iteration.
//
// ComputerPlayersShare times the galaxy's ticks and, within them, the
// computer players' steps that the AI update system calls (the player AI
// with its planners and missions, the planet AI, the alliance offers):
// "ai share %" is the latter over the former, "ticks/s" the ticks. Goal:
// under 20 % of the tick.

#include "ai/player/ComputerPlayers.h"
#include "entity/model/Entity.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "galaxy/Galaxy.h"
#include "galaxy/systems/AIUpdateCallback.h"
#include "player/PlayerSetup.h"
#include "player/PlayerSystem.h"
#include "support/GalaxyGenerationWorld.h"
#include "support/GameSimulationClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

namespace Tarv {
namespace {

constexpr int32_t kTicks = 30000;
constexpr int32_t kStars = 4;
constexpr int32_t kPlayers = 2;
constexpr int32_t kRingsPerStar = 2;

GalaxySetup TwoPlayerMap()
{
    using BenchKit::Exactly;
    using BenchKit::Range;
    GalaxySetup setup;
    setup.useRandomScenario = true;
    Tarv::GalaxyScenario& map = setup.randomScenario;
    map.useRandomGenerator = true;
    map.metersPerGalaxyUnit = 1000.0f;
    map.normalStartHomePlanetLevels[static_cast<int32_t>(PlanetUpgradePathType::Home)] = 1;
    GalaxyScenarioRandomizer::Params& params = map.randomizerParams;
    params.starPosOffsetRange = Range(1.2f, 1.6f);
    GalaxyScenarioRandomizer::PlayerParams& players = params.playerParams;
    players.startingCredits = 3000;
    players.homePlanetType = u"Terran";
    players.homePlanetStarRadiusRange = Range(0.3f, 0.35f);
    players.areExtraPlanetsColonized = true;
    players.extraPlanetsMaxRadius = 4000.0f;
    players.extraPlanetsRadiusRange = Range(0.6f, 1.0f);
    players.extraPlanetGroups.PushBack(Exactly(2, {u"Terran", u"Desert"}));
    for (int32_t s = 0; s < kStars; ++s) {
        GalaxyScenarioRandomizer::StarParams& star = params.stars.PushBack();
        star.type = u"Yellow";
        star.radius = 60000.0f;
        star.connectionStarRadiusRange = 0.3f;
        star.connectionChance = 0.5f;
        star.maxPlayerCount = s < kPlayers ? 1 : 0;
        for (int32_t r = 0; r < kRingsPerStar; ++r) {
            GalaxyScenarioRandomizer::StarRingParams& ring = star.rings.PushBack();
            ring.starRadiusRange = Range(0.4f + 0.3f * static_cast<float>(r), 0.5f + 0.3f * static_cast<float>(r));
            ring.militiaColonizationPerc = 0.1f;
            ring.planetGroups.PushBack(Exactly(4, {u"Terran", u"Desert", u"Habitable"}));
        }
    }
    return setup;
}

void SetTwoComputers(Galaxy& galaxy)
{
    PlayerSetup lobby;
    lobby.type = 1;
    for (int32_t slot = 0; slot < kPlayers; ++slot) {
        lobby.slots[slot].actualRace = EntityDefName(u"PlayerSurveyor");
        lobby.slots[slot].status = PlayerSlotStatus::AI;
        lobby.slots[slot].teamIndex = slot;
    }
    galaxy.Players().SetPlayerSetup(lobby);
}

// The computer players' steps, timed on their way through.
class TimedComputerPlayers final : public AIUpdateCallback {
public:
    explicit TimedComputerPlayers(ComputerPlayers& inner) : inner_(inner) {}

    void UpdatePlanet(Entity& planet) override { Timed([&] { inner_.UpdatePlanet(planet); }); }
    void UpdatePlayer(Entity& player) override { Timed([&] { inner_.UpdatePlayer(player); }); }
    void UpdateAllianceOffers(Entity& player) override { Timed([&] { inner_.UpdateAllianceOffers(player); }); }

    double seconds = 0.0;

private:
    template <class Step>
    void Timed(Step step)
    {
        const auto start = std::chrono::steady_clock::now();
        step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    ComputerPlayers& inner_;
};

void ComputerPlayersShare(benchmark::State& state)
{
    BenchKit::GalaxyGenerationWorld& world = BenchKit::TheGalaxyGenerationWorld();
    EntitySystem* previous = GetEntitySystem();
    SetEntitySystem(&world.definitions);
    double aiSeconds = 0.0;
    double tickSeconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        TestKit::GameSimulationClock clock;
        auto galaxy = std::make_unique<Galaxy>(world.pool);
        SetTwoComputers(*galaxy);
        GetCore().SynchronisedRandom().Seed(7);
        galaxy->Create(TwoPlayerMap());
        ComputerPlayers computers(*galaxy);
        TimedComputerPlayers timed(computers);
        AIUpdateCallback* installed = InstalledAIUpdate::Set(&timed);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int32_t tick = 0; tick < kTicks; ++tick) {
            galaxy->Update();
            clock.EndTick();
        }
        tickSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        aiSeconds += timed.seconds;
        InstalledAIUpdate::Set(installed);
        galaxy.reset();
        state.ResumeTiming();
    }
    state.counters["ticks/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTicks, benchmark::Counter::kIsRate);
    state.counters["ai share %"] = tickSeconds > 0.0 ? 100.0 * aiSeconds / tickSeconds : 0.0;
    SetEntitySystem(previous);
}

BENCHMARK(ComputerPlayersShare)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace Tarv
