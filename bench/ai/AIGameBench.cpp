// The computer players' games of the AI tests
// (tests/support/ComputerPlayersGame.h): the four players' over its first
// game hour, the two players' over its five minutes. Each gives ticks a
// second of the whole tick, the share of the tick the computer players' AI
// steps take (timed around the AI update system's calls), and the
// allocations per tick once the world is warm (after the first game
// minute). One iteration: the game is the load.
#include "entity/model/Entity.h"
#include "entitytypes/definitions/EntryVehicleDef.h"
#include "entitytypes/system/EntityPool.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IDamageDefinition.h"
#include "facets/presentation/HeldMesh.h"
#include "galaxy/Galaxy.h"
#include "galaxy/systems/AIUpdateCallback.h"
#include "media/mesh/MeshSystem.h"
#include "player/race/IPlayerDef.h"
#include "support/AllocationCounter.h"
#include "support/ComputerPlayersGame.h"
#include "support/Silence.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string_view>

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

void LoadMesh(std::u16string_view name)
{
    HeldMesh held;
    held.Acquire(MeshLoadOptions{}, name);
}

template <class Names>
void LoadMeshes(const Names& names)
{
    for (const auto& name : names)
        LoadMesh(name.View());
}

// What a loading screen would do: the meshes the definitions listed are
// read (as a game start reads them), and the debris meshes and landing
// effects that the definitions name and that a game otherwise first asks
// for mid-game are looked up and read, so that the warm hour does not
// time their first look-up. A name without a file stays looked up. Every
// entity pool makes its first block, which a game otherwise makes at its
// pool's first entity, and the galaxy takes room for as many entities as
// the pools hold.
void LoadNamedFiles(EntityPool& pool, Galaxy& galaxy)
{
    pool.InitPools();
    galaxy.ReserveForPools();
    GetMeshSystem().LoadPendingMeshes();
    const EntitySystem* definitions = GetEntitySystem();
    if (!definitions)
        return;
    for (const EntityManifest& entry : definitions->Manifest()) {
        if (IPlayerDef* race = entry.definition->GetIPlayerDef()) {
            LoadMeshes(race->debrisData.smallMeshNames);
            LoadMeshes(race->debrisData.largeMeshNames);
        }
        if (const IDamage* damage = entry.prototype ? entry.prototype->GetIDamage() : nullptr)
            LoadMeshes(damage->Definition().specificDebrisMeshNames);
        if (auto* vehicle = dynamic_cast<EntryVehicleDef*>(entry.definition))
            vehicle->entryVehicleDefinition.surfaceImpactEffectName.Get();
    }
}

template <class Game>
void PlayAIGame(benchmark::State& state, int32_t ticks)
{
    Bench::Silence quiet;
    for (auto _ : state) {
        state.PauseTiming();
        Game game;
        LoadNamedFiles(game.World().Pool(), game.World().World());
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
