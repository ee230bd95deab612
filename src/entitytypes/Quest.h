#pragma once
// A quest a computer player offers another player: its quest facet, whose
// state the quest saves and sums.

#include "entity/model/Entity.h"
#include "facets/FacetState.h"
#include "facets/ICheckSum.h"
#include "facets/IRelease.h"
#include "player/quests/IQuest.h"

namespace Tarv {

class Quest final : public Entity, public SummedEntityState<Quest>, public IQuest, public IRelease {
public:
    explicit Quest(EntityDef& definition);
    ~Quest() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IQuest, GetIQuest)
    TARV_ENTITY_ANSWERS(IRelease, GetIRelease)

private:
    friend ArchivedEntityState<Quest>;
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        fields.DumpTitle(u"Quest Checksum: ");
        ArchiveFacetState(fields, static_cast<IQuest&>(*this));
    }
};

} // namespace Tarv
