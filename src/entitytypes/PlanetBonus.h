#pragma once
// A bonus carried by a planet, in effect from the upgrade stage drawn for it
// when it was placed.

#include "entity/model/Entity.h"
#include "facets/FacetState.h"
#include "facets/planets/IPlanetBonus.h"
#include "facets/presentation/IHUD.h"

namespace Tarv {

class PlanetBonus final : public Entity, public SummedEntityState<PlanetBonus>, public IPlanetBonus, public IHUD {
public:
    explicit PlanetBonus(EntityDef& definition);
    ~PlanetBonus() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(IPlanetBonus, GetIPlanetBonus)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IHUD, GetIHUD)

private:
    friend ArchivedEntityState<PlanetBonus>;
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        fields(u"upgradeLevelNeeded", upgradeLevelNeeded);
    }
};

} // namespace Tarv
