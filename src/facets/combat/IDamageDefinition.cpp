/*
 * Makes the definition's archive code and holds the check that ends each read, which only reports
 * missing debris meshes and leaves the names alone.
 */
#include "facets/combat/IDamageDefinition.h"

#include "foundation/ErrorReport.h"
#include "media/mesh/MeshSystem.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IDamageDefinition)

void IDamageDefinition::CheckDebrisMeshesExist() const
{
    const MeshSystem& meshes = GetMeshSystem();
    for (const DebrisMeshName& name : specificDebrisMeshNames) {
        if (!meshes.MeshExists(name.View()))
            ReportError(u"IDamage debris mesh does not exist: %s", name.View());
    }
}

} // namespace Tarv
