#pragma once
// The frigate facet.

#include "entity/model/DefinitionEnums.h"
#include "facets/ResearchPrerequisite.h"

#include <cstdint>
#include <span>

namespace Tarv {

class IFrigate {
public:
    virtual ~IFrigate() = default;

    // The research the definition needs before it can be built.
    virtual std::span<ResearchPrerequisite> GetResearchPrerequisites() = 0;
    // The definition's roles; an entry may be Invalid.
    virtual std::span<const FrigateRoleType> GetRoleTypes() const = 0;
    // A built frigate enters the game: its weapon level (0 to 2) chooses
    // its weapons and every per-level value, then it is set up for the
    // player.
    virtual void InitializeAtLevel(int32_t playerIndex, int32_t level) = 0;
};

} // namespace Tarv
