#pragma once
// A bonus carried by a planet, in effect from the upgrade stage drawn for it
// when it was placed.

#include "entity/model/Entity.h"
#include "facets/IArchive.h"
#include "facets/ICheckSum.h"
#include "facets/planets/IPlanetBonus.h"
#include "facets/presentation/IHUD.h"

namespace Tarv {

class PlanetBonus final : public Entity, public IArchive, public IPlanetBonus, public ICheckSum, public IHUD {
public:
    explicit PlanetBonus(EntityDef& definition);
    ~PlanetBonus() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(IPlanetBonus, GetIPlanetBonus)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IHUD, GetIHUD)

    // "upgradeLevelNeeded".
    void LoadState(Archive& archive) override;
    void SaveState(Archive& archive) override;
    int32_t ComputeSum() override { return upgradeLevelNeeded; }
    void PrintSums(OpenedFile*) override {}
};

} // namespace Tarv
