/*
 * Forwards the effects' questions about entities and views to the callback held by
 * InstalledCallback, and turns an entity's render basis plus an offset into a galaxy position,
 * asking for the basis on each call.
 */
#include "particles/effects/EffectSceneCallback.h"

#include "foundation/InstalledCallback.h"
#include "foundation/space/GalaxyPositionOffset.h"

namespace Tarv {

EffectSceneCallback& GetEffectScene()
{
    return InstalledCallback<EffectSceneCallback>::Get();
}

GalaxyPosition RenderPositionWithOffset(const Entity& entity, const GalaxyPositionOffset& offset)
{
    const GalaxyBasis basis = GetEffectScene().GetRenderBasis(entity);
    return offset.Apply(basis.position, basis.orientation);
}

EffectSceneCallback* SetEffectSceneCallback(EffectSceneCallback* callback)
{
    return InstalledCallback<EffectSceneCallback>::Set(callback);
}

} // namespace Tarv
