/*
 * Both functions use the same InstalledCallback specialisation, so PostGameEvent, which asks the
 * getter each time, reaches the receiver set last.
 */
#include "facets/events/GameEventPostCallback.h"

#include "foundation/InstalledCallback.h"

namespace Tarv {

GameEventPostCallback& GetGameEventPost()
{
    return InstalledCallback<GameEventPostCallback>::Get();
}

GameEventPostCallback* SetGameEventPostCallback(GameEventPostCallback* callback)
{
    return InstalledCallback<GameEventPostCallback>::Set(callback);
}

} // namespace Tarv
