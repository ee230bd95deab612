#pragma once
// The spawn step of a trade port or a refinery: its cargo ships come from
// the ship builder of the orbit body it stands at, placed as any ship that
// builder spawns without a launcher.

namespace Tarv {

class Entity;

// Nothing at an orbit body without a ship builder.
void SpawnCargoShipsAt(Entity& home, Entity* orbitBody);

} // namespace Tarv
