/*
 * Chooses ships from a spawn list within a budget of fleet points, then creates and places them
 * for a player. Spawn caps the budget to the player's free supply, lets ChooseShips fill a list of
 * types and counts, and creates the ships from that list. Required ships are bought first and
 * random ones with what is left, both from the same running points value. The choice uses the
 * caller's random stream, which for Spawn is the synchronised one, so the order of the draws
 * matters.
 */
#include "galaxy/ShipSpawner.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/IPlayerOwned.h"
#include "facets/SpawnShips.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IParent.h"
#include "facets/units/IFrigateDefinition.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "galaxy/Galaxy.h"
#include "galaxy/systems/OrbitSystem.h"
#include "player/PlayerFacet.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

namespace {

// Keeps one entry per type, in the order the types were first chosen, which is also the order
// Spawn creates them in.
void AddChosenShip(ChosenSpawnShips& chosen, const EntityDefName& type)
{
    for (ChosenSpawnShip& entry : chosen) {
        if (entry.type.Equals(type)) {
            ++entry.count;
            return;
        }
    }
    chosen.PushBack({type, 1});
}

// Buys one of the type when the points allow; false when it does not fit.
bool BuyShip(ChosenSpawnShips& chosen, EntityDefName& type, float& points)
{
    const float cost = ShipSpawner::FleetPointCost(type);
    // A ship that costs exactly the remaining points still fits and leaves 0.
    if (points - cost < 0.0f)
        return false;
    points -= cost;
    AddChosenShip(chosen, type);
    return true;
}

void ChooseRequiredShips(const SpawnShips& list, RandomStream& random, float& points, ChosenSpawnShips& chosen)
{
    for (const SpawnShipsRequiredEntity& required : list.requiredEntities) {
        // With counts from 2 to 4 the span is 3, and a draw of 0.5 gives 2 + 1 = 3. The later
        // minimum guards against a draw that lands on 5.
        const int32_t span = required.maxCount - required.minCount + 1;
        const int32_t drawn = required.minCount + static_cast<int32_t>(random.NextFloat() * static_cast<float>(span));
        const int32_t count = std::min(drawn, required.maxCount);
        EntityDefName type = required.type;
        for (int32_t i = 0; i < count; ++i) {
            // Ends this type alone, so a cheaper type further down the list can still be bought.
            if (!BuyShip(chosen, type, points))
                break;
        }
    }
}

// One type with the running total of weights up to and including it, later divided by the overall
// total.
struct CumulativeWeight {
    EntityDefName type;
    float weight = 0.0f;
};

void ChooseRandomShips(const SpawnShips& list, RandomStream& random, float& points, ChosenSpawnShips& chosen)
{
    FixedVector<CumulativeWeight, SpawnShips::kRandomCapacity> table;
    float total = 0.0f;
    for (const SpawnShipsRandomEntity& entity : list.randomEntities) {
        total += static_cast<float>(entity.weight);
        table.PushBack({entity.type, total});
    }
    // All weights 0 leave every fraction NaN, so that nothing is chosen.
    for (CumulativeWeight& entry : table)
        entry.weight /= total;
    // The number of tries is fixed before anything is bought: 12.7 points allow 12 at most, and a
    // budget below 1 allows none.
    const int32_t draws = static_cast<int32_t>(points);
    for (int32_t i = 0; i < draws; ++i) {
        const float r = random.NextFloat();
        auto found = std::find_if(table.begin(), table.end(), [r](const CumulativeWeight& entry) {
            // Takes the first entry whose share reaches r. Weights 1 and 3 give 0.25 and 1, so a
            // draw of 0.3 picks the second. The NaN test is needed because NaN < r is false and
            // would otherwise count as a match.
            return !(entry.weight < r) && !std::isnan(entry.weight);
        });
        // Unlike the required ships, the first random pick that does not fit ends the whole
        // choice, even if a cheaper type would still fit.
        if (found == table.end() || !BuyShip(chosen, found->type, points))
            return;
    }
}

// A normal player's budget ends at its free supply; other players (pirates
// and rebels) have none to keep to.
void CapToFreeSupply(const PlayerFacet& player, float& minPoints, float& maxPoints)
{
    if (player.index >= kNormalPlayerCount)
        return;
    const PlayerEconomyShipSlots& slots = player.economy.shipSlots;
    const float reserved =
        slots.supplySlotsUsedByFrigateRequests.Get(false) + slots.supplySlotsUsedByCapitalShipRequests.Get(false);
    // Supply held by pending requests counts as used: with 100 slots, 70 used and 10 reserved, 20
    // are free and a range of 10 to 50 becomes 10 to 20. A negative result leaves nothing to buy
    // with.
    const float free = slots.maxSupplySlots - (slots.GetSupplySlotsUsedByShips(false) + reserved);
    minPoints = std::min(minPoints, free);
    maxPoints = std::min(maxPoints, free);
}

} // namespace

float ShipSpawner::FleetPointCost(EntityDefName& type)
{
    EntityDefCallback* definitions = GetEntityDefCallback();
    Entity* prototype = definitions ? definitions->GetPrototypeEntity(type, -1) : nullptr;
    // Types without a prototype or a frigate facet count as 1 point.
    if (!prototype || !prototype->GetIFrigate())
        return 1.0f;
    const IFrigateDefinition* frigate = prototype->definition->GetIFrigateDefinition();
    return frigate ? frigate->slotCount : 1.0f;
}

void ShipSpawner::ChooseShips(const SpawnShips& list, RandomStream& random, float minPoints, float maxPoints,
                              float scale, ChosenSpawnShips& chosen)
{
    float points = (minPoints + random.NextFloat() * (maxPoints - minPoints)) * scale;
    ChooseRequiredShips(list, random, points, chosen);
    ChooseRandomShips(list, random, points, chosen);
}

void ShipSpawner::Spawn(Galaxy& galaxy, const SpawnShips& list, EntityList* spawned, const ShipSpawnRequest& request)
{
    PlayerFacet* player = GetPlayerFacet(galaxy.GetPlayerEntity(request.playerIndex));
    // Returns before any draw, leaving the random stream and the caller's list untouched.
    if (!request.at || !player)
        return;
    float minPoints = request.minPoints;
    float maxPoints = request.maxPoints;
    CapToFreeSupply(*player, minPoints, maxPoints);
    RandomStream& random = GetCore().SynchronisedRandom();
    ChosenSpawnShips chosen;
    ChooseShips(list, random, minPoints, maxPoints, request.scale, chosen);

    EntityList local;
    EntityList& ships = spawned ? *spawned : local;
    // The caller's list may already hold ships, so the new ones are kept apart and no others are
    // moved below.
    EntityList made;
    for (ChosenSpawnShip& entry : chosen) {
        for (int32_t i = 0; i < entry.count; ++i) {
            Entity* ship = CreateShipForPlayer(galaxy, entry.type, request.playerIndex);
            if (!ship)
                continue;
            ships.PushBack(ship);
            made.PushBack(ship);
            if (IHyperspace* hyperspace = ship->GetIHyperspace())
                hyperspace->spawnType = static_cast<int32_t>(request.hyperspaceSpawnType);
        }
    }
    if (!made.IsEmpty()) {
        const float distance = player->GetHyperspaceFigures().baseHyperspaceSpeed * request.travelTime;
        // One offset is drawn for the whole group, so it arrives from a single direction. Its
        // length is the hyperspace speed times the travel time: 1000 and 3 give 3000.
        const Vector3 offset = random.GetRandomUnitVector() * distance;
        if (IParent* parent = request.at->GetIParent()) {
            for (Entity* ship : made)
                parent->AddChild(ship);
        }
        OrbitSystem::PlaceSpawnedShips(made, *request.at, offset);
    }
    // Runs even when no ship was made, and after the new ones have their owner. CapToFreeSupply
    // reads these slots at the next Spawn.
    player->economy.UpdateShipSlots();
}

Entity* CreateShipForPlayer(EntityGalaxyCallback& galaxy, EntityDefName& type, int32_t playerIndex)
{
    Entity* ship = galaxy.CreateEntity(type);
    if (!ship)
        return nullptr;
    // A ship without an owner facet is still returned, just with no player set.
    if (IPlayerOwned* owned = ship->GetIPlayerOwned())
        owned->SetPlayerIndex(playerIndex, false);
    return ship;
}

} // namespace Tarv
