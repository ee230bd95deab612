#pragma once
// What the player's actions ask of the layers above the input: the HUD
// (its screens, the action grid, the empire window, the NPC screen's step
// amounts), the main view (targeting modes, the camera, hot-key groups),
// the front end and the debug screens that block key-bound actions, the
// game's pause and speed, the tutorial and the sounds. The defaults stand
// for a game without any of them: nothing is shown, nothing happens.

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class EntityDefName;

// The NPC screen's step amounts: a plain press, a press with the modifier.
struct ActionAmount {
    float plain = 0.0f;
    float withModifier = 0.0f;
};

enum class ActionAmountKind : int32_t { Buy, Sell, BucketQuantity, BucketPrice, ChangeBounty };

// The game client's connection to a server.
enum class ClientConnection : int32_t { Disconnected, Connecting, Connected };

class PlayerActionHost {
public:
    virtual ~PlayerActionHost() = default;

    // --- What blocks key-bound actions ---
    virtual bool IsTextEntryActive() const { return false; }
    // The game's or the engine's debug menu.
    virtual bool IsDebugMenuShown() const { return false; }
    virtual bool IsProfilerCardShown() const { return false; }
    // The front end has a current or a pending screen.
    virtual bool HasFrontEndScreen() const { return false; }

    // --- The HUD ---
    virtual void DoEscapeAction(bool /*fromWindow*/) {}
    virtual void ToggleGameMenuScreen(int32_t /*tab*/) {}
    virtual void TogglePlayerScreen() {}
    // Tab -1: the research screen as last shown (hidden when shown).
    virtual void ToggleResearchScreen(int32_t /*tab*/) {}
    // Tab -1: the NPC screen as last shown (hidden when shown).
    virtual void ToggleNpcScreen(int32_t /*tab*/) {}
    // Closes the rename window when open, else opens it for the entity.
    virtual void ToggleRenameWindow(Entity* /*entity*/) {}
    virtual void RefreshActionGrid() {}
    // The action of a slot of the bottom action grid; -1 for none.
    virtual int32_t GetActionGridSlotAction(int32_t /*column*/, int32_t /*row*/, bool /*rightClick*/) const
    {
        return -1;
    }
    virtual void SelectAllPinned() {}
    virtual void UnpinAll() {}
    // 0 collapse all, 1 expand all, 2 expand the selected node.
    virtual void RaiseEmpireWindowRequest(int32_t /*request*/) {}
    virtual bool IsEntityPinned(const Entity& /*entity*/) const { return false; }
    virtual void SetEntityPinned(Entity& /*entity*/, bool /*pinned*/) {}
    virtual ActionAmount GetActionAmount(ActionAmountKind /*kind*/) const { return {}; }

    // --- The main view ---
    // 0 none, 1 attack, 2 move, 3 ability, 4 module placement, 5 rally
    // point, 6 ping, 7 ally attack ping, 8 ally defend ping.
    virtual int32_t GetTargetingMode() const { return 0; }
    virtual void SetTargetingMode(int32_t /*mode*/) {}
    virtual void SetAbilityTargetingMode(Entity& /*caster*/, int32_t /*abilityIndex*/) {}
    virtual void SetModulePlacementTargetingMode(Entity& /*planet*/, const EntityDefName& /*moduleType*/) {}
    virtual void ZoomInstant(int32_t /*level*/) {}
    virtual void ZoomInstantWithContext() {}
    virtual void FocusCameraOnSelection() {}
    virtual void MapHotKeyGroup(int32_t /*group*/) {}
    virtual void SelectHotKeyGroup(int32_t /*group*/) {}
    virtual void SelectOwnedCategory(int32_t /*category*/) {}
    virtual void RespondToCurrentGameEvent() {}

    // --- The game ---
    virtual void StepGameSpeed(bool /*up*/) {}
    virtual ClientConnection GetClientConnection() const { return ClientConnection::Disconnected; }
    virtual bool IsGamePaused() const { return false; }
    virtual void SetGamePaused(bool /*paused*/) {}

    // --- Sounds and the tutorial ---
    virtual void PlayInterfaceSound(std::u16string_view /*name*/) {}
    // Plays whether or not interface sounds are on.
    virtual void PlayEffect(std::u16string_view /*name*/) {}
    // Tutorial event 26 with the action as its last user-input action.
    virtual void OnUserInputActionDone(int32_t /*id*/) {}
};

} // namespace Tarv
