/*
 * Forwards getting and replacing the scene game callback to the InstalledCallback holder for that
 * type.
 */
#include "media/SceneGameCallback.h"

#include "foundation/InstalledCallback.h"

namespace Tarv {

SceneGameCallback& GetSceneGame()
{
    return InstalledCallback<SceneGameCallback>::Get();
}

SceneGameCallback* SetSceneGameCallback(SceneGameCallback* callback)
{
    return InstalledCallback<SceneGameCallback>::Set(callback);
}

} // namespace Tarv
