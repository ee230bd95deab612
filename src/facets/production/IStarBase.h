#pragma once
// The star-base facet.

#include "entity/model/EntityDefName.h"

namespace Tarv {

class StarBaseLevelRequirements;

class IStarBase {
public:
    virtual ~IStarBase() = default;

    // The ability that creates the star base.
    virtual EntityDefName& GetCreationSourceAbility() = 0;
    // Whether its upgrades reach every level listed.
    virtual bool MeetsLevelRequirements(const StarBaseLevelRequirements& requirements) const = 0;
};

} // namespace Tarv
