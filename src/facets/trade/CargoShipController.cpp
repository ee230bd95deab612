/*
 * Keeps a home's list of cargo ships and the game time after which the next is due. SpawnCargoShip
 * checks neither count nor time, so IsSpawnDue has to be asked first. Home and ship are linked
 * both ways, through the list here and dropoffModule on the ship; a spawn sets both, and
 * FinishLoad drops entries where the two disagree.
 */
#include "facets/trade/CargoShipController.h"

#include "archive/ArchiveFields.h"
#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityLists.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/EntityReferences.h"
#include "facets/OwnedByPlayer.h"
#include "facets/spawned/CargoShipControllerDef.h"
#include "facets/trade/ICargoShip.h"
#include "foundation/CheckSum.h"
#include "foundation/GameClock.h"

namespace Tarv {

namespace {

float ControllerNow()
{
    return static_cast<float>(GetGameTime());
}

} // namespace

CargoShipController::CargoShipController(const CargoShipControllerDef& definition, Entity& owner)
    : nextSpawnTime(ControllerNow()), definition_(definition), owner_(owner)
{
}

bool CargoShipController::IsSpawnDue() const
{
    // The maximum is tested first, so the instant-build switch skips only the wait.
    if (cargoShips.Count() >= definition_.maxCargoShipCount)
        return false;
    return nextSpawnTime < ControllerNow() || GetDebugBuildSwitches().instantBuildTimes;
}

Entity* CargoShipController::SpawnCargoShip(CargoShipSpawner& spawner)
{
    Entity* ship = spawner.CreateCargoShip(const_cast<EntityDefName&>(definition_.cargoShipType),
                                           GetEntityPlayerIndex(&owner_));
    ICargoShip* cargo = ship ? ship->GetICargoShip() : nullptr;
    // A failed spawn leaves nextSpawnTime alone, so the next one stays due at once.
    if (!cargo)
        return nullptr;
    cargoShips.PushBack(ship);
    cargo->dropoffModule = &owner_;
    nextSpawnTime = ControllerNow() + definition_.cargoShipRespawnTime;
    return ship;
}

void CargoShipController::FinishLoad()
{
    // Built apart because the loop must not change the list it walks, and it doubles as the record
    // of ships already seen.
    EntityList kept;
    for (Entity* ship : cargoShips) {
        const ICargoShip* cargo = ship ? ship->GetICargoShip() : nullptr;
        if (cargo && cargo->IsCargoShip() && cargo->dropoffModule == &owner_ && !kept.Contains(ship))
            kept.PushBack(ship);
    }
    cargoShips.Clear();
    for (Entity* ship : kept)
        cargoShips.PushBack(ship);
}

float CargoShipController::GetShipShare() const
{
    if (definition_.maxCargoShipCount < 1)
        return 0.0f;
    return static_cast<float>(cargoShips.Count()) / static_cast<float>(definition_.maxCargoShipCount);
}

template <class Fields>
void CargoShipController::ArchiveFields(Fields& fields)
{
    if constexpr (Fields::kReading)
        cargoShips.Clear();
    ArchiveEntityReferences(fields, u"cargoShips", cargoShips);
    // The value stored is an absolute game time, not the definition's interval of the same name.
    fields(u"cargoShipRespawnTime", nextSpawnTime);
}

TARV_ARCHIVE_FIELDS_READ_WRITE_SUM(CargoShipController)

} // namespace Tarv
