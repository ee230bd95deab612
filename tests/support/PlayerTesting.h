#pragma once
// Helpers of the player tests:
// - RecordingGameEvents receives every game event posted while it lives,
//   in order, in place of the game's event system;
// - ScopedGameplayConstants lets a test change the program's gameplay
//   constants and puts them back when it ends;
// - ExpectPrice compares a price's three amounts.

#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/Price.h"

#include <string>
#include <vector>

namespace Tarv::TestKit {

class RecordingGameEvents final : public GameEventPostCallback {
public:
    RecordingGameEvents() : previous_(SetGameEventPostCallback(this)) {}
    ~RecordingGameEvents() override { SetGameEventPostCallback(previous_); }
    RecordingGameEvents(const RecordingGameEvents&) = delete;
    RecordingGameEvents& operator=(const RecordingGameEvents&) = delete;

    void AddGameEvent(const GameEvent& event) override { events.push_back(event); }

    // "<type name>: <text>" of each event, in order.
    std::vector<std::string> Lines() const;

    std::vector<GameEvent> events;

private:
    GameEventPostCallback* previous_;
};

class ScopedGameplayConstants {
public:
    ScopedGameplayConstants() : saved_(GetGameplayConstants()) {}
    ~ScopedGameplayConstants() { GetGameplayConstants() = saved_; }
    ScopedGameplayConstants(const ScopedGameplayConstants&) = delete;
    ScopedGameplayConstants& operator=(const ScopedGameplayConstants&) = delete;

    GameplayConstants& operator*() const { return GetGameplayConstants(); }
    GameplayConstants* operator->() const { return &GetGameplayConstants(); }

private:
    GameplayConstants saved_;
};

// Each amount equal to float accuracy.
void ExpectPrice(const Price& actual, const Price& expected);

} // namespace Tarv::TestKit
