#pragma once
// What buffs and abilities ask of the systems not built yet: star-base
// levels, construction, and the instant and over-time actions whose work
// belongs to orders, planets, star bases and the entities an action makes.
// Damage, the target filter and players' research and economies are
// reached directly. The game installs the answerer; while none is
// installed (a test, a tool) each question gets the answer of a world
// without those systems: no star-base level, nothing under construction,
// nothing done and nothing made.

#include "entity/model/DefinitionEnums.h"
#include "facets/buffs/BuffInstantActionContext.h"

#include <cstdint>

namespace Tarv {

class BuffInstantAction;
class BuffOverTimeAction;
struct BuffOverTimeContext;
class Entity;

class BuffActionCallback {
public:
    virtual ~BuffActionCallback() = default;

    // What ability use asks of star bases and construction.
    virtual int32_t GetStarBaseUpgradeLevel(Entity& /*owner*/, StarBaseUpgradePropertyType /*property*/)
    {
        return -1;
    }
    virtual bool IsUnderConstruction(const Entity& /*entity*/) { return false; }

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
