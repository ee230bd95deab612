#pragma once
// The facet of a star base's upgrade line.

#include "facets/ResearchPrerequisite.h"

#include <span>

namespace Tarv {

class IStarBaseUpgrade {
public:
    virtual ~IStarBaseUpgrade() = default;

    // The research the definition needs before it can be built.
    virtual std::span<ResearchPrerequisite> GetResearchPrerequisites() = 0;
};

} // namespace Tarv
