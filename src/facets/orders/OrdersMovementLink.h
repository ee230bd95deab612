#pragma once
// The order layer's answers to what movement asks of it (facets/movement/
// MoveOrdersCallback.h), installed when the first order queue is made; and
// what the order layer asks of the players above it: the planet tests of
// a retreat, installed by the players' side (the galaxy), answering no
// destination until then.

#include <cstdint>

namespace Tarv {

class Entity;

void InstallOrdersMovementLink();

class OrdersPlayerSearchCallback {
public:
    virtual ~OrdersPlayerSearchCallback() = default;
    // The nearest neighbour of the body over its connections that is a
    // friendly planet for the player, else a neutral one, else any; null
    // for none (or a body the player has not explored).
    virtual Entity* FindRetreatDestination(const Entity& /*mover*/, const Entity& /*from*/, int32_t /*player*/)
    {
        return nullptr;
    }
};

OrdersPlayerSearchCallback& GetOrdersPlayerSearch();
// Null installs none; answers the previous one.
OrdersPlayerSearchCallback* SetOrdersPlayerSearchCallback(OrdersPlayerSearchCallback* callback);

} // namespace Tarv
