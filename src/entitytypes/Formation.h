#pragma once
// A formation: ships kept in slots around a leader, as an entity of its
// own. It answers its formation facet and its saved state; it has no
// checksum of its own.

#include "entity/model/Entity.h"
#include "facets/FacetState.h"
#include "facets/orders/IFormation.h"

namespace Tarv {

class Formation final : public Entity, public ArchivedEntityState<Formation>, public IFormation {
public:
    explicit Formation(EntityDef& definition);
    ~Formation() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(IFormation, GetIFormation)

private:
    friend ArchivedEntityState<Formation>;
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        ArchiveFormation(fields);
    }
};

} // namespace Tarv
