#pragma once
// One live instance of a particle simulation definition: per emitter, the
// particles it has made and what varies while it runs (how many it has
// emitted, its interval state, its animation frames), and the simulation's
// own time. It is made by the particle system from its fixed pool and
// driven by a controller that says where it is and when it ends.
//
// Nothing of it is saved and nothing of it takes part in the lockstep
// simulation: every draw comes from the presentation stream, and its time
// only from the game's fixed tick.

#include "foundation/containers/BoundedPool.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/math/Matrix4.h"
#include "foundation/space/GalaxyBasis.h"
#include "particles/simulation/Particle.h"

#include <cstdint>

namespace Tarv {

class ParticleEmitter;
class ParticleRenderer;
class ParticleSimulationController;
class ParticleSimulationDefinition;
class RandomStream;
struct ParticleStep;

// The per-simulation state of one emitter.
struct EmitterParticles {
    const ParticleEmitter* emitter = nullptr;
    ParticleSimulation* simulation = nullptr;
    int32_t emittedCount = 0; // particles actually made in this simulation
    ParticleList particles;   // oldest first
    bool emitting = true;     // the interval state
    float intervalTimer = 0.0f;
    int32_t lastFrame = 0;    // the animation frame last handed out at emission
    float frameTimer = 0.0f;  // accumulated animation steps
};

class ParticleSimulation {
public:
    static constexpr int32_t kMaxEmitters = 10;

    // One record per emitter of the definition, each listed with the
    // renderer; the controller points back here.
    ParticleSimulation(ParticleSimulationDefinition& definition, ParticleSimulationController& controller,
                       BoundedPool<Particle>& particlePool, ParticleRenderer& renderer);
    // Gives every particle back and releases the controller.
    ~ParticleSimulation();
    ParticleSimulation(const ParticleSimulation&) = delete;
    ParticleSimulation& operator=(const ParticleSimulation&) = delete;

    // Emits, applies the affectors, animates, ages and moves, then advances
    // the time by `step`. True when the simulation has finished: its
    // controller says so, or its definition's life is over. Without a frame
    // from the controller nothing emits or moves, but time still passes.
    bool Update(float step, RandomStream& random);

    // Live particles over every emitter.
    int32_t ParticleCount() const;

    // What each update reads lies together at the start, the first
    // emitters' records with it.
    ParticleSimulationDefinition* definition;
    ParticleSimulationController* controller;
    float lastUpdateTime = 0.0f; // real seconds the last update took (the particle system times it)
    float time = 0.0f;
    // When on, each emitter emits at most emissionLimit particles in all.
    bool limitEmission = false;
    int32_t emissionLimit = -1;
    FixedVector<EmitterParticles, kMaxEmitters> emitterRecords;
    // Set by each frame's draw preparation.
    bool drawable = false;
    GalaxyBasis drawBasis;
    Matrix4 drawMatrix;

private:
    void Emit(EmitterParticles& record, const GalaxyBasis& identity, const GalaxyBasis& world, float step,
              RandomStream& random);
    void UpdateRecord(int32_t index, const GalaxyBasis& identity, const GalaxyBasis& world,
                      const ParticleStep& step);
    void Animate(EmitterParticles& record, float step, RandomStream& random);
    void AgeAndMove(EmitterParticles& record, float step);

    BoundedPool<Particle>& particlePool_;
    ParticleRenderer& renderer_;
};

} // namespace Tarv
