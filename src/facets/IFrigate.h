#pragma once
// The frigate facet.

#include "facets/ResearchPrerequisite.h"

#include <span>

namespace Tarv {

class IFrigate {
public:
    virtual ~IFrigate() = default;

    // The research the definition needs before it can be built.
    virtual std::span<ResearchPrerequisite> GetResearchPrerequisites() = 0;
};

} // namespace Tarv
