/*
 * Drives the program's particle system by hand for tests and writes the definition files they
 * load. A bench resets that system when it is built, and each step then feeds it its ticks before
 * one update. Controllers hand their preset answers back to the simulations and stop their own
 * simulation when destroyed. The file helpers build a definition in memory and save it under the
 * test's data root.
 */
#include "support/ParticleTesting.h"

#include "foundation/Core.h"
#include "media/scene/SceneEffects.h"
#include "particles/simulation/ParticleDefinitionCache.h"
#include "particles/simulation/ParticleEmitter_Point.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "particles/simulation/ParticleSystem.h"
#include "support/RenderTesting.h"

#include <filesystem>

namespace Tarv::TestKit {

TestController::~TestController()
{
    if (simulation)
        GetParticleSystem().StopParticleSimulation(this);
}

// Counts the call even when there is no frame; the caller's transform is then left as it was.
bool TestController::GetTransform(GalaxyBasis& transform)
{
    ++transformQueries;
    if (!hasFrame)
        return false;
    transform = frame;
    return true;
}

ParticleAffector* TestController::GetExposedAffector(int32_t index)
{
    return index >= 0 && index < GetExposedAffectorCount() ? exposed[static_cast<size_t>(index)] : nullptr;
}

// Only ever raises the flag, so a true already set by the caller stays true.
void TestController::CheckFinished(bool& finished)
{
    if (finish)
        finished = true;
}

ParticleBench::ParticleBench(int32_t seed) : system(GetParticleSystem())
{
    GetCore().PresentationRandom().Seed(seed);
    // Time left over from earlier use would shift the moment of the first step.
    system.pendingTime = 0.0f;
    system.InitPools();
}

ParticleBench::~ParticleBench()
{
    system.ShutdownPools();
    system.pendingTime = 0.0f;
    ClearDefinitionCache();
}

void ParticleBench::Step(int32_t steps)
{
    for (int32_t i = 0; i < steps; ++i) {
        // Tick numbers start again at 0 for each step, and the update comes once after them.
        for (int32_t tick = 0; tick < ParticleSystem::kTicksPerStep; ++tick)
            system.OnSimulationTick(tick);
        system.Update();
    }
}

void AddParticleFile(const ScopedDataRoot& root, std::string_view name, ParticleSimulationDefinition& definition)
{
    // The empty file must come before the save, which writes the definition to the same path.
    root.AddFile("Particle/" + std::string(name) + ".particle", "");
    const std::filesystem::path path = std::filesystem::path(Narrow(root.Root())) / "Particle" /
                                       (std::string(name) + ".particle");
    definition.Save(false, Wide(path.string()));
}

void AddPointParticleFile(const ScopedDataRoot& root, std::string_view name, const PointParticles& particles,
                          std::u16string_view texture)
{
    ParticleSimulationDefinition simulation;
    simulation.TotalLifeTime = particles.totalLife;
    simulation.length = particles.length;
    // The cast is unchecked, so the type asked for and the type cast to must change together.
    auto& emitter = static_cast<ParticleEmitter_Point&>(*simulation.CreateEmitter(kParticleEmitterPoint));
    emitter.EmitRate = particles.rate;
    emitter.ParticleLifeTime = particles.life;
    emitter.ParticleWidth = particles.size;
    emitter.ParticleHeight = particles.size;
    emitter.PipelineEffectID = kEffectParticleAdditive;
    emitter.SetTextureName(0, texture);
    AddParticleFile(root, name, simulation);
}

GalaxyPosition PositionAt(const Vector3& point)
{
    GalaxyPosition position(0, 0, 0, point);
    position.Normalize();
    return position;
}

} // namespace Tarv::TestKit
