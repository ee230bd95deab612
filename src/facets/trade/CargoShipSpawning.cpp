/*
 * Joins a home's spawn step to the ship builder of its orbit body through a small adapter.
 */
#include "facets/trade/CargoShipSpawning.h"

#include "entity/model/Entity.h"
#include "facets/production/IShipBuilder.h"
#include "facets/trade/IRefinery.h"
#include "facets/trade/ITradePort.h"

namespace Tarv {

namespace {

class ShipBuilderCargoSpawner final : public CargoShipSpawner {
public:
    explicit ShipBuilderCargoSpawner(IShipBuilder& builder) : builder_(builder) {}

    Entity* CreateCargoShip(EntityDefName& type, int32_t playerIndex) override
    {
        return builder_.SpawnShip(playerIndex, type, nullptr, false);
    }

private:
    IShipBuilder& builder_;
};

} // namespace

void SpawnCargoShipsAt(Entity& home, Entity* orbitBody)
{
    IShipBuilder* builder = orbitBody ? orbitBody->GetIShipBuilder() : nullptr;
    if (!builder)
        return;
    // Lives on the stack and refers to the builder, so it is good only during this call.
    ShipBuilderCargoSpawner spawner(*builder);
    if (ITradePort* port = home.GetITradePort())
        port->TrySpawnCargoShip(spawner);
    // No else here: a home with both facets gets a try for each.
    if (IRefinery* refinery = home.GetIRefinery())
        refinery->TrySpawnCargoShip(spawner);
}

} // namespace Tarv
