#pragma once
// Offers game events to the local player and keeps the ones listed. For
// each event the type's definition decides whether the player gets it at
// all (no game or no local player, the camera already looking at the
// place, the unit not selected or in view, the same type raised at that
// orbit body too recently), plays the type's voice for the player's race
// (at most once per sound throttle time), and files it into one of five
// categories, each keeping its ten newest events for the HUD to show, fade,
// cycle through and act on. Where an event's unit is (or is bound for),
// its parent and the times an orbit body last raised each type come from
// the entities' own facets.
//
// Everything is held in fixed arrays and events are copied by value, so
// posting allocates nothing. Events are presentation of the local player
// only: the simulation never reads them, they are saved with the game but
// never sent, and the sync dump holds none.
//
// The game owns the system, loads its definitions at start-up, calls
// Update from every simulation tick, OnEntityRemoved when an entity leaves
// the galaxy, and saves it as "gameEventSystem".

#include "archive/Archivable.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "game/GameEventData.h"

#include <cstdint>

namespace Tarv {

class Entity;
class EntityFixUpQueue;
class GameEventCallback;

class GameEventSystem final : public Archivable, public GameEventPostCallback {
public:
    static constexpr int32_t kMaxEventsPerCategory = 10;
    // Update acts on ticks that are multiples of this (once a game second).
    static constexpr int32_t kUpdatePeriod = 100;
    static constexpr float kSoundNeverPlayed = -10000.0f;

    using GameEvents = FixedVector<GameEvent, kMaxEventsPerCategory>;

    struct CategoryInfo {
        // Oldest first.
        GameEvents events;
        // The event the player last cycled to, and when.
        int32_t selectedInstanceId = -1;
        float selectedTime = 0.0f;
    };

    struct DisplayEvent {
        const GameEvent* event = nullptr;
        float alpha = 0.0f;
    };

    GameEventSystem();
    GameEventSystem(const GameEventSystem&) = delete;
    GameEventSystem& operator=(const GameEventSystem&) = delete;
    virtual ~GameEventSystem() = default;

    // Null puts back the answers of no game.
    void SetCallback(GameEventCallback* game);

    // Reads the definitions file; a missing or unreadable file is reported
    // and changes nothing.
    void LoadDefinitions();
    // Empties every category and forgets the selections, the last focused
    // entity and when each voice played; instance ids go on growing.
    void Reset();
    // Every simulation tick: on multiples of kUpdatePeriod, expires old
    // events and resets selections held too long.
    void Update(int32_t gameTimeTick);
    void AddGameEvent(const GameEvent& event) override;
    // The entity leaves the galaxy: events about it turn to its parent
    // (null without one) and nothing keeps pointing at it.
    void OnEntityRemoved(Entity& entity);

    // The HUD's questions. The event a category button shows, and how
    // faded: the one the player cycled to, else a new one, each for its
    // time, fading out at the end.
    DisplayEvent GetCategoryDisplayEvent(GameEventCategory category) const;
    // The selected event, else the newest, else null.
    const GameEvent* GetCategoryCurrentEvent(GameEventCategory category) const;
    // Of the newest event of each category the latest; the earlier
    // category on equal times.
    const GameEvent* GetMostRecentEvent() const;
    // A click on a category button: the next event, newer or older,
    // wrapping, is selected and its focus entity with it.
    void CycleCategory(GameEventCategory category, bool newer);
    // The input action that jumps to the last event; false when the
    // selection is not empty, so the action does its selection part
    // instead.
    bool FocusLastEvent();
    void ExecuteFocusAction(const GameEvent& event);
    // Adds the focus entity to the selection unless it is there.
    void SelectFocusEntity(const GameEvent& event);

    // The saved form: "nextInstanceId", then per category a block of the
    // category's name holding "gameEvents" ("eventCount" and each
    // "event"). Reading fills the categories only; entity references are
    // queued with fixUps when set (the saved game's loader sets it for the
    // load) and read as null without.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;
    // The form the sync dump holds: instance id 0 and five empty
    // categories, so local notifications never reach it.
    void WriteForSyncDump(Archive& archive);

    const CategoryInfo& Category(GameEventCategory category) const;
    // The orbit body an event concerns: its own, else the one its focus
    // entity is at or travelling to.
    Entity* GetEventOrbitBody(const GameEvent& event) const;

    GameEventData data;
    FixedArray<CategoryInfo, kGameEventCategoryCount> categories;
    int32_t selectedInstanceId = -1;
    float selectedTime = 0.0f;
    int32_t nextInstanceId = 0;
    // Selected by the last category cycle.
    Entity* lastFocusedEntity = nullptr;
    FixedArray<float, kGameEventTypeCount> lastSoundTime;
    EntityFixUpQueue* fixUps = nullptr;

private:
    static float Now();
    float Alpha(float start, float duration) const;
    CategoryInfo* FindCategory(GameEventCategory category);
    void PlayEventSound(const GameEvent& event, const GameEventDef& definition, float now);
    void StampEntityThrottle(Entity* orbitBody, GameEventType type, const GameEventDef& definition, float now);
    void AddToCategory(CategoryInfo& category, const GameEvent& event, bool removeSimilar, float now);
    void ApplyCullLists(CategoryInfo& category);
    bool IsSimilar(const GameEvent& listed, const GameEvent& added, const Entity* addedOrbitBody) const;
    // The listed event of that instance id, in any category; null for none.
    const GameEvent* FindInstance(int32_t instanceId) const;
    // The event the player cycled to in the category, while it is listed.
    static const GameEvent* FindSelected(const CategoryInfo& category);
    void WriteCategories(Archive& archive, bool empty);

    GameEventCallback* game_;
};

} // namespace Tarv
