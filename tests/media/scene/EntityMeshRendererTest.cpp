/*
 * Checks how visible entities are sorted into draw lists and how the passes then draw those lists.
 * Tests make entities with the states they need, put them in the scene's visibility, call
 * BuildDrawLists and then RenderAll, and compare the lists or the recorded device calls and draws.
 * The later tests read the light, ring, brightening and team colour results, and the options that
 * meshes are loaded with. Settings and meshes are reached through global accessors, so the fixture
 * puts them back after each test.
 */
#include "files/Settings.h"
#include "media/mesh/MeshSystem.h"
#include "media/scene/CoronaSystem.h"
#include "media/scene/EntityMeshRenderer.h"
#include "media/scene/SceneEffects.h"
#include "media/scene/SceneTesting.h"
#include "media/scene/SkyboxProperties.h"

#include <gtest/gtest.h>

namespace Tarv {

namespace {

class EntityMeshRendererTest : public testing::Test {
protected:
    EntityMeshRendererTest() : renderer(scene.game.camera, 0)
    {
        // The file has to be in the bench's root before the mesh is asked for. Entities share this
        // one mesh, and its bounding radius of 2.5 matters where the camera is inside a planet.
        TestKit::AddSceneMesh(bench.root, "Wedge");
        wedge = GetMeshSystem().GetMesh(MeshLoadOptions{}, u"Wedge");
    }
    ~EntityMeshRendererTest() override
    {
        // The lists point at the scene's things and must let go of them before the scene is
        // destroyed. The settings are reset because several tests switch them, and a later test
        // would otherwise inherit the change.
        renderer.ClearDrawLists();
        GetMeshSystem().Purge();
        GetSettings().ResetDefaults(kResetEverything);
    }

    // A visible entity with the wedge mesh, 1000 units ahead.
    TestKit::SceneThing& Visible(int32_t kind)
    {
        TestKit::SceneThing& thing = scene.Make();
        thing.renderKind = kind;
        thing.mesh = wedge;
        thing.basis.position = GalaxyPosition(0, 0, 0, Vector3{0.0f, 0.0f, 1000.0f});
        // Entities enter the visibility in the order they are made, which the lighting test relies
        // on to tell its planets apart.
        scene.game.visibility.meshes.PushBack(&thing);
        return thing;
    }
    TestKit::SceneThing& VisiblePlanet()
    {
        TestKit::SceneThing& planet = Visible(kRenderKindPlanet);
        // The facet and the exploration state decide the planet's lists: unexplored planets stay
        // out of kPlanetList.
        planet.isPlanet = true;
        planet.facets.insert(SceneFacet::Planet);
        planet.orbit.exploration = SceneOrbitBody::Exploration::Explored;
        return planet;
    }
    // Gives the numbers of the lists that hold the entity, in rising order. An entity put twice in
    // one list shows up twice, so comparing the result also catches duplicates.
    std::vector<int32_t> ListsOf(const Entity& entity) const
    {
        std::vector<int32_t> lists;
        for (int32_t list = 0; list < EntityMeshRenderer::kDrawListCount; ++list) {
            for (const Entity* member : renderer.List(list)) {
                if (member == &entity)
                    lists.push_back(list);
            }
        }
        return lists;
    }
    // The effects begun, in order, without repeats of the one before.
    std::vector<std::string> EffectsBegun() const
    {
        std::vector<std::string> effects;
        for (const std::string& call : bench.Calls("BeginEffect "))
            effects.push_back(call.substr(12));
        return effects;
    }

    TestKit::RenderBench bench;
    TestKit::SceneBench scene;
    EntityMeshRenderer renderer;
    Mesh* wedge = nullptr;
};

TEST_F(EntityMeshRendererTest, EntitiesAreSortedIntoTheDrawListsByKindAndState)
{
    using R = EntityMeshRenderer;
    TestKit::SceneThing& noMesh = Visible(kRenderKindShip);
    noMesh.mesh = nullptr;
    TestKit::SceneThing& built = Visible(kRenderKindShip);
    TestKit::SceneThing& building = Visible(kRenderKindShip);
    building.progress = 0.5f;
    TestKit::SceneThing& ghosted = Visible(kRenderKindShip);
    ghosted.progress = 0.25f;
    ghosted.buildEffect = true;
    TestKit::SceneThing& jumping = Visible(kRenderKindShip);
    // The value 2 moves the ship to the phased out list, while 1, used for the charging ship
    // below, leaves it with the ordinary ships.
    jumping.hyperspace = 2;
    TestKit::SceneThing& charging = Visible(kRenderKindShip);
    charging.hyperspace = 1;
    TestKit::SceneThing& phased = Visible(kRenderKindShip);
    phased.buffs.phased = true;
    TestKit::SceneThing& phasedBack = Visible(kRenderKindShip);
    phasedBack.buffs.phased = true;
    // The second phase cancels the first here, so the ship is drawn as usual.
    phasedBack.buffs.secondPhase = true;
    TestKit::SceneThing& cloakedFriend = Visible(kRenderKindShip);
    cloakedFriend.buffs.cloaked = true;
    cloakedFriend.owner = 3;
    // Friendship is looked up by owner. A cloaked ship of friendly player 3 goes to the phased out
    // list, while that of player 4 is sorted like any other ship.
    scene.game.friendly.insert(3);
    TestKit::SceneThing& cloakedFoe = Visible(kRenderKindShip);
    cloakedFoe.buffs.cloaked = true;
    cloakedFoe.owner = 4;
    TestKit::SceneThing& rock = Visible(kRenderKindAsteroid);
    TestKit::SceneThing& hiddenRock = Visible(kRenderKindAsteroid);
    hiddenRock.orbit.exploration = SceneOrbitBody::Exploration::Unexplored;
    TestKit::SceneThing& planet = VisiblePlanet();
    TestKit::SceneThing& inside = VisiblePlanet();
    // With the camera inside its bounding sphere the planet leaves kPlanetList but stays in
    // kAllPlanetsList, so passes that read the latter still reach it.
    inside.basis.position = GalaxyPosition(0, 0, 0, Vector3{0.0f, 0.0f, 1.0f}); // within the wedge's 2.5
    TestKit::SceneThing& unexplored = VisiblePlanet();
    unexplored.orbit.exploration = SceneOrbitBody::Exploration::Unexplored;
    TestKit::SceneThing& star = Visible(kRenderKindStar);
    // This kind has no list of its own. The Planet facet alone brings the entity into
    // kAllPlanetsList.
    TestKit::SceneThing& oddPlanet = Visible(5);
    oddPlanet.facets.insert(SceneFacet::Planet);
    // Kind 0 goes into no mesh list, which shows that the shield list is filled independently of
    // the kind.
    TestKit::SceneThing& shielded = Visible(0);
    shielded.shieldMesh = wedge;
    shielded.buffs.shieldShown = true;
    TestKit::SceneThing& selected = Visible(kRenderKindShip);
    scene.game.selected.insert(&selected);
    // The switch puts a selected entity into the shield list although this test gives it no shield
    // mesh and does not set shieldShown.
    scene.game.switches.insert(SceneDebugSwitch::ShowEntityShield);
    TestKit::SceneThing& near = scene.Make();
    // This thing is not among the visible meshes, so its single list shows that near planets are
    // carried over separately.
    scene.game.visibility.nearPlanets.PushBack(&near);

    renderer.BuildDrawLists(scene.game.visibility);

    // An entity without a mesh is still prepared, exactly once, before it is left out of the
    // lists.
    EXPECT_EQ(noMesh.prepared, 1);
    EXPECT_EQ(ListsOf(noMesh), std::vector<int32_t>{});
    // The lists of an entity are written in the order of their numbers, because ListsOf returns
    // them that way.
    const std::vector<std::pair<const TestKit::SceneThing*, std::vector<int32_t>>> expected = {
        {&built, {R::kShipList}},
        {&building, {R::kBuildingShipList}},
        {&ghosted, {R::kBuildingShipList, R::kBuildGhostList}},
        {&jumping, {R::kPhasedOutList}},
        {&charging, {R::kShipList}},
        {&phased, {R::kPhasedOutList}},
        {&phasedBack, {R::kShipList}},
        {&cloakedFriend, {R::kPhasedOutList}},
        {&cloakedFoe, {R::kShipList}},
        {&rock, {R::kAsteroidList}},
        {&hiddenRock, {}},
        {&planet, {R::kPlanetList, R::kAllPlanetsList}},
        {&inside, {R::kAllPlanetsList}},
        {&unexplored, {R::kAllPlanetsList}},
        {&star, {R::kStarList}},
        {&oddPlanet, {R::kAllPlanetsList}},
        {&shielded, {R::kShieldList}},
        {&selected, {R::kShipList, R::kShieldList}},
        {&near, {R::kNearPlanetsList}},
    };
    // The index is printed on failure and gives the row of the table.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(ListsOf(*expected[i].first), expected[i].second) << i;
}

TEST_F(EntityMeshRendererTest, PassesRunInTheirOrderWithTheirEffects)
{
    bench.root.AddFile("GameInfo/Corona.coronadata",
                       TestKit::SceneTextFile({"starInfo", "\ttextureName \"StarGlow\"", "\tradiusMultiplier 2.000000",
                                               "planetInfo", "\ttextureName \"PlanetGlow\"",
                                               "\tradiusMultiplier 1.500000", "colonizePlanetInfo",
                                               "\tsolidDuration 2.000000", "\tfadeInDuration 1.000000",
                                               "\tfadeOutDuration 1.000000", "\tsize 40.000000",
                                               "\tdistanceOffset 5.000000"}));
    CoronaSystem coronas;
    ASSERT_TRUE(coronas.Load());
    // The corona and marker passes draw through this object, which must stay alive while RenderAll
    // runs.
    renderer.coronas = &coronas;
    GetSettings().SetBool(kSettingShowPlanetRings, true);

    Visible(kRenderKindStar);
    Visible(kRenderKindShip);
    // The asteroid is set as explored because an unexplored one would be left out of its list.
    Visible(kRenderKindAsteroid).orbit.exploration = SceneOrbitBody::Exploration::Explored;
    TestKit::SceneThing& planet = VisiblePlanet();
    planet.owner = 1;
    // The owner together with a time in the solid stretch, 1 to 3 seconds, makes the marker
    // visible. The ring needs hasRing and the setting switched on above.
    planet.planet.colonizationSeconds = 1.5f;
    planet.planet.hasRing = true;
    Visible(kRenderKindShip).progress = 0.5f;
    TestKit::SceneThing& ghost = Visible(kRenderKindShip);
    ghost.buildEffect = true;
    ghost.hasGhost = true;
    ghost.ghost.mesh = wedge;
    Visible(kRenderKindShip).hyperspace = 3;
    TestKit::SceneThing& shielded = Visible(kRenderKindShip);
    shielded.shieldMesh = wedge;
    shielded.buffs.shieldShown = true;
    scene.game.visibility.nearPlanets.PushBack(&planet);
    renderer.BuildDrawLists(scene.game.visibility);

    // Drops the calls made during setup, so that only those of RenderAll are compared.
    bench.device.calls.clear();
    renderer.RenderAll(false);
    // Each corona comes before the meshes it belongs to, and the ring and the marker come last.
    // The building effect begins twice because the building ships and the build ghosts are
    // separate passes.
    EXPECT_EQ(EffectsBegun(),
              (std::vector<std::string>{"KX_StarCorona.fx", "KX_Star.fx", "KX_Ship.fx", "KX_Asteroid.fx",
                                        "KX_PlanetCorona.fx", "KX_Planet.fx", "KX_ShipBuilding.fx",
                                        "KX_ShipBuilding.fx", "KX_ShipPhasedOut.fx", "KX_Shield.fx",
                                        "Particle_Additive.fx", "Particle_NotAdditive.fx"}));
    // One mesh drawn a pass for each entity of a mesh pass (the building
    // and the ghosted ship both in the building pass), the shield's mesh too.
    EXPECT_EQ(bench.Calls("BeginPass KX_ShipBuilding.fx").size(), 2u);
    EXPECT_EQ(bench.Calls("BeginPass KX_Shield.fx").size(), 1u);

    bench.device.calls.clear();
    // With true the mesh passes change to their bloom effects, and the building, ghost and phased
    // out passes share the one of the ships. Coronas, shields, ring and marker keep their effects,
    // and the order stays the same.
    renderer.RenderAll(true);
    EXPECT_EQ(EffectsBegun(),
              (std::vector<std::string>{"KX_StarCorona.fx", "KX_StarBloom.fx", "KX_ShipBloom.fx",
                                        "KX_AsteroidBloom.fx", "KX_PlanetCorona.fx", "KX_PlanetBloom.fx",
                                        "KX_ShipBloom.fx", "KX_ShipBloom.fx", "KX_ShipBloom.fx", "KX_Shield.fx",
                                        "Particle_Additive.fx", "Particle_NotAdditive.fx"}));
}

TEST_F(EntityMeshRendererTest, EmptyPassesStillBeginAndEndTheirEffects)
{
    bench.device.calls.clear();
    // The lists were not built, so they are empty. The eight mesh passes still begin, and the
    // count of EndEffect shows that each begin is closed, though nothing is drawn.
    renderer.RenderAll(false);
    EXPECT_EQ(EffectsBegun(), (std::vector<std::string>{"KX_Star.fx", "KX_Ship.fx", "KX_Asteroid.fx", "KX_Planet.fx",
                                                        "KX_ShipBuilding.fx", "KX_ShipBuilding.fx",
                                                        "KX_ShipPhasedOut.fx", "KX_Shield.fx"}));
    EXPECT_EQ(bench.Calls("EndEffect").size(), 8u);
    EXPECT_TRUE(bench.TakeDraws().empty());
}

TEST_F(EntityMeshRendererTest, RingsAreDrawnOnlyWhileTheSettingIsOn)
{
    TestKit::SceneThing& planet = VisiblePlanet();
    planet.planet.hasRing = true;
    planet.radius = 10.0f;
    scene.game.visibility.nearPlanets.PushBack(&planet);
    renderer.BuildDrawLists(scene.game.visibility);
    // The lists are built once, before the setting is changed, so the two renders show that it is
    // read while drawing and needs no new lists.
    GetSettings().SetBool(kSettingShowPlanetRings, false);
    bench.TakeDraws();
    renderer.RenderAll(false);
    EXPECT_TRUE(bench.Calls("BeginEffect Particle_Additive.fx").empty());

    GetSettings().SetBool(kSettingShowPlanetRings, true);
    bench.device.calls.clear();
    renderer.RenderAll(false);
    std::vector<Platform::DrawRecord> rings;
    // The planet's own mesh is recorded as well, and so are the draws of the first render, so the
    // ring is picked out by its effect.
    for (const Platform::DrawRecord& draw : bench.TakeDraws()) {
        if (draw.effect == u"Particle_Additive.fx")
            rings.push_back(draw);
    }
    ASSERT_EQ(rings.size(), 1u);
    // A quad of side 4 radii around the planet, 1000 ahead.
    const std::vector<Platform::WorldVertex>& v = rings[0].worldVertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR((v[0].z + v[2].z) / 2.0f, 1000.0f, 0.01f);
    // Corners 0 and 2 span the diagonal. A radius of 10 gives a side of 40, and the diagonal is
    // that times the square root of 2, about 56.57.
    EXPECT_NEAR(Vector3Length(Vector3{v[0].x - v[2].x, v[0].y - v[2].y, v[0].z - v[2].z}), 40.0f * 1.41421356f, 0.01f);
}

TEST_F(EntityMeshRendererTest, LightingTakesTheSkyboxRecordScaledForPlanets)
{
    SkyboxProperties record;
    // The index picks the entry of the planet's scalars to use. It is 1 rather than 0, so taking
    // the first entry by mistake would triple the colours and fail the test.
    record.index = 1;
    record.diffuseLiteColor = Color{0.8f, 0.6f, 0.4f, 1.0f};
    record.ambientLiteColor = Color{0.1f, 0.2f, 0.3f, 0.5f};
    record.specularColor = Color{0.9f, 0.9f, 0.9f, 1.0f};
    TestKit::SceneThing& star = scene.Make();
    star.isStar = true;
    star.star.lighting = &record;
    star.starOf = &star;
    // The light is found through the camera: its focus leads to a star, and the star to its
    // record. Here the focus is itself the star, so starOf points back to it.
    scene.game.camera.focus = &star;

    TestKit::SceneThing& planet = VisiblePlanet();
    // Entry 1 scales diffuse light by 0.5 and ambient light by 2. Halving and doubling are exact
    // in floating point, so the results can be compared for equality.
    planet.scalars = {SkyboxScalars{3.0f, 3.0f}, SkyboxScalars{0.5f, 2.0f}};
    TestKit::SceneThing& volcanic = VisiblePlanet();
    // A volcanic planet gets full white diffuse light in place of the star's colour.
    volcanic.planet.renderAsVolcanic = true;
    renderer.BuildDrawLists(scene.game.visibility);
    bench.TakeDraws();
    renderer.RenderAll(false);
    std::vector<Platform::DrawRecord> planets;
    for (const Platform::DrawRecord& draw : bench.TakeDraws()) {
        if (draw.effect == u"KX_Planet.fx")
            planets.push_back(draw);
    }
    ASSERT_FALSE(planets.empty());
    // Draws follow the order in which the planets were made, so the first belongs to the scaled
    // planet and the last to the volcanic one, however many draws a planet takes.
    const Platform::DrawRecord& lit = planets.front();
    // The fourth component is scaled too: 1 * 0.5 = 0.5 here, and 0.5 * 2 = 1 for the ambient
    // light. The specular colour passes unscaled.
    EXPECT_EQ(lit.values.at(kParameterDiffuseLite), (std::vector<float>{0.4f, 0.3f, 0.2f, 0.5f}));
    EXPECT_EQ(lit.values.at(kParameterAmbientLite), (std::vector<float>{0.2f, 0.4f, 0.6f, 1.0f}));
    EXPECT_EQ(lit.values.at(kParameterSpecular), (std::vector<float>{0.9f, 0.9f, 0.9f, 1.0f}));
    const Platform::DrawRecord& glowing = planets.back();
    EXPECT_EQ(glowing.values.at(kParameterDiffuseLite), (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
}

TEST_F(EntityMeshRendererTest, BrighteningAndTeamColours)
{
    TestKit::SceneThing& ship = scene.Make();
    ship.radius = 100.0f;
    ship.shadow = ShadowRange{0.2f, 0.8f};
    ship.cameraDistance = 10150.0f;
    GetSettings().SetBool(kSettingIsShipBrighteningEnabled, false);
    // With the setting off the result is 0, which lies below the ship's shadow range of 0.2 to
    // 0.8.
    EXPECT_EQ(EntityMeshRenderer::GetShipBrightening(ship), 0.0f);
    GetSettings().SetBool(kSettingIsShipBrighteningEnabled, true);
    // The camera distance less the radius, 10050, is halfway from 100 to
    // 20000.
    EXPECT_NEAR(EntityMeshRenderer::GetShipBrightening(ship), 0.5f, 0.0001f);
    ship.cameraDistance = 50.0f;
    // 50 less the radius of 100 is -50, nearer than the start of the range, so the result is held
    // at the low end, 0.2, and does not fall further.
    EXPECT_EQ(EntityMeshRenderer::GetShipBrightening(ship), 0.2f);

    EXPECT_EQ(EntityMeshRenderer::GetEntityTeamColor(ship), Color::Named(NamedColor::White));
    ship.owner = 2;
    // An owner without a colour of its own gets white, the same as a ship to which no owner was
    // given.
    EXPECT_EQ(EntityMeshRenderer::GetEntityTeamColor(ship), Color::Named(NamedColor::White));
    scene.game.playerColours[2] = Color{0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_EQ(EntityMeshRenderer::GetEntityTeamColor(ship), (Color{0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST_F(EntityMeshRendererTest, EntityMeshesComeWithTheirClassesLoadOptions)
{
    // Pairs a loading function with the options its mesh must end up with. The functions share one
    // signature, so the loop can call them through a pointer.
    struct Case {
        Mesh* (*get)(std::u16string_view);
        const char* name;
        MeshLoadOptions options;
    };
    // Each row has its own mesh name, so no case can be answered with a mesh loaded for another.
    const Case cases[] = {{GetShipMesh, "ShipHull", {true, true, 18, 19, 20}},
                          {GetModuleMesh, "Module", {true, true, 21, 22, 23}},
                          {GetShieldMesh, "Bubble", {true, false, -1, -1, -1}},
                          {GetPlainMesh, "Plain", {false, false, -1, -1, -1}},
                          {GetStarMesh, "Sun", {true, false, 24, 24, 24}}};
    for (const Case& c : cases) {
        // The mesh file is written just before it is asked for. The options are then compared
        // field by field, so a failure names the option as well as the mesh.
        TestKit::AddSceneMesh(bench.root, c.name);
        const Mesh* mesh = c.get(TestKit::Wide(c.name));
        ASSERT_NE(mesh, nullptr) << c.name;
        EXPECT_EQ(mesh->options.textureFlag, c.options.textureFlag) << c.name;
        EXPECT_EQ(mesh->options.extraFlag, c.options.extraFlag) << c.name;
        EXPECT_EQ(mesh->options.diffuseLoadValue, c.options.diffuseLoadValue) << c.name;
        EXPECT_EQ(mesh->options.selfIlluminationLoadValue, c.options.selfIlluminationLoadValue) << c.name;
        EXPECT_EQ(mesh->options.normalLoadValue, c.options.normalLoadValue) << c.name;
    }
}

} // namespace

} // namespace Tarv
