/*
 * Runs particle simulations out of a fixed pool and a list of the active ones. Start creates a
 * simulation in the pool and appends it to the list; ticks gather time, which Update spends on the
 * listed simulations before returning finished ones to the pool, and Draw shows those that remain.
 * InitPools has to come before Start, as the pools are empty until then. Pool and list must agree,
 * so whatever destroys a simulation also takes it off the list.
 */
#include "particles/simulation/ParticleSystem.h"

#include "files/Settings.h"
#include "foundation/Core.h"
#include "foundation/Timer.h"
#include "media/scene/EntityMeshRenderer.h"
#include "media/scene/SceneCamera.h"
#include "particles/simulation/ParticleDefinitionCache.h"
#include "particles/simulation/ParticleSimulationController.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"
#include "particles/simulation/ParticleStats.h"

#include <algorithm>

namespace Tarv {

ParticleSystem::ParticleSystem()
{
    // Running simulations point into the cached definitions and their
    // particle lists into one node pool: both must outlive this system.
    GetParticleDefinitionCache();
    ParticleListNodes::GetPool();
}

ParticleSystem::~ParticleSystem()
{
    ShutdownPools();
}

void ParticleSystem::InitPools()
{
    // Records of the blocks being replaced must not survive them.
    StopAll();
    const Settings& settings = GetSettings();
    const int32_t simulations = std::max(settings.GetInt(kSettingMaxParticleSimulationsCount), kMinSimulations);
    simulationPool_.Init(simulations);
    // The pool limits how many simulations exist, so with this room reserved the list need not
    // grow when Start appends.
    activeSimulations_.Reserve(simulations, false);
    particlePool_.Init(std::max(settings.GetInt(kSettingMaxParticleCount), kMinParticles));
}

void ParticleSystem::ShutdownPools()
{
    // Simulations were created with particlePool_ and have to be gone before it is released.
    StopAll();
    simulationPool_.Release();
    particlePool_.Release();
}

void ParticleSystem::Start(ParticleSimulationDefinition* definition, ParticleSimulationController* controller)
{
    // A second simulation would be left with a controller that no longer
    // knows it, and outlive it.
    if (!definition || !controller || controller->simulation)
        return;
    ParticleSimulation* simulation = simulationPool_.Create(*definition, *controller, particlePool_, renderer_);
    // With the pool full, exposedAffectorsPending stays set, so the affectors are attached by a
    // later start that succeeds.
    if (!simulation)
        return;
    activeSimulations_.PushBack(simulation);
    if (!controller->exposedAffectorsPending)
        return;
    // A controller's own affectors act on every emitter of the first
    // definition it runs, and are attached only once.
    controller->exposedAffectorsPending = false;
    for (int32_t i = 0; i < controller->GetExposedAffectorCount(); ++i) {
        ParticleAffector* affector = controller->GetExposedAffector(i);
        if (!affector)
            continue;
        affector->SetDefinition(definition);
        // Flags go by emitter index in this definition. A later start with another definition
        // returns above and leaves them as they are.
        for (int32_t k = 0; k < definition->emitters.Count(); ++k)
            affector->SetEmitterFlag(k, true);
    }
}

void ParticleSystem::StartByReference(ParticleSimulationDefinitionRef& reference,
                                      ParticleSimulationController* controller)
{
    Start(reference.Get(), controller);
}

// The last entry fills the gap, so only one pointer moves: ending index 1 of four puts entry 3
// there and leaves three. A loop that goes on after this call must look at the same index again.
void ParticleSystem::EndSimulation(int32_t index)
{
    simulationPool_.Destroy(activeSimulations_[index]);
    const int32_t last = activeSimulations_.Count() - 1;
    activeSimulations_[index] = activeSimulations_[last];
    activeSimulations_.RemoveAt(last);
}

void ParticleSystem::StopParticleSimulation(ParticleSimulationController* controller)
{
    // Start refuses a controller that already drives a simulation, so the first match is the only
    // one.
    for (int32_t i = 0; i < activeSimulations_.Count(); ++i) {
        if (activeSimulations_[i]->controller == controller) {
            EndSimulation(i);
            return;
        }
    }
}

void ParticleSystem::StopAll()
{
    // The list is emptied only after the loop, because removing entries one at a time would
    // reorder it while it is being walked.
    for (ParticleSimulation* simulation : activeSimulations_)
        simulationPool_.Destroy(simulation);
    activeSimulations_.Clear();
}

void ParticleSystem::ReloadDefinitionFile(std::u16string_view path)
{
    ShutdownPools();
    // Sizes come from the settings as they stand now, so the new pools may differ from the old
    // ones.
    InitPools();
    GetParticleDefinitionCache().ReloadByPath(path);
}

void ParticleSystem::OnSimulationTick(int32_t frameNumber)
{
    // Frames 0, 5 and 10 add 0.15 s together; the frames between add nothing.
    if (frameNumber % kTicksPerStep == 0)
        pendingTime += kTickTime;
}

void ParticleSystem::Update()
{
    ParticleStats& stats = GetParticleStats();
    // Without gathered time no simulation runs and the frame totals stay as they are, but the
    // statistics are still recorded.
    if (pendingTime > 0.0f) {
        updating = true;
        RandomStream& random = GetCore().PresentationRandom();
        // One clock reading between two simulations ends the one and starts
        // the next.
        float before = RealTimer::Now();
        uint32_t updated = 0;
        uint32_t affected = 0;
        int32_t i = 0;
        // The count is read again on each round because EndSimulation shortens the list.
        while (i < activeSimulations_.Count()) {
            ParticleSimulation& simulation = *activeSimulations_[i];
            const bool finished = simulation.Update(pendingTime, random);
            const float after = RealTimer::Now();
            // A clock that stood still or stepped back counts as zero, not as a negative time.
            simulation.lastUpdateTime = after > before ? after - before : 0.0f;
            before = after;
            ++updated;
            // Read before EndSimulation destroys the simulation, so one that finishes now still
            // counts in this frame.
            affected += static_cast<uint32_t>(simulation.ParticleCount());
            // The slot takes the last simulation, which is examined next.
            if (finished)
                EndSimulation(i);
            else
                ++i;
        }
        stats.AddToFrame(ParticleStats::kSimsUpdated, updated);
        stats.AddToFrame(ParticleStats::kParticlesAffected, affected);
        updating = false;
        // Cleared after the loop, since every simulation is advanced by the same amount.
        pendingTime = 0.0f;
    }
    RecordStatistics();
}

// The definition's maxima only rise. maxParticleCount is the largest single simulation, not a sum:
// two with 40 and 60 particles give 60. Simulations that finished in this update have already left
// the list, so their last step does not enter the maxima.
void ParticleSystem::RecordStatistics()
{
    for (const ParticleSimulation* simulation : activeSimulations_) {
        ParticleSimulationDefinition& definition = *simulation->definition;
        definition.maxInstanceCount = std::max(definition.maxInstanceCount, definition.liveInstanceCount);
        definition.maxParticleCount = std::max(definition.maxParticleCount, simulation->ParticleCount());
        definition.maxUpdateTime = std::max(definition.maxUpdateTime, simulation->lastUpdateTime);
    }
    ParticleStats& stats = GetParticleStats();
    stats.SetLevel(ParticleStats::kParticlePoolMax, static_cast<uint32_t>(particlePool_.Capacity()));
    stats.SetLevel(ParticleStats::kParticlePoolUsed, static_cast<uint32_t>(particlePool_.Used()));
    stats.SetLevel(ParticleStats::kSimPoolMax, static_cast<uint32_t>(simulationPool_.Capacity()));
    stats.SetLevel(ParticleStats::kSimPoolUsed, static_cast<uint32_t>(simulationPool_.Used()));
}

void ParticleSystem::Draw(EntityMeshRenderer& view)
{
    const SceneCamera& camera = view.Camera();
    // Both draw calls below work for all simulations together, so each one has to be prepared
    // first.
    for (ParticleSimulation* simulation : activeSimulations_)
        renderer_.PrepareDraw(*simulation, camera);
    renderer_.DrawMeshParticles(view);
    renderer_.DrawBillboards(camera);
}

ParticleSystem& GetParticleSystem()
{
    static ParticleSystem system;
    return system;
}

} // namespace Tarv
