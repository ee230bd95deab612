#pragma once
// The debug menu's switches for abilities and antimatter, off in a game:
// "Instant Ability Cooldowns" ends every cooldown at its next step, "Auto
// Cast Disabled" stops every automatic cast, "Infinite AntiMatter" fills a
// restoring pool at once, and "Force show simulation values" makes the
// queries that may count players' unexecuted commands ignore them.

namespace Tarv {

struct DebugAbilitySwitches {
    bool instantAbilityCooldowns = false;
    bool autoCastDisabled = false;
    bool infiniteAntiMatter = false;
    bool forceShowSimulationValues = false;
};

// The program's switches.
DebugAbilitySwitches& GetDebugAbilitySwitches();

} // namespace Tarv
