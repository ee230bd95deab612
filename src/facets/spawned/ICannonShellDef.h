#pragma once
// The definition part of a cannon shell: how it speeds up on its way to
// the planet, the buff it applies there with the impact's effect, sounds
// and camera shake, and how it is shown.

#include "archive/ArchiveFields.h"
#include "entity/model/EntityDefName.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"
#include "media/sound/SoundID.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

namespace Tarv {

class ICannonShellDef : public ArchivedRecord<ICannonShellDef> {
public:
    virtual ~ICannonShellDef() = default;

    float acceleration = 0.0f;
    float startingSpeed = 0.0f;
    float maxSpeed = 0.0f;
    EntityDefName buffToApplyOnImpact;
    ParticleSimulationDefinitionRef planetImpactEffectName;
    // Played in turn, one per impact.
    SoundIDVector planetImpactSounds;
    float planetImpactCameraShakeMaxSize = 0.0f;
    float planetImpactCameraShakeStrength = 0.0f;
    float planetImpactCameraShakeDuration = 0.0f;
    FixedString<256> meshName;
    BrushRef mainViewIcon;
    BrushRef picture;
    FixedString<256> nameStringID;
    FixedString<256> descStringID;
    bool renderMesh = false;

private:
    friend ArchivedRecord<ICannonShellDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"acceleration", acceleration);
        fields(u"startingSpeed", startingSpeed);
        fields(u"maxSpeed", maxSpeed);
        fields(u"buffToApplyOnImpact", buffToApplyOnImpact);
        fields(u"planetImpactEffectName", planetImpactEffectName);
        fields(u"planetImpactSounds", planetImpactSounds);
        fields(u"planetImpactCameraShakeMaxSize", planetImpactCameraShakeMaxSize);
        fields(u"planetImpactCameraShakeStrength", planetImpactCameraShakeStrength);
        fields(u"planetImpactCameraShakeDuration", planetImpactCameraShakeDuration);
        fields(u"meshName", meshName);
        fields(u"mainViewIcon", mainViewIcon);
        fields(u"picture", picture);
        fields(u"nameStringID", nameStringID);
        fields(u"descStringID", descStringID);
        fields(u"renderMesh", renderMesh);
    }
};

} // namespace Tarv
