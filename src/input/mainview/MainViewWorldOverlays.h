#pragma once
// The markers the main view draws in the 3-D scene besides meshes and
// icons: the travel lines of queued orders, the gravity well, range
// circles and tactical grid of an orbit body in view, and the weapon
// ranges of armed entities and of the abilities of range-giving modules,
// and the previews of the targeting modes: the path of a move or a rally
// point, an ability's range and the radius it affects, and a module being
// placed with its ring, footprint and ranges. They are queued as camera-relative lines and
// textured quads on the render layer's 3-D batcher, twice a frame (pass 0
// before the meshes, pass 1 after them), from the lists the frame's
// classification filled. Drawing reads the simulation and never writes it.
//
// Colours come by name from the HUD's colour table, which lies above the
// input layer and answers through MainViewOverlayColors.

#include "foundation/Timer.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/math/Color.h"
#include "foundation/space/GalaxyBasis.h"
#include "input/camera/CursorPlanes.h"
#include "media/render/Prim3D.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tarv {

class CameraController;
class Entity;
class FileTexture;
class IAbility;
class IOrder;
class Galaxy;
class MainViewCamera;
class MainViewIconList;
class Selection;
class UserInterface;
struct MainViewEntityLists;
struct TargetIndicator;

// The HUD's named colours and what else the markers ask of it; without a
// HUD every colour is white and the trade network is never asked for.
class MainViewOverlayColors {
public:
    virtual Color GetColor(std::u16string_view /*name*/) const { return Color{1.0f, 1.0f, 1.0f, 1.0f}; }
    virtual Color GetPlayerDisplayColor(int32_t /*playerIndex*/) const { return Color{1.0f, 1.0f, 1.0f, 1.0f}; }
    // The cursor lies strictly inside the HUD's trade-network hover area.
    virtual bool IsCursorInTradeNetworkArea() const { return false; }
    // The ability the HUD previews: its owner and slot; false for none.
    virtual bool GetPreviewedAbility(Entity*& /*entity*/, int32_t& /*slot*/) const { return false; }

protected:
    ~MainViewOverlayColors() = default;
};

// The held user inputs the markers follow, read once a frame; the gravity
// wells and the tactical grid follow the interface's rules.
struct MainViewOverlayInputs {
    bool showTravelLines = false;
    bool showWeaponRanges = false;
    bool showPlanetConnections = false;
    bool modifier = false;

    // From the user-input system and the keyboard.
    static MainViewOverlayInputs Read();
};

class MainViewWorldOverlays {
public:
    // Lines at least this far apart are drawn as one piece.
    static constexpr float kFarApartDistance = 250000.0f;
    static constexpr int32_t kCirclePoints = 70;
    static constexpr int32_t kTrianglePoints = 3;
    static constexpr int32_t kPulsePieceSegments = 15;
    static constexpr float kGravityWellScale = 1.007f;
    // The grid spacing while the main view's definition gives none.
    static constexpr float kTacticalGridSpacing = 1000.0f;
    static constexpr int32_t kMaxWellQuads = 32;
    // A culture share below this is not drawn.
    static constexpr float kMinCultureShare = 0.01f;

    MainViewWorldOverlays(UserInterface& ui, const Selection& selection, const Galaxy& galaxy);
    MainViewWorldOverlays(const MainViewWorldOverlays&) = delete;
    MainViewWorldOverlays& operator=(const MainViewWorldOverlays&) = delete;
    ~MainViewWorldOverlays();

    // The view drawn: its camera (camera 0), lists and icons; nothing is
    // drawn without them.
    void SetMainView(const MainViewCamera* camera, const MainViewEntityLists* lists, const MainViewIconList* icons);
    void SetColors(const MainViewOverlayColors* colors) { colors_ = colors; }
    // Camera 0's controller, whose zoom focus under the cursor names the
    // body the targeting previews aim at; without one, the body nearest
    // the eye.
    void SetCameraController(const CameraController* controller) { controller_ = controller; }
    // The "gravitywell" texture acquired once, the pulse timer started.
    void Init();
    void Shutdown();

    // The frame's markers of one pass, while the overlays are on and a
    // game runs.
    void DrawMainViewWorldOverlays(int32_t pass);
    void DrawEntityWorldOverlays(int32_t pass, Entity& entity);
    void DrawOrderTravelLines(Entity& entity, float alpha);
    void DrawOrbitBodyOverlays(Entity& entity, int32_t pass, float alpha);
    // The rings and the grid of a well targeted at the height, in the
    // plane of that height while "Alternate Z Interface" is on, with the
    // well as the camera sees it.
    void DrawOrbitWellRings(Entity& entity, const GalaxyBasis& basis, float exit, float height, float alpha);
    // Pass 0, on demand: the galaxy's lanes and the wormholes the player
    // knows both ends of, as opaque as the more opaque end's icon.
    void DrawPlanetConnections(int32_t pass);
    // While the cursor is over the HUD's trade network: a line between each
    // two bodies following on the local player's network.
    void DrawTradeNetwork();
    // The previews of the interface's targeting mode: in pass 1 the
    // rally point (mode 5) or the targeting preview, in both passes the
    // module being placed (mode 4).
    void DrawTargetingPreviews(int32_t pass);
    // The orbit body the previews aim at; null without a local player.
    Entity* GetPreviewedTarget() const;
    // Mode 3: the ability's range about its caster and the radius its
    // buff affects about the target; mode 2: the path of the move.
    void DrawTargetingPreview(const TargetIndicator& indicator);
    // The path to the target's body, ending at the indicator's point.
    void DrawPathPreview(const TargetIndicator& indicator);
    // The planet's placement ring, the module's footprint at the point
    // ("positive" where it may stand, "negative" where not), its attack
    // range and its ability ranges.
    void DrawModulePlacementPreview(const TargetIndicator& indicator, const GalaxyPosition& target);
    // The range circles of the ability the HUD previews.
    void DrawPreviewedAbility();
    // The ranges of a repair platform's, jump blocker's, antimatter
    // recharger's or nanoweapon jammer's abilities: those it holds, or for
    // a prototype (which holds none) those it would get, at their lowest
    // level.
    void DrawModuleAbilityRanges(const Entity& module, const GalaxyBasis& basis, float alpha, bool prototype);
    // From `from` moved startInset toward `to`, to `to` moved endInset
    // back; a near line with a pulse is drawn in four pieces whose middle
    // two run from the base to the pulse colour and back.
    void DrawTravelLine(const GalaxyPosition& from, const GalaxyPosition& to, bool farApart, float startInset,
                        float endInset, bool pulse, const Color& base, const Color& pulseColour);
    // Closed outlines of 70 and of 3 points on the circle of the radius in
    // the basis's horizontal plane.
    void DrawRangeCircle(const GalaxyBasis& basis, float radius, const Color& colour);
    void DrawRangeTriangle(const GalaxyBasis& basis, float radius, const Color& colour);

    bool worldOverlaysOn = true;
    bool gameRunning = true;
    // The debug switch "Alternate Z Interface": a well targeted at a height
    // shows its rings in the plane of that height.
    bool alternateZInterface = false;
    // The definition's "tacticalGridLineSpacing"; 0 or less (not read yet)
    // keeps the default spacing.
    float tacticalGridLineSpacing = 0.0f;
    MainViewOverlayInputs inputs;

private:
    void DrawOutline(const GalaxyBasis& basis, float radius, int32_t points, const Color& colour);
    void DrawLine(const GalaxyPosition& from, const GalaxyPosition& to, const Color& a, const Color& b);
    void DrawTacticalGrid(const GalaxyBasis& basis, float outer);
    void DrawCultureShare(const Entity& connection, float alpha);
    void DrawAlternateZ(Entity& entity, const GalaxyBasis& basis, float height, float alpha);
    void QueueGravityWell(const GalaxyBasis& basis, float side, float alpha);
    void DrawWeaponRange(Entity& entity);
    void DrawAbilityRange(const IAbility& ability, int32_t level, const GalaxyBasis& basis, float alpha);
    void DrawLegs(float alpha, bool pulseLast);
    GalaxyBasis DrawingBasisOf(const Entity& entity) const;
    CameraViewFrame CursorFrame() const;
    void CollectTravelLegs(Entity& entity, const IOrder& order);
    void AddJumpLegs(Entity& entity, Entity* start, Entity* goal, std::u16string_view kind, GalaxyPosition& from);
    float IconAlphaOf(const Entity& entity) const;
    const GalaxyPosition& RenderPositionOf(const Entity& entity) const;
    bool IsEmphasised(const Entity& entity) const;
    bool MayShowRangeOf(const Entity& entity) const;
    Color Named(std::u16string_view name, float alpha) const;
    float PulseSeconds();
    void FlushWellQuads();

    UserInterface& ui_;
    const Selection& selection_;
    const Galaxy& galaxy_;
    const MainViewCamera* camera_ = nullptr;
    const MainViewEntityLists* lists_ = nullptr;
    const MainViewIconList* icons_ = nullptr;
    const MainViewOverlayColors* colors_ = nullptr;
    const CameraController* controller_ = nullptr;
    FileTexture* gravityWell_ = nullptr;
    Timer<kRealTimeClock> pulseTimer_;
    FixedVector<Prim3D::Quad, kMaxWellQuads> wellQuads_;
    // The lines of one entity's orders, kept from frame to frame.
    struct TravelLeg {
        GalaxyPosition from;
        GalaxyPosition to;
        std::u16string_view kind;
    };
    std::vector<TravelLeg> legs_;
};

} // namespace Tarv
