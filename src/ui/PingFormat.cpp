/*
 * Halves a round trip into a one-way time and turns it into rounded text and a blended colour.
 */
#include "ui/PingFormat.h"

#include "foundation/text/Format.h"
#include "ui/InterfaceColors.h"

#include <algorithm>

namespace Tarv {

PingText FormatPingTimeAndColor(float roundTripSeconds, float alpha)
{
    const float milliseconds = roundTripSeconds * 0.5f * 1000.0f;
    // A round trip of 0.3 s gives 150 ms and t = 850 / 950, about 0.89. The clamp limits the
    // colour, not the number shown.
    const float t = std::clamp((1000.0f - milliseconds) / 950.0f, 0.0f, 1.0f);
    const Color colour = Color::LerpThroughMiddle(FadedBy(GetInterfaceColor(u"negative"), alpha),
                                                  FadedBy(GetInterfaceColor(u"warning"), alpha),
                                                  FadedBy(GetInterfaceColor(u"positive"), alpha), t);
    return {FormatString(u"%.0f", static_cast<double>(milliseconds)), colour};
}

} // namespace Tarv
