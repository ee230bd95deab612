/*
 * Holds the one installed pointer to the name pools; the setter returns the previous one so that a
 * caller can restore it.
 */
#include "galaxy/scenario/GalaxyNamesCallback.h"

namespace Tarv {

namespace {

const GalaxyNamesCallback* installedNames = nullptr;

} // namespace

const GalaxyNamesCallback* SetGalaxyNamesCallback(const GalaxyNamesCallback* names)
{
    const GalaxyNamesCallback* previous = installedNames;
    installedNames = names;
    return previous;
}

const GalaxyNamesCallback* GetGalaxyNamesCallback()
{
    return installedNames;
}

} // namespace Tarv
