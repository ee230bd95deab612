#pragma once
// Stands in for the HUD's owner theme brushes until the HUD answers them:
// installed over the scene answers in place (a galaxy view's), it passes
// every question on to them but the brush, which it answers for every
// entity with no texture, the whole texture's corners and white at the
// asked alpha, keeping the kinds asked for.

#include "media/scene/SceneGameCallback.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tarv::TestKit {

class FakeOwnerThemeBrushes final : public SceneGameCallback {
public:
    FakeOwnerThemeBrushes() : inner_(SetSceneGameCallback(this)) {}
    ~FakeOwnerThemeBrushes() override { SetSceneGameCallback(inner_); }
    FakeOwnerThemeBrushes(const FakeOwnerThemeBrushes&) = delete;
    FakeOwnerThemeBrushes& operator=(const FakeOwnerThemeBrushes&) = delete;

    bool GetOwnerThemeBrush(const Entity&, int32_t kind, float alpha, ThemeBrush& brush) const override
    {
        kinds.push_back(kind);
        brush = ThemeBrush();
        brush.colour.SetToNamedColorWithAlpha(NamedColor::White, alpha);
        return true;
    }
    mutable std::vector<int32_t> kinds;

    bool IsDebugSwitchOn(SceneDebugSwitch which) const override { return Inner().IsDebugSwitchOn(which); }
    float GetLensFlareOverride() const override { return Inner().GetLensFlareOverride(); }
    bool IsGameRunning() const override { return Inner().IsGameRunning(); }
    int32_t GetSimulationTick() const override { return Inner().GetSimulationTick(); }
    const SceneCamera* GetCamera(int32_t index) const override { return Inner().GetCamera(index); }
    bool IsCameraActive(int32_t index) const override { return Inner().IsCameraActive(index); }
    const SceneVisibility* GetVisibility(int32_t index) const override { return Inner().GetVisibility(index); }
    const EntityList* GetStars() const override { return Inner().GetStars(); }
    bool IsSelected(const Entity& entity) const override { return Inner().IsSelected(entity); }
    bool IsLocalPlayerFriendlyTo(int32_t player) const override { return Inner().IsLocalPlayerFriendlyTo(player); }
    bool GetPlayerColor(int32_t player, Color& colour) const override { return Inner().GetPlayerColor(player, colour); }
    Color GetEntityDisplayColor(const Entity& entity) const override { return Inner().GetEntityDisplayColor(entity); }
    Color GetBandBoxColor() const override { return Inner().GetBandBoxColor(); }
    IntRect GetDragSelectionRect() const override { return Inner().GetDragSelectionRect(); }
    void AddSystemChatMessage(std::u16string_view text) override { Inner().AddSystemChatMessage(text); }
    void StartPlanetModuleDeathEffect(Entity& planet, std::u16string_view particleName, std::u16string_view soundName,
                                      const Vector3& offset, const Matrix3& orientation) override
    {
        Inner().StartPlanetModuleDeathEffect(planet, particleName, soundName, offset, orientation);
    }

private:
    SceneGameCallback& Inner() const { return inner_ ? *inner_ : quiet_; }

    SceneGameCallback* inner_;
    mutable SceneGameCallback quiet_;
};

} // namespace Tarv::TestKit
