/*
 * Gives each saved galaxy block its label by using the block's value as an index into a table,
 * whose order is checked while compiling.
 */
#include "galaxy/systems/GalaxyBlock.h"

#include <array>
#include <utility>

namespace Tarv {

namespace {

// Block, label, in the order of the saved section.
constexpr std::array<std::pair<GalaxyBlock, std::u16string_view>, kGalaxyBlockCount> kLabels = {{
    {GalaxyBlock::GalaxySetup, u"galaxySetup"},
    {GalaxyBlock::PlayerSystem, u"playerSystem"},
    {GalaxyBlock::Market, u"market"},
    {GalaxyBlock::MarketStats, u"marketStats"},
    {GalaxyBlock::PlanetModuleSystem, u"PlanetModuleSystem"},
    {GalaxyBlock::CapitalShipSystem, u"CapitalShipSystem"},
    {GalaxyBlock::FrigateSystem, u"FrigateSystem"},
    {GalaxyBlock::PirateRaidSystem, u"pirateRaidSystem"},
    {GalaxyBlock::PipCloudContainerSystem, u"pipCloudContainerSystem"},
    {GalaxyBlock::OrbitSystem, u"orbitSystem"},
    {GalaxyBlock::SensorSystem, u"sensorSystem"},
    {GalaxyBlock::PlanetSystem, u"PlanetSystem"},
    {GalaxyBlock::AIUpdateSystem, u"AIUpdateSystem"},
    {GalaxyBlock::DamageSystem, u"damageSystem"},
    {GalaxyBlock::DebrisSystem, u"debrisSystem"},
    {GalaxyBlock::SkyboxRenderer, u"skyboxRenderer"},
}};

// Proves that row i holds the block of value i, which the lookup depends on. Swapped rows stop the
// build, and so does a row left out at the end: it is filled with value 0, which does not match
// its index.
constexpr bool LabelsInValueOrder()
{
    for (size_t i = 0; i < kLabels.size(); ++i) {
        if (static_cast<size_t>(kLabels[i].first) != i)
            return false;
    }
    return true;
}
static_assert(LabelsInValueOrder());

} // namespace

std::u16string_view GalaxyBlockLabel(GalaxyBlock block)
{
    const auto index = static_cast<size_t>(block);
    // A value beyond the table yields an empty label instead of reading past its end.
    return index < kLabels.size() ? kLabels[index].second : std::u16string_view();
}

} // namespace Tarv
