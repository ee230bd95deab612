#pragma once
// The blocks of the galaxy's section of a saved game, in the order they are
// saved, each a nested block under its label. Between the blocks before the
// entities and those after them (from kFirstBlockAfterEntities on) the
// galaxy keeps its own values: "spatialRadius", "Center", the entities and
// "nextEntityID".
//
// Each block is the galaxy's own (its setup, the player system, the
// pip-cloud containers, the skybox) or held by the system that names it
// (GalaxySystem.h); a block no system holds yet is saved empty, so the
// layout stays whole while the market and the pirate raids are not part of
// the galaxy. A new block is a value here at its place and its row in
// GalaxyBlock.cpp.

#include <cstdint>
#include <string_view>

namespace Tarv {

enum class GalaxyBlock : int32_t {
    GalaxySetup,
    PlayerSystem,
    Market,
    MarketStats,
    PlanetModuleSystem,
    CapitalShipSystem,
    FrigateSystem,
    PirateRaidSystem,
    PipCloudContainerSystem,
    OrbitSystem,
    SensorSystem,
    PlanetSystem,
    AIUpdateSystem,
    DamageSystem,
    DebrisSystem,
    SkyboxRenderer,
};

inline constexpr int32_t kGalaxyBlockCount = static_cast<int32_t>(GalaxyBlock::SkyboxRenderer) + 1;
inline constexpr GalaxyBlock kFirstBlockAfterEntities = GalaxyBlock::OrbitSystem;

std::u16string_view GalaxyBlockLabel(GalaxyBlock block);

} // namespace Tarv
