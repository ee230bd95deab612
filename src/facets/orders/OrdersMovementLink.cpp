/*
 * Answers movement's questions about an entity's orders, formation and fleet by asking the facets
 * the entity has, and joins a fleet after a hyperspace arrival. The link object holds no state, so
 * one instance serves every entity; it has to be installed before movement can reach it. The
 * callback through which the order layer asks the players' side is kept in a separate slot.
 */
#include "facets/orders/OrdersMovementLink.h"

#include "entity/model/Entity.h"
#include "facets/movement/IChild.h"
#include "facets/movement/MoveOrdersCallback.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IFormation.h"
#include "facets/orders/IOrder.h"
#include "foundation/InstalledCallback.h"

namespace Tarv {

namespace {

class OrdersMovementLink final : public MoveOrdersCallback {
public:
    int32_t GetFrontOrderKind(const Entity& entity) const override
    {
        const IOrder* order = entity.GetIOrder();
        // An entity without an order facet answers -1, not the kind of an empty queue.
        return order ? order->GetCurrentOrderKind() : -1;
    }
    Entity* GetFrontOrderTarget(const Entity& entity) const override
    {
        const IOrder* order = entity.GetIOrder();
        const OrderSegment* front = order ? order->GetCurrentSegment() : nullptr;
        return front ? front->target : nullptr;
    }
    Entity* GetFormationLeader(const Entity& entity) const override
    {
        const IFormationMember* member = entity.GetIFormationMember();
        return member ? member->GetFormationLeader() : nullptr;
    }
    bool IsInFormation(const Entity& entity) const override { return GetMemberFormation(entity) != nullptr; }
    Vector3 GetFormationSlotOffset(const Entity& entity) const override { return Tarv::GetFormationSlotOffset(entity); }
    bool IsFormationReady(const Entity& entity) const override
    {
        const IFormation* formation = GetMemberFormation(entity);
        // An entity in no formation counts as ready, so it has nobody to wait for.
        return !formation || Tarv::IsFormationReady(entity, *formation);
    }
    float GetFormationSpeedCap(const Entity& entity) const override
    {
        const IFormation* formation = GetMemberFormation(entity);
        const Entity* leader = formation ? formation->GetLeader() : nullptr;
        // Only a capital ship or a frigate at the head sets a cap; without a formation or a leader
        // the answer is -1 too.
        if (!leader || (!leader->GetICapitalShip() && !leader->GetIFrigate()))
            return -1.0f;
        return GetFormationSpeed(*formation);
    }
    Entity* GetFleetLeader(const Entity& entity) const override
    {
        const IFleetMember* member = entity.GetIFleetMember();
        return member ? member->GetFleetLeader() : nullptr;
    }
    void OnArrivedFromHyperspace(Entity& entity) override
    {
        // Unless the last targeted order leads on to another body.
        const IOrder* order = entity.GetIOrder();
        const OrderSegment* last = order ? order->GetLastTargetedSegment() : nullptr;
        // A ship whose last targeted order lies at another body is only passing through and joins
        // no fleet here. With no such order, or one without a target, it may join.
        if (last && last->target && GetEntityOrbitBody(last->target) != GetEntityOrbitBody(&entity))
            return;
        if (entity.GetIFleetMember())
            AutoJoinFleet(entity);
    }
};

} // namespace

void InstallOrdersMovementLink()
{
    static OrdersMovementLink link;
    // Safe to repeat: the callback is set only when another one is in place.
    if (&GetMoveOrders() != &link)
        SetMoveOrdersCallback(&link);
}

OrdersPlayerSearchCallback& GetOrdersPlayerSearch()
{
    return InstalledCallback<OrdersPlayerSearchCallback>::Get();
}

OrdersPlayerSearchCallback* SetOrdersPlayerSearchCallback(OrdersPlayerSearchCallback* callback)
{
    return InstalledCallback<OrdersPlayerSearchCallback>::Set(callback);
}

} // namespace Tarv
