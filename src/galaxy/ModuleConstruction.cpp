/*
 * Builds a planet module step by step while an over-time action works on it. A step first checks
 * that the target is a module whose construction can go on, then charges the planet's owner a
 * share of the price, and adds building time only if that was paid or nothing was due. A step that
 * cannot be paid changes nothing.
 */
#include "galaxy/ModuleConstruction.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/BuffCombatQueries.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/BuffActions.h"
#include "facets/buffs/BuffOverTimeAction.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IBuildOverTime.h"

namespace Tarv {

namespace {

// The module spending reason of the economy.
constexpr auto kModuleConstructionSpending = static_cast<ResourceChangeContext>(26);

// The share of the module's price this step costs; false when the planet's
// owner cannot pay it.
bool PayConstructionShare(Entity& module, float seconds, float costFraction)
{
    const IPlanetModule* facet = module.GetIPlanetModule();
    Entity* planet = facet->GetModulePlanet();
    IPlanet* planetFacet = planet ? planet->GetIPlanet() : nullptr;
    PlanetModules* modules = planetFacet ? planetFacet->GetModules() : nullptr;
    // With no planet or no module list there is no price to work out, so the step goes ahead
    // unpaid.
    if (!modules)
        return true;
    EntityDefName& name = module.definition->name;
    const float buildTime = modules->GetModuleBuildTime(name);
    // Half a second of a 50 second build, at a rate sum of 1 and a cost fraction of 0.8, gives
    // 0.01 * 0.8 = 0.008, or 8 credits of 1000. A build time of zero gives a share of zero instead
    // of a division by zero.
    const float share = GetBuffModifierSum(module, BuffEntityModifierType::UnderConstructionRate) *
                        (buildTime > 0.0f ? seconds / buildTime : 0.0f) * costFraction;
    const Price whole = modules->GetModulePrice(name);
    const Price price(whole.credits * share, whole.metal * share, whole.crystal * share);
    Entity* owner = GetEntityPlayer(planet);
    IPlayer* player = owner ? owner->GetIPlayer() : nullptr;
    if (!player || !player->CanAfford(price, false, false))
        return false;
    player->SpendPrice(kModuleConstructionSpending, price);
    return true;
}

} // namespace

bool IsEntityUnderConstruction(const Entity& entity)
{
    const IBuildOverTime* building = entity.GetIBuildOverTime();
    // An entity that is not built over time counts as finished.
    return building && !building->IsConstructionFinished();
}

void PerformModuleConstruction(const BuffOverTimeAction& action, const BuffOverTimeContext& context)
{
    Entity* module = context.target;
    IBuildOverTime* building = module && module->GetIPlanetModule() ? module->GetIBuildOverTime() : nullptr;
    if (!building || !building->CanUpdateConstruction())
        return;
    const float costFraction = action.moduleCostFraction.GetValueForLevel(context.level);
    if (costFraction > 0.0f && !PayConstructionShare(*module, context.seconds, costFraction))
        return;
    building->AddConstructionTime(context.seconds * action.buildRate.GetValueForLevel(context.level));
}

} // namespace Tarv
