/*
 * Runs one planning step of a computer player's spending. Update checks the interval, cleans the
 * saved lists, has the planners refresh theirs and lets the planner holding the turn try to build;
 * the turn moves on only when that planner reports it is finished. The turn and the build lists
 * live in the player's record, so they carry over from step to step. Separately,
 * TopUpResourcesForPrice trades at the market to bring the player's holdings up to a price.
 */
#include "ai/build/BuildAI.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/OwnedByPlayer.h"
#include "facets/Price.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/ResourceChangeContext.h"
#include "facets/production/IResearchSubject.h"
#include "foundation/GameClock.h"
#include "galaxy/Galaxy.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"
#include "player/setup/PlayerSetup.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Tarv {

namespace {

// Null when the player's entity is not in a Galaxy, so callers test it before trading.
Market* MarketOf(PlayerFacet& player)
{
    auto* galaxy = dynamic_cast<Galaxy*>(player.Self().galaxy);
    return galaxy ? &galaxy->GetMarket() : nullptr;
}

float HeldAmount(const PlayerFacet& player, int32_t resource)
{
    return player.economy.GetResource(resource, false);
}

// Saved lists are outside data: an entry naming nothing, or an entity of
// another kind, leaves its list.
template <class Keep>
void KeepOnly(EntityList& list, Keep keep)
{
    // Erase hands back the following entry, so the iterator moves on by itself only when an entry
    // stays. The null test comes first because keep takes a reference.
    for (auto it = list.Begin(); it != list.End();)
        it = *it && keep(**it) ? std::next(it) : list.Erase(it);
}

bool IsShipPrototype(Entity& entity)
{
    return entity.definition->GetIFrigateDefinition() || entity.definition->GetICapitalShipDefinition();
}

bool IsModulePrototype(Entity& entity)
{
    return entity.definition->GetIPlanetModuleDefinition() != nullptr;
}

// A path type outside the enum's range is dropped; the rest keep their order.
void KeepValidPaths(BuildPlanetUpgradesState::PathList& list)
{
    BuildPlanetUpgradesState::PathList kept;
    for (PlanetUpgradePathType type : list)
        if (static_cast<int32_t>(type) >= 0 && static_cast<int32_t>(type) < EnumCount<PlanetUpgradePathType>())
            kept.PushBack(type);
    list = kept;
}

} // namespace

// Any difficulty other than 0 or 1 plans without a wait.
float BuildAI::GetPlanningInterval(int32_t aiDifficulty)
{
    switch (aiDifficulty) {
    case 0: return 50.0f;
    case 1: return 25.0f;
    default: return 0.0f;
    }
}

// The planners receive this object while it is still being built; player_ and record_ are declared
// first, so both are bound by then.
BuildAI::BuildAI(PlayerFacet& player)
    : player_(player), record_(player.ai.build), ships_(*this), research_(*this),
      modules_{BuildPlanetModulesAI(*this, 0), BuildPlanetModulesAI(*this, 1), BuildPlanetModulesAI(*this, 2)},
      planetUpgrades_(*this), starBaseUpgrades_(*this), bounty_(*this)
{
}

BuildAIUpdater& BuildAI::Planner(int32_t index)
{
    switch (index) {
    case 0: return ships_;
    case 1: return research_;
    // Ring places 2 to 4 map to modules_[0] to modules_[2].
    case 2:
    case 3:
    case 4: return modules_[index - 2];
    case 5: return planetUpgrades_;
    case 6: return starBaseUpgrades_;
    default: return bounty_;
    }
}

void BuildAI::Update()
{
    const PlayerSetupSlot* slot = player_.GetSetupSlot();
    const float interval = GetPlanningInterval(slot ? slot->aiDifficulty : 1);
    const auto now = static_cast<float>(GetGameTime());
    // The comparison is strict, so even with an interval of 0 a second call at the same game time
    // does nothing.
    if (!(now - record_.lastTimeUpdated > interval))
        return;
    record_.lastTimeUpdated = now;
    // Must come before the planners touch their lists, which may still hold null or unsuitable
    // entries.
    DropWhatNamesNothing();
    for (int32_t planner = 0; planner < PlayerBuildAI::kPlannerCount; ++planner)
        Planner(planner).RefreshBuildLists();
    // Without a home planet the planet upgrade planner takes the turn out of order. The bounty
    // check comes second, so a priority bounty wins over it.
    if (record_.currentPlanner != kPlanetUpgradePlanner && !player_.entities.homePlanet)
        GiveTurnTo(kPlanetUpgradePlanner);
    if (record_.currentPlanner != kBountyPlanner && bounty_.HasPriorityBuild())
        GiveTurnTo(kBountyPlanner);
    if (record_.currentPlanner != PlayerBuildAI::kNoPlanner) {
        BuildAIUpdater& current = Planner(record_.currentPlanner);
        const bool finished = current.TryBuild();
        // A true result means the planner is done and the turn passes on; false keeps the turn
        // with it for the next step.
        current.StateSkipped() = finished;
        if (!finished)
            return;
    }
    // The next planner is only prepared here and first tries to build in a later step. After
    // planner 7 the turn wraps to 0.
    GiveTurnTo(record_.currentPlanner == PlayerBuildAI::kNoPlanner
                   ? 0
                   : (record_.currentPlanner + 1) % PlayerBuildAI::kPlannerCount);
}

void BuildAI::DropWhatNamesNothing()
{
    const int32_t index = player_.index;
    const auto ownSubject = [index](Entity& entity) {
        return entity.GetIResearchSubject() && GetEntityPlayerIndex(&entity) == index;
    };
    for (EntityList* list : {&record_.buildShipsAI.priorityBuildList, &record_.buildShipsAI.extraBuildList})
        KeepOnly(*list, IsShipPrototype);
    for (EntityList* list : {&record_.buildResearchAI.priorityBuildList, &record_.buildResearchAI.extraBuildList})
        KeepOnly(*list, ownSubject);
    for (BuildModulesState& modules : record_.buildPlanetModulesAI) {
        KeepOnly(modules.priorityBuildList, IsModulePrototype);
        KeepOnly(modules.extraBuildList, IsModulePrototype);
        Entity* planet = modules.planetToUpgrade;
        // The planet may have changed hands since it was chosen, so its owner is checked again.
        if (planet && (!planet->GetIPlanet() || GetEntityPlayerIndex(planet) != index))
            modules.planetToUpgrade = nullptr;
    }
    KeepValidPaths(record_.buildPlanetUpgradesAI.priorityBuildList);
    KeepValidPaths(record_.buildPlanetUpgradesAI.extraBuildList);
}

void BuildAI::GiveTurnTo(int32_t planner)
{
    record_.currentPlanner = planner;
    BuildAIUpdater& next = Planner(planner);
    // Clears the mark left when this planner last finished.
    next.StateSkipped() = false;
    next.RefillWhenEmpty();
}

bool BuildAI::HasAnyPriorityBuild()
{
    for (int32_t planner = 0; planner < PlayerBuildAI::kPlannerCount; ++planner)
        if (Planner(planner).HasPriorityBuild())
            return true;
    return false;
}

void BuildAI::AddSpending(AISpendingType type, float credits)
{
    const auto index = static_cast<int32_t>(type);
    // A type outside the table is ignored, which keeps the write within the array.
    if (index >= 0 && index < PlayerBuildAI::kSpendingTypeCount)
        record_.spending[index] += credits;
}

void BuildAI::TopUpResourcesForPrice(const Price& price)
{
    if (player_.IsOutOfGame())
        return;
    // Buying comes before selling, so the surplus is worked out from what is held afterwards.
    TopUpResource(kResourceMetal, HeldAmount(player_, kResourceMetal), price.metal);
    TopUpResource(kResourceCrystal, HeldAmount(player_, kResourceCrystal), price.crystal);
    // A sale that brings no credits (the market refusing it) ends the
    // selling, so the loop cannot run on.
    float credits = HeldAmount(player_, kResourceCredits);
    while (SellForCredits(price)) {
        const float after = HeldAmount(player_, kResourceCredits);
        if (!(after > credits))
            break;
        credits = after;
    }
}

// The income is the extraction and refinery income after the share lost
// to fleet upkeep; none at all always counts as too slow.
void BuildAI::TopUpResource(int32_t resource, float held, float wanted)
{
    const float shortfall = held - wanted;
    if (shortfall >= 0.0f)
        return;
    const float income = player_.economyRates.GetIncomeRate(resource, true);
    if (income < 0.0f)
        return;
    // Holding 100 of a wanted 400 with an income of 5 means a 60 second wait, over the limit, so
    // 300 are bought; an income of 10 needs 30 seconds and nothing is bought.
    if (income == 0.0f || -shortfall / income > kIncomeWaitSeconds) {
        if (Market* market = MarketOf(player_))
            market->Buy(player_.index, resource, -shortfall);
    }
}

bool BuildAI::SellForCredits(const Price& price)
{
    const float shortfall = price.credits - HeldAmount(player_, kResourceCredits);
    if (shortfall <= 0.0f)
        return false;
    const Price& highest = player_.economy.highestPurchasePrice;
    // Only what exceeds both this price and the highest purchase price counts as surplus, so a
    // sale does not eat into either.
    const float metalSurplus = HeldAmount(player_, kResourceMetal) - std::max(price.metal, highest.metal);
    const float crystalSurplus = HeldAmount(player_, kResourceCrystal) - std::max(price.crystal, highest.crystal);
    const bool sellMetal = metalSurplus >= crystalSurplus;
    const int32_t resource = sellMetal ? kResourceMetal : kResourceCrystal;
    const float surplus = sellMetal ? metalSurplus : crystalSurplus;
    if (surplus <= 0.0f)
        return false;
    const float income = player_.economyRates.GetIncomeRate(kResourceCredits, true);
    const float highestOfResource = sellMetal ? highest.metal : highest.crystal;
    // Waits when income will cover the gap soon, unless the surplus is large. With 300 credits
    // lacking, an income of 10 and a highest price of 400, a surplus of 600 is kept, while one of
    // 1200 or more may be sold.
    if (income > 0.0f && shortfall / income < kIncomeWaitSeconds && surplus < 3.0f * highestOfResource)
        return false;
    const PlayerSystem* players = player_.System();
    const float unitPrice = players ? players->Callback().GetMarketSellPrice(resource) : 0.0f;
    if (!(unitPrice > 0.0f))
        return false;
    const float units = shortfall / unitPrice;
    Market* market = MarketOf(player_);
    // The sale must cover the whole shortfall: 300 credits at a unit price of 0.5 need 600 units,
    // and a surplus of 599 sells nothing.
    if (units > surplus || !market)
        return false;
    market->Sell(player_.index, resource, units);
    // True says only that a sale was attempted; the caller compares credits to see whether it
    // brought anything.
    return true;
}

} // namespace Tarv
