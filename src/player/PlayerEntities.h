#pragma once
// What the player owns and knows of the galaxy's entities: its owned
// entities by kind, the orbit bodies and ships it currently detects, the
// wormholes it has travelled, its home planet, and the name pools its new
// capital ships and star bases draw from. The lists follow the galaxy's
// notifications only (an owner changed, an entity left); the player never
// files an entity on its own.
//
// The detected lists are the player's part of its knowledge of the galaxy;
// the per-orbit-body records of that knowledge (what was seen there, and
// when) live with the orbit bodies, which fill the detected lists.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;
class PlayerFacet;

class PlayerEntities final : public Archivable {
public:
    // After a load: what the owned lists name that another player owns is dropped.
    void DropEntitiesOwnedElsewhere();
    static constexpr int32_t kNamePoolCapacity = 512;
    using NamePool = FixedVector<int32_t, kNamePoolCapacity>;

    explicit PlayerEntities(PlayerFacet& player) : player_(player) {}

    // An entity changed owner from the old index to its current one.
    void OnEntityOwnerChanged(Entity& entity, int32_t oldPlayerIndex);
    // An entity left the galaxy.
    void OnEntityRemoved(Entity& entity);
    // An owned trade port joined or left the trade network (a star base
    // whose upgrades began or ceased to give trade income).
    void OnTradePortMembershipChanged(Entity& port);
    void SetHomePlanet(Entity* planet);
    // Whether the player currently detects the entity.
    bool CanSeeEntity(const Entity& entity) const;
    // The same with the entity's orbit body (GetEntityOrbitBody, null for
    // none) found already.
    bool CanSeeEntityAt(const Entity& entity, const Entity* orbitBody) const;
    bool HasTravelledWormholeConnection(const Entity& connection) const;
    // Appends every owned frigate whose definition lists the role.
    void GetFrigatesWithRole(FrigateRoleType role, EntityList& result) const;
    // The player's living planet modules of a type; only finished ones
    // when asked.
    int32_t CountPlanetModulesOfType(PlanetModuleRoleType type, bool operationalOnly) const;
    // Living, finished modules of a slot kind (civilian or tactical).
    int32_t CountFinishedModulesOfCategory(PlanetUpgradeSlotType category) const;
    // Owned planets holding at least one trade port, finished or not.
    int32_t CountPlanetsWithTradePorts() const;

    // Both pools from the string table, each with a cursor drawn from the
    // simulation stream.
    void InitShipNamePools();
    // The string-table index of the next capital ship (star base) name, the
    // cursor moving on; -1 for an empty pool.
    int32_t TakeCapitalShipNameIndex();
    int32_t TakeStarBaseNameIndex();

    // After a load: entries whose saved ids named nothing leave the lists.
    void DropEntriesNamingNothing();

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;
    // From the field list.
    int32_t ComputeCheckSum() const;

    // The definition indices of the capital ships built for the player, in
    // the order built; those beyond the capacity are dropped. Kept for the
    // game's records, not saved.
    static constexpr int32_t kBuiltCapitalShipTypeCapacity = 15;
    FixedVector<int32_t, kBuiltCapitalShipTypeCapacity> builtCapitalShipTypes;

    Entity* homePlanet = nullptr;
    EntityList ownedFleets;
    EntityList ownedPlanets;
    EntityList ownedResourceExtractorPlanets;
    EntityList ownedTradePortOrbitBodies;
    EntityList ownedRefineryPlanets;
    EntityList ownedFrigates;
    EntityList ownedCapitalShips;
    EntityList ownedPlanetModules;
    EntityList ownedResourceExtractors;
    EntityList ownedTradePorts;
    EntityList ownedRefineries;
    EntityList ownedStarBases;
    EntityList travelledWormHoleConnections;
    EntityList detectedOrbitBodies;
    EntityList detectedShips;
    EntityList phaseGateEndPoints;
    NamePool capitalShipNamePool;
    int32_t capitalShipNameIndex = 0;
    NamePool starBaseNamePool;
    int32_t starBaseNameIndex = 0;
    int32_t maxOwnedPlanetsCount = 0;
    bool hasTravelledStarLane = false;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);
    // Each list with its label, in saved order.
    template <class Visit>
    void ForEachList(Visit visit);
    void RemoveOwned(Entity& entity);
    void AddOwned(Entity& entity);
    void RemoveModule(Entity& module);
    void AddModule(Entity& module);
    void RemoveTradePort(Entity& port);
    void AddTradePort(Entity& port);

    PlayerFacet& player_;
};

} // namespace Tarv
