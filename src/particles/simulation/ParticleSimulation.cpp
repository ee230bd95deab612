/*
 * Runs one simulation from construction to destruction: it emits particles from a shared pool,
 * lets affectors act on them, then animates, ages and moves them. Each emitter has a record
 * holding its particles and timers, and the renderer keeps pointers to these records for as long
 * as the simulation lives. Update emits for every record before it updates any, so a new particle
 * is affected, aged and moved in the update that made it. The particles belong to the pool and are
 * given back when they die or when the simulation is destroyed.
 */
#include "particles/simulation/ParticleSimulation.h"

#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"
#include "particles/simulation/ParticleAffector.h"
#include "particles/simulation/ParticleEmitter.h"
#include "particles/simulation/ParticleRenderer.h"
#include "particles/simulation/ParticleSimulationController.h"
#include "particles/simulation/ParticleSimulationDefinition.h"

namespace Tarv {

ParticleSimulation::ParticleSimulation(ParticleSimulationDefinition& owner, ParticleSimulationController& driver,
                                       BoundedPool<Particle>& particlePool, ParticleRenderer& renderer)
    : definition(&owner), controller(&driver), particlePool_(particlePool), renderer_(renderer)
{
    controller->simulation = this;
    // Records are made in the order of the definition's emitters, so a record's index is also its
    // emitter's index; UpdateRecord relies on this when it asks an affector whether it applies.
    for (const ParticleEmitter* emitter : definition->emitters) {
        EmitterParticles* record = emitterRecords.AppendSlot();
        if (!record)
            break;
        record->emitter = emitter;
        record->simulation = this;
        renderer_.AddEmitterRecord(*record);
    }
    ++definition->liveInstanceCount;
}

ParticleSimulation::~ParticleSimulation()
{
    --definition->liveInstanceCount;
    for (EmitterParticles& record : emitterRecords) {
        for (Particle* particle : record.particles)
            particlePool_.Destroy(particle);
        record.particles.Clear();
        // The renderer reads the record's emitter to find its list, so the definition's emitters
        // must still exist when a simulation is destroyed.
        renderer_.RemoveEmitterRecord(record);
    }
    controller->simulation = nullptr;
}

int32_t ParticleSimulation::ParticleCount() const
{
    int32_t count = 0;
    for (const EmitterParticles& record : emitterRecords)
        count += record.particles.Count();
    return count;
}

bool ParticleSimulation::Update(float step, RandomStream& random)
{
    static const GalaxyBasis identity;
    GalaxyBasis world;
    if (controller->GetTransform(world)) {
        for (EmitterParticles& record : emitterRecords)
            Emit(record, identity, world, step, random);
        // Affectors get the time as it was before this step; it is advanced only after every
        // record is done.
        const ParticleStep affecting{step, time, controller->GetIntensity(), random};
        for (int32_t i = 0; i < emitterRecords.Count(); ++i)
            UpdateRecord(i, identity, world, affecting);
    }
    time += step;
    bool finished = false;
    controller->CheckFinished(finished);
    // The controller can end even a simulation of infinite life. The comparison is strict: with a
    // life of 2 and steps of 0.5, the update that brings the time to 2 goes on and the one that
    // reaches 2.5 finishes.
    if (!finished)
        finished = !definition->HasInfiniteLifeTime && definition->TotalLifeTime < time;
    return finished;
}

void ParticleSimulation::Emit(EmitterParticles& record, const GalaxyBasis& identity, const GalaxyBasis& world,
                              float step, RandomStream& random)
{
    const ParticleEmitter& emitter = *record.emitter;
    // The interval state stands still until time has passed StartTime. In the first update time is
    // 0, so a StartTime of 0 does not run it yet either.
    if (emitter.StartTime < time)
        emitter.UpdateEmitInterval(record.emitting, record.intervalTimer, step);
    if (!emitter.Enabled || !record.emitting)
        return;
    const int32_t count = emitter.ComputeEmitCount(record.emittedCount, step, time, limitEmission, emissionLimit);
    // Attached particles are made in the identity frame and so stay relative to the simulation,
    // whose frame is applied at drawing. Others are placed in the world once and no longer follow
    // it.
    const GalaxyBasis& spawnFrame = emitter.AreParticlesAttached ? identity : world;
    for (int32_t i = 0; i < count; ++i) {
        // A full pool makes nothing; emission resumes as particles die.
        Particle* particle = particlePool_.Create();
        if (!particle)
            continue;
        emitter.InitParticle(spawnFrame, this, *particle, record.lastFrame, record.emittedCount, random);
        record.particles.PushBack(particle);
        // Counts only particles really made, so a full pool does not use up the emitter's
        // allowance. InitParticle sees the number before this one, 0 for the first.
        ++record.emittedCount;
    }
}

// Affectors see the particles before they age, so a particle an affector
// kills goes in the same update and forces added now are integrated now.
void ParticleSimulation::UpdateRecord(int32_t index, const GalaxyBasis& identity, const GalaxyBasis& world,
                                      const ParticleStep& step)
{
    EmitterParticles& record = emitterRecords[index];
    // The definition's affectors run before the controller's, and each works on the whole list, so
    // a later one sees what an earlier one has changed.
    for (const ParticleAffector* affector : definition->affectors) {
        if (affector->AppliesToEmitter(index))
            affector->ApplyIfActive(record.particles, identity, world, step);
    }
    // The controller may change its list while it is applied.
    for (int32_t j = 0; j < controller->GetExposedAffectorCount(); ++j) {
        const ParticleAffector* affector = controller->GetExposedAffector(j);
        if (affector && affector->AppliesToEmitter(index))
            affector->ApplyIfActive(record.particles, identity, world, step);
    }
    Animate(record, step.step, step.random);
    AgeAndMove(record, step.step);
}

void ParticleSimulation::Animate(EmitterParticles& record, float step, RandomStream& random)
{
    const ParticleEmitter& emitter = *record.emitter;
    if (!(emitter.textureAnimationOnParticleFPS > 0.0f) || !emitter.HasAnimationFrames())
        return;
    // The timer belongs to the emitter, so all its particles change frame together. At 0.5 per
    // update it reaches 1.0 without a change, then 1.5 changes the frame and leaves 0.5 for the
    // next.
    record.frameTimer += emitter.textureAnimationOnParticleFPS * step;
    if (!(record.frameTimer > 1.0f))
        return;
    // One frame per update at most, however far the timer ran ahead.
    record.frameTimer -= 1.0f;
    const TextureAnimation& animation = emitter.GetTextureAnimation();
    const int32_t frames = animation.frames.Count();
    const bool randomFrames = emitter.textureAnimationSpawnType == kTextureAnimationSpawnRandomFrames;
    for (Particle* particle : record.particles) {
        // The range runs from 0 to frames - 1, so with 4 frames, frame 3 is followed by 0. In
        // random mode each particle draws its own frame and may get the same one again.
        const int32_t frame =
            randomFrames ? random.RandomIndex(frames) : WrapIntoRange(particle->frameIndex + 1, frames - 1, 0);
        particle->frameIndex = frame;
        particle->texCoords = animation.frames[frame];
    }
}

void ParticleSimulation::AgeAndMove(EmitterParticles& record, float step)
{
    auto it = record.particles.Begin();
    while (it != record.particles.End()) {
        Particle& particle = **it;
        particle.age += step;
        // A particle whose age equals its lifetime lives on until the next update. One that dies
        // here is not moved, and Erase gives the next entry, so the iterator must not be advanced
        // as well.
        if (particle.killed || particle.age > particle.lifeTime) {
            particlePool_.Destroy(&particle);
            it = record.particles.Erase(it);
            continue;
        }
        // Velocity changes before position, so a force acts on the move of the same step: from
        // rest, a force of 10 over 0.1 gives velocity 1 and a move of 0.1. The accumulator is then
        // emptied, or the force would be applied again next time.
        particle.velocity += particle.forceAccumulator * step;
        particle.forceAccumulator = {};
        // Sectors are not renormalised here.
        particle.position.local += particle.velocity * step;
        particle.rotation += particle.angularSpeed * step;
        ++it;
    }
}

} // namespace Tarv
