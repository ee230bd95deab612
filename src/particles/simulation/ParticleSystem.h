#pragma once
// The one owner of running particle simulations: a fixed pool of
// particles, a fixed pool of simulations and the list of active ones, and
// the renderer that draws them. Both pools take their size from the
// settings, with floors of 6000 particles and 2000 simulations; a full pool
// silently makes nothing, so the frame never allocates.
//
// Particle time comes only from the game's fixed tick (0.05 s on every
// fifth tick), gathered until the frame's Update runs every simulation by
// it at once; particles therefore stop while the game is paused. Random
// draws come from the presentation stream, never the lockstep one.

#include "foundation/containers/BoundedPool.h"
#include "foundation/containers/DynamicVector.h"
#include "particles/simulation/Particle.h"
#include "particles/simulation/ParticleRenderer.h"
#include "particles/simulation/ParticleSimulation.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class EntityMeshRenderer;
class ParticleSimulationController;
class ParticleSimulationDefinition;
class ParticleSimulationDefinitionRef;

class ParticleSystem {
public:
    static constexpr int32_t kMinSimulations = 2000;
    static constexpr int32_t kMinParticles = 6000;
    // What each fifth simulation tick adds to the pending time.
    static constexpr float kTickTime = 0.05f;
    static constexpr int32_t kTicksPerStep = 5;

    // Empty pools until InitPools.
    ParticleSystem();
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Sizes both pools from "MaxParticleSimulationsCount" and
    // "MaxParticleCount" (with their floors) and the active list to match.
    void InitPools();
    // Ends every simulation and frees both pools.
    void ShutdownPools();

    // Starts one simulation driven by the controller, or none: not for a
    // null definition, not while the controller drives one already, nor
    // when the simulation pool is full (the controller's `simulation` then
    // stays null). The first start with a controller attaches its exposed
    // affectors to every emitter.
    void Start(ParticleSimulationDefinition* definition, ParticleSimulationController* controller);
    void StartByReference(ParticleSimulationDefinitionRef& reference, ParticleSimulationController* controller);
    // Ends the simulation the controller drives, if any.
    void StopParticleSimulation(ParticleSimulationController* controller);
    void StopAll();
    // A particle file changed: every simulation ends and the pools are
    // built anew before the cached definition of that path is read again in
    // place. Effects holding the definition's affectors go first: callers
    // destroy every effect before.
    void ReloadDefinitionFile(std::u16string_view path);

    // Called on every simulation tick with its frame number.
    void OnSimulationTick(int32_t frameNumber);
    // Runs every simulation by the pending time and ends those that have
    // finished; then the definitions' statistics.
    void Update();
    // Prepares every simulation, then draws the mesh particles and the
    // quads, as seen from the camera of the view's mesh renderer.
    void Draw(EntityMeshRenderer& view);

    int32_t ActiveCount() const { return activeSimulations_.Count(); }
    ParticleSimulation* ActiveAt(int32_t index) const { return activeSimulations_[index]; }
    const BoundedPool<Particle>& ParticlePool() const { return particlePool_; }
    const BoundedPool<ParticleSimulation>& SimulationPool() const { return simulationPool_; }
    ParticleRenderer& Renderer() { return renderer_; }

    // True while Update runs the simulations; nothing depends on it.
    bool updating = false;
    // Game time not yet simulated.
    float pendingTime = 0.0f;

private:
    void EndSimulation(int32_t index);
    void RecordStatistics();

    BoundedPool<Particle> particlePool_;
    BoundedPool<ParticleSimulation> simulationPool_;
    // Unordered: an ended simulation's slot takes the last one.
    DynamicVector<ParticleSimulation*, 0> activeSimulations_;
    ParticleRenderer renderer_;
};

ParticleSystem& GetParticleSystem();

} // namespace Tarv
