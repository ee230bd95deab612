/*
 * Reads and swaps the player callback through one shared InstalledCallback slot, so both functions
 * act on the same answerer.
 */
#include "facets/buffs/BuffPlayerCallback.h"

#include "foundation/InstalledCallback.h"

namespace Tarv {

BuffPlayerCallback& GetBuffPlayers()
{
    return InstalledCallback<BuffPlayerCallback>::Get();
}

BuffPlayerCallback* SetBuffPlayerCallback(BuffPlayerCallback* callback)
{
    return InstalledCallback<BuffPlayerCallback>::Set(callback);
}

} // namespace Tarv
