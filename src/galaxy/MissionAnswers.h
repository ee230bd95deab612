#pragma once
// What buffs ask of the computer players' missions.

namespace Tarv {

class Entity;

// The entity is a roster member of a mine-laying mission.
bool IsMemberOfBuildMinesMission(const Entity& entity);

} // namespace Tarv
