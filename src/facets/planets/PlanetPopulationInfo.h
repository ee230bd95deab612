#pragma once
// The population figures of a planet's current Population stage, as its
// growth reads them.

namespace Tarv {

struct PlanetPopulationInfo {
    float maxPopulation = 0.0f;
    // With the owner's research, the planet's bonus and its buffs.
    float modifiedMaxPopulation = 0.0f;
    float growthRate = 0.0f;
    float modifiedGrowthRate = 0.0f;
};

} // namespace Tarv
