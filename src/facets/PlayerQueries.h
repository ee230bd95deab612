#pragma once
// What movement, hyperspace, the path finder and the sensors ask of a
// player: its index, its research switches, its race's jump figures, its
// relations to the other players, and what its entities have seen and
// travelled. The player facet answers it (IPlayer::GetQueries); the facets
// below the players never see the player class itself.
//
// The lists are the player's own and live as long as it does; the sensors
// refill the two detected lists every detection run.

#include "entity/model/DefinitionEnums.h"
#include "facets/ResearchEnums.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class AllPlayerSensorInfo;
class Entity;
class IPlayerOwned;
class OwnerRelationMemo;

enum class WeaponClassType : int32_t;

// The jump figures of a player's race.
struct PlayerHyperspaceFigures {
    float baseHyperspaceSpeed = 0.0f;
    float hyperspaceSpeedBetweenStarsMultiplier = 0.0f;
    float hyperspaceSpeedToFriendlyOrbitBodiesMultiplier = 0.0f;
    float baseHyperspaceChargeUpTime = 0.0f;
};

class PlayerQueries {
public:
    // The player's index in the player table: 0 to 9 for the normal
    // players, 10 and above for the computer-only ones.
    virtual int32_t GetPlayerIndex() const = 0;
    virtual bool GetResearchBoolModifier(ResearchBoolModifier modifier) const = 0;
    // Whether research lets the player colonise planets of the type (all
    // types until research says otherwise).
    virtual bool CanColonizePlanetType(PlanetType /*type*/) const { return true; }
    virtual PlayerHyperspaceFigures GetHyperspaceFigures() const = 0;
    // The mean top speed of the player's ships, which routes are priced by
    // when no ship travels.
    virtual float GetAverageShipSpeed() const = 0;
    virtual bool IsPirateRaider() const = 0;
    virtual bool IsRebel() const = 0;
    // 2 once the player is out of the game.
    virtual int32_t GetVictoryStatus() const = 0;

    // The alliance queries: friendly to the player itself, to a mutual
    // cease-fire or peace treaty and in the grace time after one; -1 is
    // neither friendly nor hostile. An entity is judged by its owner as the
    // player knows it; an unowned one is neither.
    virtual bool IsFriendlyToPlayerIndex(int32_t playerIndex) const = 0;
    // Neither for a null entity.
    virtual bool IsFriendlyToEntity(const Entity* entity) const = 0;
    virtual bool IsHostileToEntity(const Entity* entity) const = 0;
    // The same for an owned entity, its owner facet found already, within
    // one pass over many entities: the relation to each owner may be kept
    // in the pass's memo, which serves this player only.
    virtual bool IsHostileToOwnedInPass(const Entity& entity, const IPlayerOwned& /*owned*/,
                                        OwnerRelationMemo& /*memo*/) const
    {
        return IsHostileToEntity(&entity);
    }
    virtual bool HasMutualExternalVision(int32_t playerIndex) const = 0;

    // Whether one of the player's detections currently covers the entity.
    virtual bool CanSeeEntity(const Entity& entity) const = 0;
    // The same with the entity's orbit body (GetEntityOrbitBody, null for
    // none) found already.
    virtual bool CanSeeEntityAt(const Entity& entity, const Entity* /*orbitBody*/) const
    {
        return CanSeeEntity(entity);
    }
    virtual bool HasTravelledWormhole(const Entity& connection) const = 0;
    // Once per connection.
    virtual void AddTravelledWormhole(Entity& connection) = 0;
    virtual void SetHasTravelledStarLane() = 0;
    virtual const EntityList& GetPhaseGateEndPoints() const = 0;
    virtual const EntityList& GetOwnedTradePortOrbitBodies() const = 0;
    virtual Entity* GetHomePlanet() const = 0;
    // One more of the misc statistic "PlanetsExplored".
    virtual void AddPlanetExplored() = 0;

    // What the last detection run found, refilled by the sensors.
    virtual EntityList& GetDetectedOrbitBodies() = 0;
    virtual EntityList& GetDetectedShips() = 0;
    // The players whose sight this one shares inside their own territory,
    // and outside it.
    virtual const EntityList& GetSharedSightInsideTerritory() const = 0;
    virtual const EntityList& GetSharedSightOutsideTerritory() const = 0;
    // Research that shows ships in hyperspace, and orbit bodies reached by
    // the player's culture.
    virtual bool HasHyperspaceSight() const = 0;
    virtual bool HasCultureSight() const = 0;
    // The computer player's view of the other players (player/
    // PlayerSensorInfo.h); null for a player no computer plays.
    virtual AllPlayerSensorInfo* GetSensorInfo() = 0;
    // The computer player's switches: it plays the player's empire, and it
    // commands the player's units.
    virtual bool IsPlayerAIControlActive() const = 0;
    virtual bool IsUnitAIControlActive() const = 0;
    // The player's next fleet icon, after it moves on by one.
    virtual int32_t TakeNextFleetIconIndex() = 0;

protected:
    ~PlayerQueries() = default;
};

// The queries of the player entity; null for none or an entity that is no
// player.
PlayerQueries* GetPlayerQueries(Entity* player);
const PlayerQueries* GetPlayerQueries(const Entity* player);
// The player entity's index; -1 for none or an entity that is no player.
int32_t GetPlayerIndexOf(const Entity* player);
// Those of the entity's owning player; null for an unowned entity.
PlayerQueries* GetOwnerQueries(const Entity& entity);
// The owning player's bool research switch; false without an owner.
bool OwnerHasResearch(const Entity& entity, ResearchBoolModifier modifier);
// The owning player's float research total; 0 without an owner.
float OwnerResearchFloat(const Entity& entity, ResearchFloatModifier modifier);
// The player entity's float research total; 0 for an entity that is no
// player.
float PlayerResearchFloat(const Entity& player, ResearchFloatModifier modifier);
// A weapon modifier's total for one weapon class: the general total and
// the class's own entry; 0 without an owner.
float OwnerWeaponResearch(const Entity& entity, ResearchFloatModifier modifier, WeaponClassType weaponClass);

} // namespace Tarv
