#pragma once
// The facet of fighter squads.

#include "entity/model/EntityDefName.h"
#include "facets/ResearchPrerequisite.h"

#include <span>

namespace Tarv {

class ISquad {
public:
    virtual ~ISquad() = default;

    // The research the definition needs before it can be built.
    virtual std::span<ResearchPrerequisite> GetResearchPrerequisites() = 0;
    // The definition of the fighters the squad launches.
    virtual EntityDefName& GetFighterDefName() = 0;
};

} // namespace Tarv
