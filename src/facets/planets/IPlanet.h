#pragma once
// The planet facet.

#include "entity/model/EntityDefName.h"

#include <cstdint>
#include <span>

namespace Tarv {

class IPlanet {
public:
    virtual ~IPlanet() = default;

    static constexpr int32_t kBonusListCount = 2;

    // The planet-bonus definition names of each of its two bonus lists.
    virtual std::span<EntityDefName> GetPlanetBonusDefNames(int32_t list) = 0;
    virtual int32_t GetArtifactLevelCount() const = 0;
};

} // namespace Tarv
