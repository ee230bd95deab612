#include "media/SceneGameCallback.h"

namespace Tarv {

namespace {

SceneGameCallback* installedSceneGame = nullptr;

} // namespace

SceneGameCallback& GetSceneGame()
{
    static SceneGameCallback none;
    return installedSceneGame ? *installedSceneGame : none;
}

SceneGameCallback* SetSceneGameCallback(SceneGameCallback* callback)
{
    SceneGameCallback* previous = installedSceneGame;
    installedSceneGame = callback;
    return previous;
}

} // namespace Tarv
