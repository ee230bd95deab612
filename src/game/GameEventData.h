#pragma once
// The data file of game events, "GameEventData.gameeventdata" in the
// GameInfo folder: the four display times, one definition per event type
// ("GameEventDef:<type>": its category, HUD button, throttles and the
// filters that decide whether the local player gets it) and up to ten cull
// lists, each capping how many events of its types a category keeps.

#include "archive/ArchiveFields.h"
#include "facets/events/GameEvent.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "media/brushes/BrushRef.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class GameEventDef final : public ArchivedRecord<GameEventDef> {
public:
    // -1: the event is heard but listed in no category.
    GameEventCategory categoryId = GameEventCategory::Invalid;
    BrushRef hudButtonBrush;
    // Seconds before the same type may be raised again at the same orbit
    // body, and before its voice may play again.
    float entityThrottleTime = 0.0f;
    float globalSoundThrottleTime = 0.0f;
    // Raising this type also holds back that one at the orbit body.
    GameEventType throttleSharedGameEventId = GameEventType::Invalid;
    bool onlyAddIfNotFocused = false;
    bool onlyAddIfSelected = false;
    bool onlyAddIfNotInView = false;
    bool shouldRemoveAllSimilarEvents = false;

private:
    friend ArchivedRecord<GameEventDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // Labels made at compile time: these run for every event type.
        using namespace std::string_view_literals;
        fields(u"categoryId"sv, categoryId);
        fields(u"hudButtonBrush"sv, hudButtonBrush);
        fields(u"entityThrottleTime"sv, entityThrottleTime);
        fields(u"globalSoundThrottleTime"sv, globalSoundThrottleTime);
        // The file's spelling.
        fields(u"thottleSharedGameEventId"sv, throttleSharedGameEventId);
        fields(u"onlyAddIfNotFocused"sv, onlyAddIfNotFocused);
        fields(u"onlyAddIfSelected"sv, onlyAddIfSelected);
        fields(u"onlyAddIfNotInView"sv, onlyAddIfNotInView);
        fields(u"shouldRemoveAllSimilarEvents"sv, shouldRemoveAllSimilarEvents);
    }
};
// Read and Write are made in GameEventData.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GameEventDef)

// Keeps at most maxCount events of its types in a category, the newest;
// without a "maxCount" (-1) it keeps none of them.
class GameEventCullList final : public ArchivedRecord<GameEventCullList> {
public:
    static constexpr int32_t kMaxEventTypes = 6;

    int32_t maxCount = -1;
    FixedVector<GameEventType, kMaxEventTypes> eventTypes;

private:
    friend ArchivedRecord<GameEventCullList>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"maxCount", maxCount);
        fields(u"eventTypeCount", u"event", eventTypes);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GameEventCullList)

class GameEventData final : public ArchivedRecord<GameEventData> {
public:
    static constexpr std::u16string_view kFileName = u"GameEventData.gameeventdata";
    static constexpr int32_t kMaxCullLists = 10;

    // The definition of a type; null for a type outside the table.
    const GameEventDef* Find(GameEventType type) const
    {
        const auto index = static_cast<int32_t>(type);
        return index >= 0 && index < kGameEventTypeCount ? &definitions[index] : nullptr;
    }

    // How long a category shows the event the player cycled to, and a new
    // event; how long either fades at the end; when a listed event expires.
    float resetSelectedGameEventTime = 0.0f;
    float showNewGameEventTime = 0.0f;
    float fadeGameEventTime = 0.0f;
    float removeExpiredGameEventTime = 0.0f;
    FixedArray<GameEventDef, kGameEventTypeCount> definitions;
    FixedVector<GameEventCullList, kMaxCullLists> cullLists;

private:
    friend ArchivedRecord<GameEventData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"resetSelectedGameEventTime", resetSelectedGameEventTime);
        fields(u"showNewGameEventTime", showNewGameEventTime);
        fields(u"fadeGameEventTime", fadeGameEventTime);
        fields(u"removeExpiredGameEventTime", removeExpiredGameEventTime);
        for (int32_t type = 0; type < kGameEventTypeCount; ++type) {
            fields(DefinitionLabel(type), definitions[type]);
            if constexpr (Fields::kReading)
                CheckHudButtonBrush(static_cast<GameEventType>(type));
        }
        if constexpr (Fields::kReading)
            ReadCullLists(fields.GetArchive());
        else
            fields(u"cullLists", u"cullList", cullLists);
    }

    // "GameEventDef:<type>", made once.
    static std::u16string_view DefinitionLabel(int32_t type);
    // A listed type needs its button's brush.
    void CheckHudButtonBrush(GameEventType type);
    // Each list read starts empty, "maxCount" -1.
    void ReadCullLists(Archive& archive);
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GameEventData)

} // namespace Tarv
