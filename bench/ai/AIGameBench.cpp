// The computer players' games of the AI tests
// (tests/support/ComputerPlayersGame.h): the four players' over its first
// game hour, the two players' over its five minutes. Each gives ticks a
// second of the whole tick, the share of the tick the computer players' AI
// steps take (timed around the AI update system's calls), and the
// allocations per tick once the world is warm (after the first game
// minute). One iteration: the game is the load.
#include "entity/model/Entity.h"
#include "galaxy/Galaxy.h"
#include "galaxy/systems/AIUpdateCallback.h"
#include "support/AllocationCounter.h"
#include "support/ComputerPlayersGame.h"
#include "support/LoadingStep.h"
#include "support/Silence.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace Tarv {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t kWarmTicks = 6000;

// Forwards the AI update system's calls to the computer players, timing
// them.
class TimedAIUpdate final : public AIUpdateCallback {
public:
    TimedAIUpdate() : inner_(&InstalledAIUpdate::Get()) { InstalledAIUpdate::Set(this); }
    ~TimedAIUpdate() override { InstalledAIUpdate::Set(inner_); }
    TimedAIUpdate(const TimedAIUpdate&) = delete;
    TimedAIUpdate& operator=(const TimedAIUpdate&) = delete;

    void UpdatePlanet(Entity& planet) override { Timed([&] { inner_->UpdatePlanet(planet); }); }
    void UpdatePlayer(Entity& player) override { Timed([&] { inner_->UpdatePlayer(player); }); }
    void UpdateAllianceOffers(Entity& player) override { Timed([&] { inner_->UpdateAllianceOffers(player); }); }

    double Seconds() const { return std::chrono::duration<double>(spent_).count(); }

private:
    template <class Step>
    void Timed(Step step)
    {
        const Clock::time_point start = Clock::now();
        step();
        spent_ += Clock::now() - start;
    }

    AIUpdateCallback* inner_;
    Clock::duration spent_{};
};

template <class Game>
void PlayAIGame(benchmark::State& state, int32_t ticks)
{
    Bench::Silence quiet;
    for (auto _ : state) {
        state.PauseTiming();
        Game game;
        BenchKit::LoadingStep(game.World().Pool(), game.World().World());
        TimedAIUpdate timed;
        game.Run(kWarmTicks);
        game.World().ReserveTrace(ticks - kWarmTicks);
        const Clock::time_point start = Clock::now();
        state.ResumeTiming();
        int64_t allocations = 0;
        {
            const BenchKit::AllocationSpan warm;
            game.Run(ticks - kWarmTicks);
            allocations = warm.Count();
        }
        state.PauseTiming();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        const auto played = static_cast<double>(ticks - kWarmTicks);
        state.counters["ticks/s"] = played / seconds;
        state.counters["ai_share"] = timed.Seconds() / seconds;
        state.counters["allocs/tick"] = static_cast<double>(allocations) / played;
        state.ResumeTiming();
    }
}

void AIGame(benchmark::State& state)
{
    PlayAIGame<TestKit::FourComputerPlayersGame>(state, TestKit::FourComputerPlayersGame::kMaxTicks);
}
BENCHMARK(AIGame)->Iterations(1)->Unit(benchmark::kSecond);

void AIDuel(benchmark::State& state)
{
    PlayAIGame<TestKit::TwoComputerPlayersGame>(state, TestKit::TwoComputerPlayersGame::kTicks);
}
BENCHMARK(AIDuel)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
} // namespace Tarv
