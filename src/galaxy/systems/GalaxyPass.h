#pragma once
// The passes of one galaxy tick, in the order they run, each with its period
// in frames: a pass runs on the frames that are a multiple of its period, so
// every pass runs on frame 0. Passes of period 1 run every frame; some of
// them decide for themselves on which frames they act (the star, star-base
// and planet-module systems every 50, the victory check every 100).
//
// A pass is added by a value here, its row in the schedule (GalaxyPass.cpp)
// and the system that runs it (GalaxySystems.h), or, for the passes
// over the galaxy's own lists, its case in Galaxy::RunOwnPass. An observer, when one is set, hears of
// each pass as it runs and of each entity as it leaves the galaxy; tests
// record the schedule and the order of removals through it.

#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv {

enum class GalaxyPass : int32_t {
    RenderBasis,
    SensorUpdate,
    SensorStagger,
    PlayerResearch,
    PlayerUpdate,
    PlayerRankings,
    CapitalShips,
    OrbitSystem,
    PlanetSystem,
    AIUpdate,
    SpaceMines,
    Stars,
    StarBases,
    Squads,
    SquadBasis,
    EntryVehicles,
    Frigates,
    Damage,
    ShipPhysics,
    CollisionBubbles,
    SmallCraftPhysics,
    AntiMatter,
    Buffs,
    CannonShells,
    Abilities,
    Cargo,
    PirateRaids,
    DebrisStagger,
    PlanetModules,
    Market,
    VictoryCheck,
    DeadPass,
    Flush,
};

inline constexpr int32_t kGalaxyPassCount = static_cast<int32_t>(GalaxyPass::Flush) + 1;

// A pass's time step: its period of 0.01 s frames, formed in double.
inline float PassSeconds(int32_t period)
{
    return static_cast<float>(period * 0.01);
}

struct GalaxyPassPeriod {
    GalaxyPass pass;
    int32_t period;
};

// The passes in tick order with their periods.
std::span<const GalaxyPassPeriod> GalaxySchedule();
std::u16string_view GalaxyPassName(GalaxyPass pass);

class Entity;

class GalaxyObserver {
public:
    virtual void OnPassRun(GalaxyPass /*pass*/, int32_t /*frame*/) {}
    // Just before the entity is given back to its pool.
    virtual void OnEntityReleased(Entity& /*entity*/) {}

protected:
    ~GalaxyObserver() = default;
};

} // namespace Tarv
