#pragma once
// A bonus a planet can carry.

#include <cstdint>

namespace Tarv {

class IPlanetBonus {
public:
    virtual ~IPlanetBonus() = default;

    // The artifact level the bonus belongs to.
    virtual int32_t GetBonusLevel() const = 0;
};

} // namespace Tarv
