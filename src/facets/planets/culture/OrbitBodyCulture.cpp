/*
 * Turns what stands at an orbit body into culture rates, and the culture on its lanes into a
 * build-rate penalty. UpdateCultureRates sums the sources per player and hands them to
 * SetCultureRates, which reduces them to one strongest player's rate per lane; the spreading step
 * starts from that record. While spreading, GetCultureResistance is asked what a far body takes
 * off a rate, combining its owner's research with the repellers present. The penalty is derived
 * afterwards from the leaders' points at the lanes' ends.
 */
#include "facets/planets/culture/OrbitBodyCulture.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayer.h"
#include "facets/IPlayerOwned.h"
#include "facets/PlayerLookup.h"
#include "facets/PlayerQueries.h"
#include "facets/ResearchEnums.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IDamage.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/MovementMath.h"
#include "facets/planets/IPlanetConnection.h"
#include "facets/planets/culture/CultureSourceCallback.h"
#include "facets/planets/culture/ICultureRepel.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/planets/state/IPlanet.h"
#include "foundation/math/FloatMath.h"

#include <algorithm>

namespace Tarv {

namespace {

float ResearchOf(const Entity& anyEntity, int32_t playerIndex, ResearchFloatModifier modifier)
{
    const IPlayer* player = GetPlayerAtIndex(anyEntity, playerIndex);
    return player ? player->GetResearchFloatModifier(modifier) : 0.0f;
}

// Asks for the first player's view of the second, so the order of the two indices matters. Where
// no player is found, the answer is not friendly.
bool IsFriendly(const Entity& anyEntity, int32_t playerIndex, int32_t otherIndex)
{
    const IPlayer* player = GetPlayerAtIndex(anyEntity, playerIndex);
    return player && player->IsFriendlyToPlayerIndex(otherIndex);
}

int32_t PhaseLaneCount(const Entity& body)
{
    const IOrbitBody* orbitBody = body.GetIOrbitBody();
    return orbitBody ? orbitBody->PhaseLaneConnections().Count() : 0;
}

float RepelOfChildren(const IParent& parent, IParent::ListIndex list, int32_t playerIndex)
{
    float sum = 0.0f;
    for (const Entity* child : parent.List(list)) {
        // Children without the repel facet count for nothing, and GetCultureRepelRateAgainst drops
        // those friendly to the player.
        if (child && child->GetICultureRepel())
            sum += GetCultureRepelRateAgainst(*child, playerIndex);
    }
    return sum;
}

// Each buff's "CultureSpread" to the player who first spawned it.
void AddCultureSpreadBuffs(const Entity& body, FloatPerNormalPlayerArray& sourceRates)
{
    const IBuffContainer* buffs = body.GetIBuffContainer();
    if (!buffs || buffs->GetModifierSum(BuffEntityModifierType::CultureSpread) == 0.0f)
        return;
    for (const Entity* entity : buffs->Buffs()) {
        const IBuff* buff = entity ? entity->GetIBuff() : nullptr;
        const IPlayer* player = buff && buff->firstSpawnerPlayer ? buff->firstSpawnerPlayer->GetIPlayer() : nullptr;
        // The credit goes to the spawner whoever owns the body. The value is added as it is,
        // without the planet bonus and research that modules and star bases get from
        // GetCultureSourceRate.
        if (player && IsNormalPlayerIndex(player->GetPlayerIndex()))
            sourceRates[player->GetPlayerIndex()] += buff->GetEntityModifierValue(BuffEntityModifierType::CultureSpread);
    }
}

// The finished culture modules of a planet, each to its owner.
void AddCultureModules(const Entity& body, FloatPerNormalPlayerArray& sourceRates)
{
    IPlanet* planet = const_cast<Entity&>(body).GetIPlanet();
    const PlanetModules* modules = planet ? planet->GetModules() : nullptr;
    if (!modules)
        return;
    EntityList culture;
    CollectModulesOfType(modules->AllModules(), culture, PlanetModuleRoleType::CULTURE, false);
    for (const Entity* module : culture) {
        const IBuildOverTime* building = module->GetIBuildOverTime();
        const IPlanetModuleDefinition* definition = module->GetIPlanetModule()->GetModuleDefinition();
        const int32_t owner = OwnerIndexOf(*module);
        // A module still under construction or without a normal player as owner adds nothing; the
        // owner check also guards the array index below.
        if (!building || !building->IsConstructionFinished() || !definition || !IsNormalPlayerIndex(owner))
            continue;
        // The module's owner is passed, not the planet's, so the research applied is that of the
        // player who gets the rate.
        sourceRates[owner] += GetCultureSourceRate(body, module, owner, definition->cultureSpreadRate);
    }
}

// Each player's star bases at the body, by their upgrades'
// "CultureSpreadRate".
void AddStarBases(const Entity& body, FloatPerNormalPlayerArray& sourceRates)
{
    const CultureSourceCallback& sources = GetCultureSources();
    for (int32_t player = 0; player < kNormalPlayerCount; ++player) {
        const EntityList* starBases = sources.GetOwnedStarBases(body, player);
        if (!starBases)
            continue;
        for (const Entity* starBase : *starBases) {
            if (starBase)
                sourceRates[player] += GetCultureSourceRate(body, starBase, player,
                                                            sources.GetStarBaseCultureSpreadRate(*starBase));
        }
    }
}

} // namespace

float GetCultureSourceRate(const Entity& body, const Entity* source, int32_t ownerIndex, float raw)
{
    if (const IDamage* damage = source ? source->GetIDamage() : nullptr; damage && damage->IsDying())
        return 0.0f;
    float rate = raw;
    const IPlanet* planet = body.GetIPlanet();
    // The bonus belongs to the planet, so it scales the sources of every player there, not just
    // those of the planet's owner.
    if (const PlanetFeatures* features = planet ? const_cast<IPlanet*>(planet)->GetFeatures() : nullptr)
        rate *= features->bonuses.GetFloatBonusModifier(PlanetBonusFloatType::AdditiveCultureSpreadPerc);
    if (ownerIndex != -1)
        rate *= ModifierFactor(ResearchOf(body, ownerIndex, ResearchFloatModifier::CultureSpreadRateAdjustment));
    return rate;
}

void UpdateCultureRates(Entity& body)
{
    // The three Add functions only add to the array, so it has to start at 0.
    FloatPerNormalPlayerArray sourceRates;
    for (float& rate : sourceRates.values)
        rate = 0.0f;
    AddCultureModules(body, sourceRates);
    AddStarBases(body, sourceRates);
    AddCultureSpreadBuffs(body, sourceRates);
    SetCultureRates(body, sourceRates);
}

void SetCultureRates(Entity& body, const FloatPerNormalPlayerArray& sourceRates)
{
    IOrbitBody* orbitBody = body.GetIOrbitBody();
    if (!orbitBody)
        return;
    OrbitBodyCultureInfo& info = orbitBody->cultureInfo;
    const int32_t lanes = PhaseLaneCount(body);
    // The rate is split evenly, so more lanes mean less culture on each: 12 over three lanes is 4
    // per lane. A body without lanes keeps the undivided rate, which also avoids dividing by 0.
    for (int32_t i = 0; i < kNormalPlayerCount; ++i)
        info.cultureRatePerConnectionPerPlayer[i] = lanes > 0 ? sourceRates[i] / static_cast<float>(lanes)
                                                              : sourceRates[i];
    // The strict comparison leaves a tie with the lower slot. With no sources at all the index
    // ends as 0 rather than -1, so a valid index does not prove that any culture is made here.
    int32_t highest = 0;
    for (int32_t i = 1; i < kNormalPlayerCount; ++i) {
        if (info.cultureRatePerConnectionPerPlayer[i] > info.cultureRatePerConnectionPerPlayer[highest])
            highest = i;
    }
    info.highestCultureRatePlayerIndex = highest;
    // With 4, 2 and 1 per lane, a hostile second and a friendly third player, the first is left
    // with 4 - 2 = 2 and the others with 0. Several rivals together can push the result below 0;
    // Propagate sends nothing then.
    for (int32_t i = 0; i < kNormalPlayerCount; ++i) {
        if (i == highest)
            continue;
        // Friendly covers a mutual cease-fire or peace treaty and the grace
        // time after a broken one.
        if (!IsFriendly(body, highest, i))
            info.cultureRatePerConnectionPerPlayer[highest] -= info.cultureRatePerConnectionPerPlayer[i];
        // Cleared after the subtraction, which needs the value, and for friendly players too:
        // their culture neither counts against the strongest nor spreads from here.
        info.cultureRatePerConnectionPerPlayer[i] = 0.0f;
    }
}

void UpdateEnemyCultureBuildRatePenalty(Entity& body)
{
    IOrbitBody* orbitBody = body.GetIOrbitBody();
    if (!orbitBody)
        return;
    OrbitBodyCultureInfo& info = orbitBody->cultureInfo;
    // Reset before the owner is checked, so a body that has lost its owner also loses its old
    // penalties.
    for (float& penalty : info.enemyCultureBuildRatePenalty.values)
        penalty = 0.0f;
    const int32_t owner = OwnerIndexOf(body);
    const int32_t lanes = orbitBody->PhaseLaneConnections().Count();
    if (owner != -1) {
        for (Entity* connection : orbitBody->PhaseLaneConnections()) {
            const IPlanetConnection* link = connection ? connection->GetIPlanetConnection() : nullptr;
            if (!link)
                continue;
            // Both directions count: a foreign leader at the far end weighs on this body as much
            // as one at the near end, and a player leading both adds up twice.
            for (const PlayerCultureInfoWithLeader* end : {&link->playerCultureInfoFromA, &link->playerCultureInfoFromB}) {
                const PlayerCultureInfo leader = end->GetLeaderInfo();
                if (leader.playerIndex == -1 || IsFriendly(body, owner, leader.playerIndex))
                    continue;
                // A leader with 50 points and an adjustment of 0.2 gives 0.1; over four lanes that
                // is 0.025 from this end. Dividing by the lane count makes the total an average
                // over the lanes rather than a sum that grows with them.
                float penalty = leader.culturePoints / 100.0f *
                                ResearchOf(body, leader.playerIndex, ResearchFloatModifier::CultureEnemyBuildRateAdjustment);
                if (lanes > 0)
                    penalty /= static_cast<float>(lanes);
                info.enemyCultureBuildRatePenalty[leader.playerIndex] += penalty;
            }
        }
    }
    float sum = 0.0f;
    for (const float penalty : info.enemyCultureBuildRatePenalty.values)
        sum += penalty;
    info.cachedEnemyCultureBuildRatePenalty = sum;
}

bool LeadsCultureOnAnyLane(const Entity& body, int32_t playerIndex)
{
    const IOrbitBody* orbitBody = body.GetIOrbitBody();
    if (!orbitBody || !IsNormalPlayerIndex(playerIndex))
        return false;
    for (const Entity* connection : orbitBody->PhaseLaneConnections()) {
        const IPlanetConnection* link = connection ? connection->GetIPlanetConnection() : nullptr;
        // Leading is enough, however few the points; holding the lane in the sense of
        // GetDominantPlayerIndex takes more.
        if (link && (link->playerCultureInfoFromA.leaderIndex == playerIndex ||
                     link->playerCultureInfoFromB.leaderIndex == playerIndex))
            return true;
    }
    return false;
}

// The research part grows with the rate, while the repellers take off a fixed amount. A rate of 4
// against 0.25 resistance and repellers worth 0.5 meets 1 + 0.5 = 1.5, so Propagate sends 2.5. The
// result may exceed the rate, which is why the caller stops at 0.
float GetCultureResistance(const Entity& body, int32_t playerIndex, float rate)
{
    const int32_t owner = OwnerIndexOf(body);
    float resistance = 0.0f;
    // Any owner other than the player resists, even a friendly one; friendship matters only for
    // the repellers.
    if (owner != -1 && owner != playerIndex)
        resistance = ResearchOf(body, owner, ResearchFloatModifier::CultureResistPercent) * rate;
    // Counted whoever owns the body, so hostile ships at a player's own planet hold back that
    // player's culture as well.
    if (const IParent* parent = body.GetIParent())
        resistance += RepelOfChildren(*parent, IParent::kCapitalShips, playerIndex) +
                      RepelOfChildren(*parent, IParent::kStarBases, playerIndex);
    return resistance;
}

float GetCultureRepelRate(const Entity& repeller)
{
    const ICultureRepel* repel = repeller.GetICultureRepel();
    if (!repel)
        return 0.0f;
    const int32_t owner = OwnerIndexOf(repeller);
    float rate = repel->GetBaseRepelRate();
    // The same research modifier serves every repeller, star bases as well as capital ships.
    if (owner != -1)
        rate *= ModifierFactor(
            ResearchOf(repeller, owner, ResearchFloatModifier::CapitalShipCultureProtectRateAdjustment));
    const CultureData& culture = GetGameplayConstants().culture;
    const IChild* child = repeller.GetIChild();
    const Entity* body = child ? child->GetOrbitBody() : nullptr;
    // A repeller that is at no body is treated like one at an unowned body and gets the neutral
    // multiplier.
    if (!body || OwnerIndexOf(*body) == -1)
        return rate * culture.neutralOrbitBodyCultureRepelRateMultiplier;
    const IPlayer* player = GetPlayerAtIndex(repeller, owner);
    // Only a hostile body changes the rate; at an owned body that is not hostile it stays as
    // computed.
    if (player && player->IsHostileToEntity(body))
        return rate * culture.enemyOrbitBodyCultureRepelRateMultiplier;
    return rate;
}

float GetCultureRepelRateAgainst(const Entity& repeller, int32_t playerIndex)
{
    // The owner's view of the player decides, so the test comes before any rate is worked out.
    if (IsFriendly(repeller, OwnerIndexOf(repeller), playerIndex))
        return 0.0f;
    return GetCultureRepelRate(repeller);
}

} // namespace Tarv
