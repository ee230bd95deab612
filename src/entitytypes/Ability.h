#pragma once
// One ability of a ship, planet or structure: an entity whose ability
// facet holds its level, auto-cast switch and cooldown. Its owner's ability
// container makes it.

#include "entity/model/Entity.h"
#include "facets/FacetState.h"
#include "facets/ICheckSum.h"
#include "facets/buffs/IAbility.h"
#include "facets/presentation/IHUD.h"

namespace Tarv {

class Ability final : public Entity,
                      public SummedEntityState<Ability>,
                      public IAbility,
                      public IHUD {
public:
    explicit Ability(EntityDef& definition);
    ~Ability() override = default;

    TARV_ENTITY_ANSWERS(IAbility, GetIAbility)
    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IHUD, GetIHUD)

private:
    friend ArchivedEntityState<Ability>;
    // The ability facet's state, nothing else.
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        ArchiveFacetState(fields, static_cast<IAbility&>(*this));
    }
};

} // namespace Tarv
