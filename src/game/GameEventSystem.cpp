/*
 * Filters game events raised for the local player, keeps copies of those that pass, and answers
 * the HUD and input from them. AddGameEvent runs the definition's filters and the throttle, stamps
 * the orbit body, plays the voice, then appends a copy under a growing instance id to its
 * category, where cull lists may trim it. Selections are held as instance ids, not pointers,
 * because removals shift events within their arrays; the id of an event no longer listed finds
 * nothing. Until LoadDefinitions succeeds, filters and times have their defaults. Update expires
 * events and lets go of old selections.
 */
#include "game/GameEventSystem.h"

#include "archive/CountedArrayField.h"
#include "archive/FileArchiveSystem.h"
#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/movement/IChild.h"
#include "facets/presentation/IGameEvent.h"
#include "files/DataFileSystem.h"
#include "files/FolderTable.h"
#include "foundation/GameClock.h"
#include "game/GameEventCallback.h"
#include "media/sound/MusicSystem.h"
#include "media/sound/SoundID.h"
#include "media/sound/SoundSystem.h"

#include <algorithm>

namespace Tarv {

namespace {

// Highest local player index that hears voices: PlayEventSound plays for 0 to 9 only, while the
// event itself may still be listed.
constexpr int32_t kMaxPlayerIndex = 9;

// One shared stand-by object, so game_ is never null and calls through it need no check before a
// game is set or after SetCallback(nullptr).
GameEventCallback& NoGame()
{
    static GameEventCallback none;
    return none;
}

// The throttle times an orbit body keeps in its game-event facet; an
// entity without one was never raised about and keeps nothing.
float GetLastEventTime(const Entity& orbitBody, GameEventType type)
{
    const IGameEvent* times = orbitBody.GetIGameEvent();
    return times ? times->GetLastEventTime(type) : IGameEvent::kNeverRaised;
}

void SetLastEventTime(Entity& orbitBody, GameEventType type, float time)
{
    if (IGameEvent* times = orbitBody.GetIGameEvent())
        times->SetLastEventTime(type, time);
}

Entity* GetEntityParent(const Entity& entity)
{
    const IChild* child = entity.GetIChild();
    return child ? child->GetParent() : nullptr;
}

// Keeps the order of the rest.
template <class Predicate>
void RemoveEventsIf(GameEventSystem::GameEvents& events, Predicate remove)
{
    // remove_if moves the kept events to the front in order; the new count then cuts off the
    // leftover tail.
    const auto end = std::remove_if(events.begin(), events.end(), remove);
    events.SetCount(static_cast<int32_t>(end - events.begin()));
}

// Null when the event has expired or been culled since its id was stored. The pointer found is
// good only until the list next changes, as removals move events to other slots.
const GameEvent* FindInstanceIn(const GameEventSystem::GameEvents& events, int32_t instanceId)
{
    for (const GameEvent& event : events) {
        if (event.instanceId == instanceId)
            return &event;
    }
    return nullptr;
}

void RemoveEventAt(GameEventSystem::GameEvents& events, int32_t index)
{
    // Closes the gap by shifting the newer events down one slot, which keeps the list oldest
    // first. The index must be that of a listed event; it isn't checked here.
    std::move(events.begin() + index + 1, events.end(), events.begin() + index);
    events.SetCount(events.Count() - 1);
}

// One category's list, "gameEvents": "eventCount", then each "event".
class ArchivableGameEvents final : public Archivable {
public:
    ArchivableGameEvents(GameEventSystem::GameEvents& events, EntityFixUpQueue* fixUps)
        : events_(events), fixUps_(fixUps)
    {
    }
    virtual ~ArchivableGameEvents() = default;

    // A count above the ten a category holds is reported, and the surplus
    // read and dropped; only kept events queue their references.
    void Read(Archive& archive) override
    {
        int32_t count = 0;
        archive.ReadInt(kCountLabel, count);
        events_.Clear();
        const int32_t stored = CheckArchivedCount(archive, kCountLabel, count, GameEventSystem::kMaxEventsPerCategory);
        ReadListItems(archive, kCountLabel, stored, [this, &archive](int32_t) {
            GameEvent dropped;
            GameEvent* slot = events_.AppendSlot();
            // Once the list is full AppendSlot gives null and the item is read into a local, just
            // to move past it. It gets no fix-up queue, since a queued reference would outlive
            // that local.
            ArchivableGameEvent item(slot ? *slot : dropped, slot ? fixUps_ : nullptr);
            const bool read = archive.ReadObject(kItemLabel, item);
            return slot ? TakeBackIfAbsent(archive, events_, read) : read;
        });
    }
    void Write(Archive& archive) override
    {
        archive.WriteInt(kCountLabel, events_.Count());
        for (GameEvent& event : events_) {
            ArchivableGameEvent item(event, nullptr);
            archive.WriteObject(kItemLabel, item);
        }
    }

private:
    static constexpr std::u16string_view kCountLabel = u"eventCount";
    static constexpr std::u16string_view kItemLabel = u"event";

    GameEventSystem::GameEvents& events_;
    EntityFixUpQueue* fixUps_;
};

// A category's block: its list under "gameEvents".
class ArchivableCategory final : public Archivable {
public:
    explicit ArchivableCategory(ArchivableGameEvents& events) : events_(events) {}
    virtual ~ArchivableCategory() = default;

    void Read(Archive& archive) override { archive.ReadObject(kLabel, events_); }
    void Write(Archive& archive) override { archive.WriteObject(kLabel, events_); }

private:
    static constexpr std::u16string_view kLabel = u"gameEvents";

    ArchivableGameEvents& events_;
};

} // namespace

GameEventSystem::GameEventSystem() : game_(&NoGame())
{
    // Also fills lastSoundTime, which has no initial value in its declaration.
    Reset();
}

void GameEventSystem::SetCallback(GameEventCallback* game)
{
    game_ = game ? game : &NoGame();
}

void GameEventSystem::LoadDefinitions()
{
    PathString path;
    if (!GetDataFileSystem().FindFile(GetFolderPath(kFolderGameInfo).View(), path, GameEventData::kFileName, true))
        return;
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(path.View(), false);
    if (!archive)
        return;
    data.Read(*archive);
    // Each successful OpenForRead is paired with this close; the early returns above have nothing
    // open.
    files.CloseRead(archive);
}

void GameEventSystem::Reset()
{
    const float now = Now();
    for (CategoryInfo& category : categories) {
        category.events.Clear();
        category.selectedInstanceId = -1;
        category.selectedTime = now;
    }
    selectedInstanceId = -1;
    selectedTime = now;
    lastFocusedEntity = nullptr;
    // Far enough in the past for a first voice to pass its throttle: at time 0 the gap is already
    // 10000 seconds.
    std::fill(lastSoundTime.begin(), lastSoundTime.end(), kSoundNeverPlayed);
}

void GameEventSystem::Update(int32_t gameTimeTick)
{
    // With a period of 100, ticks 0, 100 and 200 do the work and those between cost only this
    // test.
    if (gameTimeTick % kUpdatePeriod != 0)
        return;
    const float now = Now();
    // Clears a selection once it is older than the reset time. With a reset time of 5 and a
    // selection at 100, it survives a check at 105 and goes at the first one after. Without a
    // selection it merely restarts the clock.
    const auto resetHeldSelection = [this, now](int32_t& instanceId, float& since) {
        if (now - since > data.resetSelectedGameEventTime) {
            instanceId = -1;
            since = now;
        }
    };
    for (CategoryInfo& category : categories) {
        GameEvents& events = category.events;
        // Only the front is tested, since events are appended as they are raised and the oldest
        // comes first. The loop stops at the first one still in time, so later events are not
        // looked at.
        while (!events.IsEmpty() && now - events[0].gameTime > data.removeExpiredGameEventTime)
            RemoveEventAt(events, 0);
    }
    for (CategoryInfo& category : categories)
        resetHeldSelection(category.selectedInstanceId, category.selectedTime);
    resetHeldSelection(selectedInstanceId, selectedTime);
}

void GameEventSystem::AddGameEvent(const GameEvent& event)
{
    if (game_->GetLocalPlayerIndex() == -1 || !game_->IsGameRunning())
        return;
    // An event of no type has no definition to go by.
    const GameEventDef* definition = data.Find(event.type);
    if (!definition)
        return;
    const float now = Now();
    Entity* focus = event.focusEntity;
    // The throttle belongs to the place the focus entity is at or bound for.
    Entity* throttleBody = GetOrbitBodyOrDestination(focus);

    if (definition->onlyAddIfNotFocused) {
        Entity* cameraBody = GetOrbitBodyOrDestination(game_->GetCameraFocusEntity());
        // The dropped event still stamps the throttle; otherwise the same type could be announced
        // as soon as the camera moved away from a place the player was just watching. When neither
        // the event nor the camera has a body the two nulls are equal, and the event is dropped
        // too.
        if (GetEventOrbitBody(event) == cameraBody) {
            StampEntityThrottle(throttleBody, event.type, *definition, now);
            return;
        }
    }
    // An event without a focus entity fails this filter, but passes the in-view filter below,
    // which needs an entity to test.
    if (definition->onlyAddIfSelected && !(focus && game_->IsSelected(*focus)))
        return;
    if (definition->onlyAddIfNotInView && focus) {
        Entity* body = GetEntityOrbitBody(focus);
        if (body && game_->IsOrbitBodyInView(*body))
            return;
    }
    // With a throttle of 30 and a last time of 100, an event at 129 is dropped and one at 130
    // passes. Events without a throttle body are not held back.
    if (throttleBody && now - GetLastEventTime(*throttleBody, event.type) < definition->entityThrottleTime)
        return;
    // Stamped only after every filter has passed, so an event refused above for selection, view or
    // throttle doesn't extend the wait.
    StampEntityThrottle(throttleBody, event.type, *definition, now);
    // Comes before the category lookup, so a type that belongs to no category is still heard.
    PlayEventSound(event, *definition, now);

    CategoryInfo* category = FindCategory(definition->categoryId);
    if (!category)
        return;
    AddToCategory(*category, event, definition->shouldRemoveAllSimilarEvents, now);
    // Ids are used up by listed events only, and a higher id means a later event; cycling and
    // FocusLastEvent order by that.
    ++nextInstanceId;
    // A new listing ends the player's place in the history, so FocusLastEvent starts again from
    // the newest event.
    selectedInstanceId = -1;
    selectedTime = now;
}

void GameEventSystem::StampEntityThrottle(Entity* orbitBody, GameEventType type, const GameEventDef& definition,
                                          float now)
{
    if (!orbitBody)
        return;
    SetLastEventTime(*orbitBody, type, now);
    // The other type is stamped with the same time, but its wait is measured against its own
    // definition's throttle time.
    if (definition.throttleSharedGameEventId != GameEventType::Invalid)
        SetLastEventTime(*orbitBody, definition.throttleSharedGameEventId, now);
}

void GameEventSystem::PlayEventSound(const GameEvent& event, const GameEventDef& definition, float now)
{
    const int32_t local = game_->GetLocalPlayerIndex();
    if (local < 0 || local > kMaxPlayerIndex || !game_->DoesPlayerExist(local))
        return;
    // One time per type, wherever the event happened. The index is in range because AddGameEvent
    // has already found a definition for the type.
    float& lastTime = lastSoundTime[static_cast<int32_t>(event.type)];
    // Unlike the orbit body's throttle, a gap exactly equal to the throttle time is still held
    // back.
    if (!(now - lastTime > definition.globalSoundThrottleTime))
        return;
    // Set before the sound is looked up, so a type without a sound uses up its throttle as well.
    lastTime = now;
    // The voice is that of the player named in the focus action, if there is one, otherwise the
    // local player's.
    const int32_t speaker = event.focusAction.playerIndex != -1 ? event.focusAction.playerIndex : local;
    const SoundID* sound = game_->GetPlayerEventSound(speaker, event.type);
    if (sound && !sound->name.IsEmpty())
        GetSoundSystem().PlayEffect(sound->name.View());
    // Sits behind the sound throttle, so a discovery whose voice is held back doesn't change the
    // music either.
    if (event.type == GameEventType::NewPlanetDiscovered && event.focusEntity) {
        const IPlayerOwned* owned = event.focusEntity->GetIPlayerOwned();
        const int32_t owner = owned ? owned->GetPlayerIndex() : -1;
        if (owner != -1)
            GetMusicSystem().PickPlayerRaceTheme(owner);
    }
}

void GameEventSystem::AddToCategory(CategoryInfo& category, const GameEvent& event, bool removeSimilar, float now)
{
    category.selectedInstanceId = -1;
    category.selectedTime = now;
    GameEvents& events = category.events;
    // Makes room first, so that AppendSlot below has a slot to give; its result is used without a
    // null check.
    if (events.IsFull())
        RemoveEventAt(events, 0);
    // An event that carries a focus action replaces nothing, so those of the same type stay listed
    // side by side.
    if (removeSimilar && !event.HasFocusAction()) {
        const Entity* orbitBody = GetEventOrbitBody(event);
        RemoveEventsIf(events, [&](const GameEvent& listed) { return IsSimilar(listed, event, orbitBody); });
    }
    GameEvent* added = events.AppendSlot();
    *added = event;
    added->instanceId = nextInstanceId;
    // Runs after the append, so the new event is counted too and may itself be removed; don't use
    // the added pointer past this call.
    ApplyCullLists(category);
}

bool GameEventSystem::IsSimilar(const GameEvent& listed, const GameEvent& added, const Entity* addedOrbitBody) const
{
    // Same type and either the same place or the same focus entity. Nulls match each other, so two
    // events of a type without focus entities count as similar.
    return listed.type == added.type &&
           (GetEventOrbitBody(listed) == addedOrbitBody || listed.focusEntity == added.focusEntity);
}

// Each list counts its types' events from the newest back; past its
// maximum it removes them.
void GameEventSystem::ApplyCullLists(CategoryInfo& category)
{
    GameEvents& events = category.events;
    for (const GameEventCullList& list : data.cullLists) {
        // The allowance is shared by the list's types, and types named earlier draw on it first.
        // With a maximum of 2 and types A, B, the events A1 B2 A3 lose B2, as A3 and A1 have used
        // both places.
        int32_t kept = 0;
        for (const GameEventType type : list.eventTypes) {
            // Going backwards makes removal safe: only events already visited shift down.
            for (int32_t i = events.Count() - 1; i >= 0; --i) {
                if (events[i].type != type)
                    continue;
                if (kept < list.maxCount)
                    ++kept;
                else
                    RemoveEventAt(events, i);
            }
        }
    }
}

void GameEventSystem::OnEntityRemoved(Entity& entity)
{
    for (CategoryInfo& category : categories) {
        for (GameEvent& event : category.events) {
            // The parent is read at this moment, so the call must come while the entity is still
            // linked to it. The event stays listed and leads to the parent instead.
            if (event.focusEntity == &entity)
                event.focusEntity = GetEntityParent(entity);
            if (event.orbitBody == &entity)
                event.orbitBody = nullptr;
        }
    }
    if (lastFocusedEntity == &entity)
        lastFocusedEntity = nullptr;
}

GameEventSystem::DisplayEvent GameEventSystem::GetCategoryDisplayEvent(GameEventCategory category) const
{
    const CategoryInfo& info = Category(category);
    if (const GameEvent* selected = FindSelected(info))
        return {selected, Alpha(info.selectedTime, data.resetSelectedGameEventTime)};
    if (info.events.IsEmpty())
        return {};
    const GameEvent& newest = info.events.Back();
    // Only the newest event counts as new; once it is too old the button shows nothing, though
    // events may remain listed.
    if (Now() - newest.gameTime > data.showNewGameEventTime)
        return {};
    return {&newest, Alpha(newest.gameTime, data.showNewGameEventTime)};
}

const GameEvent* GameEventSystem::GetCategoryCurrentEvent(GameEventCategory category) const
{
    const CategoryInfo& info = Category(category);
    if (const GameEvent* selected = FindSelected(info))
        return selected;
    return info.events.IsEmpty() ? nullptr : &info.events.Back();
}

const GameEvent* GameEventSystem::GetMostRecentEvent() const
{
    const GameEvent* latest = nullptr;
    for (const CategoryInfo& category : categories) {
        if (!category.events.IsEmpty() && (!latest || category.events.Back().gameTime > latest->gameTime))
            latest = &category.events.Back();
    }
    return latest;
}

void GameEventSystem::CycleCategory(GameEventCategory category, bool newer)
{
    CategoryInfo* info = FindCategory(category);
    if (!info)
        return;
    const int32_t from = info->selectedInstanceId;
    const GameEvent* next = nullptr;
    for (const GameEvent& event : info->events) {
        // Finds the nearest id beyond the selected one. With ids 4, 7, 9 and 7 selected, newer
        // gives 9 and older gives 4; from 9, newer finds none and wraps to 4 below. Without a
        // selection, newer starts at the oldest and older at the newest.
        const bool beyond = from == -1 || (newer ? event.instanceId > from : event.instanceId < from);
        if (beyond && (!next || (newer ? event.instanceId < next->instanceId : event.instanceId > next->instanceId)))
            next = &event;
    }
    if (!next && !info->events.IsEmpty())
        next = newer ? &info->events[0] : &info->events.Back();

    // While targeting, the click hands over the current event's focus entity, or null, and leaves
    // both selections as they were.
    if (game_->IsTargetingWithCandidate()) {
        const GameEvent* current = GetCategoryCurrentEvent(category);
        game_->TargetEntity(current ? current->focusEntity : nullptr);
        return;
    }
    if (!next)
        return;
    // With the key held only the entity from the previous cycle is taken out, so the rest of the
    // player's selection survives the step.
    if (game_->IsAddToSelectionHeld()) {
        if (lastFocusedEntity)
            game_->RemoveFromSelection(*lastFocusedEntity);
        lastFocusedEntity = nullptr;
    } else {
        game_->ClearSelection();
    }
    const float now = Now();
    // Set for the category and for the whole system, so FocusLastEvent returns to the event just
    // cycled to.
    info->selectedInstanceId = selectedInstanceId = next->instanceId;
    info->selectedTime = selectedTime = now;
    SelectFocusEntity(*next);
    lastFocusedEntity = next->focusEntity;
}

bool GameEventSystem::FocusLastEvent()
{
    if (!game_->IsSelectionEmpty())
        return false;
    // Prefers the selected event. If that is no longer listed, the highest id below it in any
    // category is taken; with no selection, the highest of all. The selection isn't changed here,
    // so calling again gives the same event while the lists stay the same.
    const GameEvent* target = selectedInstanceId == -1 ? nullptr : FindInstance(selectedInstanceId);
    if (!target) {
        for (const CategoryInfo& category : categories) {
            for (const GameEvent& event : category.events) {
                const bool below = selectedInstanceId == -1 || event.instanceId < selectedInstanceId;
                if (below && (!target || event.instanceId > target->instanceId))
                    target = &event;
            }
        }
    }
    if (target) {
        ExecuteFocusAction(*target);
        SelectFocusEntity(*target);
    }
    // True even with no event to go to: the result says only that the selection was empty.
    return true;
}

void GameEventSystem::ExecuteFocusAction(const GameEvent& event)
{
    if (event.HasFocusAction())
        game_->ExecuteFocusAction(event.focusAction);
}

void GameEventSystem::SelectFocusEntity(const GameEvent& event)
{
    if (event.focusEntity && !game_->IsSelected(*event.focusEntity))
        game_->AddToSelection(*event.focusEntity);
}

void GameEventSystem::Read(Archive& archive)
{
    archive.ReadInt(u"nextInstanceId", nextInstanceId);
    for (int32_t i = 0; i < kGameEventCategoryCount; ++i) {
        ArchivableGameEvents events(categories[i].events, fixUps);
        ArchivableCategory block(events);
        archive.ReadObject(EnumName(static_cast<GameEventCategory>(i)), block);
    }
}

void GameEventSystem::Write(Archive& archive)
{
    archive.WriteInt(u"nextInstanceId", nextInstanceId);
    WriteCategories(archive, false);
}

void GameEventSystem::WriteForSyncDump(Archive& archive)
{
    archive.WriteInt(u"nextInstanceId", 0);
    WriteCategories(archive, true);
}

void GameEventSystem::WriteCategories(Archive& archive, bool empty)
{
    for (int32_t i = 0; i < kGameEventCategoryCount; ++i) {
        GameEvents none;
        // Each category's block is written either way, so an empty dump has the same layout with
        // every eventCount at 0.
        ArchivableGameEvents events(empty ? none : categories[i].events, nullptr);
        ArchivableCategory block(events);
        archive.WriteObject(EnumName(static_cast<GameEventCategory>(i)), block);
    }
}

const GameEventSystem::CategoryInfo& GameEventSystem::Category(GameEventCategory category) const
{
    // An out-of-range category reads as one with no events and no selection, which spares the
    // const queries a check. Code that modifies a category uses FindCategory and tests for null.
    static const CategoryInfo none;
    const auto index = static_cast<int32_t>(category);
    return index >= 0 && index < kGameEventCategoryCount ? categories[index] : none;
}

GameEventSystem::CategoryInfo* GameEventSystem::FindCategory(GameEventCategory category)
{
    const auto index = static_cast<int32_t>(category);
    return index >= 0 && index < kGameEventCategoryCount ? &categories[index] : nullptr;
}

Entity* GameEventSystem::GetEventOrbitBody(const GameEvent& event) const
{
    if (event.orbitBody)
        return event.orbitBody;
    return GetOrbitBodyOrDestination(event.focusEntity);
}

const GameEvent* GameEventSystem::FindInstance(int32_t instanceId) const
{
    for (const CategoryInfo& category : categories) {
        if (const GameEvent* event = FindInstanceIn(category.events, instanceId))
            return event;
    }
    return nullptr;
}

const GameEvent* GameEventSystem::FindSelected(const CategoryInfo& category)
{
    return category.selectedInstanceId == -1 ? nullptr : FindInstanceIn(category.events, category.selectedInstanceId);
}

float GameEventSystem::Now()
{
    return static_cast<float>(GetGameTime());
}

// Full until the fade time before the end, then linearly to 0 at the end.
// Without a fade time there is no fade.
float GameEventSystem::Alpha(float start, float duration) const
{
    const float fade = data.fadeGameEventTime;
    if (!(fade > 0.0f))
        return 1.0f;
    // With a start of 100, a duration of 10 and a fade of 2, fading begins at 108: 107 gives 1.5,
    // clamped to 1, 109 gives 0.5 and 110 gives 0. The clamp holds it at 0 until Update clears the
    // selection.
    return std::clamp(1.0f - (Now() - (start + duration - fade)) / fade, 0.0f, 1.0f);
}

} // namespace Tarv
