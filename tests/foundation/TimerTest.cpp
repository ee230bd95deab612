/*
 * Checks two timers that share one interface but run on different clocks. GameTimer reads the
 * installed game clock and is saved, while RealTimer runs on the machine's monotonic clock and
 * leaves archives untouched. FakeGameClock replaces the global game clock for the length of a test
 * and puts the previous one back, so tests must not depend on a clock left over from another.
 */
#include "foundation/Timer.h"
#include "support/GoldenArchive.h"
#include "support/RecordingArchive.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Tarv {
namespace {

using TestKit::RecordingArchive;

// A game clock the test moves by hand, installed while it lives.
class FakeGameClock final : public GameClockCallback {
public:
    // Keeps the clock it replaces, so that fakes can be nested as long as they are destroyed in
    // reverse order.
    FakeGameClock() : previous_(SetGameClock(this)) {}
    ~FakeGameClock() { SetGameClock(previous_); }
    double GetGameTime() const override { return now; }

    double now = 0.0;

private:
    GameClockCallback* previous_;
};

TEST(Timer, GameTimerFollowsTheGameClock)
{
    FakeGameClock clock;
    GameTimer timer;
    EXPECT_FALSE(timer.IsValid());
    clock.now = 10.0;
    timer.Start();
    EXPECT_TRUE(timer.IsValid());
    EXPECT_EQ(timer.GetStartTime(), 10.0f);
    clock.now = 12.5;
    // The elapsed time is now less the start: 12.5 - 10 = 2.5.
    EXPECT_FLOAT_EQ(timer.GetElapsedSeconds(), 2.5f);
    // A start time later than now gives 0, never a negative time.
    clock.now = 5.0;
    EXPECT_EQ(timer.GetElapsedSeconds(), 0.0f);
    timer.SetStartTime(-1000000.0f);
    // The start lies before zero, so now is added to it: 5 + 1000000. A float still holds this
    // whole number exactly.
    EXPECT_FLOAT_EQ(timer.GetElapsedSeconds(), 1000005.0f);
}

TEST(Timer, NoGameClockMeansTimeZero)
{
    // Holds because no fake clock is alive in this test.
    EXPECT_EQ(GetGameTime(), 0.0);
    GameTimer timer;
    timer.Start();
    EXPECT_EQ(timer.GetStartTime(), 0.0f);
}

TEST(Timer, OnlyTheGameTimerIsSaved)
{
    FakeGameClock clock;
    clock.now = 42.25;
    GameTimer timer;
    timer.Start();
    RecordingArchive archive;
    timer.Write(archive);
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"IsValid 1", "StartTime 42.25"}));
    GameTimer read;
    read.Read(archive);
    EXPECT_TRUE(read.IsValid());
    EXPECT_EQ(read.GetStartTime(), 42.25f);
    EXPECT_TRUE(archive.AtEnd());

    RealTimer realTimer;
    realTimer.Start();
    RecordingArchive nothing;
    realTimer.Write(nothing);
    realTimer.Read(nothing);
    // A real start time would mean nothing in a later run, so both calls must leave the archive
    // empty and raise no error.
    EXPECT_TRUE(nothing.Entries().empty());
    EXPECT_FALSE(nothing.HasError());
}

TEST(Timer, GameTimerInTheFileArchives)
{
    // The same timer in both encodings. The text form names each field, while the binary form
    // holds bare values, one byte for the flag and four for the float, so there the field order
    // alone gives them meaning.
    const TestKit::GoldenCase cases[] = {
        {{false, false}, TestKit::TextArchiveBytes("Timer\r\n"
                                                   "\tIsValid TRUE\r\n"
                                                   "\tStartTime 42.250000\r\n")},
        {{true, false}, TestKit::BinaryArchiveBytes(std::string("\x01", 1) +   // IsValid
                                                    std::string("\x00\x00\x29\x42", 4))}, // StartTime 42.25f
    };
    for (const TestKit::GoldenCase& c : cases) {
        SCOPED_TRACE(TestKit::EncodingName(c.encoding));
        FakeGameClock clock;
        clock.now = 42.25;
        GameTimer timer;
        timer.Start();
        TestKit::ScratchFolder folder;
        TestKit::ExpectWrittenBytes(folder, timer, c.encoding, u"Timer", c.bytes);

        // The clock moves on between saving and loading, so the loaded timer must show 50 - 42.25
        // = 7.75 seconds.
        clock.now = 50.0;
        GameTimer read;
        TestKit::ExpectReadToEnd(folder, read, u"Timer");
        EXPECT_TRUE(read.IsValid());
        EXPECT_FLOAT_EQ(read.GetElapsedSeconds(), 7.75f);
    }
}

TEST(Timer, RealTimerRunsOnTheMonotonicClock)
{
    FakeGameClock clock; // game time must not matter
    clock.now = 1e6;
    RealTimer timer;
    timer.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Slightly less than the 20 ms slept, to leave room for rounding.
    EXPECT_GE(timer.GetElapsedSeconds(), 0.019f);
    // A start taken from the fake clock would be exactly 1e6.
    EXPECT_LT(timer.GetStartTime(), 1e6f);
}

TEST(Timer, CounterToMilliseconds)
{
    const int64_t frequency = Platform::HighResolutionFrequency();
    EXPECT_EQ(CounterToMilliseconds(0), 0);
    // One and a half times the counts per second is 1.5 seconds.
    EXPECT_EQ(CounterToMilliseconds(frequency * 3 / 2), 1500);
    // A counter that has run for years must not overflow on the way.
    const int64_t years = frequency * 60 * 60 * 24 * 365 * 200;
    // With ten million counts per second, 200 years are about 6.3e16 counts. Multiplying that by
    // 1000 before dividing would pass the int64_t limit of about 9.2e18.
    EXPECT_EQ(CounterToMilliseconds(years), int64_t(1000) * 60 * 60 * 24 * 365 * 200);
}

} // namespace
} // namespace Tarv
