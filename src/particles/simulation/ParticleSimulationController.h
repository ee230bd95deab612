#pragma once
// What a particle simulation asks of the effect that runs it. Game code
// never touches a simulation: an effect derives a controller, starts a
// simulation with it (ParticleSystem::Start), and the particle system asks
// the controller every update where the simulation is, whether it should
// end, how intense it is and which affectors of the effect's own apply.
//
// A controller drives at most one simulation at a time; `simulation` is
// written only by the particle system. An implementation's destructor stops
// the simulation it still drives (ParticleSystem::StopParticleSimulation),
// so no simulation outlives its controller.

#include <cstdint>

namespace Tarv {

class Entity;
class GalaxyBasis;
class ParticleAffector;
class ParticleSimulation;

class ParticleSimulationController {
public:
    ParticleSimulationController() = default;
    ParticleSimulationController(const ParticleSimulationController&) = delete;
    ParticleSimulationController& operator=(const ParticleSimulationController&) = delete;
    virtual ~ParticleSimulationController() = default;

    // The simulation's frame. False when there is none: the simulation then
    // neither emits nor moves in that update and is not drawn in that frame.
    virtual bool GetTransform(GalaxyBasis& transform) = 0;
    // Affectors of the effect's own ("Exposed_By_Controller"). The first
    // simulation started with this controller attaches them to every one of
    // its definition's emitters, once.
    virtual int32_t GetExposedAffectorCount() { return 0; }
    virtual ParticleAffector* GetExposedAffector(int32_t) { return nullptr; }
    // Sets `finished` to end the simulation now; leaving it alone lets the
    // definition's life decide.
    virtual void CheckFinished(bool&) {}
    // Blends the minimum-to-maximum affectors.
    virtual float GetIntensity() { return 1.0f; }
    // The entity whose lighting mesh particles drawn with the ship effect
    // take.
    virtual Entity* GetRenderEntity() = 0;

    // The simulation this controller drives, null when none.
    ParticleSimulation* simulation = nullptr;
    // Cleared by the first start with this controller.
    bool exposedAffectorsPending = true;
};

} // namespace Tarv
