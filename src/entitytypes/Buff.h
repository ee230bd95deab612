#pragma once
// A running buff: an entity whose buff facet holds its state. Its holder's
// buff container makes it, runs it and ends it.

#include "entity/model/Entity.h"
#include "facets/FacetState.h"
#include "facets/ICheckSum.h"
#include "facets/buffs/IBuff.h"

namespace Tarv {

class Buff final : public Entity, public SummedEntityState<Buff>, public IBuff {
public:
    explicit Buff(EntityDef& definition);
    ~Buff() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(IBuff, GetIBuff)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)

private:
    friend ArchivedEntityState<Buff>;
    // The buff facet's state, nothing else.
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        ArchiveFacetState(fields, static_cast<IBuff&>(*this));
    }
};

} // namespace Tarv
