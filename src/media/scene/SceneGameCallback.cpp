/*
 * Reaches the installed scene callback through the slot InstalledCallback keeps for this type, and
 * sends chat lines to the system-message channel by default.
 */
#include "media/scene/SceneGameCallback.h"

#include "foundation/InstalledCallback.h"
#include "foundation/SystemMessage.h"

namespace Tarv {

void SceneGameCallback::AddSystemChatMessage(std::u16string_view text)
{
    AddSystemMessage(text);
}

SceneGameCallback& GetSceneGame()
{
    return InstalledCallback<SceneGameCallback>::Get();
}

SceneGameCallback* SetSceneGameCallback(SceneGameCallback* callback)
{
    return InstalledCallback<SceneGameCallback>::Set(callback);
}

} // namespace Tarv
