#pragma once
// Clocks: the millisecond tick count measured from the real-time base taken
// at start-up, the high-resolution counter, and the local time of day.
//
// The tick count is the one wall clock the engine's real-time timers read;
// a test installs its own source and moves it by hand, so wall-clock rules
// (respawn times, fades, minimum run times) are checked without waiting.

#include <cstdint>

namespace Tarv::Platform {

struct CalendarTime {
    int32_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};

class TickSource {
public:
    virtual uint32_t TickCountMs() const = 0;

protected:
    ~TickSource() = default;
};

// Milliseconds since the real-time base (or what the installed source
// says); wraps at 32 bits.
uint32_t TickCountMs();
// Installs a source (null: the monotonic clock) and returns the previous.
TickSource* SetTickSource(TickSource* source);
// Monotonic counter and its ticks per second.
int64_t HighResolutionCounter();
int64_t HighResolutionFrequency();
CalendarTime LocalCalendarTime();
// A file time (100-nanosecond units since 1601-01-01, UTC) in local time.
CalendarTime LocalCalendarTimeOfFileTime(int64_t fileTime);

} // namespace Tarv::Platform
