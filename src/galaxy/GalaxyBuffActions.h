#pragma once
// The galaxy's answers to what buffs and abilities ask of star bases,
// construction, mines, modules and the entities an action makes
// (facets/buffs/BuffActionCallback.h), installed by the galaxy. Each
// question is answered through the facets of the entities it names.

namespace Tarv {

void InstallGalaxyBuffActions();

} // namespace Tarv
