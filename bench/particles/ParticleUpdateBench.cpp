// One particle update of 2,000 running simulations holding 6,000 live
// particles between them: emission, three affectors, ageing and moving.
// "particles/s" counts the live particles each update carries; an update
// must allocate nothing ("allocations/update").

#include "files/Settings.h"
#include "particles/simulation/ParticleAffectors.h"
#include "particles/simulation/ParticleEmitter_Point.h"
#include "particles/simulation/ParticleSimulationController.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "particles/simulation/ParticleSystem.h"
#include "support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace Tarv {
namespace {

constexpr int32_t kSimulations = 2000;

class StillController final : public ParticleSimulationController {
public:
    bool GetTransform(GalaxyBasis& transform) override
    {
        transform = GalaxyBasis();
        return true;
    }
    Entity* GetRenderEntity() override { return nullptr; }
};

// One particle a step, each living three steps: three a simulation.
void MakeSparks(ParticleSimulationDefinition& definition)
{
    definition.HasInfiniteLifeTime = true;
    auto& emitter = static_cast<ParticleEmitter_Point&>(*definition.CreateEmitter(kParticleEmitterPoint));
    emitter.EmitRate = 20.0f;
    emitter.ParticleLifeTime = 0.16f;
    emitter.AngleVariance = 0.5f;
    emitter.ParticleMinStartLinearSpeed = 5.0f;
    emitter.ParticleMaxStartLinearSpeed = 10.0f;
    emitter.ParticlesRotate = true;
    emitter.ParticleMaxStartAngularSpeed = 2.0f;
    emitter.AreParticlesAttached = false;
    for (const int32_t type : {kParticleAffectorDrag, kParticleAffectorFade, kParticleAffectorLinearForceInDirection}) {
        ParticleAffector* affector = definition.CreateAffector(type);
        affector->AttachEmitterName(emitter.Name().View());
        affector->RecomputeEmitterFlags();
    }
}

void Step(ParticleSystem& system)
{
    for (int32_t tick = 0; tick < ParticleSystem::kTicksPerStep; ++tick)
        system.OnSimulationTick(tick);
    system.Update();
}

void ParticleUpdate(benchmark::State& state)
{
    // Room above the 6,000 that live, so every due particle is made.
    GetSettings().SetInt(kSettingMaxParticleCount, 8000);
    ParticleSystem& system = GetParticleSystem();
    system.InitPools();
    ParticleSimulationDefinition definition;
    MakeSparks(definition);
    std::vector<std::unique_ptr<StillController>> controllers;
    for (int32_t i = 0; i < kSimulations; ++i) {
        controllers.push_back(std::make_unique<StillController>());
        system.Start(&definition, controllers.back().get());
    }
    for (int32_t i = 0; i < 10; ++i)
        Step(system);

    int64_t particles = 0;
    int64_t updates = 0;
    const int64_t allocationsBefore = BenchKit::AllocationCount();
    for (auto _ : state) {
        particles += system.ParticlePool().Used();
        Step(system);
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
