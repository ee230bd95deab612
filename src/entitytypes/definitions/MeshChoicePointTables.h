#pragma once
// The point tables of a definition's mesh choices that its file does not
// hold: each is filled from its mesh the first time an entity of the
// definition shows that mesh, and shared by every entity that shows it.
// A definition that never bombs or shows exhaust leaves those tables empty.

#include "facets/buffs/IBuffContainerDef.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/presentation/IChangeMeshDef.h"
#include "particles/effects/ExhaustParticleEffect.h"

#include <array>

namespace Tarv {

struct MeshChoicePoints {
    IBuffContainerDef buffs;
    BombEffectPoints bombs;
    ExhaustPointCache exhaust;
};

// One per choice the change-mesh list can hold.
using MeshChoicePointTables = std::array<MeshChoicePoints, IChangeMeshDef<10>::kMaxMeshNameInfos>;
static_assert(IChangeMeshDef<10>::kMaxMeshNameInfos == IChangeMeshDef<25>::kMaxMeshNameInfos);

} // namespace Tarv
