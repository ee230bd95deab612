/*
 * Holds one process-wide switch; the last value set is what every caller sees.
 */
#include "entity/model/PresentationState.h"

namespace Tarv {

namespace {

bool g_included = true;

} // namespace

bool IsPresentationStateIncluded()
{
    return g_included;
}

void SetPresentationStateIncluded(bool included)
{
    g_included = included;
}

} // namespace Tarv
