#pragma once
// A bonus a planet can carry. It takes effect from a stage of the planet's
// artifact-level upgrade path, drawn when the bonus is placed from the range
// its definition allows; -1 until then, and a bonus never drawn is always
// in effect.

#include <cstdint>

namespace Tarv {

class IPlanetBonusDefinition;
class RandomStream;

class IPlanetBonus {
public:
    explicit IPlanetBonus(const IPlanetBonusDefinition* definition = nullptr) : definition_(definition) {}
    virtual ~IPlanetBonus() = default;

    // The highest artifact level the bonus may be placed at.
    virtual int32_t GetBonusLevel() const;
    // min(min + trunc(u x (max - min + 1)), max), u from the stream.
    void RollUpgradeLevelNeeded(RandomStream& random);

    const IPlanetBonusDefinition* GetDefinition() const { return definition_; }

    int32_t upgradeLevelNeeded = -1;

private:
    const IPlanetBonusDefinition* definition_;
};

} // namespace Tarv
