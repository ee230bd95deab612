#pragma once
// The definition part of an entry vehicle: the effect it enters the
// atmosphere under, the effect and sound of its landing, and the sound of
// its launch.

#include "archive/ArchiveFields.h"
#include "foundation/text/FixedString.h"
#include "media/sound/SoundID.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

namespace Tarv {

class IEntryVehicleDefinition : public ArchivedRecord<IEntryVehicleDefinition> {
public:
    virtual ~IEntryVehicleDefinition() = default;

    FixedString<256> atmosphereEntryEffectName;
    bool hasSurfaceImpactEffect = false;
    ParticleSimulationDefinitionRef surfaceImpactEffectName;
    SoundID surfaceImpactSoundID;
    SoundID launchSoundID;

private:
    friend ArchivedRecord<IEntryVehicleDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"AtmosphereEntryEffectName", atmosphereEntryEffectName);
        fields(u"HasSurfaceImpactEffect", hasSurfaceImpactEffect);
        fields(u"SurfaceImpactEffectName", surfaceImpactEffectName);
        fields(u"SurfaceImpactSoundID", surfaceImpactSoundID);
        fields(u"LaunchSoundID", launchSoundID);
    }
};

} // namespace Tarv
