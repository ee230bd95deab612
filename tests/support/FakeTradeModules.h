#pragma once
// Stand-ins for the trade-port and refinery planet modules until their
// entity classes join the galaxy: an entity that carries the trade-port or
// refinery facet, with the base income and the activity a test sets. They
// are not in any galaxy; their cargo ships are.

#include "entity/model/Entity.h"
#include "entity/types/definitions/FleetDef.h"
#include "facets/spawned/CargoShipControllerDef.h"
#include "facets/trade/IRefinery.h"
#include "facets/trade/ITradePort.h"

#include <cstdint>

namespace Tarv::TestKit {

class FakeTradePortModule final : public Entity, public ITradePort {
public:
    FakeTradePortModule(const CargoShipControllerDef& cargoShips, int32_t entityId)
        : Entity(definition_), ITradePort(cargoShips, *this)
    {
        id = entityId;
    }

    TARV_ENTITY_ANSWERS(ITradePort, GetITradePort)

    float GetBaseTradeIncome() const override { return baseIncome; }
    bool IsActive() const override { return active; }

    float baseIncome = 0.0f;
    bool active = true;

private:
    FleetDef definition_;
};

class FakeRefineryModule final : public Entity, public IRefinery {
public:
    FakeRefineryModule(const CargoShipControllerDef& cargoShips, int32_t entityId)
        : Entity(definition_), IRefinery(cargoShips, *this)
    {
        id = entityId;
    }

    TARV_ENTITY_ANSWERS(IRefinery, GetIRefinery)

private:
    FleetDef definition_;
};

} // namespace Tarv::TestKit
