#pragma once
// The facet of an entity that launches fighter squads, of up to four types.

#include "entity/model/EntityDefName.h"

#include <cstdint>
#include <span>

namespace Tarv {

class ISquadOwner {
public:
    virtual ~ISquadOwner() = default;

    static constexpr int32_t kSquadTypeCount = 4;

    // The squad definition names of the four squad types; an empty name is
    // an unused type.
    virtual std::span<EntityDefName, kSquadTypeCount> GetSquadDefNames() = 0;
};

} // namespace Tarv
