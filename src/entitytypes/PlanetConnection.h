/*
 * Makes the connection facet available as an entity: other code reaches the facet through the
 * entity's answers, and saving and summing both run through one field visitor that is handed on to
 * the facet.
 */
#pragma once
// A phase lane or wormhole between two orbit bodies.

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "facets/FacetState.h"
#include "facets/planets/IPlanetConnection.h"

namespace Tarv {

class PlanetConnection final : public Entity, public SummedEntityState<PlanetConnection>, public IPlanetConnection {
public:
    explicit PlanetConnection(EntityDef& definition) : Entity(definition) {}
    ~PlanetConnection() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IPlanetConnection, GetIPlanetConnection)

private:
    friend ArchivedEntityState<PlanetConnection>;
    // The connection facet's state.
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        // The cast picks out the facet base, so the facet's state is visited and not the whole
        // entity's.
        ArchiveFacetState(fields, static_cast<IPlanetConnection&>(*this));
    }
};

} // namespace Tarv
