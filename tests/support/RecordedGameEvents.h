#pragma once
// Records every game event posted while it lives (it installs itself as the
// receiver the game's event system will be), so a test sees what was
// posted, in order.

#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"

#include <string>
#include <vector>

namespace Tarv::TestKit {

class RecordedGameEvents final : public GameEventPostCallback {
public:
    RecordedGameEvents() : previous_(SetGameEventPostCallback(this)) {}
    ~RecordedGameEvents() override { SetGameEventPostCallback(previous_); }
    RecordedGameEvents(const RecordedGameEvents&) = delete;
    RecordedGameEvents& operator=(const RecordedGameEvents&) = delete;

    void AddGameEvent(const GameEvent& event) override { events.push_back(event); }

    // The texts of the events of the type, or of every event for Invalid,
    // in order.
    std::vector<std::u16string> Texts(GameEventType type = GameEventType::Invalid) const
    {
        std::vector<std::u16string> texts;
        for (const GameEvent& event : events) {
            if (type == GameEventType::Invalid || event.type == type)
                texts.emplace_back(event.contextString.View());
        }
        return texts;
    }

    std::vector<GameEvent> events;

private:
    GameEventPostCallback* previous_;
};

} // namespace Tarv::TestKit
