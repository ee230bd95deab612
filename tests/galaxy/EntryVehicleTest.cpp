// An entry vehicle in the galaxy: it answers the facets of motion, holds
// its mesh, and keeps and saves its entry facet's state at its place until
// that facet is built; the saved state is outside data.
#include "entity/model/Entity.h"
#include "entity/types/EntryVehicle.h"
#include "facets/ICheckSum.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/ISpatial.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kPodStarPlace(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

TEST(EntryVehicles, KeepTheirStateThroughASaveAndReadItAsOutsideData)
{
    GalaxyScenario scenario;
    Entity* star = scenario.PlaceStar(u"StarYellow", kPodStarPlace);
    Entity* planet = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
    Entity* pod = scenario.PlaceAt(u"EntryVehiclePod", *planet, {2000.0f, 0.0f, 0.0f});
    scenario.Flush();
    ASSERT_NE(pod, nullptr);
    auto& vehicle = static_cast<EntryVehicle&>(*pod);
    EXPECT_EQ(pod->GetISpatial()->GetRadius(), 0.0f);
    vehicle.ApplyMesh();
    EXPECT_EQ(pod->GetISpatial()->GetRadius(), 120.0f);
    EXPECT_EQ(pod->GetIChild()->GetParent(), planet);
    EXPECT_NE(pod->GetIMove(), nullptr);
    EXPECT_EQ(pod->GetIEntryVehicle(), nullptr);
    EXPECT_EQ(pod->GetIOrder(), nullptr);
    vehicle.targetPlanet = planet;
    vehicle.impactPointOffset = GalaxyPositionOffset(GalaxyPositionOffset::kGalaxySpace, {1.0f, 2.0f, 3.0f});
    vehicle.entryState = 1;
    const int32_t sum = pod->GetICheckSum()->ComputeSum();
    const int32_t id = pod->id;
    const int32_t planetId = planet->id;
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        const std::string saved = scenario.Save(binary);
        ASSERT_TRUE(scenario.Load(saved));
        EXPECT_EQ(scenario.Save(binary), saved);
        auto& loaded = static_cast<EntryVehicle&>(*scenario.World().FindEntityByID(id));
        EXPECT_EQ(loaded.targetPlanet, scenario.World().FindEntityByID(planetId));
        EXPECT_EQ(loaded.entryState, 1);
        EXPECT_EQ(loaded.impactPointOffset.offset, (Vector3{1.0f, 2.0f, 3.0f}));
        EXPECT_EQ(loaded.ComputeSum(), sum);
        EXPECT_EQ(loaded.GetRadius(), 120.0f);
    }
    // A target that names no entity is none.
    std::string saved = scenario.Save(false);
    const size_t target = saved.find("TargetPlanet");
    ASSERT_NE(target, std::string::npos);
    const std::string named = "entityID " + std::to_string(planetId);
    const size_t at = saved.find(named, target);
    ASSERT_NE(at, std::string::npos);
    saved.replace(at, named.size(), "entityID 4711");
    scenario.Load(saved);
    EXPECT_EQ(static_cast<EntryVehicle&>(*scenario.World().FindEntityByID(id)).targetPlanet, nullptr);
}

} // namespace
} // namespace Tarv
