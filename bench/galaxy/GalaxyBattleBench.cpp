// Ships in battle. GalaxyBattle: 8 players with 200 ships each (a cruiser
// and a lancer in turn) at 40 planets of 4 stars; at each planet 20 ships
// of one player face 20 of the next on a ring of 4000 units about it, each
// facing the planet, with no orders. GalaxyBattleLarge: the same with 10
// players of 400 ships, 50 a side at each planet; GalaxyBattleHuge: 10
// players of 640 ships, 80 a side. GalaxyMassDeath: the
// large battle, warmed, then every other ship destroyed at once; one
// iteration is the tick that takes the dead out of the lists ("death
// tick ms"), then the flush that removes them, and the teardown of the
// whole galaxy ("teardown ms"), each in processor time, which a loaded
// machine changes less than the wall clock's. The order AI runs the battle: at its
// slow step (one ship of each kind a tick) a ship keeps up its targets by
// auto-attack and takes its target up as an automatic attack order, whose
// routine closes to range and faces the target; at its fast step (each
// ship every 50 ticks) the ship's banks fire. The damage system delivers,
// regenerates and takes the dead away. Every shot hits and deals its
// damage as it stands. A tick is the galaxy's tick ("ticks/s"); "alive" is
// the ships left when the run ends, "allocations/tick" counts the
// allocations of the warm tick; before its first tick each run does what a
// loading screen does (support/LoadingStep.h). The mass death also counts
// the allocations of its death tick and of its flush. GalaxyBattleSizes/<ships>/<a planet>: the
// same battle of 10 players with the ships shared out over as many planets
// as take the second figure each (ten planets a star), for the table of
// cost per ship-tick across sizes, spread (10 a planet) and dense (up to
// 160 a planet).

#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/presentation/IChangeMesh.h"
#include "foundation/Core.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/Matrix3.h"
#include "galaxy/Galaxy.h"
#include "support/AllocationCounter.h"
#include "support/CombatTesting.h"
#include "support/GalaxyBenchWorld.h"
#include "support/LoadingStep.h"
#include "support/GameSimulationClock.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

namespace Tarv {
namespace {

constexpr int32_t kBattlePlanetsPerStar = 10;
constexpr float kBattleRing = 4000.0f;
// The ticks of the fixed runs: at 6,400 ships none dies in the first 200
// after the warm 1,000, some in 1,000.
constexpr int64_t kCountedTicks = 1000;
// The two battles count a fixed 3,000 ticks after the warm 1,000, so that
// a timed run and an instruction count cover the same ticks: the ships
// close in over the warm ticks and fight in these, at about two and a half
// times the warm ticks' cost, and the first die after some 2,500.
constexpr int64_t kBattleTicks = 3000;

// The ships are shared out over the planets as evenly as they go, the
// first planets taking one more; a planet's first side one more than its
// second.
struct BattleSize {
    int32_t players = 8;
    int32_t planets = 40;
    int32_t ships = 1600;

    int32_t ShipsAt(int32_t planet) const { return ships / planets + (planet < ships % planets ? 1 : 0); }
};
constexpr BattleSize kBattle{8, 40, 1600};
constexpr BattleSize kLargeBattle{10, 40, 4000};
constexpr BattleSize kHugeBattle{10, 40, 6400};

// The processor time of the process so far.
double ProcessorSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

Entity* PlaceFighter(Galaxy& galaxy, Entity& planet, int32_t owner, int32_t slot, int32_t index, int32_t perSide)
{
    Entity* ship = BenchKit::MakeEntity(galaxy, index % 2 == 0 ? u"CapitalShipCruiser" : u"FrigateLancer");
    ship->GetIPlayerOwned()->SetPlayerIndex(owner, false);
    // One side on each half of the ring, facing the planet.
    const float angle = kPi * (static_cast<float>(slot) + (static_cast<float>(index) + 0.5f) / static_cast<float>(perSide));
    const Vector3 offset{kBattleRing * Cos(angle), 0.0f, kBattleRing * Sin(angle)};
    GalaxyBasis& basis = ship->GetISpatialModification()->GetModifiableBasis();
    basis.position = planet.GetISpatial()->GetBasis().position.Offset(offset);
    basis.orientation = MakeBasisFromForwardUp({-Cos(angle), 0.0f, -Sin(angle)}, {0.0f, 1.0f, 0.0f});
    planet.GetIParent()->AddChild(ship);
    for (IChangeMesh<10>* meshes : {ship->GetCapitalShipChangeMesh(), ship->GetFrigateChangeMesh()}) {
        if (meshes)
            meshes->UpdateMesh();
    }
    return ship;
}

std::vector<int32_t> BuildBattle(Galaxy& galaxy, BattleSize size)
{
    std::vector<Entity*> ships;
    int32_t planetIndex = 0;
    for (int32_t s = 0; planetIndex < size.planets; ++s) {
        Entity* star = BenchKit::PlaceStarAt(galaxy, GalaxyPosition(s, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
        for (int32_t p = 0; p < kBattlePlanetsPerStar && planetIndex < size.planets; ++p, ++planetIndex) {
            const Vector3 offset{100000.0f * static_cast<float>(p % 5 - 2), 0.0f,
                                 100000.0f * static_cast<float>(p / 5 + 1)};
            Entity* planet = BenchKit::PlacePlanetNear(galaxy, *star, offset);
            const int32_t here = size.ShipsAt(planetIndex);
            for (int32_t side = 0; side < 2; ++side) {
                const int32_t owner = (planetIndex + side) % size.players;
                const int32_t perSide = side == 0 ? here - here / 2 : here / 2;
                for (int32_t i = 0; i < perSide; ++i)
                    ships.push_back(PlaceFighter(galaxy, *planet, owner, side, i, perSide));
            }
        }
    }
    galaxy.FlushPendingAdds();
    std::vector<int32_t> ids;
    for (Entity* ship : ships) {
        ship->GetIDamage()->RestoreToMaximum();
        ship->GetIWeaponOwner()->CreateWeapons();
        ids.push_back(ship->id);
    }
    galaxy.FlushPendingAdds();
    galaxy.Start();
    return ids;
}

// The battle of the size with its clock, the plain damage and the seed of
// every run; warm runs 10 s of it, so every ship has chosen and fired and
// every list has its size.
class BattleRun {
public:
    explicit BattleRun(BattleSize size)
        : world_(BenchKit::TheGalaxyBenchWorld()), savedDamage_(GetGameplayConstants().damage)
    {
        TestKit::SetPlainDamage(GetGameplayConstants().damage);
        GetCore().SynchronisedRandom().Seed(7);
        galaxy_ = std::make_unique<Galaxy>(world_.pool);
        BenchKit::PlacePlayers(*galaxy_, size.players);
        ships = BuildBattle(*galaxy_, size);
        BenchKit::LoadingStep(world_.pool, *galaxy_);
        for (int32_t i = 0; i < 1000; ++i)
            Tick();
    }
    BattleRun(const BattleRun&) = delete;
    BattleRun& operator=(const BattleRun&) = delete;
    ~BattleRun()
    {
        galaxy_.reset();
        GetGameplayConstants().damage = savedDamage_;
    }

    Galaxy& galaxy() { return *galaxy_; }
    void Tick()
    {
        galaxy_->Update();
        clock_.EndTick();
    }
    int32_t CountAlive() const
    {
        int32_t alive = 0;
        for (const int32_t id : ships)
            alive += galaxy_->FindEntityByID(id) ? 1 : 0;
        return alive;
    }
    // Empties the galaxy; the seconds it took.
    double TearDown()
    {
        const double start = ProcessorSeconds();
        galaxy_.reset();
        return ProcessorSeconds() - start;
    }

    std::vector<int32_t> ships;

private:
    BenchKit::GalaxyBenchWorld& world_;
    const DamageData savedDamage_;
    TestKit::GameSimulationClock clock_;
    std::unique_ptr<Galaxy> galaxy_;
};

void RunBattle(benchmark::State& state, BattleSize size)
{
    BattleRun run(size);
    int64_t ticks = 0;
    int64_t allocations = 0;
    for (auto _ : state) {
        const BenchKit::AllocationSpan tick;
        run.Tick();
        allocations += tick.Count();
        ++ticks;
    }
    const double perTick = 1.0 / static_cast<double>(ticks > 0 ? ticks : 1);
    state.counters["ships"] = static_cast<double>(run.ships.size());
    state.counters["alive"] = static_cast<double>(run.CountAlive());
    state.counters["allocations/tick"] = static_cast<double>(allocations) * perTick;
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}

void GalaxyBattle(benchmark::State& state)
{
    RunBattle(state, kBattle);
}
BENCHMARK(GalaxyBattle)->Unit(benchmark::kMicrosecond)->Iterations(kBattleTicks);

void GalaxyBattleLarge(benchmark::State& state)
{
    RunBattle(state, kLargeBattle);
}
BENCHMARK(GalaxyBattleLarge)->Unit(benchmark::kMicrosecond)->Iterations(kBattleTicks);

// One fixed run: building and warming 6,400 ships takes seconds. 1,000
// ticks, as the first deaths of so large a battle come that late.
void GalaxyBattleHuge(benchmark::State& state)
{
    RunBattle(state, kHugeBattle);
}
BENCHMARK(GalaxyBattleHuge)->Unit(benchmark::kMicrosecond)->Iterations(kCountedTicks);

// One fixed run of each size: 1,000 ticks after the warm 1,000.
void GalaxyBattleSizes(benchmark::State& state)
{
    const auto ships = static_cast<int32_t>(state.range(0));
    const auto perPlanet = static_cast<int32_t>(state.range(1));
    RunBattle(state, {10, (ships + perPlanet - 1) / perPlanet, ships});
}
BENCHMARK(GalaxyBattleSizes)
    ->ArgNames({"ships", "a_planet"})
    ->ArgsProduct({{50, 400, 1600, 3200, 6400}, {10, 160}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kCountedTicks);

void GalaxyMassDeath(benchmark::State& state)
{
    double deathSeconds = 0.0;
    double flushSeconds = 0.0;
    double teardownSeconds = 0.0;
    int64_t deathAllocations = 0;
    int64_t flushAllocations = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BattleRun run(kLargeBattle);
        int32_t killed = 0;
        for (size_t i = 0; i < run.ships.size(); i += 2) {
            Entity* ship = run.galaxy().FindEntityByID(run.ships[i]);
            if (IDamage* damage = ship ? ship->GetIDamage() : nullptr; damage && !damage->IsDying()) {
                damage->DestroyBy(nullptr, false);
                ++killed;
            }
        }
        state.counters["killed"] = static_cast<double>(killed);
        state.ResumeTiming();
        double start = ProcessorSeconds();
        {
            const BenchKit::AllocationSpan death;
            run.Tick();
            deathAllocations += death.Count();
        }
        deathSeconds += ProcessorSeconds() - start;
        // The dead leave the galaxy for good.
        for (size_t i = 0; i < run.ships.size(); i += 2) {
            if (Entity* ship = run.galaxy().FindEntityByID(run.ships[i]))
                run.galaxy().QueueEntityRemoval(ship);
        }
        start = ProcessorSeconds();
        {
            const BenchKit::AllocationSpan flush;
            run.galaxy().FlushPendingRemovals();
            flushAllocations += flush.Count();
        }
        flushSeconds += ProcessorSeconds() - start;
        teardownSeconds += run.TearDown();
        ++runs;
    }
    const double perRun = 1.0 / static_cast<double>(runs > 0 ? runs : 1);
    const double msPerRun = 1000.0 * perRun;
    state.counters["death tick ms"] = deathSeconds * msPerRun;
    state.counters["removal ms"] = flushSeconds * msPerRun;
    state.counters["teardown ms"] = teardownSeconds * msPerRun;
    state.counters["death tick allocations"] = static_cast<double>(deathAllocations) * perRun;
    state.counters["removal allocations"] = static_cast<double>(flushAllocations) * perRun;
}
BENCHMARK(GalaxyMassDeath)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace Tarv
