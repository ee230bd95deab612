#pragma once
// What abilities ask of space mines (facets/buffs/BuffActionCallback.h),
// answered from the mines' facets and the orbit bodies' knowledge; the
// galaxy's answerer forwards to them.

#include <cstdint>

namespace Tarv {

class Entity;

// Seconds until the mine is active; 0 for anything that is no mine.
float GetMineActivationTimeLeftOf(const Entity& mine);
// The player's mines (and mine-laying modules) at the orbit body, as its
// knowledge counts them; 0 for anything that is no player or orbit body.
int32_t CountSpaceMinesAt(const Entity& player, const Entity& orbitBody);
// Whether the player may lay one more mine at the orbit body: its count
// there is below the body's limit.
bool MayLaySpaceMine(const Entity& player, const Entity& orbitBody);

} // namespace Tarv
