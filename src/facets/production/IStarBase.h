#pragma once
// The star-base facet.

#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityDefName.h"

namespace Tarv {

class IStarBase {
public:
    virtual ~IStarBase() = default;

    // The ability that creates the star base.
    virtual EntityDefName& GetCreationSourceAbility() = 0;
    // The property's total over the upgrades, at their current stages or
    // with their bought stages built: the sum, or for MaxShieldMitigation
    // the largest value.
    virtual float GetUpgradePropertyTotal(bool includeQueued, StarBaseUpgradePropertyType type) const = 0;
};

} // namespace Tarv
