// Ships in flight. GalaxyFlight: 2,000 ships (a cruiser and a frigate in
// turn, of two players) at 40 planets of 4 stars, 50 to a planet, on a ring
// of 6000 units about it; each is ordered across the ring to a point
// drawn anew each time it arrives, so that paths cross the planet and each
// other: the ships turn, swerve, detour and are pushed apart. A tick is
// the galaxy's tick ("ticks/s"), in which the AI updates run each ship's
// orders once every 50 ticks and its automatic step for one ship a tick;
// the ship physics and collisions run every tenth tick, each time for all
// 2,000 ships. "allocations/tick" counts the
// allocations of the warm tick.
//
// GalaxyPathRequests: the orbit-body path finder on a graph of 200 bodies
// (10 stars of 19 planets each; each planet joined to its star and to the
// next planet of its ring, the stars in a chain with every third one also
// joined to the star after next), all explored by the asking player, who
// may travel between stars. Routes by travel time between bodies drawn at
// random, outside the tick, so each is a search ("paths/s"); "bodies/path"
// is the average route's length.

#include "entity/model/Entity.h"
#include "entitytypes/Planet.h"
#include "facets/IPlayerOwned.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/OrbitBodyFindPathRequest.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/IOrder.h"
#include "facets/planets/IPlanetConnection.h"
#include "facets/presentation/IChangeMesh.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"
#include "galaxy/Galaxy.h"
#include "galaxy/OrbitBodyFindPath.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/AllocationCounter.h"
#include "support/GalaxyBenchWorld.h"
#include "support/GameSimulationClock.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace Tarv {
namespace {

constexpr int32_t kFlightStars = 4;
constexpr int32_t kPlanetsPerStar = 10;
constexpr int32_t kShipsPerPlanet = 50;
constexpr float kRing = 6000.0f;

using BenchKit::PlacePlanetNear;
using BenchKit::PlaceStarAt;

void Join(Galaxy& galaxy, Entity& a, Entity& b)
{
    Entity* connection = BenchKit::MakeEntity(galaxy, u"PlanetConnection");
    IPlanetConnection& link = *connection->GetIPlanetConnection();
    link.endPointA = &a;
    link.endPointB = &b;
    link.type = PlanetConnectionType::PhaseLane;
    link.length =
        Vector3Length(b.GetISpatial()->GetBasis().position.GetOffsetTo(a.GetISpatial()->GetBasis().position));
    a.GetIOrbitBody()->AddConnection(connection);
    b.GetIOrbitBody()->AddConnection(connection);
}

// A point of the ring about the planet, at the angle.
Vector3 RingPoint(float angle)
{
    return {kRing * Cos(angle), 0.0f, kRing * Sin(angle)};
}

struct Flight {
    std::vector<Entity*> planets;
    std::vector<Entity*> ships;
    std::vector<Entity*> shipPlanets;
};

Flight BuildFlight(Galaxy& galaxy)
{
    Flight flight;
    for (int32_t s = 0; s < kFlightStars; ++s) {
        Entity* star = PlaceStarAt(galaxy, GalaxyPosition(s, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
        for (int32_t p = 0; p < kPlanetsPerStar; ++p) {
            // 100000 apart, well clear of each other's wells.
            const Vector3 offset{100000.0f * static_cast<float>(p % 5 - 2), 0.0f,
                                 100000.0f * static_cast<float>(p / 5 + 1)};
            Entity* planet = PlacePlanetNear(galaxy, *star, offset);
            flight.planets.push_back(planet);
            for (int32_t i = 0; i < kShipsPerPlanet; ++i) {
                const bool cruiser = i % 2 == 0;
                Entity* ship = BenchKit::MakeEntity(galaxy, cruiser ? u"CapitalShipCruiser" : u"FrigateLancer");
                ship->GetIPlayerOwned()->SetPlayerIndex((i / 2) % 2, false);
                const float angle = kTwoPi * static_cast<float>(i) / kShipsPerPlanet;
                ship->GetISpatialModification()->GetModifiableBasis().position =
                    planet->GetISpatial()->GetBasis().position.Offset(RingPoint(angle));
                planet->GetIParent()->AddChild(ship);
                for (IChangeMesh<10>* meshes : {ship->GetCapitalShipChangeMesh(), ship->GetFrigateChangeMesh()}) {
                    if (meshes)
                        meshes->UpdateMesh();
                }
                flight.ships.push_back(ship);
                flight.shipPlanets.push_back(planet);
            }
        }
    }
    galaxy.FlushPendingAdds();
    galaxy.Start();
    return flight;
}

void GalaxyFlight(benchmark::State& state)
{
    BenchKit::GalaxyBenchWorld& world = BenchKit::TheGalaxyBenchWorld();
    TestKit::GameSimulationClock clock;
    GetCore().SynchronisedRandom().Seed(7);
    Galaxy galaxy(world.pool);
    BenchKit::PlacePlayers(galaxy, 2);
    const Flight flight = BuildFlight(galaxy);
    // The orders' own draws, apart from the simulation's.
    RandomStream draws(11);
    int64_t orderCount = 0;
    const auto order = [&](size_t i) {
        // Anywhere on the ring.
        const float angle = kTwoPi * draws.NextFloat();
        flight.ships[i]->GetIOrder()->IssueMoveArbitraryOrder(flight.shipPlanets[i], RingPoint(angle), IOrder::kReplace);
        ++orderCount;
    };
    // First across the ring, give or take an eighth of a turn.
    for (size_t i = 0; i < flight.ships.size(); ++i) {
        const float angle =
            kTwoPi * static_cast<float>(i % kShipsPerPlanet) / kShipsPerPlanet + kPi + 0.5f * (draws.NextFloat() - 0.5f);
        flight.ships[i]->GetIOrder()->IssueMoveArbitraryOrder(flight.shipPlanets[i], RingPoint(angle), IOrder::kReplace);
    }
    int64_t moving = 0;
    int64_t samples = 0;
    const auto tick = [&] {
        for (size_t i = 0; i < flight.ships.size(); ++i) {
            if (!flight.ships[i]->GetIOrder()->HasCurrentOrder())
                order(i);
        }
        galaxy.Update();
        clock.EndTick();
    };
    // Warm: 50 s, so the first ships have arrived and been ordered on,
    // and every list has its size.
    for (int32_t i = 0; i < 5000; ++i)
        tick();
    orderCount = 0;

    int64_t ticks = 0;
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = BenchKit::AllocationCount();
        tick();
        allocations += BenchKit::AllocationCount() - before;
        if (ticks % 100 == 0) {
            for (const Entity* ship : flight.ships)
                moving += ship->GetIMove()->IsEmpty() ? 0 : 1;
            ++samples;
        }
        ++ticks;
    }
    const double perTick = 1.0 / static_cast<double>(ticks > 0 ? ticks : 1);
    state.counters["ships"] = static_cast<double>(flight.ships.size());
    state.counters["planets"] = static_cast<double>(flight.planets.size());
    state.counters["moving"] = static_cast<double>(moving) / static_cast<double>(samples > 0 ? samples : 1);
    state.counters["orders/tick"] = static_cast<double>(orderCount) * perTick;
    state.counters["allocations/tick"] = static_cast<double>(allocations) * perTick;
    state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}
BENCHMARK(GalaxyFlight)->Unit(benchmark::kMicrosecond);

constexpr int32_t kGraphStars = 10;
constexpr int32_t kGraphPlanetsPerStar = 19;

std::vector<Entity*> BuildGraph(Galaxy& galaxy)
{
    std::vector<Entity*> bodies;
    std::vector<Entity*> stars;
    for (int32_t s = 0; s < kGraphStars; ++s) {
        Entity* star = PlaceStarAt(galaxy, GalaxyPosition(s % 5, s / 5, 0, {50000.0f, 50000.0f, 50000.0f}));
        stars.push_back(star);
        bodies.push_back(star);
        Entity* previous = nullptr;
        Entity* first = nullptr;
        for (int32_t p = 0; p < kGraphPlanetsPerStar; ++p) {
            const float angle = kTwoPi * static_cast<float>(p) / kGraphPlanetsPerStar;
            const float distance = 200000.0f + 20000.0f * static_cast<float>(p % 3);
            Entity* planet = PlacePlanetNear(galaxy, *star, {distance * Cos(angle), 0.0f, distance * Sin(angle)});
            bodies.push_back(planet);
            Join(galaxy, *planet, *star);
            if (previous)
                Join(galaxy, *previous, *planet);
            else
                first = planet;
            previous = planet;
        }
        Join(galaxy, *previous, *first);
    }
    for (int32_t s = 0; s + 1 < kGraphStars; ++s) {
        Join(galaxy, *stars[static_cast<size_t>(s)], *stars[static_cast<size_t>(s + 1)]);
        if (s % 3 == 0 && s + 2 < kGraphStars)
            Join(galaxy, *stars[static_cast<size_t>(s)], *stars[static_cast<size_t>(s + 2)]);
    }
    galaxy.FlushPendingAdds();
    for (Entity* body : bodies)
        body->GetIOrbitBody()->Knowledge().GetPlayerInfo(0)->isExplored = true;
    return bodies;
}

void GalaxyPathRequests(benchmark::State& state)
{
    BenchKit::GalaxyBenchWorld& world = BenchKit::TheGalaxyBenchWorld();
    TestKit::GameSimulationClock clock;
    Galaxy galaxy(world.pool);
    BenchKit::PlacePlayers(galaxy, 2);
    const std::vector<Entity*> bodies = BuildGraph(galaxy);
    RandomStream draws(13);
    std::vector<OrbitBodyFindPathRequest> requests(1000);
    for (OrbitBodyFindPathRequest& request : requests) {
        request.start = bodies[static_cast<size_t>(draws.RandomIndex(static_cast<int32_t>(bodies.size())))];
        request.goal = bodies[static_cast<size_t>(draws.RandomIndex(static_cast<int32_t>(bodies.size())))];
        request.player = galaxy.Players().GetPlayer(0);
        request.costModel = OrbitBodyFindPathRequest::kTravelTime;
    }
    OrbitBodyFindPath& finder = galaxy.PathFinder();
    EntityList path;
    int64_t searches = 0;
    int64_t found = 0;
    int64_t length = 0;
    for (auto _ : state) {
        for (const OrbitBodyFindPathRequest& request : requests) {
            path.Clear();
            if (finder.FindPath(&path, request) == OrbitBodyFindPathRequest::kFound) {
                ++found;
                length += path.Count();
            }
            ++searches;
        }
    }
    state.counters["bodies"] = static_cast<double>(bodies.size());
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(searches > 0 ? searches : 1);
    state.counters["bodies/path"] = static_cast<double>(length) / static_cast<double>(found > 0 ? found : 1);
    state.counters["paths/s"] = benchmark::Counter(static_cast<double>(searches), benchmark::Counter::kIsRate);
}
BENCHMARK(GalaxyPathRequests)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace Tarv
