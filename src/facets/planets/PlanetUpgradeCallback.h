#pragma once
// What a planet's upgrade paths ask of their planet beyond its owner index:
// the owner's research and resources as the player keeps them, the
// planet's bonuses and name, the owner's home planet and owned planets,
// and the discoveries a new artifact level brings. The planet answers; the
// paths live below the players and never see the player class itself.

#include "entity/model/DefinitionEnums.h"
#include "facets/planets/IPlanetBonusDefinition.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class PlanetUpgrade;

class PlanetUpgradeCallback {
public:
    // The owner's current research total "PlanetUpgradeCostAdjustment" plus
    // its cost adjustment for the path type; 0 without an owner.
    virtual float GetOwnerUpgradeCostAdjustment(PlanetUpgradePathType type) const = 0;
    // The owner's build-rate factor for the path type; 1 without an owner.
    virtual float GetOwnerUpgradeBuildRateFactor(PlanetUpgradePathType type) const = 0;
    // The owner's population cap factor for the planet's research type; 1
    // without an owner.
    virtual float GetOwnerPopulationCapFactor() const = 0;
    // A resource the owner holds (0 credits, 1 metal, 2 crystal), with the
    // reservations of its unexecuted commands when asked; 0 without one.
    virtual float GetOwnerResource(int32_t resource, bool includePending) const = 0;

    // The sums of the planet's bonuses.
    virtual float GetFloatBonus(PlanetBonusFloatType type) const = 0;
    virtual int32_t GetIntBonus(PlanetBonusIntType type) const = 0;
    // The planet's name as messages show it.
    virtual std::u16string_view GetDisplayName() const = 0;

    // The home planet of the player at the index; null for none or no
    // such player.
    virtual Entity* GetHomePlanet(int32_t playerIndex) const = 0;
    virtual void SetHomePlanet(int32_t playerIndex, Entity* planet) = 0;
    // The planets the player owns; null for no such player.
    virtual const EntityList* GetOwnedPlanets(int32_t playerIndex) const = 0;
    // Another planet's upgrade paths; null for an entity without them.
    virtual PlanetUpgrade* GetPlanetUpgradeOf(Entity& planet) const = 0;

    // A new artifact level: the planet's artifact offered to the player,
    // and its bonuses of that level announced; each tells whether it found
    // anything.
    virtual bool TryDiscoverArtifact(int32_t playerIndex) = 0;
    virtual bool NotifyBonusesAtLevel(int32_t stage) = 0;

protected:
    ~PlanetUpgradeCallback() = default;
};

} // namespace Tarv
