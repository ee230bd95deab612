/*
 * Links a travelling effect to its particle simulation: subclasses say whether they are flying and
 * who shot, and this base answers the simulation's questions about transform and render entity
 * from that.
 */
#include "particles/effects/FlightController.h"

#include "particles/effects/EffectSceneCallback.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"
#include "particles/simulation/ParticleSystem.h"

namespace Tarv {

FlightController::~FlightController()
{
    if (simulation)
        GetParticleSystem().StopParticleSimulation(this);
}

bool FlightController::GetTransform(GalaxyBasis& transform)
{
    if (!IsFlying())
        return false;
    transform.orientation = current.orientation;
    transform.position = current.position;
    return true;
}

Entity* FlightController::GetRenderEntity()
{
    Entity* shooter = Shooter();
    return shooter ? GetEffectScene().GetRenderEntity(*shooter) : nullptr;
}

void FlightController::StartSimulation(ParticleSimulationDefinitionRef* definition)
{
    // A null definition starts nothing; `simulation` then stays null, which the derived Update
    // methods treat as arrival.
    if (!simulation && definition)
        GetParticleSystem().StartByReference(*definition, this);
}

} // namespace Tarv
