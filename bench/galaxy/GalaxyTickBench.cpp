// The galaxy of 10,000 entities the way a game holds them: 100 stars, 8,900
// resource asteroids at them, and some 1,000 pieces of debris thrown out of
// the asteroids three a tick and aging out 2.4 to 3.6 s later, so that the
// tick adds and removes entities as it runs.
//
// GalaxyTick times one tick with its three pieces thrown and counts
// "ticks/s"; the galaxy's warm tick must allocate nothing
// ("allocations/tick"; "allocations/piece" counts those of throwing a
// piece, in the mesh system's look-up of its mesh by name). GalaxyCreateRemove times entities
// created, joined, queued and removed ("entities/s"). GalaxyFindEntityByID
// looks up ids through the galaxy's index ("lookups/s") and, on the same
// ids, through the scan of the lists the index replaces ("scan lookups/s").

#include "entity/model/Entity.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "foundation/Core.h"
#include "galaxy/Galaxy.h"
#include "support/AllocationCounter.h"
#include "support/GalaxyBenchWorld.h"
#include "support/GameSimulationClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace Tarv {
namespace {

constexpr int32_t kStars = 100;
constexpr int32_t kAsteroidsPerStar = 89;
constexpr int32_t kDebrisPerTick = 3;

// The stars and asteroids, joined; the asteroids in the order they were
// made.
std::vector<Entity*> Populate(Galaxy& galaxy)
{
    std::vector<Entity*> asteroids;
    for (int32_t s = 0; s < kStars; ++s) {
        Entity* star = BenchKit::MakeEntity(galaxy, u"StarYellow");
        star->GetISpatialModification()->GetModifiableBasis().position =
            GalaxyPosition(s % 10, s / 10, 0, {50000.0f, 50000.0f, 50000.0f});
        for (int32_t a = 0; a < kAsteroidsPerStar; ++a) {
            Entity* asteroid = BenchKit::MakeEntity(galaxy, u"ResourceAsteroidMetal");
            asteroid->GetISpatialModification()->GetModifiableBasis().position =
                star->GetISpatial()->GetBasis().position.Offset({static_cast<float>(1000 * a), 0.0f, 0.0f});
            star->GetIParent()->AddChild(asteroid);
            asteroids.push_back(asteroid);
        }
    }
    galaxy.FlushPendingAdds();
    galaxy.Start();
    return asteroids;
}

// Also 1,000 pieces of debris, for a galaxy of 10,000.
std::vector<Entity*> PopulateWithDebris(Galaxy& galaxy)
{
    std::vector<Entity*> asteroids = Populate(galaxy);
    for (size_t i = 0; i < 1000; ++i) {
        Entity* asteroid = asteroids[i * 8];
        galaxy.Debris().SpawnDebrisPieceAt(*asteroid, u"DebrisChunk", *asteroid->GetIChild()->GetParent());
    }
    galaxy.FlushPendingAdds();
    return asteroids;
}

void GalaxyTick(benchmark::State& state)
{
    BenchKit::GalaxyBenchWorld& world = BenchKit::TheGalaxyBenchWorld();
    TestKit::GameSimulationClock clock;
    GetCore().SynchronisedRandom().Seed(7);
    Galaxy galaxy(world.pool);
    const std::vector<Entity*> asteroids = Populate(galaxy);
    size_t next = 0;
    // The allocations of the galaxy's tick, and those of throwing the
    // pieces (before the tick, where commands and destruction make them).
    int64_t tickAllocations = 0;
    int64_t spawnAllocations = 0;
    const auto tick = [&] {
        const int64_t beforeSpawn = BenchKit::AllocationCount();
        for (int32_t i = 0; i < kDebrisPerTick; ++i, next = (next + 1) % asteroids.size()) {
            Entity* asteroid = asteroids[next];
            galaxy.Debris().SpawnDebrisPieceAt(*asteroid, u"DebrisChunk", *asteroid->GetIChild()->GetParent());
        }
        const int64_t beforeTick = BenchKit::AllocationCount();
        galaxy.Update();
        const int64_t afterTick = BenchKit::AllocationCount();
        spawnAllocations += beforeTick - beforeSpawn;
        tickAllocations += afterTick - beforeTick;
        clock.EndTick();
    };
    // Warm: the debris reaches its steady number and every list its size.
    for (int32_t i = 0; i < 1000; ++i)
        tick();
    tickAllocations = 0;
    spawnAllocations = 0;

    int64_t ticks = 0;
    for (auto _ : state) {
        tick();
        ++ticks;
    }
    const double perTick = 1.0 / static_cast<double>(ticks > 0 ? ticks : 1);
    int32_t entities = 0;
    for (int32_t type = 0; type < kEntityTypeCount; ++type)
        entities += galaxy.EntitiesOfType(static_cast<EntityType>(type)).Count();
    state.counters["entities"] = static_cast<double>(entities);
    state.counters["debris"] = static_cast<double>(galaxy.EntitiesOfType(EntityType::Debris).Count());
    state.counters["allocations/tick"] = static_cast<double>(tickAllocations) * perTick;
    state.counters["allocations/piece"] = static_cast<double>(spawnAllocations) * perTick / kDebrisPerTick;
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(GalaxyTick)->Unit(benchmark::kMicrosecond);

// A batch of debris made and joined, then queued and removed, in the
// galaxy of 10,000.
void GalaxyCreateRemove(benchmark::State& state)
{
    BenchKit::GalaxyBenchWorld& world = BenchKit::TheGalaxyBenchWorld();
    TestKit::GameSimulationClock clock;
    Galaxy galaxy(world.pool);
    const std::vector<Entity*> asteroids = PopulateWithDebris(galaxy);
    constexpr int32_t kBatch = 100;
    std::vector<Entity*> made(kBatch);
    int64_t entities = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < kBatch; ++i) {
            Entity* asteroid = asteroids[static_cast<size_t>(i * 89)];
            made[static_cast<size_t>(i)] =
                galaxy.Debris().SpawnDebrisPieceAt(*asteroid, u"DebrisChunk", *asteroid->GetIChild()->GetParent());
        }
        galaxy.FlushPendingAdds();
        for (Entity* piece : made)
            galaxy.QueueEntityRemoval(piece);
        galaxy.FlushPendingRemovals();
        entities += kBatch;
    }
    state.counters["entities/s"] = benchmark::Counter(static_cast<double>(entities), benchmark::Counter::kIsRate);
}
BENCHMARK(GalaxyCreateRemove)->Unit(benchmark::kMicrosecond);

// The answer of the scan of the lists, which the index replaces.
Entity* ScanForId(const Galaxy& galaxy, int32_t id)
{
    for (int32_t type = 0; type < kEntityTypeCount; ++type) {
        for (Entity* entity : galaxy.EntitiesOfType(static_cast<EntityType>(type))) {
            if (entity->id == id)
                return galaxy.IsEntityPendingRemoval(entity) ? nullptr : entity;
        }
    }
    return nullptr;
}

void GalaxyFindEntityByID(benchmark::State& state)
{
    BenchKit::GalaxyBenchWorld& world = BenchKit::TheGalaxyBenchWorld();
    TestKit::GameSimulationClock clock;
    Galaxy galaxy(world.pool);
    PopulateWithDebris(galaxy);
    RandomStream random(11);
    std::vector<int32_t> ids(1000);
    for (int32_t& id : ids)
        id = random.RandomIndex(galaxy.NextEntityID() + 100);
    int64_t lookups = 0;
    int64_t found = 0;
    for (auto _ : state) {
        for (const int32_t id : ids)
            found += galaxy.FindEntityByID(id) ? 1 : 0;
        lookups += static_cast<int64_t>(ids.size());
    }
    // The scan on a share of the same ids, timed apart.
    const auto start = std::chrono::steady_clock::now();
    int64_t scanned = 0;
    for (int32_t i = 0; i < 100; ++i) {
        const int32_t id = ids[static_cast<size_t>(i)];
        if (ScanForId(galaxy, id) != galaxy.FindEntityByID(id))
            state.SkipWithError("the index and the scan differ");
        ++scanned;
    }
    const double scanSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    benchmark::DoNotOptimize(found);
    state.counters["entities"] = static_cast<double>(galaxy.NextEntityID());
    state.counters["lookups/s"] = benchmark::Counter(static_cast<double>(lookups), benchmark::Counter::kIsRate);
    state.counters["scan lookups/s"] = static_cast<double>(scanned) / scanSeconds;
}
BENCHMARK(GalaxyFindEntityByID)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Tarv
