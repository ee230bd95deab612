#pragma once
// The trade-port facet of the trade-port module and of star bases with
// trade upgrades. Its cargo ships' share of their maximum scales its trade
// income; what the income starts from and when the port works belong to
// the entity that carries it (GetBaseTradeIncome, IsActive).

#include "facets/FacetState.h"
#include "facets/trade/CargoShipController.h"

#include <cstdint>

namespace Tarv {

class Archive;
class CargoShipControllerDef;
class Entity;

class ITradePort : public ArchivedFacetState<ITradePort> {
public:
    ITradePort(const CargoShipControllerDef& definition, Entity& owner) : owner_(owner), controller_(definition, owner)
    {
    }
    ITradePort(const ITradePort&) = delete;
    ITradePort& operator=(const ITradePort&) = delete;
    virtual ~ITradePort() = default;

    // The module: its definition's "baseTradeIncomeRate"; a star base: its
    // upgrades' current trade income.
    virtual float GetBaseTradeIncome() const = 0;
    // The module: once built; a star base: operational with trade income.
    virtual bool IsActive() const = 0;
    // Whether its owner's trade network counts it: the module always; a
    // star base while its upgrades give trade income.
    virtual bool IsInTradeNetwork() const { return true; }
    // After the references of a load are resolved (the controller's check).
    void FinishLoad() { controller_.FinishLoad(); }

    // A ship when the port is active, below its maximum and due.
    void TrySpawnCargoShip(CargoShipSpawner& spawner);
    // Per second: the ships' share x the planet's trade bonus x the base
    // income, x the owner's trade network and the income speed.
    float GetTradeIncome() const;

    Entity& GetOwner() const { return owner_; }
    CargoShipController& GetController() { return controller_; }
    const CargoShipController& GetController() const { return controller_; }

private:
    friend ArchivedFacetState<ITradePort>;
    // The controller's block.
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        ArchiveSelfArchivedPart(fields, u"controller", controller_, [this] { return controller_.ComputeCheckSum(); });
    }

    Entity& owner_;
    CargoShipController controller_;
};

} // namespace Tarv
