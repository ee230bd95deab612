#include "facets/StarBaseLevelRequirements.h"

#include "facets/StarBaseQueries.h"

#include <cmath>

namespace Tarv {

bool StarBaseLevelRequirements::AreMet(const Entity& entity) const
{
    if (!HasStarBase(entity))
        return false;
    for (const StarBaseLevelRequirement& requirement : requirements) {
        const float level = std::floor(GetStarBaseUpgradePropertyTotal(entity, false, requirement.upgradePropertyType));
        // Compared as floats: a total beyond any int, or none at all, is
        // no level to convert.
        if (!(level >= static_cast<float>(requirement.upgradeLevel)))
            return false;
    }
    return true;
}

} // namespace Tarv
