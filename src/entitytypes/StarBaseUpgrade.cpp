#include "entitytypes/StarBaseUpgrade.h"

#include "archive/CheckSumFields.h"
#include "entitytypes/definitions/StarBaseUpgradeDef.h"
#include "facets/production/StarBaseUpgradeStageDef.h"

namespace Tarv {

StarBaseUpgrade::StarBaseUpgrade(EntityDef& definition)
    : Entity(definition), IStarBaseUpgrade(static_cast<Entity&>(*this),
                                           static_cast<StarBaseUpgradeDef&>(definition).upgradeDefinition),
      IHUD(nullptr)
{
}

Brush* StarBaseUpgrade::NextStageIcon(BrushRef IHUDDefinition::*icon) const
{
    const StarBaseUpgradeStageDef* stage = GetNextStageDef(true);
    // The reference keeps only a look-up cache; the definition itself is
    // the entity's own, not a constant.
    return stage ? (const_cast<IHUDDefinition&>(stage->icons).*icon).GetBrush() : nullptr;
}

TARV_ARCHIVED_STATE(StarBaseUpgrade)

} // namespace Tarv
