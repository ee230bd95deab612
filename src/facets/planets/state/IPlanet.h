#pragma once
// The planet facet.

#include "entity/model/EntityDefName.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv {

class IPlanet {
public:
    virtual ~IPlanet() = default;

    static constexpr int32_t kBonusListCount = 2;

    // The planet-bonus definition names of each of its two bonus lists.
    virtual std::span<EntityDefName> GetPlanetBonusDefNames(int32_t list) = 0;
    virtual int32_t GetArtifactLevelCount() const = 0;
    // Whether players may ever colonise the planet.
    virtual bool IsColonizable() const = 0;
    // The string identifier of the planet's type, as its look names it.
    virtual std::u16string_view GetTypeNameStringID() const = 0;
};

} // namespace Tarv
