#include "support/LoadingStep.h"

#include "entity/model/Entity.h"
#include "entitytypes/definitions/EntryVehicleDef.h"
#include "entitytypes/system/EntityPool.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IDamageDefinition.h"
#include "facets/presentation/HeldMesh.h"
#include "galaxy/Galaxy.h"
#include "media/mesh/MeshSystem.h"
#include "player/race/IPlayerDef.h"

#include <string_view>

namespace Tarv::BenchKit {
namespace {

void LoadMesh(std::u16string_view name)
{
    HeldMesh held;
    held.Acquire(MeshLoadOptions{}, name);
}

template <class Names>
void LoadMeshes(const Names& names)
{
    for (const auto& name : names)
        LoadMesh(name.View());
}

} // namespace

void LoadingStep(EntityPool& pool, Galaxy& galaxy)
{
    pool.InitPools();
    galaxy.ReserveForPools();
    GetMeshSystem().LoadPendingMeshes();
    const EntitySystem* definitions = GetEntitySystem();
    if (!definitions)
        return;
    for (const EntityManifest& entry : definitions->Manifest()) {
        if (IPlayerDef* race = entry.definition->GetIPlayerDef()) {
            LoadMeshes(race->debrisData.smallMeshNames);
            LoadMeshes(race->debrisData.largeMeshNames);
        }
        if (const IDamage* damage = entry.prototype ? entry.prototype->GetIDamage() : nullptr)
            LoadMeshes(damage->Definition().specificDebrisMeshNames);
        if (auto* vehicle = dynamic_cast<EntryVehicleDef*>(entry.definition))
            vehicle->entryVehicleDefinition.surfaceImpactEffectName.Get();
    }
}

} // namespace Tarv::BenchKit
