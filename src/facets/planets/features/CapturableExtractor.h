#pragma once
// Whether a planet holds a resource extractor a player may capture: one of
// its resource asteroids carries an extractor whose buffs let it be
// captured and which is not friendly to the player (an extractor without an
// owner is friendly to no one). Capture missions and the computer players'
// planet searches ask it.

#include <cstdint>

namespace Tarv {

class Entity;

bool HasCapturableExtractor(const Entity& planet, int32_t playerIndex);

} // namespace Tarv
