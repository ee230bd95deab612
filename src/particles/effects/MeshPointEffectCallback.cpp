/*
 * Scans the point names of a mesh for a pattern and passes each match to a callback, up to a
 * limit. The first overload looks up the entity's current mesh and forwards to the second, which
 * does the work.
 */
#include "particles/effects/MeshPointEffectCallback.h"

#include "foundation/ErrorReport.h"
#include "media/mesh/Mesh.h"
#include "media/scene/SceneEntityCallback.h"
#include "particles/effects/EffectSceneCallback.h"

namespace Tarv {

bool ForEachNamedMeshPoint(const Entity& entity, std::u16string_view label, std::u16string_view pattern,
                           int32_t maxCount, MeshPointEffectCallback& callback)
{
    return ForEachNamedMeshPoint(entity, GetSceneEntities().GetMesh(entity), label, pattern, maxCount, callback);
}

bool ForEachNamedMeshPoint(const Entity& entity, const Mesh* mesh, std::u16string_view label,
                           std::u16string_view pattern, int32_t maxCount, MeshPointEffectCallback& callback)
{
    if (!mesh || !mesh->data.loaded)
        return false;
    int32_t handedOut = 0;
    const auto& points = mesh->data.points;
    for (int32_t i = 0; i < points.Count(); ++i) {
        const std::u16string_view pointName = points[i].dataString.View();
        if (pointName.find(pattern) == std::u16string_view::npos)
            continue;
        // A name that contains the pattern is at least as long as it, so substr cannot throw.
        // "Flair-Smoke" with the pattern "Flair-" gives "Smoke".
        const std::u16string_view effectName = pointName.substr(pattern.size());
        // The loop goes on past the limit so that each surplus point is reported: with maxCount 2
        // and three matches, two reach the callback and the third is an error. The index passed is
        // the point's place in the mesh, not among the matches.
        if (handedOut < maxCount) {
            callback.OnMeshPoint(i, effectName);
            ++handedOut;
        } else {
            ReportError(u"*** No more room for '%s' effect.\n\nEntity: %s\nMesh: %s\nMesh Point: %s\nEffect Name: "
                        u"%s\nMax Count: %d\n",
                        label, GetEffectScene().GetDefinitionName(entity), mesh->data.fileName, pointName,
                        effectName, maxCount);
        }
    }
    // True means the mesh could be searched, even if no point matched.
    return true;
}

} // namespace Tarv
