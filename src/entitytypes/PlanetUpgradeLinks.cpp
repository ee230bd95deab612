/*
 * Answers a planet's upgrade paths by forwarding each question to the object that holds the data.
 * Questions about the owner go through Owner, looked up again on each call, so a change of
 * ownership shows at once; questions about a numbered player go through PlayerAt; bonuses and the
 * artifact are asked of the planet's features. Where no player is found, the answer is a neutral
 * 0, 1 or null. The planet and its features are held by reference and must outlive this object.
 */
#include "entitytypes/PlanetUpgradeLinks.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/ResearchEnums.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/state/IPlanet.h"
#include "player/PlayerFacet.h"

namespace Tarv {

PlayerFacet* PlanetUpgradeLinks::Owner() const
{
    return GetOwnerPlayerFacet(&planet_);
}

PlayerFacet* PlanetUpgradeLinks::PlayerAt(int32_t playerIndex) const
{
    // An index of -1 means no player, and a planet outside a galaxy has nowhere to look one up, so
    // both end here before the galaxy pointer is used.
    if (playerIndex == -1 || !planet_.galaxy)
        return nullptr;
    return GetPlayerFacet(planet_.galaxy->GetPlayerEntity(playerIndex));
}

float PlanetUpgradeLinks::GetOwnerUpgradeCostAdjustment(PlanetUpgradePathType type) const
{
    const PlayerFacet* owner = Owner();
    if (!owner)
        return 0.0f;
    const PlayerResearch::ModifierTotals& totals = owner->research.CurrentTotals();
    const int32_t index = static_cast<int32_t>(type);
    // The type serves as an index, so one outside the array adds nothing instead of reading past
    // it. With a general adjustment of -0.1 and -0.05 for this type the result is -0.15; with an
    // out-of-range type it stays -0.1.
    const float own = index >= 0 && index < totals.upgradeCostByUpgradeType.Count()
                          ? totals.upgradeCostByUpgradeType[index]
                          : 0.0f;
    return totals.Float(ResearchFloatModifier::PlanetUpgradeCostAdjustment) + own;
}

float PlanetUpgradeLinks::GetOwnerUpgradeBuildRateFactor(PlanetUpgradePathType type) const
{
    const PlayerFacet* owner = Owner();
    // A factor falls back to 1, which leaves a product unchanged, where the summed adjustment
    // above falls back to 0.
    return owner ? owner->research.GetPlanetUpgradeBuildRateFactor(type) : 1.0f;
}

float PlanetUpgradeLinks::GetOwnerPopulationCapFactor() const
{
    const PlayerFacet* owner = Owner();
    return owner ? owner->research.GetPopulationCapFactor(researchType_) : 1.0f;
}

float PlanetUpgradeLinks::GetOwnerResource(int32_t resource, bool includePending) const
{
    const PlayerFacet* owner = Owner();
    return owner ? owner->economy.GetResource(resource, includePending) : 0.0f;
}

Entity* PlanetUpgradeLinks::GetHomePlanet(int32_t playerIndex) const
{
    const PlayerFacet* player = PlayerAt(playerIndex);
    return player ? player->entities.homePlanet : nullptr;
}

void PlanetUpgradeLinks::SetHomePlanet(int32_t playerIndex, Entity* planet)
{
    if (PlayerFacet* player = PlayerAt(playerIndex))
        player->entities.SetHomePlanet(planet);
}

const EntityList* PlanetUpgradeLinks::GetOwnedPlanets(int32_t playerIndex) const
{
    const PlayerFacet* player = PlayerAt(playerIndex);
    // Points at the player's own list, not a copy; null means no such player, which differs from
    // an empty list.
    return player ? &player->entities.ownedPlanets : nullptr;
}

float PlanetUpgradeLinks::GetFloatBonus(PlanetBonusFloatType type) const
{
    return features_.bonuses.GetFloatBonus(type);
}

int32_t PlanetUpgradeLinks::GetIntBonus(PlanetBonusIntType type) const
{
    return features_.bonuses.GetIntBonus(type);
}

bool PlanetUpgradeLinks::TryDiscoverArtifact(int32_t playerIndex)
{
    return features_.artifacts.TryDiscover(playerIndex, false);
}

bool PlanetUpgradeLinks::NotifyBonusesAtLevel(int32_t stage)
{
    return features_.bonuses.NotifyBonusesAtLevel(stage);
}

PlanetUpgrade* PlanetUpgradeLinks::GetPlanetUpgradeOf(Entity& planet) const
{
    IPlanet* facet = planet.GetIPlanet();
    return facet ? facet->GetPlanetUpgrade() : nullptr;
}

} // namespace Tarv
