#pragma once
// The particle controller of an effect that travels (a missile, a
// projectile): the simulation sits at the flight's current basis while the
// effect flies and shows nowhere before or after, and takes its light from
// the shooter's. The flight itself is the effect's.

#include "foundation/space/GalaxyBasis.h"
#include "particles/simulation/ParticleSimulationController.h"

namespace Tarv {

class Entity;
class ParticleSimulationDefinitionRef;

class FlightController : public ParticleSimulationController {
public:
    // Stops the simulation it drives.
    ~FlightController() override;

    bool GetTransform(GalaxyBasis& transform) override;
    Entity* GetRenderEntity() override;

    // Starts a simulation of the definition unless one runs.
    void StartSimulation(ParticleSimulationDefinitionRef* definition);

    GalaxyBasis current;

protected:
    // Started and not yet arrived.
    virtual bool IsFlying() const = 0;
    virtual Entity* Shooter() const = 0;
};

} // namespace Tarv
