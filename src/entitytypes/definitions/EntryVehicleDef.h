#pragma once
// The entry vehicle's definition: its own part, its physics, its mesh, its
// exhaust effect and trail, the sounds of its descent and of its flight
// through space, and its render part.

#include "entity/model/EntityDef.h"
#include "facets/movement/IRigidBodyDefinition.h"
#include "facets/movement/IShipPhysicsDefinition.h"
#include "facets/presentation/IRenderDefinition.h"
#include "facets/spawned/IEntryVehicleDefinition.h"
#include "foundation/text/FixedString.h"
#include "media/sound/SoundID.h"
#include "particles/effects/ExhaustParticleEffect.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

namespace Tarv {

class EntryVehicleDef final : public DefinedBy<EntryVehicleDef> {
public:
    IEntryVehicleDefinition entryVehicleDefinition;
    IRigidBodyDefinition rigidBodyDefinition;
    IShipPhysicsDefinition shipPhysicsDefinition;
    FixedString<256> meshName;
    ParticleSimulationDefinitionRef exhaustParticleSystemName;
    FixedString<256> exhaustTrailTextureName;
    float exhaustTrailWidth = -1.0f;
    SoundID atmosphereEntrySoundID;
    SoundID spaceTravelSoundID;
    IRenderDefinition renderDefinition;
    // The "Exhaust" points of its mesh, found as the first craft's engines
    // bind; never stored.
    ExhaustPointCache exhaustPointCache;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(entryVehicleDefinition);
        fields(rigidBodyDefinition);
        fields(shipPhysicsDefinition);
        fields(u"MeshName", meshName);
        fields(u"ExhaustParticleSystemName", exhaustParticleSystemName);
        fields(u"ExhaustTrailTextureName", exhaustTrailTextureName);
        fields(u"ExhaustTrailWidth", exhaustTrailWidth);
        fields(u"AtmosphereEntrySoundID", atmosphereEntrySoundID);
        fields(u"SpaceTravelSoundID", spaceTravelSoundID);
        fields(renderDefinition);
    }
};

} // namespace Tarv
