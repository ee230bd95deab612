#pragma once
// The star-base facet.

#include "entity/model/EntityDefName.h"

namespace Tarv {

class IStarBase {
public:
    virtual ~IStarBase() = default;

    // The ability that creates the star base.
    virtual EntityDefName& GetCreationSourceAbility() = 0;
};

} // namespace Tarv
