#pragma once
// A phase lane or wormhole between two orbit bodies.

#include "entity/model/Entity.h"
#include "facets/IArchive.h"
#include "facets/ICheckSum.h"
#include "facets/planets/IPlanetConnection.h"

namespace Tarv {

class PlanetConnection final : public Entity, public IArchive, public ICheckSum, public IPlanetConnection {
public:
    explicit PlanetConnection(EntityDef& definition) : Entity(definition) {}
    ~PlanetConnection() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IPlanetConnection, GetIPlanetConnection)

    // The connection facet's state.
    void LoadState(Archive& archive) override { ReadState(archive); }
    void SaveState(Archive& archive) override { WriteState(archive); }
    int32_t ComputeSum() override { return IPlanetConnection::ComputeCheckSum(); }
    void PrintSums(OpenedFile*) override {}
};

} // namespace Tarv
