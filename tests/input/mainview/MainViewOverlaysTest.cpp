// The main view's 2-D pass in a real galaxy drawn for player 0: its
// definition "MainViewOverlays" read through the window definitions, the
// overlays over meshes and icons and the icons themselves as the window
// painter draws them (one line per item, pinned as golden summaries).
#include "archive/Archive.h"
#include "facets/IPlayerOwned.h"
#include "facets/movement/IChild.h"
#include "input/mainview/MainViewOverlays.h"
#include "input/mainview/MainViewWorld.h"
#include "media/brushes/BrushRef.h"
#include "media/render/Font.h"
#include "support/ScopedSetting.h"
#include "support/WindowTesting.h"
#include "ui/WindowDef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::MainViewWorld;
using TestKit::ScopedSetting;

// The HUD's stand-in: the window bench's brushes ("Overlay" bars, "IconA"
// icons, "IconB" owner emblems and level badges), a planet named "Terra",
// and the program's window painter.
class HudStandIn final : public MainViewOverlaysCallback {
public:
    explicit HudStandIn(WindowDefs& defs) : defs_(defs) {}

    void RegisterOverlayDef(Archivable& def, std::u16string_view name) override
    {
        adapter_.inner = &def;
        defs_.Register(adapter_, nullptr, name);
    }
    void UnregisterOverlayDef(Archivable&) override { defs_.Unregister(adapter_); }
    Archivable* GetIconOverlayDef() override { return withIconOverlay ? &iconOverlay : nullptr; }
    MainViewOverlaySlot AddBars(const Entity* entity, Point topLeft, int32_t width, float alpha) override
    {
        if (!entity)
            return {};
        return MainViewOverlaySlot::Of(
            MainViewOverlaySlot::kBrush,
            AddBrushItem(bars.GetBrush(), {topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + 8},
                         {1.0f, 1.0f, 1.0f, alpha}));
    }
    Brush* GetHUDIcon(int32_t iconId) override { return iconId >= 81 && iconId <= 90 ? emblem.GetBrush() : nullptr; }
    // Owned entities have a theme.
    Brush* GetOwnerThemeBrush(const Entity& entity, int32_t kind) override
    {
        const IPlayerOwned* owned = entity.GetIPlayerOwned();
        return kind == 3 && owned && owned->GetPlayerIndex() >= 0 ? emblem.GetBrush() : nullptr;
    }
    std::u16string GetDisplayName(const Entity&) override { return u"Terra"; }
    Brush* GetIconBrush(const Entity&, MainViewIconKind) override { return icon.GetBrush(); }
    int32_t AddBrushItem(Brush* brush, const IntRect& area, const Color& colour) override
    {
        return GetWindowPainter().AddBrushItem(
            WindowPainter::InitBrushItem(colour, area, brush, kWindowBrushDrawMode));
    }
    int32_t AddTextItem(std::u16string_view text, const Color& colour, Point anchor, int32_t font,
                        const TextFormat& format) override
    {
        return GetWindowPainter().AddTextItem(
            WindowPainter::InitTextItem(text, colour, {anchor.x, anchor.y, anchor.x, anchor.y}, font, format));
    }
    void PaintLayered(const MainViewOverlayRecord& record) override
    {
        std::vector<WindowPaintLayer> layers;
        for (int32_t i = 0; i < record.count; ++i)
            layers.push_back({record.slots[i].kind, record.slots[i].index});
        GetWindowPainter().PaintLayeredItem(record.layer, layers);
    }
    void PaintIcon(Brush* brush, const IntRect& area, float scale, float angle, const Color& colour) override
    {
        GetWindowPainter().QueueBrushItem(
            WindowPainter::InitBrushItemTurned(colour, area, brush, kWindowBrushDrawMode, angle, false, scale));
    }

    // The HUD's own block nested in the definition.
    struct IconOverlay final : Archivable {
        void Read(Archive& archive) override { archive.ReadInt(u"badgeSpacing", badgeSpacing); }
        void Write(Archive&) override {}
        int32_t badgeSpacing = 0;
    };
    IconOverlay iconOverlay;
    bool withIconOverlay = false;
    BrushRef bars{u"Overlay"};
    BrushRef icon{u"IconA"};
    BrushRef emblem{u"IconB"};

private:
    // The window definitions read window definitions; this one reads the
    // main view's through it.
    struct Adapter final : WindowDef {
        void Read(Archive& archive) override { inner->Read(archive); }
        void Write(Archive& archive) override { inner->Write(archive); }
        Archivable* inner = nullptr;
    };
    WindowDefs& defs_;
    Adapter adapter_;
};

class MainViewOverlayPass : public MainViewWorld {
protected:
    void SetUp() override
    {
        MainViewWorld::SetUp();
        window.AddFixtureFrom("mainview", "Window/MainViewOverlays.window");
        overlays.SetMainView(&lists, &icons);
    }
    void TearDown() override
    {
        overlays.Unregister();
        MainViewWorld::TearDown();
    }

    // What the painter drew of the pass.
    std::vector<std::string> Painted()
    {
        GetWindowPainter().Flush();
        return window.recorder.Take();
    }

    TestKit::WindowBench window;
    HudStandIn hud{window.defs};
    MainViewOverlays overlays{ui};
};

// Every field is read in its order; the icon sizes become the icons'. The
// HUD's nested block is read into the HUD's definition when it gives one
// and passed over otherwise, the fields after it read all the same.
TEST_F(MainViewOverlayPass, TheDefinitionIsReadThroughTheWindowDefinitions)
{
    for (const bool hudBlock : {false, true}) {
        SCOPED_TRACE(hudBlock);
        hud.withIconOverlay = hudBlock;
        overlays.Register(&hud);
        const MainViewOverlaySystemDef& def = overlays.def;
        EXPECT_EQ(GetMainViewIconSize(MainViewIconKind::CapitalShip), (IntSize{24, 24}));
        EXPECT_EQ(GetMainViewIconSize(MainViewIconKind::Planet), (IntSize{40, 40}));
        EXPECT_EQ(GetMainViewIconSize(MainViewIconKind::Fleet), (IntSize{20, 20}));
        EXPECT_EQ(def.planetPlayerThemeOffsetFromCenter, 5);
        EXPECT_EQ(def.planetNameOffsetFromTop, -12);
        EXPECT_EQ(def.planetNameFontId, kFontUsagePlanetNameMainView);
        EXPECT_EQ(def.meshBarsMinWidth, 40);
        EXPECT_EQ(def.meshBarsMaxWidth, 120);
        EXPECT_EQ(def.capitalShipLevelOffset, (Point{2, -18}));
        EXPECT_EQ(def.tacticalGridLineSpacing, 1500.0f);
        EXPECT_EQ(hud.iconOverlay.badgeSpacing, hudBlock ? 3 : 0);
        EXPECT_EQ(def.solarSystemIconPlanet.name.View(), u"IconB");
        EXPECT_EQ(def.solarSystemIconCapitalShip.name.View(), u"Overlay");
        EXPECT_EQ(def.solarSystemIconFrigate.name.View(), u"IconA");
        EXPECT_EQ(def.farStarCloudFadeInEndPerc, 0.75f);
        EXPECT_EQ(def.fleetLeaderIconOffset, (Point{0, -14}));
        overlays.Unregister();
    }
}

// Without a HUD nothing is registered or drawn, and nothing is read.
TEST_F(MainViewOverlayPass, WithoutTheHudNothingIsDrawn)
{
    overlays.Register(nullptr);
    EXPECT_EQ(overlays.def.meshBarsMaxWidth, 0);
    LookAtPlanetFrom(5000.0f);
    PointAt(*cruiser);
    overlays.PaintMainViewOverlays();
    overlays.DrawIcons(false);
    EXPECT_EQ(Painted(), std::vector<std::string>{"flush"});
}

// From 5000 before the planet the cruiser (radius 420) spans 648..694 x
// 377..423 on screen, centred at (671, 400), and is the entity under the
// cursor. Its stack, layer 28: slot 0 the owner's underlay (none here),
// slot 1 the emblem: the brush is 32 high, so top = 400 - 32 / 4 = 392 and
// it covers (648, 360, 694, 392); the anchor (671, 400 + 46 / 4 = 411)
// stays below that top. Slot 2 the bars: 46 wide (within 40..120) from
// (671 - 23, 411). Slot 3 the level badge, level 0: the bars' top left +
// (2, -18), 32 x 32. With the emblems not always shown, no other mesh
// draws anything; drawing leaves the checksum alone.
TEST_F(MainViewOverlayPass, TheEntityUnderTheCursorShowsEmblemBarsAndBadge)
{
    overlays.Register(&hud);
    ScopedSetting emblems(kSettingShowMeshPlayerOwnerIconAlways, false);
    LookAtPlanetFrom(5000.0f);
    PointAt(*cruiser);
    ASSERT_EQ(ui.GetFocusedEntity(), cruiser);
    const int32_t checksum = scenario.World().ComputeChecksum(true);
    overlays.PaintMainViewOverlays();
    EXPECT_EQ(Painted(), (std::vector<std::string>{"flush", "L1 brush IconB(Normal) 648,360,694,392",
                                                   "L2 brush Overlay(Normal) 648,411,694,419",
                                                   "L3 brush IconB(Normal) 650,393,682,425"}));
    EXPECT_EQ(scenario.World().ComputeChecksum(true), checksum);
}

// With ShowAllBars held every drawn mesh shows bars: the lancer's
// rectangle (779..791, centred at (785, 400)) is 12 wide, so its bars take
// the minimum 40 from the anchor (785, 400 + 12 / 4 = 403): (765, 403) to
// (805, 411).
TEST_F(MainViewOverlayPass, ANarrowMeshGetsBarsOfTheMinimumWidth)
{
    overlays.Register(&hud);
    LookAtPlanetFrom(5000.0f);
    Frame();
    overlays.showAllBars = true;
    overlays.PaintMainViewOverlays();
    const std::vector<std::string> bars = TestKit::LinesWith(Painted(), "Overlay");
    EXPECT_NE(std::find(bars.begin(), bars.end(), "L2 brush Overlay(Normal) 765,403,805,411"), bars.end());
    overlays.showAllBars = false;
    overlays.PaintMainViewOverlays();
    EXPECT_TRUE(TestKit::LinesWith(Painted(), "Overlay").empty());
}

// From 300000 before the planet (planets and stars forced in) the planet
// is an icon at (500, 400) and its star one at (300, 400), 335410 away.
// Seen within ten times its visibility distance, the star is a system
// icon (64 x 64) carrying the planet as a "solarSystemIconPlanet" (6 x 6)
// at the planet's point, and the planet draws no icon or name of its own;
// the cruiser standing there adds a "solarSystemIconCapitalShip" of that
// size on its right (centred 6 further, at 506), the lancers a
// "solarSystemIconFrigate" on its left (at 494).
// Farther, each draws its own icon (star 48, planet 40), and the planet's
// icon has its name 12 above its top (380 - 12), centred, in the main
// view's planet-name font, in layer 29's third slot. One second after the
// first frame both icons have faded fully in.
TEST_F(MainViewOverlayPass, AStarSeenNearCarriesItsPlanetsInItsSystemIcon)
{
    overlays.Register(&hud);
    window.recorder.showColours = true;
    window.recorder.showFormats = true;
    ScopedSetting names(kSettingShowNames, true);
    const float radius = planet->GetIChild()->GetStar()->GetIRender()->GetRenderRadius();
    switches.forcePlanetMeshes = true;
    switches.forceStarMeshes = true;
    LookAtPlanetFrom(300000.0f);
    struct Case {
        float reach;
        std::vector<std::string> overlays;
        std::vector<std::string> icons;
    };
    const Case cases[] = {
        {400000.0f,
         {"flush"},
         {"flush", "brush IconA(Normal) 268,368,332,432 #ffffffff", "brush IconB(Normal) 497,397,503,403 #ffffffff",
          "brush Overlay(Normal) 503,397,509,403 #ffffffff", "brush IconA(Normal) 491,397,497,403 #ffffffff"}},
        {300000.0f,
         {"flush", "L2 text \"Terra\" font 12 500,368,500,368 fmt 2,2,1,0,0 #ffffffff"},
         {"flush", "brush IconA(Normal) 276,376,324,424 #ffffffff", "brush IconA(Normal) 480,380,520,420 #ffffffff"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reach);
        GetGameplayConstants().visibilityDistance.starRadiusMultiplier = c.reach / (10.0f * radius);
        Frame();
        window.ticks.Advance(1.0);
        Frame();
        overlays.PaintMainViewOverlays();
        EXPECT_EQ(Painted(), c.overlays);
        overlays.DrawIcons(true);
        EXPECT_EQ(Painted(), std::vector<std::string>{"flush"}) << "no icon is drawn after the meshes";
        overlays.DrawIcons(false);
        EXPECT_EQ(Painted(), c.icons);
    }
}

} // namespace
} // namespace Tarv
