#pragma once
// The capital-ship facet.

#include "entity/model/DefinitionEnums.h"
#include "facets/ResearchPrerequisite.h"

#include <cstdint>
#include <span>

namespace Tarv {

class ICapitalShip {
public:
    virtual ~ICapitalShip() = default;

    // The research the definition needs before it can be built.
    virtual std::span<ResearchPrerequisite> GetResearchPrerequisites() = 0;
    // The role the race's build lists file the ship under; Invalid for none.
    virtual CapitalShipRoleType GetRoleType() const = 0;
    // The ship's experience level, 0 to 9.
    virtual int32_t GetExperienceLevel() const = 0;
};

} // namespace Tarv
