/*
 * Holds the installed scene entity callback as a pointer it does not own, with a default object
 * answering while none is installed.
 */
#include "media/SceneEntityCallback.h"

namespace Tarv {

namespace {

SceneEntityCallback* installedSceneEntities = nullptr;

} // namespace

SceneEntityCallback& GetSceneEntities()
{
    static SceneEntityCallback none;
    return installedSceneEntities ? *installedSceneEntities : none;
}

SceneEntityCallback* SetSceneEntityCallback(SceneEntityCallback* callback)
{
    SceneEntityCallback* previous = installedSceneEntities;
    installedSceneEntities = callback;
    // Lets the caller restore the earlier callback; null if none was installed.
    return previous;
}

} // namespace Tarv
