#pragma once
// The frigate facet.

#include "entity/model/DefinitionEnums.h"
#include "facets/ResearchPrerequisite.h"

#include <span>

namespace Tarv {

class IFrigate {
public:
    virtual ~IFrigate() = default;

    // The research the definition needs before it can be built.
    virtual std::span<ResearchPrerequisite> GetResearchPrerequisites() = 0;
    // The definition's roles; an entry may be Invalid.
    virtual std::span<const FrigateRoleType> GetRoleTypes() const = 0;
};

} // namespace Tarv
