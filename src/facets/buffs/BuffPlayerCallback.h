#pragma once
// What buffs and abilities ask of the order layer and the players above
// them: an explore order, a forced automatic attack, orders dropped on a
// target, an entity changing its owner (counted lost and built, its orders
// and fleet left), bounty and stolen resources. The player layer installs
// the answerer with the galaxy; until then each answer is that of a world
// without orders or economies: nothing is done.

#include <cstdint>

namespace Tarv {

class Entity;

class BuffPlayerCallback {
public:
    virtual ~BuffPlayerCallback() = default;

    virtual void IssueExploreOrder(Entity& /*entity*/) {}
    // An automatic attack on the target when the entity's orders allow one.
    virtual void AutoAttackIfAllowed(Entity& /*entity*/, Entity* /*target*/) {}
    // The queued orders of the kind on the target.
    virtual void RemoveOrdersOnTarget(Entity& /*entity*/, const Entity& /*target*/, int32_t /*kind*/) {}
    // The entity goes over to the player: counted destroyed for its old
    // owner and built for the new one, its orders cleared and its formation
    // and fleet left; it joins the fleet of the one it goes over to, if any.
    virtual void ChangeOwner(Entity& /*entity*/, int32_t /*playerIndex*/, Entity* /*joinFleetOf*/) {}
    // Bounty placed by one player on another, not paid from its credits.
    virtual void PlaceBounty(Entity& /*player*/, int32_t /*targetIndex*/, float /*amount*/) {}
    // Up to the amount of the resource (0 credits, 1 metal, 2 crystal) moves
    // from the victim to the thief.
    virtual void StealResource(Entity& /*victim*/, Entity& /*thief*/, int32_t /*resource*/, float /*amount*/) {}
};

BuffPlayerCallback& GetBuffPlayers();
// Null installs none; answers the previous one.
BuffPlayerCallback* SetBuffPlayerCallback(BuffPlayerCallback* callback);

} // namespace Tarv
