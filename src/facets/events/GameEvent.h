#pragma once
// A game event: a short notification to the local player (research done, a
// planet under attack, not enough credits), built by whatever noticed the
// happening and offered to GameEventSystem::AddGameEvent. Events are local
// presentation: never sent as commands, copied by value into the event
// system's categories. The context string is the finished message, already
// looked up in the string table and formatted by the poster.

#include "archive/ArchiveFields.h"
#include "archive/EnumNameField.h"
#include "facets/ResearchEnums.h"
#include "facets/events/GameEventType.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Archive;
class Entity;
class EntityFixUpQueue;

// The five buttons of the HUD's bottom bar an event is listed under.
#define TARV_GAME_EVENT_CATEGORY_NAMES(X) X(Default) X(Ping) X(Production) X(Alliance) X(Threat)
TARV_NAMED_ENUM(GameEventCategory, TARV_GAME_EVENT_CATEGORY_NAMES)

#define TARV_GAME_EVENT_FOCUS_ACTION_TYPE_NAMES(X)                                                                     \
    X(OpenResearchWindow) X(OpenPlayerWindow) X(OpenPirateWindow) X(OpenMarketWindow)
TARV_NAMED_ENUM(GameEventFocusActionType, TARV_GAME_EVENT_FOCUS_ACTION_TYPE_NAMES)

constexpr int32_t kGameEventTypeCount = EnumCount<GameEventType>();
constexpr int32_t kGameEventCategoryCount = EnumCount<GameEventCategory>();

// The window an event opens when the player jumps to it; all -1 for none.
class GameEventFocusAction final : public ArchivedRecord<GameEventFocusAction> {
public:
    GameEventFocusActionType action = GameEventFocusActionType::Invalid;
    int32_t playerIndex = -1;
    ResearchField researchField = ResearchField::Invalid;

private:
    friend ArchivedRecord<GameEventFocusAction>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"type", action);
        fields(u"playerIndex", playerIndex);
        fields(u"researchField", researchField);
    }
};
// Read and Write are made in GameEvent.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GameEventFocusAction)

class GameEvent {
public:
    static constexpr int32_t kTextCapacity = 256;
    using Text = FixedString<kTextCapacity>;

    // Of no type; every way of building an event stamps the game time.
    GameEvent();

    static GameEvent Construct(GameEventType type, std::u16string_view context);
    static GameEvent ConstructWithFocusEntity(GameEventType type, std::u16string_view context, Entity* focus);
    static GameEvent ConstructWithOrbitBody(GameEventType type, std::u16string_view context, Entity* focus,
                                            Entity* orbitBody);
    static GameEvent ConstructWithTwoStrings(std::u16string_view secondary, GameEventType type,
                                             std::u16string_view context, Entity* focus);
    static GameEvent ConstructWithFocusAction(GameEventType type, std::u16string_view context,
                                              GameEventFocusActionType action, int32_t playerIndex,
                                              ResearchField researchField);
    static GameEvent ConstructWithTwoStringsAndFocusAction(std::u16string_view secondary, GameEventType type,
                                                           std::u16string_view context,
                                                           GameEventFocusActionType action, int32_t playerIndex,
                                                           ResearchField researchField);
    static GameEvent ConstructAchievementCompleted(std::u16string_view secondary, std::u16string_view context,
                                                   int32_t achievementIndex);

    bool HasFocusAction() const { return focusAction.action != GameEventFocusActionType::Invalid; }

    GameEventType type = GameEventType::Invalid;
    // Game seconds when built.
    float gameTime = 0.0f;
    Text contextString;
    // A second line (an achievement's description); not saved.
    Text secondaryString;
    Entity* focusEntity = nullptr;
    // Given by the poster instead of the focus entity's; not saved.
    Entity* orbitBody = nullptr;
    int32_t achievementIndex = -1;
    GameEventFocusAction focusAction;
    // Given when the event is listed in a category.
    int32_t instanceId = -1;
};

// The saved form of one event, built around it for one read or write:
// "id", "gameTime", "contextString", "focusEntity" (the entity's id; a
// read queues it with the load's fix-ups, and without a queue the event
// keeps no focus entity), "focusAction", "instanceId". A read starts from
// an empty event, so what the form does not store reads as empty, null
// or -1.
class ArchivableGameEvent final : public Archivable {
public:
    ArchivableGameEvent(GameEvent& event, EntityFixUpQueue* fixUps) : event_(event), fixUps_(fixUps) {}
    virtual ~ArchivableGameEvent() = default;

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);

    GameEvent& event_;
    EntityFixUpQueue* fixUps_;
};

} // namespace Tarv
