/*
 * Gates a trade port's spawning and income on IsActive, which the carrying entity answers along
 * with the base income. The income is a plain product, so a zero ship share or base makes it zero
 * whatever the bonuses are.
 */
#include "facets/trade/ITradePort.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/constants/GameOptions.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IChild.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/trade/PlayerTrade.h"
#include "foundation/math/FloatMath.h"

namespace Tarv {

namespace {

// The trade bonus of the planet the port is at; 1 at none.
float PlanetTradeFactor(const Entity& port)
{
    // Each link of this chain may be missing, and any gap gives the neutral factor 1 so that the
    // product in GetTradeIncome is unchanged.
    const IChild* child = port.GetIChild();
    Entity* body = child ? child->GetCurrentOrbitBody() : nullptr;
    IPlanet* planet = body ? body->GetIPlanet() : nullptr;
    PlanetFeatures* features = planet ? planet->GetFeatures() : nullptr;
    return features ? ModifierFactor(features->bonuses.GetFloatBonus(PlanetBonusFloatType::AdditiveTradeIncomePerc))
                    : 1.0f;
}

} // namespace

void ITradePort::TrySpawnCargoShip(CargoShipSpawner& spawner)
{
    if (IsActive() && controller_.IsSpawnDue())
        controller_.SpawnCargoShip(spawner);
}

float ITradePort::GetTradeIncome() const
{
    if (!IsActive())
        return 0.0f;
    float income = controller_.GetShipShare() * PlanetTradeFactor(owner_) * GetBaseTradeIncome();
    // A port whose owner has no trade answer keeps its income without the network factor.
    if (const PlayerTrade* player = GetOwnerTrade(owner_))
        income *= player->GetTradeIncomeMultiplier();
    return income * GetIncomeSpeedFactor(owner_);
}

} // namespace Tarv
