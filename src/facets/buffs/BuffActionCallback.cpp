/*
 * Reaches the installed answerer through InstalledCallback; setting one hands back the previous,
 * so a caller can restore it.
 */
#include "facets/buffs/BuffActionCallback.h"

#include "foundation/InstalledCallback.h"

namespace Tarv {

BuffActionCallback& GetBuffActions()
{
    return InstalledCallback<BuffActionCallback>::Get();
}

BuffActionCallback* SetBuffActionCallback(BuffActionCallback* callback)
{
    return InstalledCallback<BuffActionCallback>::Set(callback);
}

} // namespace Tarv
