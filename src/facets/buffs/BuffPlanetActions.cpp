/*
 * Carries out the buff actions that change a planet: adding population, bombing it and starting to
 * colonise it. One entry point serves instant actions and the other steps over time. Both return
 * whether the action's type belongs here, not whether anything changed, and the over-time caller
 * uses that to decide whether to pass the action on. An entity that is no planet is left alone,
 * yet its action still counts as handled.
 */
#include "facets/buffs/BuffPlanetActions.h"

#include "entity/model/Entity.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/BuffActionCallback.h"
#include "facets/buffs/BuffActions.h"
#include "facets/buffs/BuffInstantAction.h"
#include "facets/buffs/BuffOverTimeAction.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/planets/state/IPlanet.h"

namespace Tarv {

namespace {

IPlanet* PlanetOf(Entity* entity)
{
    return entity ? entity->GetIPlanet() : nullptr;
}

// The colonising ship's player starts the attempt on the target planet;
// the buff that follows colonising waits as long as the attempt.
void BeginColonizing(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    IPlanet* planet = PlanetOf(context.target);
    const int32_t player = GetEntityPlayerIndex(context.owner);
    // A refusal ends everything here: no attempt, no following buff and no entry vehicles.
    if (!planet || planet->GetCanColonizeStatus(player, false) != ColonizeStatus::CanColonize)
        return;
    planet->BeginColonizing(player, action.delayTime);
    // The target cannot be null at this point, since the planet was found through it.
    IBuffContainer* buffs = context.target->GetIBuffContainer();
    // The buff is optional; an action that names none still starts the attempt. The same delayTime
    // goes to both, which keeps them in step.
    if (buffs && action.buffType.IsSet()) {
        EntityDefName name = action.buffType;
        buffs->ApplyBuff(name, context.firstSpawner, context.firstSpawnerPlayer, context.owner, nullptr, context.level,
                         0.0f, action.delayTime);
    }
    // The entry vehicles fly from the ship.
    if (context.owner)
        GetBuffActions().PerformDelegatedAction(action, context);
}

} // namespace

// Population and damage act on the context's owner, while colonising acts on its target.
bool PerformPlanetInstantAction(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    using enum BuffInstantActionType;
    switch (action.actionType) {
    case AddPopulationToPlanet:
        if (IPlanet* planet = PlanetOf(context.owner))
            planet->AddPopulation(action.population.GetValueForLevel(context.level));
        return true;
    case ColonizePlanet:
        BeginColonizing(action, context);
        return true;
    case DoDamageToPlanet:
        if (IPlanet* planet = PlanetOf(context.owner))
            planet->TakeBombingDamage(context.firstSpawner, action.damage.GetValueForLevel(context.level),
                                      action.population.GetValueForLevel(context.level));
        return true;
    default:
        return false;
    }
}

bool PerformPlanetOverTimeAction(const BuffOverTimeAction& action, const BuffOverTimeContext& context)
{
    using enum BuffOverTimeActionType;
    if (action.actionType != DoDamageToPlanet && action.actionType != DoPercOfMaxDamageToPlanet)
        return false;
    // A target that is no planet takes nothing.
    IPlanet* planet = PlanetOf(context.target);
    // True, because the type was recognised; false would send the action on to the delegate.
    if (!planet)
        return true;
    float damage = action.damageRate.GetValueForLevel(context.level) * context.seconds;
    float population = action.populationKillRate.GetValueForLevel(context.level) * context.seconds;
    // For this type both rates are fractions of the planet's maximum, so they are turned into
    // points. A damage rate of 0.01 over 0.5 s is 0.005, which on a maximum health of 4000 gives
    // 20.
    if (action.actionType == DoPercOfMaxDamageToPlanet) {
        damage *= planet->GetMaxHealth();
        population *= planet->GetMaxPopulation();
    }
    planet->TakeBombingDamage(context.holder, damage, population);
    return true;
}

} // namespace Tarv
