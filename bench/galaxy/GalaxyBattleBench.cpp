// Ships in battle. GalaxyBattle: 8 players with 200 ships each (a cruiser
// and a lancer in turn) at 40 planets of 4 stars; at each planet 20 ships
// of one player face 20 of the next on a ring of 4000 units about it, each
// facing the planet, with no orders. The order AI runs the battle: at its
// slow step (one ship of each kind a tick) a ship keeps up its targets by
// auto-attack and takes its target up as an automatic attack order, whose
// routine closes to range and faces the target; at its fast step (each
// ship every 50 ticks) the ship's banks fire. The damage system delivers,
// regenerates and takes the dead away. Every shot hits and deals its
// damage as it stands. A tick is the galaxy's tick ("ticks/s"); "alive" is
// the ships left when the run ends, "allocations/tick" counts the
// allocations of the warm tick.

#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/presentation/IChangeMesh.h"
#include "foundation/Core.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/Matrix3.h"
#include "galaxy/Galaxy.h"
#include "support/AllocationCounter.h"
#include "support/CombatTesting.h"
#include "support/GalaxyBenchWorld.h"
#include "support/GameSimulationClock.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace Tarv {
namespace {

constexpr int32_t kBattlePlayers = 8;
constexpr int32_t kBattleStars = 4;
constexpr int32_t kBattlePlanetsPerStar = 10;
constexpr int32_t kShipsPerSide = 20;
constexpr float kBattleRing = 4000.0f;

Entity* PlaceFighter(Galaxy& galaxy, Entity& planet, int32_t owner, int32_t slot, int32_t index)
{
    Entity* ship = BenchKit::MakeEntity(galaxy, index % 2 == 0 ? u"CapitalShipCruiser" : u"FrigateLancer");
    ship->GetIPlayerOwned()->SetPlayerIndex(owner, false);
    // One side on each half of the ring, facing the planet.
    const float angle = kPi * (static_cast<float>(slot) + (static_cast<float>(index) + 0.5f) / kShipsPerSide);
    const Vector3 offset{kBattleRing * Cos(angle), 0.0f, kBattleRing * Sin(angle)};
    GalaxyBasis& basis = ship->GetISpatialModification()->GetModifiableBasis();
    basis.position = planet.GetISpatial()->GetBasis().position.Offset(offset);
    basis.orientation = MakeBasisFromForwardUp({-Cos(angle), 0.0f, -Sin(angle)}, {0.0f, 1.0f, 0.0f});
    planet.GetIParent()->AddChild(ship);
    for (IChangeMesh<10>* meshes : {ship->GetCapitalShipChangeMesh(), ship->GetFrigateChangeMesh()}) {
        if (meshes)
            meshes->UpdateMesh();
    }
    return ship;
}

std::vector<int32_t> BuildBattle(Galaxy& galaxy)
{
    std::vector<Entity*> ships;
    int32_t planetIndex = 0;
    for (int32_t s = 0; s < kBattleStars; ++s) {
        Entity* star = BenchKit::PlaceStarAt(galaxy, GalaxyPosition(s, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
        for (int32_t p = 0; p < kBattlePlanetsPerStar; ++p, ++planetIndex) {
            const Vector3 offset{100000.0f * static_cast<float>(p % 5 - 2), 0.0f,
                                 100000.0f * static_cast<float>(p / 5 + 1)};
            Entity* planet = BenchKit::PlacePlanetNear(galaxy, *star, offset);
            for (int32_t side = 0; side < 2; ++side) {
                const int32_t owner = (planetIndex + side) % kBattlePlayers;
                for (int32_t i = 0; i < kShipsPerSide; ++i)
                    ships.push_back(PlaceFighter(galaxy, *planet, owner, side, i));
            }
        }
    }
    galaxy.FlushPendingAdds();
    std::vector<int32_t> ids;
    for (Entity* ship : ships) {
        ship->GetIDamage()->RestoreToMaximum();
        ship->GetIWeaponOwner()->CreateWeapons();
        ids.push_back(ship->id);
    }
    galaxy.FlushPendingAdds();
    galaxy.Start();
    return ids;
}

void GalaxyBattle(benchmark::State& state)
{
    BenchKit::GalaxyBenchWorld& world = BenchKit::TheGalaxyBenchWorld();
    const DamageData savedDamage = GetGameplayConstants().damage;
    TestKit::SetPlainDamage(GetGameplayConstants().damage);
    {
        TestKit::GameSimulationClock clock;
        GetCore().SynchronisedRandom().Seed(7);
        Galaxy galaxy(world.pool);
        BenchKit::PlacePlayers(galaxy, kBattlePlayers);
        const std::vector<int32_t> ships = BuildBattle(galaxy);
        const auto tick = [&] {
            galaxy.Update();
            clock.EndTick();
        };
        // Warm: 10 s, so every ship has chosen and fired and every list has
        // its size.
        for (int32_t i = 0; i < 1000; ++i)
            tick();

        int64_t ticks = 0;
        int64_t allocations = 0;
        for (auto _ : state) {
            const int64_t before = BenchKit::AllocationCount();
            tick();
            allocations += BenchKit::AllocationCount() - before;
            ++ticks;
        }
        int32_t alive = 0;
        for (const int32_t id : ships)
            alive += galaxy.FindEntityByID(id) ? 1 : 0;
        const double perTick = 1.0 / static_cast<double>(ticks > 0 ? ticks : 1);
        state.counters["ships"] = static_cast<double>(ships.size());
        state.counters["alive"] = static_cast<double>(alive);
        state.counters["allocations/tick"] = static_cast<double>(allocations) * perTick;
        state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
    }
    GetGameplayConstants().damage = savedDamage;
}
BENCHMARK(GalaxyBattle)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace Tarv
