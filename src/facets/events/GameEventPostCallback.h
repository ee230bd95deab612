#pragma once
// Where the game events that facets, players and the galaxy build go: the
// game's event system installs itself here. While nothing is installed (the
// converter, a test without a game) an event goes nowhere.

namespace Tarv {

class GameEvent;

class GameEventPostCallback {
public:
    virtual ~GameEventPostCallback() = default;
    virtual void AddGameEvent(const GameEvent&) {}
};

GameEventPostCallback& GetGameEventPost();
// Null installs none; answers the previous one.
GameEventPostCallback* SetGameEventPostCallback(GameEventPostCallback* callback);

// Offers the event to whatever is installed.
inline void PostGameEvent(const GameEvent& event)
{
    GetGameEventPost().AddGameEvent(event);
}

} // namespace Tarv
