#pragma once
// One weapon of an armed entity, an entity of its own: its owner, when
// each of its banks last fired and its shots' random delay. All its data
// are its owner's weapon-owner definition's.

#include "entity/model/Entity.h"
#include "facets/FacetState.h"
#include "facets/ICheckSum.h"
#include "facets/combat/IWeapon.h"

namespace Tarv {

class Weapon final : public Entity, public ArchivedEntityState<Weapon>, public ICheckSum, public IWeapon {
public:
    explicit Weapon(EntityDef& definition) : Entity(definition) {}
    ~Weapon() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IWeapon, GetIWeapon)

    int32_t ComputeSum() override { return IWeapon::ComputeCheckSum(); }
    // "Weapon:%d".
    void PrintSums(OpenedFile* file) override;

private:
    friend ArchivedEntityState<Weapon>;
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        ArchiveFacetState(fields, static_cast<IWeapon&>(*this));
    }
};

} // namespace Tarv
