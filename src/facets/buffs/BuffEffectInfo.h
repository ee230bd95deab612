#pragma once
// The effect an instant action shows where it acts: a particle simulation
// for small holders and one for large holders, attached at a point of the
// holder, and a sound.

#include "archive/ArchiveFields.h"
#include "facets/buffs/BuffEffectAttachInfo.h"
#include "media/sound/SoundID.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

namespace Tarv {

// What instant actions keep for the effects they start.
namespace BuffInstantActionState {

class BuffEffectInfo final : public ArchivedRecord<BuffEffectInfo> {
public:
    BuffEffectAttachInfo effectAttachInfo;
    ParticleSimulationDefinitionRef smallEffectName;
    ParticleSimulationDefinitionRef largeEffectName;
    SoundID soundID;

private:
    friend ArchivedRecord<BuffEffectInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"effectAttachInfo", effectAttachInfo);
        fields(u"smallEffectName", smallEffectName);
        fields(u"largeEffectName", largeEffectName);
        fields(u"soundID", soundID);
    }
};

} // namespace BuffInstantActionState

} // namespace Tarv
