#pragma once
// What a weapon's shots look and sound like: the muzzle flash, the travel
// effect, the hit and the shield impact with their sounds, and the timing
// of a burst. "weaponType" decides which travel block follows: a beam's
// textures, colours and sounds, a missile's body and steering, or a
// projectile's effect. The other blocks are neither read nor written.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "foundation/math/Color.h"
#include "foundation/text/FixedString.h"
#include "media/sound/SoundID.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

#include <cstdint>

namespace Tarv {

class WeaponEffectsDef : public ArchivedRecord<WeaponEffectsDef> {
public:
    virtual ~WeaponEffectsDef() = default;

    WeaponType weaponType = WeaponType::Invalid;
    // Shots per muzzle point per volley, and the seconds between them.
    int32_t burstCount = 0;
    float burstDelay = 0.0f;
    ParticleSimulationDefinitionRef muzzleEffectName;
    float muzzleSoundMinRespawnTime = 0.0f;
    SoundIDVector muzzleSounds;
    ParticleSimulationDefinitionRef hitEffectName;
    SoundIDVector hitHullEffectSounds;
    SoundIDVector hitShieldsEffectSounds;

    SoundIDVector beamEffectSounds;
    FixedString<256> beamGlowTextureName;
    FixedString<256> beamCoreTextureName;
    float beamWidth = 0.0f;
    Color beamGlowColor;
    Color beamCoreColor;
    float beamTilingRate = 0.0f;

    ParticleSimulationDefinitionRef missileTravelEffectName;
    float missileStartTurningDistance = 0.0f;
    float missileSlowTurnRate = 0.0f;
    float missileMaxSlowTurnTime = 0.0f;

    ParticleSimulationDefinitionRef projectileTravelEffectName;

private:
    friend ArchivedRecord<WeaponEffectsDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"weaponType", weaponType);
        fields(u"burstCount", burstCount);
        fields(u"burstDelay", burstDelay);
        fields(u"muzzleEffectName", muzzleEffectName);
        fields(u"muzzleSoundMinRespawnTime", muzzleSoundMinRespawnTime);
        fields(u"muzzleSounds", muzzleSounds);
        fields(u"hitEffectName", hitEffectName);
        fields(u"hitHullEffectSounds", hitHullEffectSounds);
        fields(u"hitShieldsEffectSounds", hitShieldsEffectSounds);
        switch (weaponType) {
        case WeaponType::Beam:
            fields(u"beamEffectSounds", beamEffectSounds);
            fields(u"beamGlowTextureName", beamGlowTextureName);
            fields(u"beamCoreTextureName", beamCoreTextureName);
            fields(u"beamWidth", beamWidth);
            fields(u"beamGlowColor", beamGlowColor);
            fields(u"beamCoreColor", beamCoreColor);
            fields(u"beamTilingRate", beamTilingRate);
            break;
        case WeaponType::Missile:
            fields(u"missileTravelEffectName", missileTravelEffectName);
            fields(u"missileStartTurningDistance", missileStartTurningDistance);
            fields(u"missileSlowTurnRate", missileSlowTurnRate);
            fields(u"missileMaxSlowTurnTime", missileMaxSlowTurnTime);
            break;
        case WeaponType::Projectile:
            fields(u"projectileTravelEffectName", projectileTravelEffectName);
            break;
        default:
            break;
        }
    }
};
// Read and Write are made in WeaponEffectsDef.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(WeaponEffectsDef)

} // namespace Tarv
