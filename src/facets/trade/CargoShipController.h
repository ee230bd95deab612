#pragma once
// The small fleet of cargo ships a trade port or refinery keeps: it spawns
// one ship at a time up to its maximum, one per respawn time, the first at
// once. The ships themselves run their cycle (ICargoShip); the controller
// only lists the live ones, and their share of the maximum scales the
// owner's income.

#include "archive/Archivable.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class CargoShipControllerDef;
class EntityDefName;
class Entity;

// What a cargo ship's home asks of whoever builds ships for it (its ship
// builder, in the game): a new ship of the frigate definition for the
// player, placed and in play; null when none could be made.
class CargoShipSpawner {
public:
    virtual Entity* CreateCargoShip(EntityDefName& type, int32_t playerIndex) = 0;

protected:
    ~CargoShipSpawner() = default;
};

class CargoShipController final : public Archivable {
public:
    // The next spawn time is the current game time.
    CargoShipController(const CargoShipControllerDef& definition, Entity& owner);
    CargoShipController(const CargoShipController&) = delete;
    CargoShipController& operator=(const CargoShipController&) = delete;
    ~CargoShipController() = default;

    // Fewer ships than the maximum, and the respawn time past (or the
    // instant-build switch on).
    bool IsSpawnDue() const;
    // A ship of the definition's type for the owner's player, listed here
    // with the owner as its home; the next spawn a respawn time away.
    Entity* SpawnCargoShip(CargoShipSpawner& spawner);
    // The live ships as a share of the maximum; 0 for a maximum below 1.
    float GetShipShare() const;
    // The ship leaves the list (its facet is going, or its home).
    void Forget(const Entity& ship) { cargoShips.EraseValue(const_cast<Entity*>(&ship)); }

    const CargoShipControllerDef& GetDefinition() const { return definition_; }
    Entity& GetOwner() const { return owner_; }

    // After the references of a load are resolved: the list keeps only
    // cargo ships whose home is this controller's owner, each once.
    void FinishLoad();

    // "cargoShips", then the next spawn time as "cargoShipRespawnTime".
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;
    // From the field list.
    int32_t ComputeCheckSum() const;

    EntityList cargoShips;
    float nextSpawnTime = 0.0f;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);

    const CargoShipControllerDef& definition_;
    Entity& owner_;
};

} // namespace Tarv
