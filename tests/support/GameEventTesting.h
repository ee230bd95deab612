#pragma once
// Fakes for the game-event tests, each standing for what no issue has
// built yet:
// - FakeEventGame: the game session, the player system (local player,
//   players and their race voices), the camera, the selection, the
//   interface's targeting and the HUD's windows, as GameEventCallback asks
//   them;
// - FakeEntityLinks: the child facet (where an entity is, its parent) and
//   the orbit bodies' game-event facet (when each type was last raised
//   there), as GameEventEntityCallback asks them;
// - EventThing: an entity with an owner.
// The issues that build those replace the fakes.

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/IPlayerOwned.h"
#include "game/GameEventCallback.h"
#include "media/sound/SoundID.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Tarv::TestKit {

class EventThing final : public Entity, public IPlayerOwned {
public:
    explicit EventThing(int32_t entityId, int32_t owner = -1);

    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    int32_t GetPlayerIndex() const override { return owner; }
    void SetPlayerIndex(int32_t playerIndex, bool) override { owner = playerIndex; }

    int32_t owner;

private:
    class Def final : public EmptyRecord<EntityDef> {};
    static Def definition_;
};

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

class FakeEntityLinks final : public GameEventEntityCallback {
public:
    Entity* GetOrbitBodyOrDestination(Entity& entity) const override { return Find(bodyOrDestination, entity); }
    Entity* GetOrbitBody(Entity& entity) const override { return Find(orbitBody, entity); }
    Entity* GetParent(Entity& entity) const override { return Find(parent, entity); }
    float GetLastEventTime(Entity& body, GameEventType type) const override;
    void SetLastEventTime(Entity& body, GameEventType type, float time) override
    {
        lastEventTimes[{&body, type}] = time;
    }

    // The entity is at the orbit body (which is where it belongs and is
    // bound for); an orbit body is at itself.
    void Place(Entity& entity, Entity& body);

    std::map<const Entity*, Entity*> bodyOrDestination;
    std::map<const Entity*, Entity*> orbitBody;
    std::map<const Entity*, Entity*> parent;
    std::map<std::pair<const Entity*, GameEventType>, float> lastEventTimes;

private:
    static Entity* Find(const std::map<const Entity*, Entity*>& links, const Entity& entity)
    {
        const auto found = links.find(&entity);
        return found == links.end() ? nullptr : found->second;
    }
};

} // namespace Tarv::TestKit
