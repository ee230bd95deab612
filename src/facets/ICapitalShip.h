#pragma once
// The capital-ship facet.

#include "facets/ResearchPrerequisite.h"

#include <span>

namespace Tarv {

class ICapitalShip {
public:
    virtual ~ICapitalShip() = default;

    // The research the definition needs before it can be built.
    virtual std::span<ResearchPrerequisite> GetResearchPrerequisites() = 0;
};

} // namespace Tarv
