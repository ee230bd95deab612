// One particle update of 2,000 running simulations holding 6,000 live
// particles between them: emission, three affectors, ageing and moving.
// "particles/s" counts the live particles each update carries; an update
// must allocate nothing ("allocations/update").

#include "files/Settings.h"
#include "particles/SparksSetup.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace Tarv {
namespace {

void ParticleUpdate(benchmark::State& state)
{
    // Room above the 6,000 that live, so every due particle is made.
    GetSettings().SetInt(kSettingMaxParticleCount, 8000);
    ParticleSystem& system = GetParticleSystem();
    system.InitPools();
    ParticleSimulationDefinition definition;
    BenchKit::MakeSparks(definition);
    std::vector<std::unique_ptr<BenchKit::StillController>> controllers;
    for (int32_t i = 0; i < BenchKit::kSparkSimulations; ++i) {
        controllers.push_back(std::make_unique<BenchKit::StillController>());
        system.Start(&definition, controllers.back().get());
    }
    for (int32_t i = 0; i < 10; ++i)
        BenchKit::StepParticles(system);

    int64_t particles = 0;
    int64_t updates = 0;
    const int64_t allocationsBefore = BenchKit::AllocationCount();
    for (auto _ : state) {
        particles += system.ParticlePool().Used();
        BenchKit::StepParticles(system);
        ++updates;
    }
    const int64_t allocations = BenchKit::AllocationCount() - allocationsBefore;
    state.counters["live particles"] = static_cast<double>(system.ParticlePool().Used());
    state.counters["simulations"] = static_cast<double>(system.ActiveCount());
    state.counters["allocations/update"] =
        static_cast<double>(allocations) / static_cast<double>(updates > 0 ? updates : 1);
    state.counters["particles/s"] = benchmark::Counter(static_cast<double>(particles), benchmark::Counter::kIsRate);

    controllers.clear();
    system.ShutdownPools();
}
BENCHMARK(ParticleUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Tarv
