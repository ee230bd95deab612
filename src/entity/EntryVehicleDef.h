#pragma once
// The entry vehicle's definition: its own part, its physics, its mesh, its
// exhaust effect and trail, the sounds of its descent and of its flight
// through space, and its render part.

#include "entity/EntityDef.h"
#include "facets/IEntryVehicleDefinition.h"
#include "facets/IRenderDefinition.h"
#include "facets/IRigidBodyDefinition.h"
#include "facets/IShipPhysicsDefinition.h"
#include "foundation/FixedString.h"
#include "media/SoundID.h"
#include "particles/ParticleSimulationDefinitionRef.h"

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
