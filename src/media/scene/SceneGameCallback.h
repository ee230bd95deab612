#pragma once
// What the galaxy view's scene asks of the game around it: the debug
// menu's switches, whether a game runs and its tick, the cameras, the
// galaxy's stars, selection, players and the HUD's colours, the chat and
// the effect system. Those live in higher subsystems, which implement this
// interface and install it; until then every answer is the quiet one (no
// game, no camera, no stars, switches off) and every request is dropped,
// but for chat lines, which take the system-message channel.

#include "foundation/containers/ListKinds.h"
#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"
#include "media/render/TextureQuad.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class Texture;
struct SceneCamera;
struct SceneVisibility;

enum class SceneDebugSwitch : int32_t {
    HideSkyboxStars,
    HideSkyboxBackdrop,
    ShowEntityShield,
    ShowElevatorConnections,
    ShowGreenScreen,
};

// A player-theme brush of the owner and the owner's colour.
struct ThemeBrush {
    Texture* texture = nullptr;
    TextureQuad uv;
    Color colour;
};

class SceneGameCallback {
public:
    virtual ~SceneGameCallback() = default;

    virtual bool IsDebugSwitchOn(SceneDebugSwitch) const { return false; }
    // The debug menu's lens-flare intensity; used when above 0.
    virtual float GetLensFlareOverride() const { return 0.0f; }

    virtual bool IsGameRunning() const { return false; }
    // The simulation ticks run so far.
    virtual int32_t GetSimulationTick() const { return 0; }

    // Null when the camera does not exist.
    virtual const SceneCamera* GetCamera(int32_t /*index*/) const { return nullptr; }
    virtual bool IsCameraActive(int32_t /*index*/) const { return false; }
    virtual const SceneVisibility* GetVisibility(int32_t /*index*/) const { return nullptr; }
    // The galaxy's stars in the galaxy's order; null without a galaxy.
    virtual const EntityList* GetStars() const { return nullptr; }

    virtual bool IsSelected(const Entity&) const { return false; }
    // False when there is no local player.
    virtual bool IsLocalPlayerFriendlyTo(int32_t /*playerIndex*/) const { return false; }
    // The player's colour while its slot is in use.
    virtual bool GetPlayerColor(int32_t /*playerIndex*/, Color&) const { return false; }
    // The HUD's display colour of the entity's owner.
    virtual Color GetEntityDisplayColor(const Entity&) const { return Color::Named(NamedColor::White); }
    // The owner's theme brush of a kind, with the owner colour at the alpha.
    virtual bool GetOwnerThemeBrush(const Entity&, int32_t /*kind*/, float /*alpha*/, ThemeBrush&) const
    {
        return false;
    }
    virtual Color GetBandBoxColor() const { return Color::Named(NamedColor::White); }
    virtual IntRect GetDragSelectionRect() const { return {}; }

    // A line in the chat window in the game-system colour. The chat window
    // receives every system message through the foundation's one channel
    // (SystemMessage.h), so this goes there unless overridden.
    virtual void AddSystemChatMessage(std::u16string_view text);
    // A destroyed planet building's explosion: an attached effect owned by
    // the planet, at an offset from it (in the galaxy's frame) and turned
    // by the orientation.
    virtual void StartPlanetModuleDeathEffect(Entity& /*planet*/, std::u16string_view /*particleName*/,
                                              std::u16string_view /*soundName*/, const Vector3& /*offset*/,
                                              const Matrix3& /*orientation*/)
    {
    }
};

// The installed callback, or the quiet one.
SceneGameCallback& GetSceneGame();
// Installs a callback (null: none) and returns the previous one.
SceneGameCallback* SetSceneGameCallback(SceneGameCallback* callback);

} // namespace Tarv
