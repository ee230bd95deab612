/*
 * Builds game events and reads and writes their saved form. The Construct variants build on one
 * another down to the default constructor, which stamps the clock, and a field that a variant does
 * not set keeps its default from the header. Saving and loading go through one field list, so
 * labels and order cannot drift apart. The focus entity is stored as an id and turned back into a
 * pointer through the fix-up queue.
 */
#include "facets/events/GameEvent.h"

#include "entity/model/ArchivableEntityPtrArray.h"
#include "foundation/GameClock.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(GameEventFocusAction)

namespace {

// One entity reference stored as its id under its label.
struct FocusEntityField {
    // The address of the event's own pointer, which is what gets queued, so the event must stay in
    // place until the fix-ups have run.
    Entity** slot;
    EntityFixUpQueue* fixUps;
};

bool ReadValue(Archive& archive, std::u16string_view label, FocusEntityField& field)
{
    // Given a value up front because the id is queued below whether or not the label was found.
    int32_t id = -1;
    const bool found = archive.ReadInt(label, id);
    *field.slot = nullptr;
    // The slot is already null here, so without a queue no stale pointer is left behind.
    if (field.fixUps)
        field.fixUps->QueueFixUp(field.slot, id);
    return found;
}

void WriteValue(Archive& archive, std::u16string_view label, const FocusEntityField& field)
{
    archive.WriteInt(label, ArchivedIdOf(*field.slot));
}

} // namespace

GameEvent::GameEvent() : gameTime(static_cast<float>(GetGameTime())) {}

GameEvent GameEvent::Construct(GameEventType type, std::u16string_view context)
{
    GameEvent event;
    event.type = type;
    event.contextString = context;
    return event;
}

GameEvent GameEvent::ConstructWithFocusEntity(GameEventType type, std::u16string_view context, Entity* focus)
{
    GameEvent event = Construct(type, context);
    event.focusEntity = focus;
    return event;
}

GameEvent GameEvent::ConstructWithOrbitBody(GameEventType type, std::u16string_view context, Entity* focus,
                                            Entity* orbitBody)
{
    GameEvent event = ConstructWithFocusEntity(type, context, focus);
    event.orbitBody = orbitBody;
    return event;
}

GameEvent GameEvent::ConstructWithTwoStrings(std::u16string_view secondary, GameEventType type,
                                             std::u16string_view context, Entity* focus)
{
    GameEvent event = ConstructWithFocusEntity(type, context, focus);
    event.secondaryString = secondary;
    return event;
}

GameEvent GameEvent::ConstructWithFocusAction(GameEventType type, std::u16string_view context,
                                              GameEventFocusActionType action, int32_t playerIndex,
                                              ResearchField researchField)
{
    GameEvent event = Construct(type, context);
    event.focusAction.action = action;
    event.focusAction.playerIndex = playerIndex;
    event.focusAction.researchField = researchField;
    return event;
}

GameEvent GameEvent::ConstructWithTwoStringsAndFocusAction(std::u16string_view secondary, GameEventType type,
                                                           std::u16string_view context,
                                                           GameEventFocusActionType action, int32_t playerIndex,
                                                           ResearchField researchField)
{
    GameEvent event = ConstructWithFocusAction(type, context, action, playerIndex, researchField);
    event.secondaryString = secondary;
    return event;
}

GameEvent GameEvent::ConstructAchievementCompleted(std::u16string_view secondary, std::u16string_view context,
                                                   int32_t achievementIndex)
{
    GameEvent event = Construct(GameEventType::AchievementCompleted, context);
    event.secondaryString = secondary;
    event.achievementIndex = achievementIndex;
    return event;
}

// Both uses of this template are below, so its body can stay out of the header.
template <class Fields>
void ArchivableGameEvent::ArchiveFields(Fields& fields)
{
    FocusEntityField focus{&event_.focusEntity, fixUps_};
    // The label "id" holds the event's type; the number given on listing goes under "instanceId".
    fields(u"id", event_.type);
    fields(u"gameTime", event_.gameTime);
    fields(u"contextString", event_.contextString);
    fields(u"focusEntity", focus);
    fields(u"focusAction", event_.focusAction);
    fields(u"instanceId", event_.instanceId);
}

void ArchivableGameEvent::Read(Archive& archive)
{
    // The fresh event carries the current game time until the stored "gameTime" replaces it.
    event_ = GameEvent();
    FieldReader fields(archive);
    ArchiveFields(fields);
}

void ArchivableGameEvent::Write(Archive& archive)
{
    FieldWriter fields(archive);
    ArchiveFields(fields);
}

} // namespace Tarv
