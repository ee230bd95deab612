#pragma once
// What buffs and abilities ask of the systems above the facets: star-base
// levels, construction, space mines, bombing and missions, and the
// instant and over-time actions whose work belongs to planets, star bases
// and the entities an action makes. Damage, the target filter, players'
// research and economies are reached directly, orders through
// BuffOrdersCallback. The galaxy installs the answerer; while none is
// installed (a test, a tool) each question gets the answer of a world
// without those systems: no star-base level, nothing under construction,
// no mines or star bases counted, no bombing, no planets named for
// automatic casts, no culture, nothing done and nothing made.

#include "entity/model/DefinitionEnums.h"
#include "facets/buffs/BuffInstantActionContext.h"
#include "foundation/containers/ListKinds.h"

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

    // What ability use asks of space mines and the computer player's
    // missions (squads answer through SquadCombatQueries.h).
    // Seconds until the mine is active; 0 or less once it is.
    virtual float GetMineActivationTimeLeft(const Entity& /*mine*/) { return 0.0f; }
    virtual int32_t GetSpaceMineCount(const Entity& /*player*/, const Entity& /*orbitBody*/) { return 0; }
    virtual int32_t GetStarBaseCount(const Entity& /*player*/, const Entity& /*orbitBody*/) { return 0; }
    // The role of a planet module; Invalid for anything else.
    virtual PlanetModuleRoleType GetPlanetModuleRole(const Entity& /*entity*/) { return PlanetModuleRoleType::Invalid; }
    // A member of a computer player's mine-laying mission.
    virtual bool IsOnBuildMinesMission(const Entity& /*entity*/) { return false; }
    // The planet the entity is bombing while its bombing cooldown runs;
    // null when it is not bombing.
    virtual Entity* GetBombingTarget(const Entity& /*entity*/) { return nullptr; }

    // What automatic casts ask the computer players' planners. The
    // galaxy's planets the owner's player has not explored, in galaxy
    // order: with reachableOnly only those the owner can move to, and
    // unless includeClaimed without those another ship of the player heads
    // for or targets.
    virtual void FindUnexploredPlanets(EntityList& /*out*/, const Entity& /*owner*/, bool /*reachableOnly*/,
                                       bool /*includeClaimed*/)
    {
    }
    // The planets a cannon of the player fires at: its missions' targets,
    // else every planet it has explored and is hostile to.
    virtual void CollectCannonTargetPlanets(EntityList& /*out*/, const Entity& /*player*/) {}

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
