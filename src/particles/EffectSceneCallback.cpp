/*
 * Installs and hands out the program's one effect scene callback, both through the slot
 * InstalledCallback keeps for it.
 */
#include "particles/EffectSceneCallback.h"

#include "foundation/InstalledCallback.h"

namespace Tarv {

EffectSceneCallback& GetEffectScene()
{
    return InstalledCallback<EffectSceneCallback>::Get();
}

EffectSceneCallback* SetEffectSceneCallback(EffectSceneCallback* callback)
{
    return InstalledCallback<EffectSceneCallback>::Set(callback);
}

} // namespace Tarv
