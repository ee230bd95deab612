#pragma once
// The number and clock formats of the interface. Each writes into a buffer
// owned by the function and returns it; the next call overwrites it.

#include <cstdint>

namespace Tarv {

const char16_t* FormatInt(int32_t value);
// Styles 0-8: whole numbers, decimals and percentages (see the table in
// NumberFormat.cpp); another style returns the buffer as it was left.
const char16_t* FormatNumber(int32_t style, double value);
const char16_t* FormatValueByDisplayType(int32_t displayType, double value);

struct ClockTime {
    float seconds = 0.0f;
    float minutes = 0.0f;
    float hours = 0.0f;
};

ClockTime SplitClockTime(float seconds);
const char16_t* FormatClock(const ClockTime& clock);

struct LocalTime {
    int32_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};

LocalTime GetLocalTime();

} // namespace Tarv
