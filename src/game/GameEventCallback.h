#pragma once
// What the game-event system asks of the game around it. Its filters and
// the HUD's use of the listed events reach the session, the players, the
// camera, the selection, the interface and the HUD, which all lie above
// it: they implement GameEventCallback and the game installs it. The
// answers given here are those of no game (no local player, nothing
// selected, nothing in view), so nothing is offered to a player.

#include "facets/events/GameEvent.h"

#include <cstdint>

namespace Tarv {

class Entity;
class SoundID;

class GameEventCallback {
public:
    virtual ~GameEventCallback() = default;

    // The game's running flag.
    virtual bool IsGameRunning() const { return false; }
    // -1 when there is none.
    virtual int32_t GetLocalPlayerIndex() const { return -1; }
    virtual bool DoesPlayerExist(int32_t /*playerIndex*/) const { return false; }
    // The voice of the player's race for the event type; null for no
    // player.
    virtual const SoundID* GetPlayerEventSound(int32_t /*playerIndex*/, GameEventType /*type*/) const
    {
        return nullptr;
    }

    // The entity the camera is focused on, or null.
    virtual Entity* GetCameraFocusEntity() const { return nullptr; }
    // The orbit body lies within its view distance of the camera.
    virtual bool IsOrbitBodyInView(const Entity& /*orbitBody*/) const { return false; }

    virtual bool IsSelected(const Entity& /*entity*/) const { return false; }
    virtual bool IsSelectionEmpty() const { return true; }
    virtual void AddToSelection(Entity& /*entity*/) {}
    virtual void RemoveFromSelection(Entity& /*entity*/) {}
    // Empties the selection and the interface's targeting candidate and
    // refreshes the interface.
    virtual void ClearSelection() {}
    // The modifier that adds to the selection is held.
    virtual bool IsAddToSelectionHeld() const { return false; }
    // The interface is in its attack or move targeting mode with a
    // candidate, and the add-to-selection modifier is not held.
    virtual bool IsTargetingWithCandidate() const { return false; }
    // Targets the entity (null: none) in the current targeting mode.
    virtual void TargetEntity(Entity* /*entity*/) {}

    // Opens the research, player, pirate or market window the action names.
    virtual void ExecuteFocusAction(const GameEventFocusAction& /*action*/) {}
};

} // namespace Tarv
