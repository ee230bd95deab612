#pragma once
// A start time and the seconds elapsed since. Timer<0> runs on the real
// clock (seconds since start-up) and is never saved: its Read and Write do
// nothing. Timer<1> runs on game time (GameClock.h), stops with the game and
// is saved with it as "IsValid" and "StartTime".

#include "archive/Archivable.h"
#include "archive/Archive.h"
#include "foundation/GameClock.h"
#include "platform/Clock.h"

#include <cstdint>

namespace Tarv {

enum TimerClock : int32_t { kRealTimeClock = 0, kGameTimeClock = 1 };

template <int32_t Clock>
class Timer : public Archivable {
    static_assert(Clock == kRealTimeClock || Clock == kGameTimeClock);

public:
    Timer() = default;
    Timer(const Timer&) = default;
    Timer& operator=(const Timer&) = default;

    // Seconds on this timer's clock.
    static float Now()
    {
        if constexpr (Clock == kRealTimeClock)
            return static_cast<float>(Platform::TickCountMs()) / 1000.0f; // whole seconds stay whole
        else
            return static_cast<float>(GetGameTime());
    }

    void Start()
    {
        isValid_ = true;
        startTime_ = Now();
    }
    // Never negative, also for a start time later than now.
    float GetElapsedSeconds() const
    {
        const float elapsed = Now() - startTime_;
        return elapsed < 0.0f ? 0.0f : elapsed;
    }

    bool IsValid() const { return isValid_; }
    float GetStartTime() const { return startTime_; }
    // Starts the timer at a chosen time (a long-expired one, say).
    void SetStartTime(float startTime)
    {
        isValid_ = true;
        startTime_ = startTime;
    }
    void Invalidate() { isValid_ = false; }

    void Read([[maybe_unused]] Archive& archive) override
    {
        if constexpr (Clock == kGameTimeClock) {
            archive.ReadBool(u"IsValid", isValid_);
            archive.ReadFloat(u"StartTime", startTime_);
        }
    }
    void Write([[maybe_unused]] Archive& archive) override
    {
        if constexpr (Clock == kGameTimeClock) {
            archive.WriteBool(u"IsValid", isValid_);
            archive.WriteFloat(u"StartTime", startTime_);
        }
    }

private:
    bool isValid_ = false;
    float startTime_ = 0.0f;
};

using RealTimer = Timer<kRealTimeClock>;
using GameTimer = Timer<kGameTimeClock>;

// A high-resolution counter value in milliseconds.
int64_t CounterToMilliseconds(int64_t count);

} // namespace Tarv
