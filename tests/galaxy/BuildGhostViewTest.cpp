// What a galaxy view draws at a factory building a ship and above a
// planet just colonised: the ghost of the ship's prototype at the
// factory's ship-build point, as far along as the request, and the
// colonisation marker out along the planet mesh's "Above" point. Drawing
// changes nothing in the simulation.
//
// Player 0 owns a planet holding a frigate yard module and the foundry
// star base, whose first stage halves build times. Two lancers are
// ordered: the foundry (first among the factories) builds the first, the
// yard the second. A lancer takes 30 s, so a step of the planet pass
// (0.5 s every 50 ticks) takes it 1/60 along at the yard and 1/30 at the
// foundry.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityDefName.h"
#include "entitytypes/definitions/PlanetDef.h"
#include "entitytypes/definitions/PlanetModuleOrbitDef.h"
#include "facets/IPlayerOwned.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IBuildEffectHolder.h"
#include "facets/production/IShipBuilder.h"
#include "foundation/GameClock.h"
#include "foundation/Timer.h"
#include "galaxy/view/GalaxyView.h"
#include "media/mesh/Mesh.h"
#include "media/scene/CoronaSystem.h"
#include "media/scene/SceneEffects.h"
#include "media/scene/SceneEntityCallback.h"
#include "player/PlayerFacet.h"
#include "support/FakeOwnerThemeBrushes.h"
#include "support/GalaxyScenario.h"
#include "support/ParticleTesting.h"
#include "support/PlayerTesting.h"
#include "support/RenderTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

const GalaxyPosition kGhostStar(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
const Vector3 kGhostPlanet{30000.0f, 0.0f, 0.0f};
const Vector3 kGhostEyeFromPlanet{0.0f, 0.0f, -20000.0f};

void AddGhostViewMesh(TestKit::RenderBench& render, const std::string& name)
{
    const std::string path = std::string(TEST_DATA_DIR) + "/galaxyview/Mesh/" + name + ".mesh";
    render.root.AddFile("Mesh/" + name + ".mesh", TestKit::ReadFileBytes(path));
}

// The marker fades in over a second and then stays; it stands 5 units
// beyond its attach point.
constexpr const char* kGhostViewCoronas =
    "\xEF\xBB\xBFTXT\r\nstarInfo\r\n\ttextureName \"\"\r\n\tradiusMultiplier 2.000000\r\n"
    "planetInfo\r\n\ttextureName \"\"\r\n\tradiusMultiplier 1.500000\r\n"
    "colonizePlanetInfo\r\n\tsolidDuration 1000.000000\r\n\tfadeInDuration 1.000000\r\n"
    "\tfadeOutDuration 1.000000\r\n\tsize 40.000000\r\n\tdistanceOffset 5.000000\r\n";

// The planet shows "Planet_Marked" (an "Above" point at (300, 400, 0));
// the yard shows "Module_GhostYard" (a "ShipBuild" point 200 ahead).
class GhostYardWorld {
public:
    GhostYardWorld()
    {
        for (auto& record : constants->fleetSupply.records)
            record.fleetSupplyScalar = 1.0f;
        AddGhostViewMesh(render, "Planet_Marked");
        AddGhostViewMesh(render, "Module_GhostYard");
        render.root.AddFile("GameInfo/Corona.coronadata", kGhostViewCoronas);
        EXPECT_TRUE(coronas.Load());
        DefinitionOf<PlanetDef>(u"PlanetTerran").planetDefinition.meshInfos[0].meshName = u"Planet_Marked";
        for (auto& info : DefinitionOf<PlanetModuleOrbitDef>(u"ModuleFrigateYard").changeMeshDefinition.meshNameInfos)
            info.meshName = u"Module_GhostYard";

        scenario.LoadStrings();
        scenario.PlaceRivals(Price(5000.0f, 2000.0f, 1000.0f));
        star = scenario.PlaceStar(u"StarYellow", kGhostStar);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, kGhostPlanet);
        Entity* builder = scenario.PlaceShip(u"FrigateLancer", *planet, {2000.0f, 0.0f, 0.0f}, 0);
        scenario.Flush();
        planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
        foundry = scenario.BuildStarBase(u"StarBaseFoundry", *builder);
        EntityDefName yardName(u"ModuleFrigateYard");
        // Forced, it stands finished at once.
        yard = planet->GetIPlanet()->GetModules()->CreateModule(scenario.OnModuleRing(*planet, yardName.View(), 2.0f),
                                                                nullptr, yardName, true, false, false, true);
        scenario.Flush();
        scenario.PlayerAt(0).economy.UpdateShipSlots();
        scenario.World().Start();
        EntityDefName lancer(u"FrigateLancer");
        Builder().AddFrigateRequest(lancer, 0);
        Builder().AddFrigateRequest(lancer, 0);
    }
    ~GhostYardWorld()
    {
        brushes.reset();
        view.reset();
    }

    // The view of player 0 with the HUD's brushes stood in for.
    void Watch()
    {
        view = std::make_unique<GalaxyView>(scenario.World());
        view->Renderer().coronas = &coronas;
        const GalaxyPosition at = kGhostStar.Offset(kGhostPlanet);
        view->LookAt(at.Offset(kGhostEyeFromPlanet), at);
        brushes = std::make_unique<TestKit::FakeOwnerThemeBrushes>();
    }
    std::vector<Platform::DrawRecord> DrawFrame()
    {
        render.TakeDraws();
        view->DrawFrame();
        return render.TakeDraws();
    }
    // Runs to just past the next tick that steps the planets.
    void Step() { scenario.RunTicks((50 - GetGameTick() % 50) % 50 + 1); }

    IShipBuilder& Builder() const { return *planet->GetIShipBuilder(); }
    Mesh* LancerMesh() const
    {
        EntityDefName lancer(u"FrigateLancer");
        return GetSceneEntities().GetMesh(*GetEntityDefCallback()->GetPrototypeEntity(lancer, 0));
    }

    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
    // After the scenario, so that their data roots join the scenario's.
    TestKit::RenderBench render;
    TestKit::ParticleBench particles;
    CoronaSystem coronas;
    Entity* star = nullptr;
    Entity* planet = nullptr;
    Entity* foundry = nullptr;
    Entity* yard = nullptr;
    std::unique_ptr<GalaxyView> view;
    std::unique_ptr<TestKit::FakeOwnerThemeBrushes> brushes;

private:
    template <class Definition>
    Definition& DefinitionOf(std::u16string_view name)
    {
        EntityDefName entry(name);
        return static_cast<Definition&>(*scenario.Definitions().FindDefinition(entry));
    }
};

// The draws of the build-ghost effect that show the mesh with the world
// matrix.
std::vector<const Platform::DrawRecord*> GhostDraws(const std::vector<Platform::DrawRecord>& draws, const Mesh& mesh,
                                                    const Matrix4& world)
{
    std::vector<const Platform::DrawRecord*> found;
    for (const Platform::DrawRecord& draw : draws) {
        const auto placed = draw.values.find(kParameterWorld);
        if (draw.effect != u"KX_ShipBuilding.fx" || draw.mesh != mesh.deviceMesh || placed == draw.values.end())
            continue;
        if (placed->second == std::vector<float>(&world.m[0][0], &world.m[0][0] + 16))
            found.push_back(&draw);
    }
    return found;
}

TEST(BuildGhostView, EachFactoryShowsTheShipItBuildsAtItsShipBuildPointAsFarAlongAsTheRequest)
{
    GhostYardWorld world;
    world.Watch();
    const SceneEntityCallback& scene = GetSceneEntities();
    // Nothing is built before the first step.
    EXPECT_FALSE(scene.IsBuildEffectActive(*world.yard));
    EXPECT_FALSE(scene.IsBuildEffectActive(*world.foundry));
    world.Step();
    world.Step();
    const struct {
        const char* what;
        Entity* factory;
        float progress;
        // From the factory's own place to where the ghost stands.
        float shift;
    } cases[] = {{"foundry", world.foundry, 1.0f / 15.0f, 0.0f}, {"yard", world.yard, 1.0f / 30.0f, 200.0f}};
    const std::vector<Platform::DrawRecord> draws = world.DrawFrame();
    Mesh* lancer = world.LancerMesh();
    ASSERT_NE(lancer, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(scene.IsBuildEffectActive(*c.factory));
        BuildGhost ghost;
        ASSERT_TRUE(scene.GetBuildGhost(*c.factory, 0, ghost));
        EXPECT_EQ(ghost.mesh, lancer);
        EXPECT_FLOAT_EQ(ghost.progress, c.progress);
        const GalaxyBasis at = c.factory->GetIBuildEffectHolder()->GetShipBuildBasis();
        EXPECT_NEAR(Vector3Length(at.position.GetOffsetTo(c.factory->GetISpatial()->GetBasis().position)), c.shift,
                    0.01f);
        const std::vector<const Platform::DrawRecord*> shown =
            GhostDraws(draws, *lancer, at.GetMatrixRelativeTo(world.view->Camera().position));
        ASSERT_FALSE(shown.empty());
        for (const Platform::DrawRecord* draw : shown) {
            ASSERT_EQ(draw->values.at(kParameterConstructionProgress).size(), 1u);
            EXPECT_FLOAT_EQ(draw->values.at(kParameterConstructionProgress)[0], c.progress);
        }
    }
    // Cancelled, the yard's request leaves no ghost behind.
    EntityDefName lancerName(u"FrigateLancer");
    world.Builder().RemoveFrigateRequest(lancerName, 0);
    EXPECT_FALSE(scene.IsBuildEffectActive(*world.yard));
    BuildGhost none;
    EXPECT_FALSE(scene.GetBuildGhost(*world.yard, 0, none));
    EXPECT_TRUE(scene.IsBuildEffectActive(*world.foundry));
}

TEST(BuildGhostView, TheColonisationMarkerStandsOutAlongThePlanetsAbovePoint)
{
    GhostYardWorld world;
    world.Watch();
    // Colonised ten seconds ago: the marker is solid.
    world.planet->GetIPlanet()->colonizedTime.SetStartTime(RealTimer::Now() - 10.0f);
    const SceneEntityCallback& scene = GetSceneEntities();
    Vector3 above;
    ASSERT_TRUE(scene.GetAboveAttachPoint(*world.planet, above));
    EXPECT_EQ(above, (Vector3{300.0f, 400.0f, 0.0f}));
    EXPECT_EQ(scene.GetBuffs(*world.planet).attachPointCount, 1);
    // The yard's mesh has no such point.
    EXPECT_FALSE(scene.GetAboveAttachPoint(*world.yard, above));

    std::vector<const Platform::DrawRecord*> markers;
    const std::vector<Platform::DrawRecord> draws = world.DrawFrame();
    for (const Platform::DrawRecord& draw : draws) {
        if (draw.effect == u"Particle_NotAdditive.fx")
            markers.push_back(&draw);
    }
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(world.brushes->kinds, std::vector<int32_t>{2});
    const std::vector<Platform::WorldVertex>& corners = markers[0]->worldVertices;
    ASSERT_FALSE(corners.empty());
    Vector3 centre;
    for (const Platform::WorldVertex& corner : corners)
        centre += Vector3{corner.x, corner.y, corner.z};
    centre = centre * (1.0f / static_cast<float>(corners.size()));
    // The point's 500 units lengthened by 5 along (0.6, 0.8, 0), from the
    // planet 20000 ahead of the eye.
    EXPECT_NEAR(centre.x, 303.0f, 0.05f);
    EXPECT_NEAR(centre.y, 404.0f, 0.05f);
    EXPECT_NEAR(centre.z, 20000.0f, 0.05f);
}

// 1600 ticks: the foundry's lancer is done at its 30th step, then the
// foundry takes over the yard's, half way along.
std::vector<TracePoint> GhostYardTrace(bool watched)
{
    GhostYardWorld world;
    if (watched) {
        world.Watch();
        world.planet->GetIPlanet()->colonizedTime.SetStartTime(RealTimer::Now() - 10.0f);
    }
    for (int32_t frame = 0; frame < 80; ++frame) {
        world.scenario.RunTicks(20);
        if (watched)
            world.DrawFrame();
    }
    EXPECT_EQ(world.Builder().Requests().Count(), 1);
    return world.scenario.Trace();
}

TEST(BuildGhostView, DrawingTheGhostsAndMarkersLeavesTheTraceAlone)
{
    const std::vector<TracePoint> unwatched = GhostYardTrace(false);
    ASSERT_EQ(unwatched.size(), 16u);
    EXPECT_NE(unwatched.front().checksum, unwatched.back().checksum);
    EXPECT_EQ(TestKit::FoldTrace(unwatched), 28451945);
    EXPECT_EQ(GhostYardTrace(true), unwatched);
}

} // namespace
} // namespace Tarv
