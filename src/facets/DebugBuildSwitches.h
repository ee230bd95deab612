#pragma once
// The debug menu's building switches. "Instant Build Times" makes every
// build step finish the stage, module or ship under way; "No Slot
// Restrictions" lets ships be ordered past the supply and capital-ship
// slots. Off in a game.

namespace Tarv {

struct DebugBuildSwitches {
    bool instantBuildTimes = false;
    bool noSlotRestrictions = false;
};

// The program's switches.
DebugBuildSwitches& GetDebugBuildSwitches();

} // namespace Tarv
