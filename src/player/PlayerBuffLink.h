#pragma once
// The players' and the order layer's answers to what buffs and abilities
// ask of them (facets/buffs/BuffPlayerCallback.h), installed by the galaxy.

namespace Tarv {

void InstallPlayerBuffLink();

} // namespace Tarv
