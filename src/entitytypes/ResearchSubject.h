#pragma once
// One research subject of one player: a level line the player researches
// (the research subject facet), owned by that player. Its HUD facet comes
// with the HUD and answers null until then.

#include "entity/model/Entity.h"
#include "facets/FacetState.h"
#include "facets/ICheckSum.h"
#include "facets/OwnedByPlayer.h"
#include "facets/presentation/IHUD.h"
#include "facets/production/IResearchSubject.h"

namespace Tarv {

class ResearchSubject final : public Entity,
                              public SummedEntityState<ResearchSubject>,
                              public OwnedByPlayer,
                              public IResearchSubject,
                              public IHUD {
public:
    explicit ResearchSubject(EntityDef& definition);
    ~ResearchSubject() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IHUD, GetIHUD)
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    TARV_ENTITY_ANSWERS(IResearchSubject, GetIResearchSubject)

    // An artifact never owned shows no icon; one owned once keeps it.
    Brush* GetHUDIcon() override;

private:
    friend ArchivedEntityState<ResearchSubject>;
    // "playerIndex", then the research subject facet's state.
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        fields.DumpTitle(u"ResearchSubject:");
        ArchivePlayerIndex(fields);
        ArchiveFacetState(fields, static_cast<IResearchSubject&>(*this));
    }
};

} // namespace Tarv
