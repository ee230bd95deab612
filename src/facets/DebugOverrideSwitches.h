#pragma once
// The debug menu's override switches for combat and planets, off in a
// game: "Damage Disabled" spares planets every bombing and keeps their
// under-attack notices quiet, "Weapons Disabled" stops every attacker from
// giving its banks targets (so nothing fires), and "Max Planet Population"
// keeps every planet's population at its maximum with research.

namespace Tarv {

struct DebugOverrideSwitches {
    bool damageDisabled = false;
    bool weaponsDisabled = false;
    bool maxPlanetPopulation = false;
};

// The program's switches.
DebugOverrideSwitches& GetDebugOverrideSwitches();

} // namespace Tarv
