#pragma once
// Clocks: the millisecond tick count measured from the real-time base taken
// at start-up, the high-resolution counter, and the local time of day.

#include <cstdint>

namespace Tarv::Platform {

struct CalendarTime {
    int32_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};

// Milliseconds since the first call (the real-time base); wraps at 32 bits.
uint32_t TickCountMs();
// Monotonic counter and its ticks per second.
int64_t HighResolutionCounter();
int64_t HighResolutionFrequency();
CalendarTime LocalCalendarTime();

} // namespace Tarv::Platform
