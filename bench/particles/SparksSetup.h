#pragma once
// The work the particle benchmarks measure: 2,000 running simulations of
// one definition, a point emitter making one particle a step that lives
// three steps (6,000 live particles), with three affectors (drag, fade, a
// force) on it, one 0.05 s step at a time.

#include "foundation/space/GalaxyBasis.h"
#include "particles/simulation/ParticleAffectors.h"
#include "particles/simulation/ParticleEmitter_Point.h"
#include "particles/simulation/ParticleSimulationController.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "particles/simulation/ParticleSystem.h"

#include <cstdint>

namespace Tarv::BenchKit {

constexpr int32_t kSparkSimulations = 2000;
// The presentation stream's seed for runs that are compared.
constexpr int32_t kSparkSeed = 4321;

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
inline ParticleEmitter_Point& MakeSparks(ParticleSimulationDefinition& definition)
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
    return emitter;
}

// One step of the particle system: the game ticks of a step, then the update.
inline void StepParticles(ParticleSystem& system)
{
    for (int32_t tick = 0; tick < ParticleSystem::kTicksPerStep; ++tick)
        system.OnSimulationTick(tick);
    system.Update();
}

} // namespace Tarv::BenchKit
