/*
 * Forwards getting and replacing the scene's entity callback to InstalledCallback, which keeps the
 * one in use.
 */
#include "media/scene/SceneEntityCallback.h"

#include "foundation/InstalledCallback.h"

namespace Tarv {

SceneEntityCallback& GetSceneEntities()
{
    return InstalledCallback<SceneEntityCallback>::Get();
}

SceneEntityCallback* SetSceneEntityCallback(SceneEntityCallback* callback)
{
    return InstalledCallback<SceneEntityCallback>::Set(callback);
}

} // namespace Tarv
