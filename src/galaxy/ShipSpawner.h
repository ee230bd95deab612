#pragma once
// Ship spawn lists at run time: which ships of a list a budget of fleet
// points buys, and the making and placing of them around an orbit body for
// a player (rebellions, raids, arriving ships). The list itself is a
// definition record (facets/SpawnShips.h); choosing and placing need the
// entity system's prototypes and the galaxy, so they live here.

#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityDefName.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;
class EntityGalaxyCallback;
class Galaxy;
class RandomStream;
class SpawnShips;

struct ChosenSpawnShip {
    EntityDefName type;
    int32_t count = 0;
};

// Two required and five random types can never give more entries.
using ChosenSpawnShips = FixedVector<ChosenSpawnShip, 50>;

// What the ships of one spawn cost and where they go.
struct ShipSpawnRequest {
    Entity* at = nullptr;
    int32_t playerIndex = -1;
    float minPoints = 0.0f;
    float maxPoints = 0.0f;
    float scale = 1.0f;
    // Seconds of the player's base hyperspace speed the group starts away
    // from the orbit body.
    float travelTime = 0.0f;
    HyperspaceSpawnType hyperspaceSpawnType = HyperspaceSpawnType::Invalid;
};

class ShipSpawner {
public:
    // The supply slots of a frigate type; 1 for any other ship and for a
    // name no definition answers.
    static float FleetPointCost(EntityDefName& type);
    // The required types first, each up to its drawn count while the
    // points last, then random types by weight until one does not fit.
    static void ChooseShips(const SpawnShips& list, RandomStream& random, float minPoints, float maxPoints,
                            float scale, ChosenSpawnShips& chosen);
    // Makes the chosen ships for the player and places them around the
    // orbit body; a normal player's budget is held to its free supply.
    // The ships made are appended to spawned when given.
    static void Spawn(Galaxy& galaxy, const SpawnShips& list, EntityList* spawned, const ShipSpawnRequest& request);
};

// A ship of the definition owned by the player; null when the definition
// makes nothing.
Entity* CreateShipForPlayer(EntityGalaxyCallback& galaxy, EntityDefName& type, int32_t playerIndex);

} // namespace Tarv
