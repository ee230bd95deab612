#pragma once
// What movement and hyperspace ask of the order layer above them: an
// entity's front order, its formation and its fleet. The order facets
// install their answers when the first order queue is made; until then
// (and for entities without those facets) the answers are those of an
// entity that takes no orders and stands in no formation.

#include "foundation/math/Vector3.h"

#include <cstdint>

namespace Tarv {

class Entity;

class MoveOrdersCallback {
public:
    virtual ~MoveOrdersCallback() = default;

    // -1 without an order queue, 0 for an empty one, else the front kind.
    virtual int32_t GetFrontOrderKind(const Entity&) const { return -1; }
    // The target of the front order; null without one.
    virtual Entity* GetFrontOrderTarget(const Entity&) const { return nullptr; }
    // The leader of the formation the entity stands in; null outside one.
    virtual Entity* GetFormationLeader(const Entity&) const { return nullptr; }
    // Whether the entity stands in a formation.
    virtual bool IsInFormation(const Entity&) const { return false; }
    // The entity's slot offset turned into galaxy axes; zero outside one.
    virtual Vector3 GetFormationSlotOffset(const Entity&) const { return {}; }
    // The jump synchronisation of the entity's formation.
    virtual bool IsFormationReady(const Entity&) const { return true; }
    // The speed cap of a formation led by a capital ship or a frigate;
    // negative for none.
    virtual float GetFormationSpeedCap(const Entity&) const { return -1.0f; }
    // The leader of the entity's fleet; null outside one.
    virtual Entity* GetFleetLeader(const Entity&) const { return nullptr; }
    // After an arrival from hyperspace: the fleet auto-join.
    virtual void OnArrivedFromHyperspace(Entity&) {}
};

MoveOrdersCallback& GetMoveOrders();
// Null installs none; answers the previous one.
MoveOrdersCallback* SetMoveOrdersCallback(MoveOrdersCallback* callback);

} // namespace Tarv
