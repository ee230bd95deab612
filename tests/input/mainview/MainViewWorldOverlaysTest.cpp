// The main view's markers in the 3-D scene, in a real galaxy drawn for
// player 0, as the recording render device receives them: the vertices of
// the lines (camera-relative) and of the gravity-well quads.
#include "facets/buffs/IAbilityContainer.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IMove.h"
#include "facets/orders/IOrder.h"
#include "facets/planets/IPlanetConnection.h"
#include "player/PlayerFacet.h"
#include "input/mainview/MainViewWorld.h"
#include "input/mainview/MainViewWorldOverlays.h"
#include "media/render/Prim3D.h"
#include "media/scene/SceneEffects.h"
#include "support/FakeTicks.h"
#include "support/RenderTesting.h"
#include "support/ScopedSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::MainViewWorld;
using TestKit::ScopedSetting;

struct Line {
    Vector3 from;
    Vector3 to;
    float fromAlpha = 0.0f;
    uint32_t colour = 0;
};

Vector3 At(const Platform::WorldVertex& v)
{
    return {v.x, v.y, v.z};
}

float AlphaOf(uint32_t colour)
{
    return static_cast<float>(colour >> 24) / 255.0f;
}

class WorldOverlays : public MainViewWorld {
protected:
    void SetUp() override
    {
        MainViewWorld::SetUp();
        bench.root.AddFile("Textures/gravitywell.dds", "image");
        overlays.SetMainView(&camera, &lists, &icons);
        overlays.Init();
    }
    void TearDown() override
    {
        overlays.Shutdown();
        MainViewWorld::TearDown();
    }

    // The lines of the draws since the last call.
    std::vector<Line> TakeLines()
    {
        std::vector<Line> lines;
        for (const Platform::DrawRecord& draw : bench.TakeDraws()) {
            if (draw.buffers.batchState != Prim3D::kBatchLines)
                continue;
            for (size_t i = 0; i + 1 < draw.worldVertices.size(); i += 2)
                lines.push_back({At(draw.worldVertices[i]), At(draw.worldVertices[i + 1]),
                                 AlphaOf(draw.worldVertices[i].colour), draw.worldVertices[i].colour});
        }
        return lines;
    }
    // One line per draw: its effect, what it holds and its texture.
    std::string Summary()
    {
        std::string out;
        for (const Platform::DrawRecord& draw : bench.TakeDraws()) {
            const bool lines = draw.buffers.batchState == Prim3D::kBatchLines;
            std::string textures;
            for (const auto& [parameter, name] : draw.textures)
                textures += name.empty() ? "" : " " + TestKit::Narrow(name);
            out += TestKit::Narrow(draw.effect) + (lines ? " lines " : " quads ") +
                   std::to_string(lines ? draw.buffers.vertexCount / 2 : draw.buffers.vertexCount / 4) + textures +
                   '\n';
        }
        return out;
    }
    void DrawLine(const GalaxyPosition& from, const GalaxyPosition& to, bool farApart, float startInset,
                  float endInset, bool pulse)
    {
        GetPrim3D().Start(kEffectPrim3DPrimitive, Prim3D::kBatchLines, nullptr);
        overlays.DrawTravelLine(from, to, farApart, startInset, endInset, pulse, kBase, kPulse);
        GetPrim3D().Stop();
    }
    GalaxyPosition Eye() const { return galaxyCamera.Position(); }

    static constexpr Color kBase{0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr Color kPulse{1.0f, 1.0f, 1.0f, 1.0f};

    TestKit::FakeTicks ticks;
    TestKit::RenderBench bench;
    MainViewWorldOverlays overlays{ui, selection, scenario.World()};
};

// A line 1000 long along x from 1000 before the eye. Pulse pieces at t
// seconds: s = 1.6 t - 0.3; a, b, c = s - 0.3, s - 0.1, s clamped to [0, 1].
// t = 0.5: a = 0.2, b = 0.4, c = 0.5, so one line [0, 200], 15 of 13.33
// to 400, 15 of 6.67 to 500, and [500, 1000]. t = 0: all three clamp to 0,
// so the first 31 lines have no length and the last runs the whole way.
// Past one second the timer starts over, as at t = 0.
TEST_F(WorldOverlays, ATravelLinePulsesInFourPieces)
{
    LookAtPlanetFrom(5000.0f);
    const GalaxyPosition from = Eye().Offset({0.0f, 0.0f, 1000.0f});
    const GalaxyPosition to = Eye().Offset({1000.0f, 0.0f, 1000.0f});
    struct Case {
        double seconds;
        float a, b, c;
    };
    const Case cases[] = {{0.5, 200.0f, 400.0f, 500.0f}, {0.0, 0.0f, 0.0f, 0.0f}, {1.2, 0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        overlays.Init();
        ticks.Advance(c.seconds);
        DrawLine(from, to, false, 0.0f, 0.0f, true);
        const std::vector<Line> lines = TakeLines();
        ASSERT_EQ(lines.size(), 32u);
        EXPECT_NEAR(lines[0].from.x, 0.0f, 0.01f);
        EXPECT_NEAR(lines[0].to.x, c.a, 0.01f);
        EXPECT_NEAR(lines[15].to.x, c.b, 0.01f);
        EXPECT_NEAR(lines[30].to.x, c.c, 0.01f);
        EXPECT_NEAR(lines[31].from.x, c.c, 0.01f);
        EXPECT_NEAR(lines[31].to.x, 1000.0f, 0.01f);
        EXPECT_EQ(lines[31].from.z, 1000.0f);
    }
}

// Without the pulse, or far apart, one line from 100 in to 50 short.
TEST_F(WorldOverlays, AnUnpulsedOrFarLineIsOnePieceBetweenItsInsets)
{
    LookAtPlanetFrom(5000.0f);
    const GalaxyPosition from = Eye().Offset({0.0f, 0.0f, 1000.0f});
    const GalaxyPosition to = Eye().Offset({1000.0f, 0.0f, 1000.0f});
    for (const bool farApart : {false, true}) {
        DrawLine(from, to, farApart, 100.0f, 50.0f, farApart);
        const std::vector<Line> lines = TakeLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0].from.x, 100.0f, 0.01f);
        EXPECT_NEAR(lines[0].to.x, 950.0f, 0.01f);
    }
}

// The cruiser's weapon range is drawn as 70 lines on the circle of that
// radius around it: a quarter opaque, fully once it is the selection's
// primary entity; nothing while ShowWeaponRanges is not held.
TEST_F(WorldOverlays, AWeaponRangeIsACircleOfSeventyLines)
{
    LookAtPlanetFrom(5000.0f);
    Frame();
    const float range = cruiser->GetIWeaponOwner()->GetRangeWeaponRange();
    ASSERT_GT(range, 0.0f);
    const Vector3 centre = PositionOf(*cruiser).GetOffsetTo(Eye());
    overlays.inputs.showTravelLines = true;
    struct Case {
        bool held;
        bool primary;
        size_t lines;
        float alpha;
    };
    for (const Case& c : {Case{false, false, 0, 0.0f}, Case{true, false, 70, 0.25f}, Case{true, true, 70, 1.0f}}) {
        SCOPED_TRACE(std::to_string(c.held) + std::to_string(c.primary));
        overlays.inputs.showWeaponRanges = c.held;
        if (c.primary)
            Select({cruiser});
        GetPrim3D().Start(kEffectPrim3DPrimitive, Prim3D::kBatchLines, nullptr);
        overlays.DrawEntityWorldOverlays(0, *cruiser);
        GetPrim3D().Stop();
        const std::vector<Line> lines = TakeLines();
        ASSERT_EQ(lines.size(), c.lines);
        for (const Line& line : lines) {
            EXPECT_NEAR(Vector3Length(line.from - centre), range, range * 1e-4f);
            EXPECT_NEAR(line.fromAlpha, c.alpha, 0.005f);
        }
        if (!lines.empty()) {
            EXPECT_NEAR(Vector3Length(lines.back().to - lines.front().from), 0.0f, range * 1e-4f);
        }
    }
}

// From 5000 before the planet the camera is inside its gravity well
// ("moveAreaRadius" 24000). The setting ShowTacticalGrid makes the well
// targetable: the well's quad of side 2 x 1.007 x the exit radius, the
// circles of the planet's radius, the exit radius and the well radius (70
// lines each), and the grid: ceil(24000 / 1000) = 24 lines each way.
TEST_F(WorldOverlays, AnOrbitBodyInViewShowsItsWellCirclesAndGrid)
{
    LookAtPlanetFrom(5000.0f);
    Frame();
    ScopedSetting grid(kSettingShowTacticalGrid, true);
    // Every marker at full strength, not only those of fresh orders.
    overlays.inputs.showTravelLines = true;
    overlays.DrawMainViewWorldOverlays(0);
    EXPECT_EQ(Summary(), "") << "pass 0 draws nothing of an orbit body";
    overlays.DrawMainViewWorldOverlays(1);
    const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].buffers.vertexCount, 2 * 258);
    // The exit radius 18000: a side of 2 x 1.007 x 18000 = 36252.
    const std::vector<Platform::WorldVertex>& well = draws[1].worldVertices;
    ASSERT_EQ(well.size(), 4u);
    EXPECT_NEAR(Vector3Length(At(well[1]) - At(well[0])), 36252.0f, 1.0f);
    EXPECT_NEAR(Vector3Length(At(well[2]) - At(well[1])), 36252.0f, 1.0f);
    overlays.DrawMainViewWorldOverlays(1);
    EXPECT_EQ(Summary(), "Prim3D_Primative.fx lines 258\nParticle_NotAdditive.fx quads 1 gravitywell.dds\n");
}

// The grid follows the definition's "tacticalGridLineSpacing": the three
// circles are 3 x 70 = 210 lines, and the grid adds ceil(24000 / spacing)
// lines each way: 2 x 16 at 1500, none at 30000 (a single line is no
// grid); a spacing not read yet (0) keeps 1000, 2 x 24.
TEST_F(WorldOverlays, TheTacticalGridIsSpacedAsTheDefinitionSays)
{
    LookAtPlanetFrom(5000.0f);
    Frame();
    ScopedSetting grid(kSettingShowTacticalGrid, true);
    overlays.inputs.showTravelLines = true;
    const struct {
        float spacing;
        size_t lines;
    } cases[] = {{1500.0f, 210 + 32}, {30000.0f, 210}, {0.0f, 210 + 48}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spacing);
        overlays.tacticalGridLineSpacing = c.spacing;
        overlays.DrawMainViewWorldOverlays(1);
        EXPECT_EQ(TakeLines().size(), c.lines);
    }
}

// The colour table: lanes green, wormholes red, everything else white.
class LaneColours final : public MainViewOverlayColors {
public:
    Color GetColor(std::u16string_view name) const override
    {
        if (name == u"connectionColor")
            return {0.0f, 1.0f, 0.0f, 1.0f};
        if (name == u"wormholeConnectionColor")
            return {1.0f, 0.0f, 0.0f, 1.0f};
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
};

// A lane from the planet to its star is one green line between the two
// (150000 apart), in pass 0 only and only while connections are asked for.
// With no focus body both ends' icons are opaque, so the line is too.
TEST_F(WorldOverlays, ALaneIsALineBetweenItsEndsWhileConnectionsAreShown)
{
    Entity* star = planet->GetIChild()->GetStar();
    ASSERT_NE(star, nullptr);
    scenario.Connect(*planet, *star);
    scenario.Flush();
    LaneColours colours;
    overlays.SetColors(&colours);
    LookAtPlanetFrom(5000.0f);
    Frame();
    struct Case {
        bool setting;
        int32_t pass;
        size_t lines;
    };
    for (const Case& c : {Case{false, 0, 0}, Case{true, 1, 0}, Case{true, 0, 1}}) {
        SCOPED_TRACE(std::to_string(c.setting) + " pass " + std::to_string(c.pass));
        ScopedSetting shown(kSettingShowConnections, c.setting);
        overlays.DrawMainViewWorldOverlays(c.pass);
        const std::vector<Line> lines = TakeLines();
        ASSERT_EQ(lines.size(), c.lines);
        if (lines.empty())
            continue;
        EXPECT_NEAR(Vector3Length(lines[0].to - lines[0].from), 150000.0f, 1.0f);
        EXPECT_EQ(lines[0].fromAlpha, 1.0f);
        EXPECT_EQ(lines[0].from, PositionOf(*planet).GetOffsetTo(Eye()));
    }
    overlays.SetColors(nullptr);
}

// The lane's culture: each end's leader holds the lane from its end as far
// as its points out of 100 reach, in its colour tinted by the culture
// colour. The planet's leader, player 0 with 40 points, holds 0.4 x 150000
// = 60000 from the planet in (0.5, 1, 1) x (1, 0.5, 1) at 0.8 alpha; the
// star's leader with 0.5 points (a share of 0.005) draws nothing.
class CultureColours final : public MainViewOverlayColors {
public:
    Color GetColor(std::u16string_view name) const override
    {
        return name == u"cultureConnectionColor" ? Color{1.0f, 0.5f, 1.0f, 0.8f} : Color{1.0f, 1.0f, 1.0f, 1.0f};
    }
    Color GetPlayerDisplayColor(int32_t playerIndex) const override
    {
        return playerIndex == 0 ? Color{0.5f, 1.0f, 1.0f, 1.0f} : Color{1.0f, 0.0f, 0.0f, 1.0f};
    }
    bool IsCursorInTradeNetworkArea() const override { return overTradeNetwork; }
    bool overTradeNetwork = false;
};

TEST_F(WorldOverlays, ALanesCultureShareRunsFromEachLeadingEnd)
{
    Entity* star = planet->GetIChild()->GetStar();
    Entity* connection = scenario.Connect(*planet, *star);
    scenario.Flush();
    IPlanetConnection& lane = *connection->GetIPlanetConnection();
    const bool planetIsA = lane.endPointA == planet;
    PlayerCultureInfoWithLeader& atPlanet = planetIsA ? lane.playerCultureInfoFromA : lane.playerCultureInfoFromB;
    PlayerCultureInfoWithLeader& atStar = planetIsA ? lane.playerCultureInfoFromB : lane.playerCultureInfoFromA;
    atPlanet.records[0].playerIndex = 0;
    atPlanet.records[0].culturePoints = 40.0f;
    atPlanet.leaderIndex = 0;
    atStar.records[1].playerIndex = 1;
    atStar.records[1].culturePoints = 0.5f;
    atStar.leaderIndex = 1;
    CultureColours colours;
    overlays.SetColors(&colours);
    LookAtPlanetFrom(5000.0f);
    Frame();
    ScopedSetting shown(kSettingShowConnections, true);
    GetPrim3D().Start(kEffectPrim3DPrimitive, Prim3D::kBatchLines, nullptr);
    overlays.DrawPlanetConnections(0);
    GetPrim3D().Stop();
    std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<Platform::WorldVertex>& vertices = draws[0].worldVertices;
    ASSERT_EQ(vertices.size(), 4u);
    const Vector3 start = PositionOf(*planet).GetOffsetTo(Eye());
    EXPECT_EQ(At(vertices[2]), start);
    EXPECT_NEAR(Vector3Length(At(vertices[3]) - start), 60000.0f, 1.0f);
    // 0.5 x 1, 1 x 0.5, 1 x 1 at 0.8: ARGB cc 80 80 ff.
    EXPECT_EQ(vertices[2].colour, 0xcc8080ffu);
    overlays.SetColors(nullptr);
}

// The local player's trade network of the planet and its star shows as one
// line between them (150000 apart, not far) while the cursor is over the
// HUD's trade network, and not otherwise.
TEST_F(WorldOverlays, TheTradeNetworkShowsWhileTheCursorIsOverIt)
{
    Entity* star = planet->GetIChild()->GetStar();
    EntityList& path = GetPlayerFacet(scenario.World().GetPlayerEntity(0))->tradeNetwork.longestPath;
    path.PushBack(planet);
    path.PushBack(star);
    CultureColours colours;
    overlays.SetColors(&colours);
    LookAtPlanetFrom(5000.0f);
    Frame();
    for (const bool over : {false, true}) {
        SCOPED_TRACE(over);
        colours.overTradeNetwork = over;
        GetPrim3D().Start(kEffectPrim3DPrimitive, Prim3D::kBatchLines, nullptr);
        overlays.DrawTradeNetwork();
        GetPrim3D().Stop();
        const std::vector<Line> lines = TakeLines();
        ASSERT_EQ(lines.size(), over ? 1u : 0u);
        if (over) {
            EXPECT_EQ(lines[0].from, PositionOf(*planet).GetOffsetTo(Eye()));
            EXPECT_EQ(lines[0].to, PositionOf(*star).GetOffsetTo(Eye()));
        }
    }
    path.Clear();
    overlays.SetColors(nullptr);
}

// The planet's well (radius 24000, exit 18000, placement from the inner
// ring out to 24000) targeted 6000 up, seen from 50000. Without "Alternate
// Z Interface" the rings lie in the body's plane: 70 lines each of the
// inner ring, 18000 and 24000, and 2 x ceil(24000 / 1000) = 48 of grid,
// whose ends lie on the 24000 circle too. With it, each is cut at that
// height: the inner ring (within 6000) vanishes, the exit ring is
// sqrt(18000^2 - 6000^2) = 16970.6 about the point 6000 up, the grid spans
// sqrt(24000^2 - 6000^2) = 23237.9 there (2 x 24 lines), as does one more
// circle of the well; the well as seen, R' = d tan(asin(R / d)) = 50000 x
// 0.48 / sqrt(1 - 0.2304) = 27357.6, is a circle about the body and a quad
// of side 2 x 1.007 x R' = 55098.2 facing the camera.
TEST_F(WorldOverlays, AlternateZLiftsTheRingsToTheTargetHeight)
{
    LookAtPlanetFrom(50000.0f);
    Frame();
    const GalaxyBasis& live = planet->GetISpatial()->GetBasis();
    const Vector3 centre = PositionOf(*planet).GetOffsetTo(Eye());
    const Vector3 lifted = centre + live.orientation.Row(1) * 6000.0f;
    const Vector3 up = live.orientation.Row(1);
    // Lines starting on the circle of the radius about the point, in the
    // plane through it (or anywhere on the sphere, for the one facing the
    // camera).
    auto around = [&](const std::vector<Line>& lines, const Vector3& at, float radius, bool inPlane = true) {
        size_t count = 0;
        for (const Line& line : lines) {
            const bool onCircle = std::fabs(Vector3Length(line.from - at) - radius) < radius * 1e-4f;
            count += onCircle && (!inPlane || std::fabs(Dot(line.from - at, up)) < 1.0f) ? 1 : 0;
        }
        return count;
    };
    for (const bool alternate : {false, true}) {
        SCOPED_TRACE(alternate);
        overlays.alternateZInterface = alternate;
        GetPrim3D().Start(kEffectPrim3DPrimitive, Prim3D::kBatchLines, nullptr);
        overlays.DrawOrbitWellRings(*planet, live, 18000.0f, 6000.0f, 1.0f);
        GetPrim3D().Stop();
        const std::vector<Line> lines = TakeLines();
        EXPECT_EQ(lines.size(), alternate ? 70u * 4 + 48 : 70u * 3 + 48);
        EXPECT_EQ(around(lines, centre, 24000.0f), alternate ? 70u : 70u + 48);
        EXPECT_EQ(around(lines, centre, 18000.0f), alternate ? 0u : 70u);
        EXPECT_EQ(around(lines, lifted, 16970.563f), alternate ? 70u : 0u);
        EXPECT_EQ(around(lines, lifted, 23237.900f), alternate ? 70u + 48 : 0u);
        EXPECT_EQ(around(lines, centre, 27357.6f, false), alternate ? 70u : 0u);
    }
    // The quad goes out with the next pass.
    overlays.DrawMainViewWorldOverlays(0);
    std::vector<Platform::WorldVertex> quad;
    for (const Platform::DrawRecord& draw : bench.TakeDraws()) {
        if (draw.buffers.batchState != Prim3D::kBatchLines)
            quad = draw.worldVertices;
    }
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_NEAR(Vector3Length(At(quad[1]) - At(quad[0])), 55098.2f, 2.0f);
    EXPECT_NEAR(Dot(At(quad[1]) - At(quad[0]), centre), 0.0f, 1.0f);
}

// Travel lines coloured by the order's class: jumps red, other moves green.
class LineColours final : public MainViewOverlayColors {
public:
    Color GetColor(std::u16string_view name) const override
    {
        if (name == u"travelLineBaseColor:Hyperspacing")
            return {1.0f, 0.0f, 0.0f, 1.0f};
        if (name == u"travelLineBaseColor:Moving")
            return {0.0f, 1.0f, 0.0f, 1.0f};
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
};

// The cruiser ordered to a point 5000 off a planet of another star
// (700000 away, joined by a lane), then back to its own planet. Once the
// order runs, its line follows the moves queued for it: out of the
// gravity well (to a point beyond the exit radius, 18000), the jump to
// its exit point at the other planet, the approach to the point; turning
// to charge goes nowhere and draws nothing. The order queued behind runs
// from that point back to the point 5000 off the home planet, one jump
// with no body between. Every line of an order has its class's colour.
TEST_F(WorldOverlays, ARunningOrdersLineFollowsItsMoves)
{
    Entity* other =
        scenario.PlaceTerranWorld(GalaxyPosition(0, 0, 0, {700000.0f, 0.0f, 0.0f}), {150000.0f, 0.0f, 0.0f});
    scenario.Flush();
    scenario.Connect(*planet, *other);
    scenario.Flush();
    for (Entity* body : {other, other->GetIChild()->GetStar()})
        body->GetIOrbitBody()->Knowledge().GetPlayerInfo(0)->MarkExplored();
    const Vector3 kPoint{0.0f, 0.0f, 5000.0f};
    cruiser->GetIOrder()->IssueMoveArbitraryOrder(other, kPoint, IOrder::kReplaceAndLeaveFormation);
    cruiser->GetIOrder()->IssueMoveArbitraryOrder(planet, kPoint, IOrder::kKeep);
    LineColours colours;
    overlays.SetColors(&colours);
    overlays.inputs.showTravelLines = true;
    LookAtPlanetFrom(5000.0f);
    scenario.RunTicks(1);
    Frame();
    ASSERT_TRUE(cruiser->GetIMove()->GetFirstHyperspaceSegment());
    GetPrim3D().Start(kEffectPrim3DPrimitive, Prim3D::kBatchLines, nullptr);
    overlays.DrawOrderTravelLines(*cruiser, 1.0f);
    GetPrim3D().Stop();
    const std::vector<Line> lines = TakeLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].from, PositionOf(*cruiser).GetOffsetTo(Eye()));
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].from, lines[i - 1].to) << i;
    const Vector3 homePlanet = PositionOf(*planet).GetOffsetTo(Eye());
    EXPECT_GT(Vector3Length(lines[0].to - homePlanet), 18000.0f);
    EXPECT_NEAR(Vector3Length(lines[2].to - (PositionOf(*other).GetOffsetTo(Eye()) + kPoint)), 0.0f, 1.0f);
    EXPECT_NEAR(Vector3Length(lines[3].to - (homePlanet + kPoint)), 0.0f, 1.0f);
    // Both orders leave their star: every line in the jumps' colour.
    for (const Line& line : lines)
        EXPECT_EQ(line.colour, 0xffff0000u);
    // Back at home the order to the home planet is a plain move.
    cruiser->GetIOrder()->IssueMoveArbitraryOrder(planet, kPoint, IOrder::kReplaceAndLeaveFormation);
    scenario.RunTicks(1);
    Frame();
    GetPrim3D().Start(kEffectPrim3DPrimitive, Prim3D::kBatchLines, nullptr);
    overlays.DrawOrderTravelLines(*cruiser, 1.0f);
    GetPrim3D().Stop();
    const std::vector<Line> home = TakeLines();
    ASSERT_EQ(home.size(), 1u);
    EXPECT_EQ(home[0].colour, 0xff00ff00u);
    overlays.SetColors(nullptr);
}

// The previews' colours: the placement ring blue, a footprint that may
// stand green and one that may not red, ability ranges yellow, attack
// ranges magenta, jumps red and other moves white.
class PreviewColours final : public MainViewOverlayColors {
public:
    static constexpr uint32_t kBlue = 0xff0000ffu;
    static constexpr uint32_t kGreen = 0xff00ff00u;
    static constexpr uint32_t kRed = 0xffff0000u;
    static constexpr uint32_t kYellow = 0xffffff00u;
    static constexpr uint32_t kWhite = 0xffffffffu;

    Color GetColor(std::u16string_view name) const override
    {
        if (name == u"highlight")
            return {0.0f, 0.0f, 1.0f, 1.0f};
        if (name == u"positive")
            return {0.0f, 1.0f, 0.0f, 1.0f};
        if (name == u"negative" || name == u"travelLineBaseColor:Hyperspacing")
            return {1.0f, 0.0f, 0.0f, 1.0f};
        if (name == u"abilityRangeColor")
            return {1.0f, 1.0f, 0.0f, 1.0f};
        if (name == u"attackRangeColor")
            return {1.0f, 0.0f, 1.0f, 1.0f};
        return {1.0f, 1.0f, 1.0f, 1.0f};
    }
    bool GetPreviewedAbility(Entity*& entity, int32_t& slot) const override
    {
        entity = previewed;
        slot = 0;
        return previewed != nullptr;
    }
    Entity* previewed = nullptr;
};

class TargetingPreviews : public WorldOverlays {
protected:
    void SetUp() override
    {
        WorldOverlays::SetUp();
        overlays.SetColors(&colours);
    }
    void TearDown() override
    {
        overlays.SetColors(nullptr);
        WorldOverlays::TearDown();
    }
    // The eye 8000 above the planet looking down on it: the pixel 200
    // below the centre looks at the point of the planet's plane 4000 out
    // (as the placement test of the interface works out).
    void LookDownOnPlanet()
    {
        const GalaxyPosition eye = PositionOf(*planet).Offset({0.0f, 8000.0f, 0.0f});
        galaxyCamera.SetBasis(GalaxyBasis(MakeBasisFromForwardUp({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}), eye));
    }
    // The lines of the colour that start on the circle of the radius about
    // the point, in its plane.
    static size_t OnCircle(const std::vector<Line>& lines, uint32_t colour, const Vector3& centre, float radius)
    {
        size_t count = 0;
        for (const Line& line : lines) {
            const Vector3 offset = line.from - centre;
            count += line.colour == colour && std::fabs(Vector3Length(offset) - radius) < radius * 1e-4f ? 1 : 0;
        }
        return count;
    }
    static size_t OfColour(const std::vector<Line>& lines, uint32_t colour)
    {
        return static_cast<size_t>(
            std::count_if(lines.begin(), lines.end(), [colour](const Line& line) { return line.colour == colour; }));
    }
    void DrawLines(const std::function<void()>& draw)
    {
        GetPrim3D().Start(kEffectPrim3DPrimitive, Prim3D::kBatchLines, nullptr);
        draw();
        GetPrim3D().Stop();
    }

    // The dock 4000 out, with its abilities as the galaxy's set-up makes
    // them.
    Entity* PlaceDock()
    {
        Entity* dock = scenario.PlaceModule(u"ModuleRepairDock", *planet, {4000.0f, 0.0f, 0.0f}, 0);
        EXPECT_NE(dock, nullptr);
        dock->GetIAbilityContainer()->CreateAbilities(true);
        scenario.Flush();
        return dock;
    }

    static inline const EntityDefName kDock{u"ModuleRepairDock"};
    PreviewColours colours;
};

// The repair dock placed at the planet (radius 1500, exit radius 18000):
// its ring runs from 1500 + the near offset 1500 = 3000 to 18000 - the far
// offset 3500 = 14500, both blue about the planet. Its footprint, the
// circle of its "placementRadius" 450, stands at the point: green 4000
// out, where it fits, red at the planet's centre, where it does not. Its
// ability reaches through the buff it applies, whose radius action gives
// 2000 at level 0: a yellow circle about the point. It has no weapons.
// Each circle is 70 lines: 280 in all, in one batch.
TEST_F(TargetingPreviews, APlacedModuleShowsTheRingItsFootprintAndItsRanges)
{
    LookDownOnPlanet();
    Frame();
    Select({planet});
    ui.SetModulePlacementTargetingMode(kDock, planet);
    TargetIndicator indicator;
    indicator.target = planet;
    const GalaxyPosition& centre = PositionOf(*planet);
    const struct {
        GalaxyPosition point;
        uint32_t footprint;
    } cases[] = {{centre.Offset({4000.0f, 0.0f, 0.0f}), PreviewColours::kGreen}, {centre, PreviewColours::kRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.footprint);
        DrawLines([&] { overlays.DrawModulePlacementPreview(indicator, c.point); });
        EXPECT_EQ(Summary(), "Prim3D_Primative.fx lines 280\n");
        DrawLines([&] { overlays.DrawModulePlacementPreview(indicator, c.point); });
        const std::vector<Line> lines = TakeLines();
        const Vector3 planetAt = centre.GetOffsetTo(Eye());
        const Vector3 at = c.point.GetOffsetTo(Eye());
        EXPECT_EQ(OnCircle(lines, PreviewColours::kBlue, planetAt, 3000.0f), 70u);
        EXPECT_EQ(OnCircle(lines, PreviewColours::kBlue, planetAt, 14500.0f), 70u);
        EXPECT_EQ(OnCircle(lines, c.footprint, at, 450.0f), 70u);
        EXPECT_EQ(OnCircle(lines, PreviewColours::kYellow, at, 2000.0f), 70u);
    }
}

// In mode 4 both passes draw the preview at the indicator's point: the
// pixel 200 below the centre aims 4000 out, where the dock fits. Pass 1
// also draws the planet's rings and grid (the gravity well is targetable
// while placing), none of them in the preview's colours.
TEST_F(TargetingPreviews, ModulePlacementIsPreviewedInBothPasses)
{
    LookDownOnPlanet();
    Select({planet});
    ui.SetModulePlacementTargetingMode(kDock, planet);
    ui.SetCursorPosition({500, 600});
    Frame();
    ASSERT_EQ(ui.GetFocusedEntity(), nullptr);
    for (const int32_t pass : {0, 1}) {
        SCOPED_TRACE(pass);
        overlays.DrawMainViewWorldOverlays(pass);
        const std::vector<Line> lines = TakeLines();
        EXPECT_EQ(OfColour(lines, PreviewColours::kGreen), 70u);
        EXPECT_EQ(OfColour(lines, PreviewColours::kRed), 0u);
        EXPECT_EQ(OfColour(lines, PreviewColours::kBlue), 140u);
        EXPECT_EQ(OfColour(lines, PreviewColours::kYellow), 70u);
    }
}

// The dock's ability (2000 at level 0) shows about it while weapon ranges
// are held, a quarter opaque as it is neither focused nor primary; the
// gun tower, a shield generator, shows no ability range.
TEST_F(TargetingPreviews, ARangeGivingModuleShowsItsAbilityRange)
{
    Entity* dock = PlaceDock();
    LookAtPlanetFrom(5000.0f);
    Frame();
    overlays.inputs.showTravelLines = true;
    struct Case {
        Entity* module;
        bool held;
        size_t lines;
    };
    for (const Case& c : {Case{dock, false, 0}, Case{dock, true, 70}, Case{gunTower, true, 0}}) {
        SCOPED_TRACE(std::to_string(c.held) + (c.module == dock ? " dock" : " tower"));
        overlays.inputs.showWeaponRanges = c.held;
        DrawLines([&] { overlays.DrawEntityWorldOverlays(0, *c.module); });
        const std::vector<Line> lines = TakeLines();
        const size_t yellow = OfColour(lines, 0x40ffff00u);
        EXPECT_EQ(yellow, c.lines);
        EXPECT_EQ(OnCircle(lines, 0x40ffff00u, PositionOf(*c.module).GetOffsetTo(Eye()), 2000.0f), c.lines);
    }
}

// Mode 3 with the enemy frigate under the cursor. The colony ship's
// colonising reaches 3000 by its own table: a circle about the caster. The
// dock's ability has no range of its own; the buff it applies affects
// 2000 about the target.
TEST_F(TargetingPreviews, AnAbilityBeingAimedShowsItsRangeAndTheRadiusItAffects)
{
    Entity* dock = PlaceDock();
    LookAtPlanetFrom(5000.0f);
    Select({colony});
    PointAt(*enemy);
    ASSERT_EQ(ui.GetFocusedEntity(), enemy);
    struct Case {
        Entity* caster;
        Entity* centre;
        float radius;
    };
    for (const Case& c : {Case{colony, colony, 3000.0f}, Case{dock, enemy, 2000.0f}}) {
        SCOPED_TRACE(c.radius);
        ui.SetAbilityTargetingMode(c.caster, 0);
        overlays.DrawMainViewWorldOverlays(1);
        const std::vector<Line> lines = TakeLines();
        EXPECT_EQ(OfColour(lines, PreviewColours::kYellow), 70u);
        EXPECT_EQ(OnCircle(lines, PreviewColours::kYellow, PositionOf(*c.centre).GetOffsetTo(Eye()), c.radius), 70u);
    }
}

// The HUD previewing the colony ship's colonising: its 3000 about the
// ship, in either pass, while the ship was projected this frame.
TEST_F(TargetingPreviews, TheHUDsPreviewedAbilityShowsItsRange)
{
    LookAtPlanetFrom(5000.0f);
    Frame();
    for (Entity* previewed : {static_cast<Entity*>(nullptr), colony}) {
        colours.previewed = previewed;
        overlays.DrawMainViewWorldOverlays(0);
        const std::vector<Line> lines = TakeLines();
        EXPECT_EQ(OnCircle(lines, PreviewColours::kYellow, PositionOf(*colony).GetOffsetTo(Eye()), 3000.0f),
                  previewed ? 70u : 0u);
    }
    colours.previewed = nullptr;
}

// A move with the cruiser to a frigate two lanes away: from the cruiser to
// the planet between, then on to the frigate, each leg a jump to another
// star (red) and far apart (one piece each).
TEST_F(TargetingPreviews, AMoveShowsThePathToItsTarget)
{
    Entity* middle =
        scenario.PlaceTerranWorld(GalaxyPosition(0, 0, 0, {700000.0f, 0.0f, 0.0f}), {150000.0f, 0.0f, 0.0f});
    Entity* far =
        scenario.PlaceTerranWorld(GalaxyPosition(0, 0, 0, {1400000.0f, 0.0f, 0.0f}), {150000.0f, 0.0f, 0.0f});
    scenario.Flush();
    scenario.Connect(*planet, *middle);
    scenario.Connect(*middle, *far);
    scenario.Flush();
    for (Entity* body : {middle, far, middle->GetIChild()->GetStar(), far->GetIChild()->GetStar()})
        body->GetIOrbitBody()->Knowledge().GetPlayerInfo(0)->MarkExplored();
    Entity* goal = scenario.PlaceBuiltShip(u"FrigateLancer", *far, {0.0f, 0.0f, 2000.0f}, 0);
    scenario.Flush();
    Select({cruiser});
    ui.SetTargetingMode(2);
    TargetIndicator indicator;
    indicator.actor = cruiser;
    indicator.target = goal;
    LookAtPlanetFrom(5000.0f);
    Frame();
    DrawLines([&] { overlays.DrawTargetingPreview(indicator); });
    const std::vector<Line> lines = TakeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].from, PositionOf(*cruiser).GetOffsetTo(Eye()));
    EXPECT_EQ(lines[0].to, PositionOf(*middle).GetOffsetTo(Eye()));
    EXPECT_EQ(lines[1].from, lines[0].to);
    EXPECT_EQ(lines[1].to, PositionOf(*goal).GetOffsetTo(Eye()));
    EXPECT_EQ(OfColour(lines, PreviewColours::kRed), 2u);
}

// A rally point for the planet's builders at the point of its plane under
// the cursor (4000 out): one plain-move line from the planet to it, in
// pass 1 only.
TEST_F(TargetingPreviews, ARallyPointGoesFromTheBuilderToThePoint)
{
    LookDownOnPlanet();
    Select({planet});
    ui.SetTargetingMode(5);
    ui.SetCursorPosition({500, 600});
    Frame();
    const Matrix3& axes = galaxyCamera.basis.orientation;
    const Vector3 point = PositionOf(*planet).GetOffsetTo(Eye()) + axes.Row(1) * -4000.0f;
    overlays.DrawMainViewWorldOverlays(0);
    EXPECT_EQ(OfColour(TakeLines(), PreviewColours::kWhite), 0u);
    DrawLines([&] { overlays.DrawTargetingPreviews(1); });
    const std::vector<Line> lines = TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].colour, PreviewColours::kWhite);
    EXPECT_EQ(lines[0].from, PositionOf(*planet).GetOffsetTo(Eye()));
    EXPECT_NEAR(Vector3Length(lines[0].to - point), 0.0f, 1.0f);
}

TEST_F(WorldOverlays, DrawingLeavesTheChecksumAlone)
{
    LookAtPlanetFrom(5000.0f);
    Frame();
    const int32_t checksum = scenario.World().ComputeChecksum(true);
    overlays.inputs = {true, true, true};
    // Every targeting preview and the HUD's previewed ability among them.
    PreviewColours colours;
    colours.previewed = colony;
    overlays.SetColors(&colours);
    ui.SetCursorPosition(ScreenPointOf(*enemy));
    const std::function<void()> modes[] = {
        [&] { Select({cruiser, lancer}); },
        [&] { Select({cruiser}); ui.SetTargetingMode(2); },
        [&] { Select({colony}); ui.SetAbilityTargetingMode(colony, 0); },
        [&] { Select({planet}); ui.SetModulePlacementTargetingMode(EntityDefName(u"ModuleRepairDock"), planet); },
        [&] { Select({planet}); ui.SetTargetingMode(5); },
    };
    for (const auto& mode : modes) {
        mode();
        for (int32_t frame = 0; frame < 3; ++frame) {
            Frame();
            overlays.DrawMainViewWorldOverlays(0);
            overlays.DrawMainViewWorldOverlays(1);
        }
    }
    overlays.SetColors(nullptr);
    EXPECT_EQ(scenario.World().ComputeChecksum(true), checksum);
}

} // namespace
} // namespace Tarv
