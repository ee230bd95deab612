/*
 * Answers combat's questions about trade links by reading the cargo-ship, trade-port and refinery
 * facets.
 */
#include "facets/TradeCombatQueries.h"

#include "entity/model/Entity.h"
#include "facets/trade/ICargoShip.h"
#include "facets/trade/IRefinery.h"
#include "facets/trade/ITradePort.h"

namespace Tarv {

namespace {

void AppendAll(const EntityList& from, EntityList& out)
{
    for (Entity* entity : from)
        out.PushBack(entity);
}

} // namespace

bool IsCargoShip(const Entity& entity)
{
    const ICargoShip* cargo = entity.GetICargoShip();
    return cargo && cargo->IsCargoShip();
}

bool IsLinkedCargoShip(const Entity& target, const Entity* acting)
{
    const ICargoShip* cargo = target.GetICargoShip();
    // The test of acting matters: a ship without a drop-off holds null there, which would
    // otherwise equal a null acting entity.
    return acting && cargo && cargo->IsCargoShip() && cargo->dropoffModule == acting;
}

void CollectTradeLinkedTargets(const Entity& source, EntityList& out)
{
    // Results are appended without clearing the list, and an entity with both facets contributes
    // both sets.
    if (const ITradePort* port = source.GetITradePort())
        AppendAll(port->GetController().cargoShips, out);
    if (const IRefinery* refinery = source.GetIRefinery())
        AppendAll(refinery->resourceExtractors, out);
}

} // namespace Tarv
