#pragma once
// The fake game of the game-event tests, standing for what no issue has
// built yet: the game session, the player system (local player, players
// and their race voices), the camera, the selection, the interface's
// targeting and the HUD's windows, as GameEventCallback asks them. The
// issues that build those replace it.

#include "entity/model/Entity.h"
#include "game/GameEventCallback.h"
#include "media/sound/SoundID.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Tarv::TestKit {

class FakeEventGame final : public GameEventCallback {
public:
    bool IsGameRunning() const override { return running; }
    int32_t GetLocalPlayerIndex() const override { return localPlayer; }
    bool DoesPlayerExist(int32_t playerIndex) const override { return players.count(playerIndex) != 0; }
    const SoundID* GetPlayerEventSound(int32_t playerIndex, GameEventType type) const override;
    Entity* GetCameraFocusEntity() const override { return cameraFocus; }
    bool IsOrbitBodyInView(const Entity& orbitBody) const override { return inView.count(&orbitBody) != 0; }
    bool IsSelected(const Entity& entity) const override;
    bool IsSelectionEmpty() const override { return selection.empty(); }
    void AddToSelection(Entity& entity) override { selection.push_back(&entity); }
    void RemoveFromSelection(Entity& entity) override;
    void ClearSelection() override
    {
        selection.clear();
        ++selectionClears;
    }
    bool IsAddToSelectionHeld() const override { return addToSelectionHeld; }
    bool IsTargetingWithCandidate() const override { return targeting; }
    void TargetEntity(Entity* entity) override { targeted.push_back(entity); }
    void ExecuteFocusAction(const GameEventFocusAction& action) override { focusActions.push_back(action); }

    // Each player's race voice, by event type; players 0 and 1 exist.
    void SetVoice(int32_t playerIndex, GameEventType type, std::u16string_view name);

    bool running = true;
    int32_t localPlayer = 0;
    std::set<int32_t> players{0, 1};
    std::map<std::pair<int32_t, GameEventType>, SoundID> voices;
    Entity* cameraFocus = nullptr;
    std::set<const Entity*> inView;
    std::vector<Entity*> selection;
    int32_t selectionClears = 0;
    bool addToSelectionHeld = false;
    bool targeting = false;
    std::vector<Entity*> targeted;
    std::vector<GameEventFocusAction> focusActions;
};

} // namespace Tarv::TestKit
