/*
 * Remembers when an entity was last ordered or selected and turns those moments into a highlight
 * strength, measured on the real-time clock.
 */
#include "facets/presentation/IUserInterface.h"

#include "facets/presentation/IUserInterfaceDef.h"
#include "foundation/Timer.h"

#include <algorithm>

namespace Tarv {

namespace {

// 1 at the moment, falling to 0 over the fade.
float FadeSince(float moment, float now)
{
    // 1.5 seconds after the moment gives 0.5; from 3 seconds on the clamp holds it at 0.
    return std::max(0.0f, 1.0f - (now - moment) / IUserInterface::kHighlightFadeSeconds);
}

} // namespace

float IUserInterface::GetZoomMultiple() const
{
    return definition_ ? definition_->minZoomDistanceMult : 1.0f;
}

void IUserInterface::MarkSelected(bool isSelected)
{
    // Selecting an entity that is already selected does not restart its fade.
    if (isSelected && !selected)
        selectionTime = NowSeconds();
    selected = isSelected;
}

float IUserInterface::GetHighlightIntensity() const
{
    const float now = NowSeconds();
    const float orderFade = FadeSince(lastOrderTime, now);
    const float selectionFade = selected ? FadeSince(selectionTime, now) : 0.0f;
    return std::max(orderFade, selectionFade);
}

float IUserInterface::NowSeconds()
{
    return RealTimer::Now();
}

} // namespace Tarv
