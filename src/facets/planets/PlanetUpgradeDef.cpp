/*
 * Reads the stages of each upgrade path under that path's own type, which decides their keys, and
 * numbers a planet's paths by type.
 */
#include "facets/planets/PlanetUpgradeDef.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlanetUpgradePathStageDef)
TARV_ARCHIVED_RECORD_MADE_HERE(PlanetUpgradePathDef)
TARV_ARCHIVED_RECORD_MADE_HERE(PlanetUpgradeDef)

float PlanetUpgradePathStageDef::GetResourceBonus(int32_t resource) const
{
    return resource >= 0 && resource < kResourceCount ? resourceBonus[resource] : 0.0f;
}

void PlanetUpgradePathDef::ReadStages(Archive& archive)
{
    if (archive.HasError())
        return;
    ReadCountedArrayField(archive, u"stageCount", u"stage", stages,
                          [this](Archive& source, std::u16string_view label, PlanetUpgradePathStageDef& stage) {
                              // With the type left Invalid, only price and upgradeTime would be
                              // read.
                              stage.type = type;
                              return ReadValue(source, label, stage);
                          });
}

PlanetUpgradeDef::PlanetUpgradeDef()
{
    // FindPath indexes by type, so slot and type must agree.
    for (int32_t i = 0; i < kPathCount; ++i)
        paths[i].type = static_cast<PlanetUpgradePathType>(i);
}

} // namespace Tarv
