#pragma once
// One player's view of a galaxy, drawn frame by frame: a camera, the
// entities it counts each frame, the mesh renderer of that camera, and the
// game's side of the scene and effect layers. While a view lives it is the
// answerer of the scene's entity and game callbacks and of the effect
// layer's scene callback, so the galaxy's entities are drawn and the
// effects that weapons, shields and buildings ask for are made for what
// the view saw in its last frame.
//
// The view holds the debug menu's scene switches, and runs the display's
// screenshot series over every skybox while its switch is on.
//
// Drawing reads the simulation and never writes it: what is seen draws
// from the presentation stream, and a galaxy ticks to the same checksums
// with or without a view.

#include "galaxy/view/MainViewClassifierCallback.h"
#include "galaxy/view/PlanetElevatorViews.h"
#include "galaxy/view/SceneEntityAnswers.h"
#include "galaxy/view/StarSkyboxMeshes.h"
#include "galaxy/view/ViewRecords.h"
#include "media/display/DisplayManager.h"
#include "media/scene/EntityMeshRenderer.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SceneGameCallback.h"
#include "particles/effects/EffectSceneCallback.h"
#include "particles/effects/ExhaustTrailEffect.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace Tarv {

class Galaxy;
class IRender;

class GalaxyView final : public SceneGameCallback,
                         public EffectSceneCallback,
                         public DisplayManager::ScreenshotSeriesCallback {
public:
    // The only view there is: view and camera 0.
    static constexpr int32_t kViewIndex = 0;

    // Installs the view's answers, keeping those it replaces. The planets'
    // buildings take the game's elevator data (none drawn without).
    explicit GalaxyView(Galaxy& galaxy, PlanetElevators* elevators = nullptr);
    // Puts the previous answers back; the effects made for the view end
    // with it, as they end between games.
    ~GalaxyView() override;
    GalaxyView(const GalaxyView&) = delete;
    GalaxyView& operator=(const GalaxyView&) = delete;

    // The camera at the eye, turned to look at the target (the galaxy's up
    // as up).
    void LookAt(const GalaxyPosition& eye, const GalaxyPosition& target);
    // The camera as the camera controller placed it: the eye's basis, the
    // point the controller looks at and the entity it follows (null none).
    void PlaceCamera(const GalaxyBasis& eye, const GalaxyPosition& controllerPosition, Entity* focus);
    // One drawn frame: the skybox first, then the entities within sight are
    // counted, sorted and drawn in their passes, the planets drawn show
    // their buildings and the engines drawn their trails; the effects,
    // particles and sounds move on by the simulation ticks run since the
    // previous frame and are drawn.
    void DrawFrame();

    // Entities further from the eye than this (less their radius) are not
    // counted.
    float sightDistance = 100000.0f;
    // Not owned; while set, the main view classifies each frame instead of
    // the count by sight distance.
    MainViewClassifierCallback* classifier = nullptr;

    const SceneCamera& Camera() const { return camera_; }
    const ViewRecords& Records() const { return records_; }
    EntityMeshRenderer& Renderer() { return renderer_; }
    const PlanetElevatorViews& Elevators() const { return elevators_; }

    void SetDebugSwitch(SceneDebugSwitch which, bool on) { switches_[static_cast<size_t>(which)] = on; }
    // The debug menu's skybox screenshot-series switch.
    bool skyboxScreenshotSeries = false;

    // The game's side of the scene.
    bool IsDebugSwitchOn(SceneDebugSwitch which) const override { return switches_[static_cast<size_t>(which)]; }
    bool IsGameRunning() const override;
    int32_t GetSimulationTick() const override;
    const SceneCamera* GetCamera(int32_t index) const override;
    bool IsCameraActive(int32_t index) const override { return index == kViewIndex; }
    const SceneVisibility* GetVisibility(int32_t index) const override;
    const EntityList* GetStars() const override;
    bool IsLocalPlayerFriendlyTo(int32_t playerIndex) const override;
    void StartPlanetModuleDeathEffect(Entity& planet, std::u16string_view particleName, std::u16string_view soundName,
                                      const Vector3& offset, const Matrix3& orientation) override;

    // The game's side of the effects.
    int32_t GetViewCount() const override { return 1; }
    int32_t GetViewIndex(int32_t row) const override { return row == 0 ? kViewIndex : -1; }
    int32_t GetViewFrameStamp(int32_t viewIndex) const override;
    bool GetRenderVisibility(const Entity& entity, int32_t row, RenderVisibility& visibility) const override;
    GalaxyBasis GetRenderBasis(const Entity& entity) const override { return entities_.GetBasis(entity); }
    Vector3 GetLinearVelocity(const Entity& entity) const override;
    bool GetEntryTarget(const Entity& entity, float& distance, float& entryDepth) const override;
    Entity* GetRenderEntity(const Entity& entity) const override { return entities_.GetStarOf(entity); }
    std::u16string_view GetDefinitionName(const Entity& entity) const override;
    bool GetHyperspaceExitEffect(const Entity& entity, ParticleSimulationDefinitionRef*& definition,
                                 std::u16string_view& soundName) const override;
    bool IsShieldRendered(const Entity& entity) const override;
    ExhaustTrailList* GetTrailList(int32_t viewIndex) override;
    int32_t GetEntityId(const Entity& entity) const override;

    // The screenshot series: one screenshot per skybox lighting record,
    // the last with the backdrop hidden.
    bool IsSeriesOn() const override { return skyboxScreenshotSeries; }
    int32_t SkyboxCount() const override;
    void SelectNextSkybox() override;
    void SetBackdropHidden(bool hidden) override { SetDebugSwitch(SceneDebugSwitch::HideSkyboxBackdrop, hidden); }

private:
    static constexpr size_t kSwitchCount = static_cast<size_t>(SceneDebugSwitch::ShowGreenScreen) + 1;

    void CountVisibleEntities();
    // The records of the entities the main view listed.
    void KeepClassifiedRecords();
    void KeepViewRecord(Entity& entity, int32_t stamp, float distance);
    // Whether the entity has a mesh to draw this frame.
    static bool IsMeshToDraw(Entity& entity);
    // The entity's own record of the view, as the facets that ask it read
    // it: distance, render basis and the frames it was counted in.
    void KeepRenderRecord(IRender& render, int32_t stamp, const GalaxyPosition& position);
    void MoveEffectsOn();
    void EndFrame();
    // The reference and sound name kept for effects that outlive the call
    // that named them.
    ParticleSimulationDefinitionRef* KeptParticleReference(std::u16string_view name);
    std::u16string_view KeptSoundName(std::u16string_view name);

    Galaxy* galaxy_;
    SceneCamera camera_;
    SceneVisibility visibility_;
    ViewRecords records_;
    StarSkyboxMeshes skyboxes_;
    SceneEntityAnswers entities_;
    EntityMeshRenderer renderer_;
    ExhaustTrailList trails_;
    PlanetElevatorViews elevators_;
    std::array<bool, kSwitchCount> switches_{};
    // The tick up to which the particles and effects have moved on.
    int32_t lastTick_ = -1;
    std::deque<ParticleSimulationDefinitionRef> keptParticles_;
    std::deque<std::u16string> keptSounds_;

    SceneEntityCallback* previousEntities_;
    SceneGameCallback* previousGame_;
    EffectSceneCallback* previousEffects_;
};

} // namespace Tarv
