#pragma once
// A quest a computer player offers another player. Its quest facet, whose
// state the quest saves and sums, comes with the computer players'
// missions; until then the quest answers it null and saves nothing.

#include "entity/model/Entity.h"
#include "facets/IArchive.h"
#include "facets/ICheckSum.h"
#include "facets/IRelease.h"

namespace Tarv {

class Quest final : public Entity, public IArchive, public ICheckSum, public IRelease {
public:
    explicit Quest(EntityDef& definition) : Entity(definition) {}
    ~Quest() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IRelease, GetIRelease)

    void LoadState(Archive&) override {}
    void SaveState(Archive&) override {}
    int32_t ComputeSum() override { return 0; }
    // "Quest Checksum: %d".
    void PrintSums(OpenedFile* file) override;
};

} // namespace Tarv
