#pragma once
// The facet of an entity that has abilities: up to five, one per slot.

#include "entity/model/EntityDefName.h"

#include <cstdint>
#include <span>

namespace Tarv {

class IAbilityContainer {
public:
    virtual ~IAbilityContainer() = default;

    static constexpr int32_t kSlotCount = 5;

    // The ability definition names of the owner's definition, slot by slot;
    // an empty name is an empty slot.
    virtual std::span<EntityDefName, kSlotCount> GetAbilityDefNames() = 0;
};

} // namespace Tarv
