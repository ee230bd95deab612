#pragma once
// What the entities that use abilities share: the ability container of
// their definition's five ability names, the antimatter pool the abilities
// spend (the class answers its base maximum and rate) and the buff
// container. The class answers the three facet queries with
// TARV_ABILITY_HOLDER_ANSWERS and lists the ability container, the
// antimatter and the buff container at their places in its saved state,
// which its checksum sums.

#include "entity/model/Entity.h"
#include "facets/FacetState.h"
#include "facets/buffs/AbilityNames.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/buffs/IBuffContainer.h"

#include <cstdint>

namespace Tarv {

class AbilityHolder : public IAbilityContainer, public IAntiMatterPool, public IBuffContainer {
public:
    std::span<EntityDefName, kSlotCount> GetAbilityDefNames() override { return names_.Span(); }
    // A dead holder restores nothing.
    bool CanRestore() const override;


protected:
    AbilityHolder(Entity& owner, AbilityNames& names);
    ~AbilityHolder() override = default;

    template <class Fields>
    void ArchiveAbilityContainer(Fields& fields)
    {
        ArchiveFacetState(fields, static_cast<IAbilityContainer&>(*this));
    }
    template <class Fields>
    void ArchiveAntiMatter(Fields& fields)
    {
        fields(u"CurrentAntiMatter", CurrentAntiMatter());
    }
    template <class Fields>
    void ArchiveBuffContainer(Fields& fields)
    {
        ArchiveFacetState(fields, static_cast<IBuffContainer&>(*this));
    }

private:
    Entity& holder_;
    AbilityNames& names_;
};

} // namespace Tarv

#define TARV_ABILITY_HOLDER_ANSWERS                                                                                    \
    TARV_ENTITY_ANSWERS(IAbilityContainer, GetIAbilityContainer)                                                       \
    TARV_ENTITY_ANSWERS(IAntiMatterPool, GetIAntiMatterPool)                                                           \
    TARV_ENTITY_ANSWERS(IBuffContainer, GetIBuffContainer)
