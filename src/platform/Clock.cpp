/*
 * Supplies a millisecond tick count that a tick source can replace, a nanosecond counter and local
 * calendar time. The counters read the steady clock, so setting the system clock does not move
 * them.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace Tarv::Platform {

namespace {

const auto g_realTimeBase = std::chrono::steady_clock::now();
// Read from any thread; installed by tests on the main thread.
std::atomic<TickSource*> g_tickSource{nullptr};

} // namespace

TickSource* SetTickSource(TickSource* source)
{
    // The previous source is returned so that a caller can put it back; null restores the steady
    // clock.
    return g_tickSource.exchange(source);
}

uint32_t TickCountMs()
{
    if (const TickSource* source = g_tickSource.load())
        return source->TickCountMs();
    const auto elapsed = std::chrono::steady_clock::now() - g_realTimeBase;
    // Wraps to 0 after 2^32 ms, about 49.7 days; unsigned differences stay right across one wrap.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

int64_t HighResolutionCounter()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t HighResolutionFrequency()
{
    return 1000000000;
}

namespace {

CalendarTime LocalCalendarTimeOfSeconds(std::time_t seconds, int32_t milliseconds)
{
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1. The weekday stays
    // 0 for Sunday.
    return CalendarTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_wday, local.tm_mday,
                        local.tm_hour,        local.tm_min,     local.tm_sec,  milliseconds};
}

} // namespace

CalendarTime LocalCalendarTime()
{
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return LocalCalendarTimeOfSeconds(std::chrono::system_clock::to_time_t(now), static_cast<int32_t>(ms));
}

CalendarTime LocalCalendarTimeOfFileTime(int64_t fileTime)
{
    // Seconds between 1601-01-01 and 1970-01-01.
    constexpr int64_t kUnixEpochSeconds = 11644473600;
    // A unit is 100 ns: 116444736015000000 gives second 1 of 1970 and, from the remainder 5000000,
    // 500 ms.
    constexpr int64_t kUnitsPerSecond = 10000000;
    const int64_t seconds = fileTime / kUnitsPerSecond - kUnixEpochSeconds;
    const auto ms = static_cast<int32_t>(fileTime % kUnitsPerSecond / 10000);
    return LocalCalendarTimeOfSeconds(static_cast<std::time_t>(seconds), ms);
}

} // namespace Tarv::Platform
