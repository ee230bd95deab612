#pragma once
// One upgrade line of a star base, made and removed with it: its stage, its
// queue of paid stages and the progress of the running one.

#include "entity/model/Entity.h"
#include "facets/FacetState.h"
#include "facets/ICheckSum.h"
#include "facets/presentation/IHUD.h"
#include "facets/production/IStarBaseUpgrade.h"

namespace Tarv {

class StarBaseUpgrade final : public Entity,
                              public SummedEntityState<StarBaseUpgrade>,
                              public IStarBaseUpgrade,
                              public IHUD {
public:
    explicit StarBaseUpgrade(EntityDef& definition);
    ~StarBaseUpgrade() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IHUD, GetIHUD)

    // The icons of the next stage, counting what this player has queued
    // and not yet sent; null past the last stage.
    Brush* GetHUDIcon() override { return NextStageIcon(&IHUDDefinition::hudIcon); }
    Brush* GetSmallHUDIcon() override { return NextStageIcon(&IHUDDefinition::smallHudIcon); }
    Brush* GetInfoCardIcon() override { return NextStageIcon(&IHUDDefinition::infoCardIcon); }
    TARV_ENTITY_ANSWERS(IStarBaseUpgrade, GetIStarBaseUpgrade)

private:
    friend ArchivedEntityState<StarBaseUpgrade>;
    Brush* NextStageIcon(BrushRef IHUDDefinition::*icon) const;
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        fields.DumpTitle(u"SU=");
        ArchiveFacetState(fields, static_cast<IStarBaseUpgrade&>(*this));
    }
};

} // namespace Tarv
