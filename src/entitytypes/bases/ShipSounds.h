#pragma once
// The looping sounds of a ship that travels: its engine, its hyperspace
// drive charging and its hyperspace travel, each named in its definition.
// The moving-sound facet plays the one that fits the ship's hyperspace
// state. A sound's data is looked up when it is first wanted.

#include "facets/presentation/IMovingSound.h"
#include "media/sound/Sound.h"

namespace Tarv {

class Entity;
class SoundID;

// The sound with the data of the name, looked up the first time; null when
// the name has no sound data.
Sound3D* ResolveLoopingSound(Sound3D& sound, const SoundID& name);

class ShipSounds : public IMovingSound {
public:
    struct Names {
        const SoundID& hyperspaceCharging;
        const SoundID& hyperspaceTravel;
        const SoundID& engine;
    };

    ShipSounds(Entity& owner, const Names& names) : IMovingSound(owner), owner_(owner), names_(names) {}
    // The sound system must not keep playing sounds that are gone.
    ~ShipSounds() override { StopMovingSounds(); }

    // Charging, travelling, else the engine; null when the sound named has
    // no sound data.
    Sound3D* GetMovingSound() override;

private:
    Entity& owner_;
    Names names_;
    Sound3D hyperspaceChargingSound_;
    Sound3D hyperspaceTravelSound_;
    Sound3D engineSound_;
};

} // namespace Tarv
