#pragma once
// The pieces a dying entity breaks into: its damage definition's random
// large and small pieces, named from its owner's race's debris lists (none
// without an owner or a race), then one piece per mesh of its own.

namespace Tarv {

class DebrisSystem;
class Entity;

void SpawnDeathDebrisOf(DebrisSystem& debris, Entity& dying);

} // namespace Tarv
