// The main view in a real galaxy drawn for player 0: what it classifies as
// meshes and icons, what the cursor picks, what clicks, drags and right
// clicks select and send (the commands captured at the command layer).
#include "input/mainview/MainViewWorld.h"
#include "facets/movement/IChild.h"
#include "facets/orders/IFleet.h"
#include "support/ScopedSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::MainViewWorld;
using TestKit::ScopedSetting;

constexpr int32_t kLeft = 0;
constexpr int32_t kRight = 1;

class MainView : public MainViewWorld {
protected:
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> out;
        for (const std::string& line : commands.sent)
            out.push_back(line);
        return out;
    }
    std::string Name(const Entity* entity) const
    {
        std::string name = TestKit::Narrow(entity->definition->name.View());
        return entity->GetIPlayerOwned() && entity->GetIPlayerOwned()->GetPlayerIndex() == 1 ? name + "*" : name;
    }
    std::vector<std::string> Names(const EntityList& list) const
    {
        std::vector<std::string> out;
        for (const Entity* entity : list)
            out.push_back(Name(entity));
        return out;
    }
};

// The ships stand 2000 beyond the planet as seen from the camera, the
// cruiser 3000 to the side: from 5000 before the planet it is
// sqrt(7000^2 + 3000^2) = 7616 away, within its 21000; from 20000 it is
// sqrt(22000^2 + 3000^2) = 22204 away, beyond 21010. The planet shows up
// to 100010. With the setting ShowMainViewIcons off, an entity at an orbit
// body whose mesh shows is a potential too: it stands in the frustum (a
// mesh) and, its own mesh not showing, its icon shows.
TEST_F(MainView, EachEntityIsAMeshOrAnIconByItsDistance)
{
    struct Case {
        float distance;
        bool icons;
        bool cruiserMesh, cruiserIcon, planetMesh, planetIcon;
    };
    const Case cases[] = {
        {5000.0f, true, true, false, true, false},    {5000.0f, false, true, false, true, false},
        {20000.0f, true, false, false, true, false},  {20000.0f, false, true, true, true, false},
        {120000.0f, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        ScopedSetting iconsShown(kSettingShowMainViewIcons, c.icons);
        LookAtPlanetFrom(c.distance);
        Frame();
        SCOPED_TRACE(std::to_string(c.distance) + (c.icons ? " icons on" : " icons off"));
        EXPECT_EQ(Listed(lists.meshes, cruiser), c.cruiserMesh);
        EXPECT_EQ(Listed(lists.icons, cruiser), c.cruiserIcon);
        EXPECT_EQ(InIcons(cruiser), c.cruiserIcon);
        EXPECT_EQ(Listed(lists.meshes, planet), c.planetMesh);
        EXPECT_EQ(Listed(lists.icons, planet), c.planetIcon);
        // An orbit body is a near planet whether or not it is in view.
        EXPECT_EQ(Listed(lists.nearPlanets, planet), c.planetMesh);
    }
}

TEST_F(MainView, IconsGoFarthestFirstAndEqualDistancesKeepTheirOrder)
{
    // The two modules stand 4000 above and below the planet's centre:
    // equal distances, listed in the order the galaxy holds them.
    ScopedSetting iconsShown(kSettingShowMainViewIcons, false);
    LookAtPlanetFrom(20000.0f);
    Frame();
    std::vector<float> distances;
    for (const Entity* entity : lists.icons)
        distances.push_back(entity->GetIRender()->GetViewRecord(0)->cameraDistance);
    EXPECT_TRUE(std::is_sorted(distances.rbegin(), distances.rend()));
    const std::vector<std::string> names = Names(lists.icons);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
              (std::vector<std::string>{"ModuleCivicHub", "ModuleGunTower"}));
    EXPECT_EQ(lists.icons.Count(), icons.Count());
}

TEST_F(MainView, TheDebugLinesCountTheLastClassification)
{
    LookAtPlanetFrom(5000.0f);
    Frame();
    // The planet, the star base and the six ships; none an icon.
    const std::vector<std::u16string> expected = {u"# Potentials: 8", u"# Meshs: 8", u"# NearPlanets: 1",
                                                  u"# Icons: 0", u"# Fleets: 0"};
    EXPECT_EQ(PrintMainViewCounts(lists), expected);
    LookAtPlanetFrom(300000.0f);
    Frame();
    EXPECT_EQ(PrintMainViewCounts(lists).front(), u"# Potentials: 0");
}

TEST_F(MainView, ClickingAShipPicksItByItsMeshAndSelectsIt)
{
    LookAtPlanetFrom(5000.0f);
    Frame();
    PointAt(*cruiser);
    EXPECT_EQ(ui.entityUnderCursor, cruiser);
    EXPECT_EQ(ui.pickedEntity, cruiser);
    EXPECT_EQ(ui.hoverKind, 0);
    Click(kLeft);
    EXPECT_EQ(Names(selection.Entities()), std::vector<std::string>{"CapitalShipCruiser"});
    EXPECT_TRUE(commands.sent.empty());
}

// The cruiser stands at camera-space (3000, 0, 7000), on screen at
// (671, 400); its shape spans 80 either way up and down, its sphere 420.
// The ray through (671, 389) passes (400 - 389) x 7000 / 400 = 192.5 above
// its centre: inside the sphere, clear of the shape, so by its mesh the
// cruiser is not under the cursor, though it is still the entity nearest
// to it and the one the screen pass picks. Through (671, 398), 35 above,
// the ray meets the shape.
TEST_F(MainView, TheRayPicksByTheMeshNotItsSphere)
{
    LookAtPlanetFrom(5000.0f);
    Frame();
    ASSERT_EQ(ScreenPointOf(*cruiser), (Point{671, 400}));
    const struct {
        int32_t y;
        bool underCursor;
    } cases[] = {{389, false}, {398, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        ui.SetCursorPosition({671, c.y});
        Frame();
        EXPECT_EQ(ui.entityUnderCursor, c.underCursor ? cruiser : nullptr);
        EXPECT_EQ(ui.pickedEntity, cruiser);
        EXPECT_EQ(ui.nearestEntityToCursor, cruiser);
    }
}

TEST_F(MainView, AnIconUnderTheCursorWinsOverAMesh)
{
    ScopedSetting iconsShown(kSettingShowMainViewIcons, false);
    LookAtPlanetFrom(20000.0f);
    Frame();
    PointAt(*lancer);
    EXPECT_EQ(ui.entityUnderCursor, lancer);
    EXPECT_EQ(ui.hoverKind, 1);
}

TEST_F(MainView, ClickingEmptySpacePicksNothingAndEmptiesTheSelection)
{
    LookAtPlanetFrom(5000.0f);
    Frame();
    Select({cruiser, lancer});
    ui.SetCursorPosition({500, 100});
    Frame();
    EXPECT_EQ(ui.entityUnderCursor, nullptr);
    EXPECT_EQ(ui.hoverKind, -1);
    Click(kLeft);
    EXPECT_TRUE(selection.IsEmpty());
}

TEST_F(MainView, ADragBoxSelectsTheHighestSelectionClassItCovers)
{
    // From 5000 the cruiser shows at x 671, the lancer at 786 and the
    // colony frigate at 900, all at y 400: the box takes the warships and
    // leaves the colony frigate, a lower class.
    LookAtPlanetFrom(5000.0f);
    ui.SetCursorPosition({600, 350});
    Frame();
    ui.OnCursorButtonDown(kLeft);
    ui.SetCursorPosition({950, 450});
    Frame();
    EXPECT_EQ(ui.entityUnderCursor, nullptr) << "nothing is picked during a drag box";
    ui.OnCursorButtonUp(kLeft);
    EXPECT_EQ(Names(selection.Entities()), (std::vector<std::string>{"CapitalShipCruiser", "FrigateLancer"}));
    EXPECT_FALSE(ui.dragBoxOn);
}

TEST_F(MainView, AReleaseWithinFivePixelsIsAClickAndSixIsNot)
{
    LookAtPlanetFrom(5000.0f);
    Frame();
    const Point at = ScreenPointOf(*cruiser);
    for (const auto& [dx, clicked] : {std::pair{5, true}, std::pair{6, false}}) {
        selection.SelectOnly(nullptr);
        PointAt(*cruiser);
        ui.OnCursorButtonDown(kLeft);
        ui.SetCursorPosition({at.x + dx, at.y});
        ui.OnCursorButtonUp(kLeft);
        EXPECT_EQ(selection.Contains(cruiser), clicked) << dx;
    }
}

TEST_F(MainView, ARightClickOnAnEnemyAttacksAndOnThePlanetMoves)
{
    LookAtPlanetFrom(5000.0f);
    Select({cruiser, lancer});
    PointAt(*enemy);
    EXPECT_EQ(ui.UpdateCursorImage(), CursorImage::RightClickAttack);
    Click(kRight);
    EXPECT_EQ(Sent(), (std::vector<std::string>{WithIds(
                          "SETCAPITALSHIPSATTACKTARGET: EntityIDCount 2, EntityID {cruiser}, EntityID {lancer}, "
                          "TargetIDCount 1, TargetID {enemy}, m_stopAllOrders 1")}));
    commands.sent.clear();
    PointAt(*planet);
    EXPECT_EQ(ui.UpdateCursorImage(), CursorImage::RightClickMove);
    Click(kRight);
    EXPECT_EQ(Sent(), (std::vector<std::string>{WithIds(
                          "SETCAPITALSHIPSMOVETOTARGET: subSelectedID {cruiser}, MoverIDCount 2, MoverID {cruiser}, "
                          "MoverID {lancer}, TargetID {planet}, UseTargetOffset 0, TargetOffset 0 0 0, "
                          "stopAllOrders 1")}));
    EXPECT_EQ(Names(selection.Entities()), (std::vector<std::string>{"CapitalShipCruiser", "FrigateLancer"}));
}

// From 8000 straight above the planet (the planet's plane, y = 0, faces
// the camera), a pixel 100 to the right of the centre is a quarter of the
// depth to the side: the ray meets the plane 2000 along the camera's right
// axis, inside the well (24000) and outside the planet (1000). A right
// click there moves the selection to that point of the planet's plane.
TEST_F(MainView, ARightClickInSpaceMovesToThePointOfThePlaneUnderTheCursor)
{
    const GalaxyPosition eye = PositionOf(*planet).Offset({0.0f, 8000.0f, 0.0f});
    galaxyCamera.SetBasis(GalaxyBasis(MakeBasisFromForwardUp({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}), eye));
    Select({cruiser});
    ui.SetCursorPosition({600, 400});
    Frame();
    ASSERT_EQ(ui.entityUnderCursor, nullptr);
    const Vector3 expected = galaxyCamera.basis.orientation.Row(0) * 2000.0f;
    const TargetIndicator indicator = ui.UpdateTargetIndicator(2, planet);
    EXPECT_EQ(indicator.actor, cruiser);
    EXPECT_EQ(indicator.target, planet);
    ASSERT_TRUE(indicator.hasPosition);
    EXPECT_NEAR(Vector3Length(indicator.position - expected), 0.0f, 1.0f);
    Click(kRight);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_NE(Sent()[0].find(WithIds("SETCAPITALSHIPSMOVETOTARGET: subSelectedID {cruiser}, MoverIDCount 1, "
                                     "MoverID {cruiser}, TargetID {planet}, UseTargetOffset 1, TargetOffset ")),
              std::string::npos)
        << Sent()[0];
    // Without a mover selected, and no rally point to set, nothing is sent.
    commands.sent.clear();
    Select({});
    Click(kRight);
    EXPECT_TRUE(Sent().empty());
}

// Placing a mine field (no slot) from 8000 above the planet (radius 1500,
// placement ring out to its hyperspace exit, 18000): the field stands 1500
// to 3500 inside the ring's edges, from 1500 + 1500 = 3000 to
// 18000 - 3500 = 14500, and the cursor keeps 100 inside that: 3100 to
// 14400 (other modes: the planet's radius to its well, 24000). A pixel 200
// below the centre meets the plane 4000 out, inside the range and clear of
// the ships; one 150 to the left meets it 3000 out and is pushed out to
// 3100. A left click sends the field's build at that point of the plane.
TEST_F(MainView, ALeftClickPlacesTheModuleAtThePointOfThePlaneWithinItsRing)
{
    const GalaxyPosition eye = PositionOf(*planet).Offset({0.0f, 8000.0f, 0.0f});
    galaxyCamera.SetBasis(GalaxyBasis(MakeBasisFromForwardUp({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}), eye));
    Select({planet});
    const EntityDefName field(u"ModuleMineField");
    float inner = 0.0f;
    float outer = 0.0f;
    ui.GetPlacementRange(*planet, inner, outer);
    EXPECT_EQ(inner, 1500.0f);
    EXPECT_EQ(outer, 24000.0f);
    ui.SetModulePlacementTargetingMode(field, planet);
    ui.GetPlacementRange(*planet, inner, outer);
    EXPECT_FLOAT_EQ(inner, 3100.0f);
    EXPECT_FLOAT_EQ(outer, 14400.0f);
    const Matrix3& axes = galaxyCamera.basis.orientation;
    const struct {
        Point pixel;
        Vector3 point;
    } clicks[] = {{{500, 600}, axes.Row(1) * -4000.0f}, {{350, 400}, axes.Row(0) * -3100.0f}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.pixel.x);
        commands.sent.clear();
        ui.SetModulePlacementTargetingMode(field, planet);
        ui.SetCursorPosition(click.pixel);
        Frame();
        ASSERT_EQ(ui.entityUnderCursor, nullptr);
        const TargetIndicator indicator = ui.UpdateTargetIndicator(4, planet);
        EXPECT_EQ(indicator.actor, planet);
        ASSERT_TRUE(indicator.hasPosition);
        EXPECT_NEAR(Vector3Length(indicator.position - click.point), 0.0f, 1.0f);
        Click(kLeft);
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0].rfind(WithIds("ADDREMOVEPLANETMODULE: planetID {planet}, pos {"), 0), 0u) << Sent()[0];
        EXPECT_NE(Sent()[0].find("}, moduleType ModuleMineField, resourceAsteroidID -1, count 1, assignPositions 0, "
                                 "removeEntityIdCount 0"),
                  std::string::npos)
            << Sent()[0];
    }
    // A laboratory finds no civilian slot free at this planet:
    // the same point sends nothing.
    commands.sent.clear();
    ui.SetModulePlacementTargetingMode(EntityDefName(u"ModuleCivicLab"), planet);
    ui.SetCursorPosition({500, 600});
    Frame();
    Click(kLeft);
    EXPECT_TRUE(Sent().empty());
}

// From 300000 before the planet, with planets forced into the potentials,
// the planet is an icon; its star stands 150000 to the side,
// sqrt(150000^2 + 300000^2) = 335410 away. A star seen within ten times its
// visibility distance (render radius x the star multiplier) takes the
// planet into its system icon: the planet stays among the classified
// icons but is never queued on its own.
TEST_F(MainView, APlanetFoldsIntoItsStarsSystemIconWhileTheStarIsSeen)
{
    const Entity* star = planet->GetIChild()->GetStar();
    ASSERT_NE(star, nullptr);
    const float radius = star->GetIRender()->GetRenderRadius();
    switches.forcePlanetMeshes = true;
    LookAtPlanetFrom(300000.0f);
    const struct {
        float reach;
        bool folded;
    } cases[] = {{400000.0f, true}, {300000.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reach);
        GetGameplayConstants().visibilityDistance.starRadiusMultiplier = c.reach / (10.0f * radius);
        Frame();
        ASSERT_TRUE(Listed(lists.icons, planet));
        EXPECT_EQ(Listed(lists.systemPlanets, planet), c.folded);
        EXPECT_EQ(InIcons(planet), !c.folded);
    }
}

// A fleet led by the cruiser: from 5000 the cruiser is a mesh, so the fleet
// is listed once and its icon (20 x 20) is queued centred where the
// cruiser stands on screen.
TEST_F(MainView, AFleetsIconStandsWhereItsLeaderIsOnScreen)
{
    EntityList ships;
    ships.PushBack(cruiser);
    ships.PushBack(lancer);
    Entity* fleet = CreateFleet(ships, cruiser);
    ASSERT_NE(fleet, nullptr);
    scenario.Flush();
    LookAtPlanetFrom(5000.0f);
    Frame();
    ASSERT_TRUE(Listed(lists.fleets, fleet));
    EXPECT_EQ(lists.fleets.Count(), 1);
    const Point at = ScreenPointOf(*cruiser);
    bool queued = false;
    for (int32_t i = 0; i < icons.Count(); ++i) {
        if (icons[i].entity != fleet)
            continue;
        queued = true;
        EXPECT_EQ(icons[i].rect, (IntRect{at.x - 10, at.y - 10, at.x + 10, at.y + 10}));
    }
    EXPECT_TRUE(queued);
}

TEST_F(MainView, ALeftClickCarriesTheTargetingModeOutUnlessTheModifierIsHeld)
{
    LookAtPlanetFrom(5000.0f);
    Select({cruiser});
    ui.SetTargetingMode(1);
    PointAt(*enemyCruiser);
    EXPECT_EQ(ui.UpdateCursorImage(), CursorImage::Attack);
    SetModifierHeld(true);
    EXPECT_EQ(ui.UpdateCursorImage(), CursorImage::Focus);
    Click(kLeft);
    EXPECT_TRUE(commands.sent.empty());
    EXPECT_EQ(ui.targeting.mode, 1);
    SetModifierHeld(false);
    Click(kLeft);
    ASSERT_EQ(commands.sent.size(), 1u);
    EXPECT_EQ(commands.sent[0].rfind("SETCAPITALSHIPSATTACKTARGET", 0), 0u);
    EXPECT_EQ(ui.targeting.mode, 0);
    // An own ship is no target of an attack.
    ui.SetTargetingMode(1);
    PointAt(*lancer);
    EXPECT_EQ(ui.UpdateCursorImage(), CursorImage::InvalidAction);
}

TEST_F(MainView, AnEntityLeavingIsForgottenEverywhere)
{
    LookAtPlanetFrom(5000.0f);
    Select({cruiser, lancer});
    for (int32_t group = 0; group < HotKeyGroups::kGroupCount; ++group)
        ui.hotKeyGroups.MapHotKeyGroup(group, selection);
    ui.SetAbilityTargetingMode(cruiser, 0);
    PointAt(*cruiser);
    ui.ForgetEntity(cruiser);
    EXPECT_EQ(ui.entityUnderCursor, nullptr);
    EXPECT_EQ(ui.pickedEntity, nullptr);
    EXPECT_EQ(ui.targeting.mode, 0);
    for (int32_t group = 0; group < HotKeyGroups::kGroupCount; ++group)
        EXPECT_EQ(Names(ui.hotKeyGroups.Group(group)), std::vector<std::string>{"FrigateLancer"});
}

// A world drawn every tick against one never drawn.
class DrawnWorld final : public MainViewWorld {
public:
    void TestBody() override {}
    std::vector<TestKit::TracePoint> Run(bool drawn)
    {
        LookAtPlanetFrom(5000.0f);
        if (drawn) {
            scenario.actions = [this](TestKit::GalaxyScenario&, int32_t tick) {
                ui.SetCursorPosition({tick % 1000, 400});
                Frame();
                ui.UpdateCursorImage();
                if (tick % 50 == 0)
                    Click(kLeft);
            };
        }
        scenario.RunTicks(300);
        return scenario.Trace();
    }
};

TEST(MainViewDrawing, DrawingAndPickingNeverChangeTheChecksumTrace)
{
    std::vector<std::vector<TestKit::TracePoint>> traces;
    for (const bool drawn : {false, true}) {
        auto world = std::make_unique<DrawnWorld>();
        world->SetUp();
        traces.push_back(world->Run(drawn));
        world->TearDown();
    }
    ASSERT_FALSE(traces[0].empty());
    EXPECT_EQ(traces[1], traces[0]);
}

} // namespace
} // namespace Tarv
