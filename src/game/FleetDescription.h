#pragma once
// How the under-attack messages name a player's ships at an orbit body: a
// scout, a ship, a scouting party, a capital ship, a defence, a small or a
// large fleet. The caller tallies the ships (the galaxy walks the player's
// ships at the orbit body); this decides the kind and gives its text.

#include <cstdint>

namespace Tarv {

struct FleetTally {
    // The orbit body is the local player's or friendly to the local player.
    bool friendly = false;
    int32_t capitalShips = 0;
    int32_t frigates = 0;
    // The sum of the ships' "slotCount".
    int32_t slotCount = 0;
    // Every ship met is a frigate of the Scout role (true for none).
    bool allScouts = true;
};

// 0 scout, 1 ship, 2 scouting party, 3 capital ship, 4 defence, 5 small,
// 6 large; -1 (a fleet) is the caller's answer where there is no orbit body.
int32_t GetFleetDescriptionType(const FleetTally& tally);
// The localised text of a kind, -1 to 7; null for any other value.
const char16_t* GetFleetDescriptionText(int32_t kind);

} // namespace Tarv
