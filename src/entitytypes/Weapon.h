#pragma once
// One weapon of an armed entity, an entity of its own: its owner, when
// each of its banks last fired and its shots' random delay. All its data
// are its owner's weapon-owner definition's.

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "facets/FacetState.h"
#include "facets/ICheckSum.h"
#include "facets/combat/IWeapon.h"

namespace Tarv {

class Weapon final : public Entity, public SummedEntityState<Weapon>, public IWeapon {
public:
    explicit Weapon(EntityDef& definition) : Entity(definition) {}
    ~Weapon() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IWeapon, GetIWeapon)

private:
    friend ArchivedEntityState<Weapon>;
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        fields.DumpTitle(u"Weapon:");
        ArchiveFacetState(fields, static_cast<IWeapon&>(*this));
    }
};

} // namespace Tarv
