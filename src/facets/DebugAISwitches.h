#pragma once
// The debug menu's switches for the computer players, off in a game: "AI
// Disabled" stops every computer player's planning and drops its missions,
// "Auto Attack Disabled" keeps the planets' forces from taking up siege
// ships, "AI Always Accept Alliances" has every computer player take up
// every treaty offered and break none; the engine's automatic behaviour is
// on unless the menu turns it off.

namespace Tarv {

struct DebugAISwitches {
    bool aiDisabled = false;
    bool autoAttackDisabled = false;
    bool alwaysAcceptAlliances = false;
    bool automaticBehaviour = true;
};

// The program's switches.
DebugAISwitches& GetDebugAISwitches();

} // namespace Tarv
