/*
 * Reads and replaces the one installed culture source through InstalledCallback, so both functions
 * work on the same slot.
 */
#include "facets/planets/culture/CultureSourceCallback.h"

#include "foundation/InstalledCallback.h"

namespace Tarv {

CultureSourceCallback& GetCultureSources()
{
    return InstalledCallback<CultureSourceCallback>::Get();
}

CultureSourceCallback* SetCultureSourceCallback(CultureSourceCallback* callback)
{
    return InstalledCallback<CultureSourceCallback>::Set(callback);
}

} // namespace Tarv
