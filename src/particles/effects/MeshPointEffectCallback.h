#pragma once
// Named effect points of an entity's mesh. A mesh point whose name holds a
// pattern ("Flair-", "Build...") marks where an effect goes; the rest of
// the name, past the pattern's length, names the effect. Flair effects,
// build effects and mesh changes place their effects this way.

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class Mesh;

class MeshPointEffectCallback {
public:
    virtual void OnMeshPoint(int32_t pointIndex, std::u16string_view effectName) = 0;

protected:
    ~MeshPointEffectCallback() = default;
};

// Hands out, in point order, the points whose name contains the pattern, at
// most maxCount of them; each further one is reported under the label
// ("*** No more room for 'Flair' effect..."). False when the entity's mesh
// is missing or not loaded.
bool ForEachNamedMeshPoint(const Entity& entity, std::u16string_view label, std::u16string_view pattern,
                           int32_t maxCount, MeshPointEffectCallback& callback);
// The same over a mesh the caller holds.
bool ForEachNamedMeshPoint(const Entity& entity, const Mesh* mesh, std::u16string_view label,
                           std::u16string_view pattern, int32_t maxCount, MeshPointEffectCallback& callback);

} // namespace Tarv
