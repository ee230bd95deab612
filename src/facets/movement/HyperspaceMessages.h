#pragma once
// What the local player hears of jumps: a fleet of its own arriving (at a
// fleet beacon, as backup in a fight, or plainly), a pirate, rebel or
// hostile fleet arriving at one of its bodies, and a hostile fleet on its
// way to one (its own seen on the way gets the body owner's taunt).
// Scouts and colony ships, cargo ships and module constructors cause no
// messages. Allies' messages and the computer players' taunts join with
// the game's event filters and the computer players.

namespace Tarv {

class Entity;

// After a jump (not a wormhole) into the body.
void PostArrivalMessage(const Entity& ship, int spawnType, const Entity& body);
// At the start of a jump to the body: an ally's backup on its way where
// the local player fights.
void PostAllyBackUpEnRoute(const Entity& ship, const Entity& body);
// Each step in hyperspace until it answers true: the check is done for
// this jump (the message posted when the gate lets it through).
bool CheckHostileEnRoute(const Entity& ship, const Entity& body);

} // namespace Tarv
