#pragma once
// How a latency is shown wherever players are listed: the one-way time in
// whole milliseconds, coloured from "positive" (50 ms or less) through
// "warning" to "negative" (1000 ms or more).

#include "foundation/math/Color.h"

#include <string>

namespace Tarv {

struct PingText {
    std::u16string text;
    Color colour;
};

PingText FormatPingTimeAndColor(float roundTripSeconds, float alpha);

} // namespace Tarv
