#pragma once
// What buffs and abilities ask of the systems built above or beside them:
// damage and healing, the target filter's test and its area gathers, and
// the instant actions whose work belongs to combat, orders, players'
// economies and spawned entities. The game installs the answerer; while
// none is installed (a test, a tool) each question gets the answer of a
// world without those systems: damage lands nowhere, every entity passes
// a filter, nothing is gathered and nothing is made.

#include "entity/model/DefinitionEnums.h"
#include "facets/buffs/BuffInstantActionContext.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class BuffInstantAction;
class BuffOverTimeAction;
struct BuffOverTimeContext;
class DamageInfo;
class Entity;
class EntityDefName;
class Price;
class TargetFilter;

class BuffActionCallback {
public:
    virtual ~BuffActionCallback() = default;

    // The damage facet's intake (IDamage::TakeDamage): with the attacker,
    // the hit roll forced or skipped, and damage sharing on or off.
    virtual void TakeDamage(Entity& /*target*/, const DamageInfo& /*damage*/, Entity* /*attacker*/,
                            bool /*forceHit*/, bool /*shared*/)
    {
    }
    // Hull or shield points gained, clamped to the maximum.
    virtual void AddHullPoints(Entity& /*entity*/, float /*amount*/) {}
    virtual void AddShieldPoints(Entity& /*entity*/, float /*amount*/) {}
    virtual float GetHullPoints(const Entity& /*entity*/) { return 0.0f; }
    virtual float GetMaxShieldPoints(const Entity& /*entity*/) { return 0.0f; }
    // 1 for an entity without shields to lose.
    virtual float GetShieldFraction(const Entity& /*entity*/) { return 1.0f; }
    virtual void Destroy(Entity& /*entity*/) {}

    // The target filter's test of one entity for a source (the first
    // spawner and its player) and a user.
    virtual bool IsValidTarget(const TargetFilter& /*filter*/, Entity& /*target*/, Entity* /*source*/,
                               Entity* /*sourcePlayer*/, Entity* /*user*/, bool /*notify*/)
    {
        return true;
    }
    // The area gathers: at the centre's orbit body within the distance (a
    // negative one takes the whole body), along the column from the centre
    // to the second entity, and the centre's linked entities; at most
    // maxCount (-1 for no limit), appended to the list.
    virtual void CollectTargets(const TargetFilter& /*filter*/, Entity* /*source*/, Entity* /*sourcePlayer*/,
                                Entity& /*centre*/, float /*distance*/, int32_t /*maxCount*/, EntityList& /*out*/)
    {
    }
    virtual void CollectTargetsInColumn(const TargetFilter& /*filter*/, Entity* /*source*/,
                                        Entity* /*sourcePlayer*/, Entity& /*centre*/, Entity& /*end*/,
                                        float /*width*/, int32_t /*maxCount*/, EntityList& /*out*/)
    {
    }
    virtual void CollectLinkedTargets(const TargetFilter& /*filter*/, Entity* /*source*/, Entity* /*sourcePlayer*/,
                                      Entity& /*centre*/, int32_t /*maxCount*/, EntityList& /*out*/)
    {
    }

    // What ability use asks of research, star bases, construction and the
    // owner's player's economy.
    virtual int32_t GetResearchSubjectLevel(Entity& /*player*/, const EntityDefName& /*subject*/) { return -1; }
    virtual int32_t GetStarBaseUpgradeLevel(Entity& /*owner*/, StarBaseUpgradePropertyType /*property*/)
    {
        return -1;
    }
    virtual bool IsUnderConstruction(const Entity& /*entity*/) { return false; }
    virtual bool CanAfford(Entity& /*owner*/, const Price& /*price*/, bool /*includePending*/, bool /*post*/)
    {
        return false;
    }
    virtual void SpendPrice(Entity& /*owner*/, const Price& /*price*/) {}

    // An instant action whose work lies with another system (orders,
    // attackers, players' economies, planets, the entities it makes). The
    // answer says whether anything was done; the actions that make
    // entities report how many they made through it (0: none).
    virtual int32_t PerformDelegatedAction(const BuffInstantAction& /*action*/,
                                           const BuffInstantActionContext& /*context*/)
    {
        return 0;
    }
    // The same for an over-time step.
    virtual void PerformDelegatedOverTimeAction(const BuffOverTimeAction& /*action*/,
                                                const BuffOverTimeContext& /*context*/)
    {
    }
};

BuffActionCallback& GetBuffActions();
// Null installs none; answers the previous one.
BuffActionCallback* SetBuffActionCallback(BuffActionCallback* callback);

} // namespace Tarv
