/*
 * Turns numbers, clock times and the platform's calendar time into display text or plain structs.
 * FormatValueByDisplayType maps a display type to a FormatNumber style and so shares its
 * per-thread buffer; FormatInt has its own, and FormatClock uses the static format buffer. Copy a
 * returned text before the next call that writes the same buffer.
 */
#include "foundation/text/NumberFormat.h"

#include "foundation/text/Format.h"
#include "platform/Clock.h"

#include <cmath>

namespace Tarv {

namespace {

constexpr int32_t kNumberBufferCapacity = 256;

} // namespace

const char16_t* FormatInt(int32_t value)
{
    thread_local char16_t buffer[kNumberBufferCapacity];
    FormatText(TextBuffer{buffer, kNumberBufferCapacity}, u"%d", value);
    return buffer;
}

const char16_t* FormatNumber(int32_t style, double value)
{
    thread_local char16_t buffer[kNumberBufferCapacity] = {};
    const TextBuffer out{buffer, kNumberBufferCapacity};
    switch (style) {
    // Floor goes down for negatives too: -1.5 gives -2.
    case 0: FormatText(out, u"%d", static_cast<int32_t>(std::floor(value))); break;
    case 1: FormatText(out, u"%d", static_cast<int32_t>(std::nearbyint(value))); break; // ties to even
    case 2: FormatText(out, u"%.0f", value); break;
    case 3: FormatText(out, u"%.1f", value); break;
    case 4: FormatText(out, u"%.2f", value); break;
    // The value is a fraction: 0.256 gives "26%". The '+' in the next style shows the sign of
    // gains as well.
    case 5: FormatText(out, u"%.0f%%", value * 100.0); break;
    case 6: FormatText(out, u"%+-.0f%%", value * 100.0); break;
    case 7: FormatText(out, u"%.2f%%", value * 100.0); break;
    case 8: FormatText(out, u"%+-.2f%%", value * 100.0); break;
    default: break;
    }
    return buffer;
}

const char16_t* FormatValueByDisplayType(int32_t displayType, double value)
{
    switch (displayType) {
    case 1: return FormatNumber(1, value);
    case 2: return FormatNumber(5, value);
    case 3: return FormatNumber(7, value);
    case 4: return FormatNumber(3, value);
    default: return FormatNumber(0, value);
    }
}

// Wraps whole days, but exactly 86400 stays as 24 hours. 3725 seconds splits into 1, 2 and 5,
// which FormatClock prints as "1:02:05".
ClockTime SplitClockTime(float seconds)
{
    while (seconds > 86400.0f)
        seconds -= 86400.0f;
    ClockTime clock;
    clock.hours = std::floor(seconds / 3600.0f);
    const float rest = seconds - clock.hours * 3600.0f;
    clock.minutes = std::floor(rest / 60.0f);
    clock.seconds = rest - clock.minutes * 60.0f;
    return clock;
}

const char16_t* FormatClock(const ClockTime& clock)
{
    return FormatToStaticBuffer(u"%01.0f:%02.0f:%02.0f", clock.hours, clock.minutes, clock.seconds);
}

LocalTime GetLocalTime()
{
    const Platform::CalendarTime now = Platform::LocalCalendarTime();
    return LocalTime{now.year, now.month, now.dayOfWeek, now.day, now.hour, now.minute, now.second, now.milliseconds};
}

} // namespace Tarv
