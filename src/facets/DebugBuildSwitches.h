#pragma once
// The debug menu's building switches, off in a game. "Instant Build
// Times" makes every build step finish the stage, module, ship or bought
// level under way; "No Slot Restrictions" lets modules be built without
// free slots, lifts the limits on star bases and mines a player may have
// at an orbit body and lets ships be ordered past the supply and
// capital-ship slots.

namespace Tarv {

struct DebugBuildSwitches {
    bool instantBuildTimes = false;
    bool noSlotRestrictions = false;
};

// The program's switches.
DebugBuildSwitches& GetDebugBuildSwitches();

// The share of a build of the time that a step of dt seconds makes: all of
// it with "Instant Build Times" on, or for a time that is not above 0 (no
// infinities).
float GetBuildStep(float dt, float time);

} // namespace Tarv
