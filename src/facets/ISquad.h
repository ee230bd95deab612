#pragma once
// The facet of fighter squads.

#include "facets/ResearchPrerequisite.h"

#include <span>

namespace Tarv {

class ISquad {
public:
    virtual ~ISquad() = default;

    // The research the definition needs before it can be built.
    virtual std::span<ResearchPrerequisite> GetResearchPrerequisites() = 0;
};

} // namespace Tarv
