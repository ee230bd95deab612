#pragma once
// The order queue of a structure built over time (a star base, a planet
// module): it acts on its own only while operational, and while disabled
// by buffs only for the abilities it is ordered to use.

#include "facets/orders/IOrder.h"

namespace Tarv {

class Entity;

class StructureOrders : public IOrder {
public:
    explicit StructureOrders(Entity& owner) : IOrder(owner), owner_(owner) {}

    // From the owner's build-over-time facet; ready without one.
    Readiness GetReadiness() const override;

private:
    Entity& owner_;
};

} // namespace Tarv
