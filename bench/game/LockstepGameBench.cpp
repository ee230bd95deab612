// The scripted two-player game on "Duel" (tests/support/LockstepScript.h:
// each player's two cruisers ordered about, research queued) played by
// three games over the in-memory network, one server and two clients in
// this process, against the same galaxy run by one game alone.
//
// LockstepGame/peers:3 runs one frame of every peer an iteration and
// counts the server's "ticks/s"; each of its ticks is three galaxy ticks
// (one a peer) and the command layer around them: the grants, the
// orders, the reports, the pumping and decoding. LockstepGame/peers:1 is
// one game alone, a tick an iteration. Goal: the command layer costs under
// 5 % of a tick, that is three times the alone tick's time plus 5 % covers
// a three-peer tick.

#include "support/DuelGame.h"

#include <benchmark/benchmark.h>

namespace Tarv {
namespace {

using Bench::Peers;
using Bench::Silence;

void LockstepGame(benchmark::State& state)
{
    Silence silence;
    Peers peers(static_cast<int32_t>(state.range(0)));
    Game& server = *peers.games.front();
    // Past the start: the first grants and the first orders.
    while (server.gameTimeTick < 100)
        peers.Frame();
    const int32_t first = server.gameTimeTick;
    for (auto _ : state)
        peers.Frame();
    state.counters["ticks/s"] =
        benchmark::Counter(static_cast<double>(server.gameTimeTick - first), benchmark::Counter::kIsRate);
}

BENCHMARK(LockstepGame)->ArgName("peers")->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Tarv
