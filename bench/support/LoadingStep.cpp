/*
 * Warms up the pools, the galaxy and the meshes, then walks the manifest of the current entity
 * system for what its definitions name. That system has to be set beforehand, or the walk is
 * skipped and only the first three steps are done.
 */
#include "support/LoadingStep.h"

#include "entity/model/Entity.h"
#include "entitytypes/definitions/EntryVehicleDef.h"
#include "entitytypes/system/EntityPool.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IDamageDefinition.h"
#include "galaxy/Galaxy.h"
#include "galaxy/systems/DebrisSystem.h"
#include "media/mesh/MeshSystem.h"
#include "player/race/IPlayerDef.h"

#include <string_view>

namespace Tarv::BenchKit {
namespace {

// Each piece of these names then shares the mesh kept.
template <class Names>
void KeepDebrisMeshes(Galaxy& galaxy, const Names& names)
{
    for (const auto& name : names)
        galaxy.Debris().KeepMesh(name.View());
}

} // namespace

void LoadingStep(EntityPool& pool, Galaxy& galaxy)
{
    pool.InitPools();
    // Comes after InitPools because the room taken follows what the pools hold.
    galaxy.ReserveForPools();
    GetMeshSystem().LoadPendingMeshes();
    const EntitySystem* definitions = GetEntitySystem();
    if (!definitions)
        return;
    for (const EntityManifest& entry : definitions->Manifest()) {
        if (IPlayerDef* race = entry.definition->GetIPlayerDef()) {
            KeepDebrisMeshes(galaxy, race->debrisData.smallMeshNames);
            KeepDebrisMeshes(galaxy, race->debrisData.largeMeshNames);
        }
        // An entry may have no prototype, and a prototype may have no damage facet; either way
        // there are no debris names to keep.
        if (const IDamage* damage = entry.prototype ? entry.prototype->GetIDamage() : nullptr)
            KeepDebrisMeshes(galaxy, damage->Definition().specificDebrisMeshNames);
        // The result of Get is dropped: the call is made for the lookup alone.
        if (auto* vehicle = dynamic_cast<EntryVehicleDef*>(entry.definition))
            vehicle->entryVehicleDefinition.surfaceImpactEffectName.Get();
    }
}

} // namespace Tarv::BenchKit
