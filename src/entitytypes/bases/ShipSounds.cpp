/*
 * Picks the looping sound that fits the ship's hyperspace state and fills in its data on first
 * use, so later calls skip the lookup.
 */
#include "entitytypes/bases/ShipSounds.h"

#include "facets/movement/IHyperspace.h"
#include "media/sound/SoundID.h"
#include "media/sound/SoundSystem.h"

namespace Tarv {

Sound3D* ShipSounds::GetMovingSound()
{
    switch (GetHyperspaceState(owner_)) {
    case IHyperspace::kCharging:
        return ResolveLoopingSound(hyperspaceChargingSound_, names_.hyperspaceCharging);
    case IHyperspace::kHyperspace:
        return ResolveLoopingSound(hyperspaceTravelSound_, names_.hyperspaceTravel);
    default:
        return ResolveLoopingSound(engineSound_, names_.engine);
    }
}

Sound3D* ResolveLoopingSound(Sound3D& sound, const SoundID& name)
{
    // An empty name is not looked up. A lookup that yields null is tried again on the next call.
    if (!sound.data && !name.name.IsEmpty())
        sound.data = GetSoundSystem().soundData.FindSound(name.name.View(), false);
    return sound.data ? &sound : nullptr;
}

} // namespace Tarv
