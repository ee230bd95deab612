#pragma once
// Records every game event posted while it lives (it installs itself as the
// receiver the game's event system will be), so a test sees what was
// posted, in order.

#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"

#include <vector>

namespace Tarv::TestKit {

class RecordedGameEvents final : public GameEventPostCallback {
public:
    RecordedGameEvents() : previous_(SetGameEventPostCallback(this)) {}
    ~RecordedGameEvents() override { SetGameEventPostCallback(previous_); }
    RecordedGameEvents(const RecordedGameEvents&) = delete;
    RecordedGameEvents& operator=(const RecordedGameEvents&) = delete;

    void AddGameEvent(const GameEvent& event) override { events.push_back(event); }

    std::vector<GameEvent> events;

private:
    GameEventPostCallback* previous_;
};

} // namespace Tarv::TestKit
