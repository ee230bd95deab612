#pragma once
// What the local player is told when a ship or planet module of its own or
// of an ally takes a delivery. Posted on every delivery: the game event
// system's per-type throttle decides what is shown.

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;

// How the local player would describe the ships of a player at an orbit body
// (-1 without a body; 0 a scout ... 6 a large fleet).
int32_t GetFleetDescriptionType(const Entity* body, int32_t playerIndex);
// The identifier of a description's text; empty for an unknown one.
std::u16string_view FleetDescriptionIdentifier(int32_t type);

void PostUnderAttackMessages(const Entity& damaged);

} // namespace Tarv
