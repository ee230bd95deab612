/*
 * Compares a star base's upgrade totals with a list of required levels, all of which must be
 * reached.
 */
#include "facets/StarBaseLevelRequirements.h"

#include "entity/model/Entity.h"
#include "facets/production/IStarBase.h"

#include <cmath>

namespace Tarv {

bool StarBaseLevelRequirements::AreMet(const Entity& entity) const
{
    const IStarBase* starBase = entity.GetIStarBase();
    if (!starBase)
        return false;
    for (const StarBaseLevelRequirement& requirement : requirements) {
        const float total = starBase->GetUpgradePropertyTotal(false, requirement.upgradePropertyType);
        // Totals are rounded down, so 2.9 counts as 2 and fails a required level of 3.
        if (static_cast<int32_t>(std::floor(total)) < requirement.upgradeLevel)
            return false;
    }
    return true;
}

} // namespace Tarv
