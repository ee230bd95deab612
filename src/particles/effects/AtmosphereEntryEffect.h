#pragma once
// What an entry vehicle holds for its fiery descent into a planet's
// atmosphere: one particle simulation that follows the vehicle, its
// intensity from the vehicle's depth. Destroying the holder ends the
// simulation.

#include "particles/effects/EffectParticleSimulation.h"

namespace Tarv {

class AtmosphereEntryEffect {
public:
    EffectParticleSimulation simulation;
};

} // namespace Tarv
