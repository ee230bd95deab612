// Playback of a recording: the scripted two-player game on "Duel" played
// by one game alone for 5,000 ticks and saved as a recording, then played
// back by a fresh game from the file, its starting state loaded and each
// tick's checksum checked against the recorded one. An iteration is one
// whole playback, the load included; "ticks/s" counts the ticks played.
// Goal: an hour of a two-player game (360,000 ticks) in under a minute on
// one core, that is 6,000 ticks/s.

#include "support/DuelGame.h"

#include <benchmark/benchmark.h>

namespace Tarv {
namespace {

using Bench::Peers;
using Bench::Silence;

constexpr int32_t kRecordedTicks = 5000;
constexpr int32_t kRecordKind = 4;
constexpr std::u16string_view kName = u"PlaybackBench";

// Recorded once for every run of the benchmark.
bool Record()
{
    Peers game(1);
    Game& alone = *game.games.front();
    while (alone.gameTimeTick < kRecordedTicks)
        game.Frame();
    return alone.SaveGame(kName, kRecordKind, false);
}

void Playback(benchmark::State& state)
{
    Silence silence;
    static const bool recorded = Record();
    if (!recorded) {
        state.SkipWithError("the recording could not be written");
        return;
    }
    int64_t ticks = 0;
    for (auto _ : state) {
        Game game;
        game.Init(false);
        GalaxySetup setup;
        setup.savedGameType = kRecordKind;
        setup.savedGameFileName = kName;
        StartGameCommand start(setup, Bench::DuelLobby(), 0);
        game.Send(start);
        while (game.Recording().HasTicksToPlay())
            game.Update();
        ticks += game.gameTimeTick;
        if (game.Recording().StoppedAtTick() != -1)
            state.SkipWithError("the playback stopped at a checksum");
        game.Shutdown();
    }
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}

BENCHMARK(Playback)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Tarv
