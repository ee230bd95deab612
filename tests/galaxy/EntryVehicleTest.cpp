// Entry vehicles in the galaxy: a pod ("EntryVehiclePod", mesh radius 120)
// launched by a frigate of player 0 at the point of a Terran planet's
// surface facing it (planet mesh radius 1000, spatial radius 1500). It
// descends under its move queue; it lands once it is less than 0.75 x
// (1500 - 1000) = 375 deep past both meshes, and leaves when its moves are
// done. The galaxy steps every vehicle every 10 ticks. Saved state is
// outside data.
#include "entity/model/Entity.h"
#include "entitytypes/EntryVehicle.h"
#include "facets/ICheckSum.h"
#include "facets/IPlayerOwned.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/spawned/IEntryVehicle.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kPodStarPlace(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

// The constructor builds one small galaxy for each test: star, planet, then a ship beside the
// planet. The pointers name entities of that galaxy and are not renewed by a load, so a test that
// loads keeps ids and looks its entities up again.
class PodWorld : public testing::Test {
protected:
    PodWorld()
    {
        scenario.PlaceTravellingPlayers(2);
        star = scenario.PlaceStar(u"StarYellow", kPodStarPlace);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        // The ship stands off the planet along x alone, which is what lets a test expect exactly
        // zero y and z for the impact point.
        ship = scenario.PlaceShip(u"FrigateLancer", *planet, {3000.0f, 0.0f, 0.0f}, 0);
        scenario.Flush();
        scenario.World().Start();
    }

    // Flushes before handing the pod out, so a test can read the pod and the planet's incoming
    // list without running a tick.
    Entity* Launch()
    {
        Entity* pod = scenario.LaunchEntryVehicle(u"EntryVehiclePod", *ship, *planet);
        scenario.Flush();
        return pod;
    }
    IPlanet& Planet() { return *planet->GetIPlanet(); }

    GalaxyScenario scenario;
    Entity* star = nullptr;
    Entity* planet = nullptr;
    Entity* ship = nullptr;
};

TEST_F(PodWorld, ALaunchedVehicleStartsAtItsLauncherTowardThePlanet)
{
    Entity* pod = Launch();
    ASSERT_NE(pod, nullptr);
    IEntryVehicle& entry = *pod->GetIEntryVehicle();
    EXPECT_EQ(entry.GetEntryState(), IEntryVehicle::kDescending);
    EXPECT_EQ(entry.GetTargetPlanet(), planet);
    EXPECT_EQ(pod->GetIChild()->GetParent(), planet);
    EXPECT_EQ(TestKit::IdsOf(Planet().incomingEntryVehicles), std::vector<int32_t>{pod->id});
    // No tick has run since the launch, so the two positions are compared exactly and the moves
    // are still queued.
    EXPECT_EQ(pod->GetISpatial()->GetBasis().position, ship->GetISpatial()->GetBasis().position);
    EXPECT_FALSE(pod->GetIMove()->IsEmpty());
    EXPECT_EQ(pod->GetISpatial()->GetRadius(), 120.0f);
    // The impact point lies on the surface facing the launcher.
    const Vector3 toImpact = entry.GetImpactPoint().GetOffsetTo(planet->GetISpatial()->GetBasis().position);
    EXPECT_GT(toImpact.x, 0.0f);
    EXPECT_EQ(toImpact.y, 0.0f);
    EXPECT_EQ(toImpact.z, 0.0f);
}

TEST_F(PodWorld, AVehicleDescendsLandsAndLeavesThePlanet)
{
    Entity* pod = Launch();
    // Kept apart from the pointer, which must not be followed once the pod has left. The loop
    // looks the id up before each read through it.
    const int32_t id = pod->id;
    std::vector<int32_t> states;
    // Ten ticks a pass match the galaxy's step for vehicles, so no state between two steps is
    // missed. The 2000 ticks only bound the loop should the pod never land.
    for (int32_t tick = 0; tick < 2000 && scenario.World().FindEntityByID(id); tick += 10) {
        const int32_t state = pod->GetIEntryVehicle()->GetEntryState();
        // Only changes are noted: 0, 0, 0, 1, 1 becomes {0, 1}, and a fall back to descending
        // would show as a third entry.
        if (states.empty() || states.back() != state)
            states.push_back(state);
        scenario.RunTicks(10);
    }
    EXPECT_EQ(scenario.World().FindEntityByID(id), nullptr) << "it landed";
    EXPECT_EQ(states, (std::vector<int32_t>{0, 1})) << "descending, then landing";
    EXPECT_TRUE(Planet().incomingEntryVehicles.IsEmpty());
}

TEST_F(PodWorld, AVehicleWithoutAPlanetLeavesAtItsNextStep)
{
    Entity* pod = Launch();
    pod->GetIEntryVehicle()->ForgetPlanet(planet);
    // Stepped by hand instead of by ticks: the removal is then still pending, and the pod can be
    // asked for its last state.
    pod->GetIEntryVehicle()->Update();
    EXPECT_TRUE(scenario.World().IsEntityPendingRemoval(pod));
    EXPECT_EQ(pod->GetIEntryVehicle()->GetEntryState(), IEntryVehicle::kFinished);
}

TEST_F(PodWorld, VehiclesKeepTheirStateThroughASaveAndReadItAsOutsideData)
{
    Entity* pod = Launch();
    scenario.RunTicks(20);
    // Taken from the running pod after two vehicle steps; the pod read back from either format has
    // to give the same sum.
    const int32_t sum = pod->GetICheckSum()->ComputeSum();
    const int32_t id = pod->id;
    const int32_t planetId = planet->id;
    const int32_t starId = star->id;
    // The binary round starts from the galaxy the text round loaded, so a loss in the first would
    // carry into the second.
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        ASSERT_TRUE(scenario.Reload(binary));
        Entity* loaded = scenario.World().FindEntityByID(id);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetIEntryVehicle()->GetTargetPlanet(), scenario.World().FindEntityByID(planetId));
        EXPECT_EQ(loaded->GetIEntryVehicle()->GetEntryState(), IEntryVehicle::kDescending);
        EXPECT_EQ(loaded->GetICheckSum()->ComputeSum(), sum);
        EXPECT_EQ(loaded->GetISpatial()->GetRadius(), 120.0f);
    }
    const std::string good = scenario.Save(false);
    struct Damage {
        const char* title;
        std::string from;
        std::string to;
        // Whether the pod still has a target after the load. Losing it leaves the state at
        // descending (0), while an unknown state reads as finished and keeps the target.
        bool targetKept;
        int32_t state;
    };
    const Damage cases[] = {
        {"a target that names no entity", "entityID " + std::to_string(planetId), "entityID 4711", false, 0},
        {"a target that is no planet", "entityID " + std::to_string(planetId), "entityID " + std::to_string(starId),
         false, 0},
        {"an unknown entry state", "EntryState 0", "EntryState 7", true, IEntryVehicle::kFinished},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.title);
        // Each case damages its own copy, so the damages do not add up.
        std::string saved = good;
        // The search starts at the pod's target, since the planet's id may stand earlier in the
        // save. If that label is absent, the inner search gives npos, the outer one then finds
        // nothing either, and the check below stops the test.
        const size_t at = saved.find(c.from, saved.find("TargetPlanet"));
        ASSERT_NE(at, std::string::npos);
        saved.replace(at, c.from.size(), c.to);
        scenario.Load(saved);
        Entity* loaded = scenario.World().FindEntityByID(id);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetIEntryVehicle()->GetTargetPlanet() != nullptr, c.targetKept);
        EXPECT_EQ(loaded->GetIEntryVehicle()->GetEntryState(), c.state);
    }
}

} // namespace
} // namespace Tarv
