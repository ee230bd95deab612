/*
 * Keeps one player's credits, metal and crystal, its bounties and its ship slots, and works out
 * the rates at which it earns. Purchases, refunds, gifts and income all go through AddResource,
 * which changes the amount and records it in the player's statistics. In each step
 * PlayerEconomyRates::Update rebuilds the rates from the owned entities, and ApplyIncome then
 * turns them into resources for the time passed. Ship slots and population are likewise recounted
 * from nothing, while bounties are changed piece by piece and announced later. Other players are
 * reached through the player system.
 */
#include "player/economy/PlayerEconomy.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/ModifierRule.h"
#include "facets/ResearchEnums.h"
#include "facets/combat/IDamage.h"
#include "facets/OwnedByPlayer.h"
#include "player/ComputerDiplomacyCallback.h"
#include "facets/TauntType.h"
#include "facets/constants/GameOptions.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/planets/IResourceAsteroid.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IShipBuilder.h"
#include "facets/production/IStarBase.h"
#include "facets/trade/IRefinery.h"
#include "facets/trade/ITradePort.h"
#include "facets/units/ICapitalShipDefinition.h"
#include "facets/units/IFrigateDefinition.h"
#include "foundation/Timer.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"
#include "player/setup/PlayerSetup.h"
#include "player/PlayerSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlayerEconomyShipSlots)
TARV_ARCHIVED_RECORD_MADE_HERE(Bounty)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerEconomy)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerEconomyRates)

namespace {

struct ShortMessage {
    GameEventType type;
    const char16_t* stringId;
};

// Looked up by resource number in CanAfford, so the order of the entries must follow the resource
// constants.
constexpr std::array<ShortMessage, kResourceCount> kShortMessages = {
    {{GameEventType::BuyNoCredits, u"IDS_GAMEMESSAGE_NOCREDITS"},
     {GameEventType::BuyNoMetal, u"IDS_GAMEMESSAGE_NOMETAL"},
     {GameEventType::BuyNoCrystal, u"IDS_GAMEMESSAGE_NOCRYSTAL"}}};

// The clock on which bounty changes are stamped and later compared; both sides must use the same
// one.
float RealSeconds()
{
    return Timer<kRealTimeClock>::Now();
}

// A player outside a galaxy gets the default option. The result is used as an index into the fleet
// supply constants.
int32_t FleetSupplyOption(const PlayerFacet& player)
{
    const EntityGalaxyCallback* galaxy = player.Self().galaxy;
    return galaxy ? galaxy->GetGameOptions().fleetSupplyScalar : GameOptions().fleetSupplyScalar;
}

} // namespace

// --- Ship slots ----------------------------------------------------------------

float PlayerEconomyShipSlots::GetSupplySlotsUsedByShips(bool includePending) const
{
    return supplySlotsUsedByFrigates.Get(includePending) + supplySlotsUsedByCapitalShips.Get(includePending);
}

// Clears the counts before UpdateShipSlots adds them up again. Of the pending numbers only the
// value is set to zero; a new counter that is summed there must be added here, or it would grow
// with each step.
void PlayerEconomyShipSlots::Reset()
{
    maxSupplySlots = maxQueuedSupplySlots = 0.0f;
    for (PendingFloat* slots : {&supplySlotsUsedByFrigateRequests, &supplySlotsUsedByCapitalShipRequests,
                                &supplySlotsUsedByFrigates, &supplySlotsUsedByCapitalShips})
        slots->value = 0.0f;
    maxCapitalShipSlots = maxQueuedCapitalShipSlots = 0;
    for (PendingInt* count : {&usedCapitalShipSlots, &numFrigateRequests, &numCapitalShipRequests})
        count->value = 0;
}

// Belongs to the player the bounty is on, not to the one who placed it. The change may be
// negative: +500 followed by -200 leaves an increase of 300. A reduction renews the times and the
// pending flag just as an increase does.
void Bounty::NoteChange(float change)
{
    lastIncreaseTime = lastIncreaseTimeForAnnouncement = RealSeconds();
    isAnnouncementPending = true;
    increaseSinceAnnouncement += change;
}

// --- Resources -------------------------------------------------------------------

PendingFloat* PlayerEconomy::ResourceOf(int32_t resource)
{
    // Casting the const away is sound because this overload is called on an object that is not
    // const; the choice of field is thus written once, in the const version.
    return const_cast<PendingFloat*>(std::as_const(*this).ResourceOf(resource));
}

// A number that is no resource gives null, which callers must test: resource numbers can come from
// commands.
const PendingFloat* PlayerEconomy::ResourceOf(int32_t resource) const
{
    switch (resource) {
    case kResourceCredits: return &credits;
    case kResourceMetal: return &metal;
    case kResourceCrystal: return &crystal;
    default: return nullptr;
    }
}

float PlayerEconomy::GetResource(int32_t resource, bool includePending) const
{
    const PendingFloat* held = ResourceOf(resource);
    return held ? held->Get(includePending) : 0.0f;
}

// The amount is signed, and nothing here stops the sum from falling below zero, so callers limit
// what they take. An unknown resource changes neither the amount nor the statistics.
void PlayerEconomy::AddResource(int32_t resource, ResourceChangeContext context, float amount)
{
    PendingFloat* held = ResourceOf(resource);
    if (!held)
        return;
    held->value += amount;
    player_.stats.resourceChangeTotals.Record(resource, context, amount);
}

// Gives what remains after the loss, not the loss itself: 100 with a modifier of 0.2 gives 80.
float PlayerEconomy::LostShare(float amount) const
{
    return amount - amount * player_.GetResearchFloatModifier(ResearchFloatModifier::IncomePercLost);
}

bool PlayerEconomy::CanAfford(const Price& price, bool includePending, bool postMessage) const
{
    for (int32_t resource = 0; resource < kResourceCount; ++resource) {
        const float needed = price.GetResource(resource);
        // A resource the price does not ask for is skipped even if the amount held is negative, so
        // it cannot block the purchase.
        if (needed <= 0.0f || GetResource(resource, includePending) >= needed)
            continue;
        if (postMessage) {
            const ShortMessage& message = kShortMessages[static_cast<size_t>(resource)];
            PostGameEvent(GameEvent::Construct(message.type, FormatGameMessage(message.stringId).View()));
        }
        // The first resource that falls short ends the check, so at most one message is posted for
        // a price.
        return false;
    }
    return true;
}

// Takes the price without asking whether it can be paid; that is CanAfford's part. The amounts are
// recorded as negative changes under the caller's context.
void PlayerEconomy::SpendPrice(ResourceChangeContext context, const Price& price)
{
    for (int32_t resource = 0; resource < kResourceCount; ++resource)
        AddResource(resource, context, -price.GetResource(resource));
    PayDerivativeCredits(price.credits);
}

// Other players with the matching research earn a share of what this player spends. The share is
// created, not taken from the buyer. With a share of 0.05, a loss of 0.2 and 1000 credits spent,
// the other player gets 0.8 * 0.05 * 1000 = 40. A negative amount takes shares back.
void PlayerEconomy::PayDerivativeCredits(float creditsSpent)
{
    const PlayerSystem* system = player_.System();
    if (!system)
        return;
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        PlayerFacet* other = GetPlayerFacet(system->GetNormalPlayer(slot));
        if (!other || other == &player_ || !system->IsSlotOccupied(slot))
            continue;
        const float share = other->GetResearchFloatModifier(ResearchFloatModifier::DerivativeCreditsFromPurchasesPercent);
        if (share <= 0.0f)
            continue;
        const float kept = 1.0f - other->GetResearchFloatModifier(ResearchFloatModifier::IncomePercLost);
        other->economy.AddResource(kResourceCredits, ResourceChangeContext::GainedFromCreditTransferDerivatives,
                                   kept * share * creditsSpent);
    }
}

// The unfinished part comes back in full and the finished part at the salvage rate. For a price of
// 1000 at a rate of 0.25, half done gives 500 + 125 = 625. Fully done with half its hull left, it
// gives 1000 * 0.25 * 0.5 = 125.
Price PlayerEconomy::ComputeRefund(const Price& price, float completedFraction, const Entity* entity) const
{
    const float done = std::clamp(completedFraction, 0.0f, 1.0f);
    float hullShare = 1.0f;
    const IDamage* damage = entity ? entity->GetIDamage() : nullptr;
    // Damage lowers the refund of finished entities only; during construction the hull is left out
    // of account. The test for positive maximum hull also keeps the division from dividing by
    // zero.
    if (done >= 1.0f && damage && damage->GetMaxHullPoints() > 0.0f)
        hullShare = std::max(damage->GetHullPoints(), 0.0f) / (damage->GetMaxHullPoints() * done);
    const float salvagePercent = GetGameplayConstants().economy.defaultSalvageRefundPercent +
                                 player_.GetResearchFloatModifier(ResearchFloatModifier::ScuttleValueAdjustment);
    const float salvage = salvagePercent * done * hullShare;
    const float undone = 1.0f - done;
    const auto part = [&](float amount) { return amount * undone + amount * salvage; };
    return Price(part(price.credits), part(price.metal), part(price.crystal));
}

void PlayerEconomy::RefundPrice(const Entity* entity, const Price& price, float completedFraction)
{
    const Price refund = ComputeRefund(price, completedFraction, entity);
    // RefundPrice passes the refunded credits on, not the price: where a purchase of 1000 earned
    // another player 40, a refund of 625 takes back 25.
    for (int32_t resource = 0; resource < kResourceCount; ++resource)
        AddResource(resource, ResourceChangeContext::GainedFromRefund, refund.GetResource(resource));
    // The shares the other players earned on the purchase go back.
    PayDerivativeCredits(-refund.credits);
}

// The giver loses the whole gift, while the receiver gets it less the receiver's own loss. Asked
// for 500 while holding 300, with a receiver's loss of 0.1, the giver pays 300 and the receiver
// gains 270.
void PlayerEconomy::GiveResources(int32_t resource, int32_t receiverIndex, float amount)
{
    PlayerFacet* receiver = player_.GetOtherPlayer(receiverIndex);
    if (!receiver || receiver == &player_ || !ResourceOf(resource))
        return;
    // A command's amount: never more than is held, never a taking.
    const float given = std::min(amount, GetResource(resource, false));
    // Negated so that an amount that is not a number is refused along with zero and negative ones.
    if (!(given > 0.0f))
        return;
    AddResource(resource, ResourceChangeContext::LostToPlayerTransfer, -given);
    receiver->economy.AddResource(resource, ResourceChangeContext::GainedFromPlayerTransfer,
                                  receiver->economy.LostShare(given));
    // Diplomacy is told the full amount given, before the receiver's loss.
    const Price gift(resource == kResourceCredits ? given : 0.0f, resource == kResourceMetal ? given : 0.0f,
                     resource == kResourceCrystal ? given : 0.0f);
    GetComputerDiplomacy().OnResourcesGiven(player_.index, receiverIndex, gift);
}

// --- Valued at the market ------------------------------------------------------------

float PlayerEconomy::GetResourceValue(const Price& price) const
{
    // Without a system there is no market to ask, and metal and crystal count for nothing.
    // Otherwise 100 credits, 20 metal at 4 and 10 crystal at 5 are worth 230. The amounts may be
    // negative, as GetIncomeValue passes rates through here.
    const PlayerSystem* system = player_.System();
    if (!system)
        return price.credits;
    const PlayerSystemCallback& market = system->Callback();
    return price.credits + price.metal * market.GetMarketBuyPrice(kResourceMetal, player_.index) +
           price.crystal * market.GetMarketBuyPrice(kResourceCrystal, player_.index);
}

// The resources build up side by side, so the slowest one decides: 100 credits short at 5 a second
// take 20 seconds, 60 metal short at 2 a second take 30, and the answer is 30. The largest float
// stands for never.
float PlayerEconomy::GetTimeUntilAffordable(const Price& price) const
{
    const PlayerEconomyRates& rates = player_.economyRates;
    const float creditShortfall = std::max(price.credits - GetResource(kResourceCredits, false), 0.0f);
    float longest = 0.0f;
    for (int32_t resource = 0; resource < kResourceCount; ++resource) {
        const float shortfall = std::max(price.GetResource(resource) - GetResource(resource, false), 0.0f);
        const float rate = rates.GetIncomeRate(resource, true);
        float time = 0.0f;
        // Three cases: with income, the time is shortfall over rate; with no income and nothing
        // short, it stays zero; with no income and something short, only a trade at the market can
        // help, which takes no time.
        if (rate > 0.0f)
            time = shortfall / rate;
        else if (shortfall > 0.0f)
            time = MarketCovers(resource, price, creditShortfall, shortfall) ? 0.0f : std::numeric_limits<float>::max();
        longest = std::max(longest, time);
    }
    return longest;
}

bool PlayerEconomy::MarketCovers(int32_t resource, const Price& price, float creditShortfall, float shortfall) const
{
    const PlayerSystem* system = player_.System();
    if (!system)
        return false;
    const PlayerSystemCallback& market = system->Callback();
    if (resource == kResourceCredits) {
        // Only what exceeds the price itself may be sold. Each resource is tested alone, so
        // surpluses worth 150 and 80 do not cover a shortfall of 200. A negative surplus cannot
        // pass, because the shortfall is positive here.
        for (const int32_t sold : {kResourceMetal, kResourceCrystal}) {
            const float surplus = GetResource(sold, false) - price.GetResource(sold);
            if (surplus * market.GetMarketSellPrice(sold) >= shortfall)
                return true;
        }
        return false;
    }
    const float surplusCredits = GetResource(kResourceCredits, false) - creditShortfall;
    return surplusCredits >= shortfall * market.GetMarketBuyPrice(resource, player_.index);
}

// --- Bounty ------------------------------------------------------------------------

void PlayerEconomy::PlaceBounty(int32_t targetIndex, float amount, bool payFromCredits)
{
    // The negated test also refuses an amount that is not a number, before it could spoil the
    // stored bounty.
    if (!IsNormalPlayerIndex(targetIndex) || !(amount > 0.0f))
        return;
    if (payFromCredits) {
        // Paying from credits is limited to what is held. Asked for 500 with 400 held and a
        // multiplier of 1.1, the player pays 400 and the bounty grows by 440: the research adds to
        // the bounty, not to the cost.
        amount = std::min(amount, GetResource(kResourceCredits, false));
        AddResource(kResourceCredits, ResourceChangeContext::LostToBountyIncrease, -amount);
    }
    const float added =
        amount * ModifierToMultiplier(player_.GetResearchFloatModifier(ResearchFloatModifier::BountyBoughtAdjustment));
    bounty.amountOnPlayers[targetIndex] += added;
    PlayerSystem* system = player_.System();
    if (added > 0.0f && system)
        system->Callback().OnBountiesChanged();
    // The amount is stored with the player who placed it, but the change is noted with the target,
    // whose own update announces it.
    if (PlayerFacet* target = player_.GetOtherPlayer(targetIndex))
        target->economy.bounty.NoteChange(added);
}

// Never goes below zero, and notes the change that really took place: reducing 100 by 150 notes
// -100.
void PlayerEconomy::ReduceBounty(int32_t targetIndex, float amount)
{
    if (!IsNormalPlayerIndex(targetIndex))
        return;
    const float before = bounty.amountOnPlayers[targetIndex];
    const float after = std::max(0.0f, before - amount);
    // PayBounty also calls this for players who have placed nothing. Leaving early keeps those
    // calls from restarting the target's announcement wait and from making the raids choose again.
    if (after == before)
        return;
    bounty.amountOnPlayers[targetIndex] = after;
    if (PlayerSystem* system = player_.System())
        system->Callback().OnBountiesChanged();
    if (PlayerFacet* target = player_.GetOtherPlayer(targetIndex))
        target->economy.bounty.NoteChange(after - before);
}

// Without pending changes this is the settled amount, which is what payouts go by.
float PlayerEconomy::GetBountyOnPlayer(int32_t targetIndex, bool includePending) const
{
    if (!IsNormalPlayerIndex(targetIndex))
        return 0.0f;
    const float amount = bounty.amountOnPlayers[targetIndex];
    return includePending ? SumWithPending(amount, bounty.pendingChanges[targetIndex]) : amount;
}

// A peace treaty on both sides forbids a bounty, and so does either player being out of the game.
// PlaceBounty does not ask this itself, so the question belongs to its callers.
bool PlayerEconomy::CanPlaceBountyOn(int32_t targetIndex) const
{
    const PlayerFacet* target = player_.GetOtherPlayer(targetIndex);
    return target && IsNormalPlayerIndex(targetIndex) &&
           !player_.alliance.HasMutualAlliance(targetIndex, AllianceType::PeaceTreaty, false) &&
           !target->IsOutOfGame() && !player_.IsOutOfGame();
}

// Run for the player the bounty is on. The wait counts from the last change, so a series of small
// additions is told as one sum once it settles. An increase of 2500 is told after one second, one
// of 300 after 120 seconds, and during a raid a smaller one after one second too.
void PlayerEconomy::CheckBountyAnnouncement()
{
    const PlayerSystem* system = player_.System();
    if (!system)
        return;
    const float increase = bounty.increaseSinceAnnouncement;
    // When so much has been paid out that less stands than was added, the increase is no longer
    // worth telling and is held back.
    if (system->GetTotalBountyOnPlayer(player_.index, false) < increase || !bounty.isAnnouncementPending)
        return;
    const float since = RealSeconds() - bounty.lastIncreaseTime;
    const PlayerFacet* local = system->GetLocalNormalPlayer();
    // What the local player placed itself is no news to it: the increase must exceed its own
    // bounty on this player, so 400 added entirely by the local player stays silent.
    const float localBounty = local ? local->economy.GetBountyOnPlayer(player_.index, false) : 0.0f;
    const bool large = increase >= 2000.0f;
    const bool old = since > 120.0f && increase >= 250.0f;
    const bool raiding = system->Callback().GetPirateRaidState() == 2 && increase > 0.0f;
    if (since > 1.0f && increase > localBounty && (large || old || raiding))
        AnnounceBountyIncrease();
}

void PlayerEconomy::AnnounceBountyIncrease()
{
    // Cleared before the local player is looked for, so without one the increase is dropped
    // instead of being checked again in each step.
    bounty.isAnnouncementPending = false;
    bounty.increaseSinceAnnouncement = 0.0f;
    const PlayerSystem* system = player_.System();
    if (system->localPlayerIndex == -1)
        return;
    const bool isLocal = player_.IsLocalPlayer();
    const GameEvent::Text text = isLocal ? FormatGameMessage(u"IDS_GAMEMESSAGE_BOUNTYINCREASEDPLAYER")
                                         : FormatGameMessage(u"IDS_GAMEMESSAGE_BOUNTYINCREASEDOTHER", player_.name);
    PostGameEvent(GameEvent::ConstructWithFocusAction(
        isLocal ? GameEventType::BountyIncreasedPlayer : GameEventType::BountyIncreasedOther, text.View(),
        GameEventFocusActionType::OpenPirateWindow, -1, ResearchField::Invalid));
    // The player with the price on its head may answer.
    if (!isLocal)
        GetComputerDiplomacy().TrySendTaunt(player_.index, TauntType::BountyIncreasedOther, {});
}

// --- Highest prices ----------------------------------------------------------------

void PlayerEconomy::ComputeHighestPrices()
{
    // Everything starts at zero and stays there when the race or the definitions are missing, so
    // no old maximum from an earlier race survives.
    highestPurchasePrice = highestFrigatePrice = Price();
    highestCapitalShipSlotCost = highestFrigateSlotCost = 0.0f;
    highestModuleSlotCosts = FixedArray<float, kModuleSlotKindCount>();
    const IPlayerDef* race = player_.Race();
    EntityDefCallback* definitions = GetEntityDefCallback();
    if (!race || !definitions)
        return;
    const auto definitionOf = [definitions](const EntityDefName& name) {
        // The lookup works on its own copy, which leaves the race's names unchanged. Names without
        // a definition, or with one of another kind, are passed over below.
        EntityDefName lookup = name;
        return definitions->FindDefinition(lookup);
    };
    const PlayerDefEntities& entities = race->entities;
    // Capital ships are taken from the first page alone, while frigates and planet modules are
    // taken from all of theirs.
    for (const EntityDefName& name : entities.capitalShipInfo.pages[0].names) {
        EntityDef* definition = definitionOf(name);
        if (const ICapitalShipDefinition* ship = definition ? definition->GetICapitalShipDefinition() : nullptr) {
            highestPurchasePrice = Max(highestPurchasePrice, ship->basePrice);
            highestCapitalShipSlotCost = std::max(highestCapitalShipSlotCost, ship->slotCount);
        }
    }
    for (const GroupedEntityDefNames& page : entities.frigateInfo.pages) {
        for (const EntityDefName& name : page.names) {
            EntityDef* definition = definitionOf(name);
            if (const IFrigateDefinition* frigate = definition ? definition->GetIFrigateDefinition() : nullptr) {
                highestPurchasePrice = Max(highestPurchasePrice, frigate->basePrice);
                highestFrigatePrice = Max(highestFrigatePrice, frigate->basePrice);
                highestFrigateSlotCost = std::max(highestFrigateSlotCost, frigate->slotCount);
            }
        }
    }
    for (const GroupedEntityDefNames& page : entities.planetModuleInfo.pages) {
        for (const EntityDefName& name : page.names) {
            EntityDef* definition = definitionOf(name);
            if (const IPlanetModuleDefinition* module = definition ? definition->GetIPlanetModuleDefinition() : nullptr) {
                highestPurchasePrice = Max(highestPurchasePrice, module->basePrice);
                // A module whose slot kind lies outside the array still counts toward the highest
                // purchase price, but has no slot cost to raise.
                const auto kind = static_cast<int32_t>(module->planetUpgradeSlotType);
                if (kind >= 0 && kind < kModuleSlotKindCount)
                    highestModuleSlotCosts[kind] = std::max(highestModuleSlotCosts[kind], module->planetUpgradeSlotCount);
            }
        }
    }
}

// --- The economy step ---------------------------------------------------------------

void PlayerEconomy::UpdateShipSlots()
{
    // The counters must be cleared first, as the two Add methods below only ever add.
    shipSlots.Reset();
    using enum ResearchFloatModifier;
    const PlayerResearch& research = player_.research;
    const float supplyScalar = GetGameplayConstants().fleetSupply[FleetSupplyOption(player_)].fleetSupplyScalar;
    // The same formula gives the limit for the research done and for the research including queued
    // levels. With 200 slots, a multiplier of 1.1 and a scalar of 1.5 it gives 330.
    const auto maxSupply = [&](const PlayerResearch::ModifierTotals& totals) {
        return totals.Float(ShipMaxSlots) * ModifierToMultiplier(totals.Float(PlanetSlotsShipsAdjustment)) *
               supplyScalar;
    };
    shipSlots.maxSupplySlots = maxSupply(research.CurrentTotals());
    shipSlots.maxQueuedSupplySlots = maxSupply(research.totalsWithQueuedLevels);
    AddShipRequestSlots();
    AddOwnedShipSlots();
    // Capital ship slots are whole, so a total of 3.9 allows 3 ships. The supply scalar does not
    // apply to them.
    shipSlots.maxCapitalShipSlots = static_cast<int32_t>(std::floor(research.CurrentTotals().Float(CapitalShipMaxSlots)));
    shipSlots.maxQueuedCapitalShipSlots =
        static_cast<int32_t>(std::floor(research.totalsWithQueuedLevels.Float(CapitalShipMaxSlots)));
}

// Ships on order take up supply before they exist. Their slots are added both to the used totals
// and to the request totals, so an order of 50 slots raises both by 50 and the used total needs no
// separate sum. Players outside the normal ten have no orders counted.
void PlayerEconomy::AddShipRequestSlots()
{
    const EntityGalaxyCallback* galaxy = player_.Self().galaxy;
    const int32_t index = player_.index;
    if (!galaxy || !IsNormalPlayerIndex(index))
        return;
    PlayerEconomyShipSlots& slots = shipSlots;
    // Both kinds of body can build ships; those without a builder are skipped. The whole galaxy is
    // searched, because the orders are kept by the builders and not by the player.
    for (const EntityType type : {EntityType::Planet, EntityType::Star}) {
        for (Entity* body : galaxy->EntitiesOfType(type)) {
            const IShipBuilder* builder = body->GetIShipBuilder();
            if (!builder)
                continue;
            const float capital = builder->SlotsUsedByCapitalShips(index);
            const float frigates = builder->SlotsUsedByFrigates(index);
            slots.supplySlotsUsedByCapitalShips.value += capital;
            slots.supplySlotsUsedByCapitalShipRequests.value += capital;
            slots.supplySlotsUsedByFrigates.value += frigates;
            slots.supplySlotsUsedByFrigateRequests.value += frigates;
            const int32_t capitalRequests = builder->CountPlayerShipRequests(true, index, 0, false);
            slots.usedCapitalShipSlots.value += capitalRequests;
            slots.numCapitalShipRequests.value += capitalRequests;
            // Frigate requests come in two groups, counted by two calls that differ in the third
            // argument; capital ships are asked for with 0 alone.
            slots.numFrigateRequests.value +=
                builder->CountPlayerShipRequests(false, index, 0, false) + builder->CountPlayerShipRequests(false, index, 1, false);
        }
    }
}

namespace {

// A ship that lasts: alive and without an expiry time (temporary ships
// made by buffs hold no supply).
bool HoldsSupply(const Entity& ship)
{
    // An expiry time below zero means the ship has none. A ship without a damage facet can neither
    // die nor expire here, so it counts.
    const IDamage* damage = ship.GetIDamage();
    return !damage || (!damage->IsDying() && damage->expiryTime < 0.0f);
}

} // namespace

// Adds the finished ships to the same used totals that the requests went into. A capital ship
// takes one capital ship slot and its supply besides; a frigate takes supply alone.
void PlayerEconomy::AddOwnedShipSlots()
{
    PlayerEconomyShipSlots& slots = shipSlots;
    for (const Entity* ship : player_.entities.ownedCapitalShips) {
        const ICapitalShipDefinition* definition = ship->definition->GetICapitalShipDefinition();
        if (!definition || !HoldsSupply(*ship))
            continue;
        slots.usedCapitalShipSlots.value += 1;
        slots.supplySlotsUsedByCapitalShips.value += definition->slotCount;
    }
    for (const Entity* ship : player_.entities.ownedFrigates) {
        const IFrigateDefinition* definition = ship->definition->GetIFrigateDefinition();
        if (definition && HoldsSupply(*ship))
            slots.supplySlotsUsedByFrigates.value += definition->slotCount;
    }
}

namespace {

// The steps for population, tax and extraction all go through here, so a planet without features
// is left out of each of them.
const PlanetFeatures* FeaturesOf(Entity* planet)
{
    IPlanet* facet = planet ? planet->GetIPlanet() : nullptr;
    return facet ? facet->GetFeatures() : nullptr;
}

} // namespace

void PlayerEconomy::UpdatePopulation()
{
    // Counted afresh each time, so lost planets drop out without being subtracted.
    population = 0.0f;
    for (Entity* planet : player_.entities.ownedPlanets) {
        if (const PlanetFeatures* features = FeaturesOf(planet))
            population += features->resources.population;
    }
}

// Relies on the rates having been updated in the same step. All gains pass through LostShare, then
// the upkeep is taken, which is charged in full.
void PlayerEconomy::ApplyIncome(float dt)
{
    const PlayerEconomyRates& rates = player_.economyRates;
    const PlayerSetupSlot* slot = player_.GetSetupSlot();
    const bool computerPlayed = slot && IsNormalPlayerIndex(player_.index) && player_.ai.isPlayerAIControlActive;
    // A computer player's difficulty scales its planet tax and extraction.
    const auto scaled = [&](float income) {
        // The factor applies to planet tax and extraction only; star base tax, trade and refinery
        // income stay unscaled. With a tax of 10 a second, a loss of 0.2 and a factor of 1.5, one
        // second brings 12. The slot pointer is read only after computerPlayed has shown it to be
        // set.
        return income > 0.0f && computerPlayed ? income * GetAIDifficultyIncomeFactor(slot->aiDifficulty) : income;
    };
    const float tax = scaled(LostShare(rates.planetTaxIncomeRate) * dt);
    AddResource(kResourceCredits, ResourceChangeContext::GainedFromPlanetIncome,
                LostShare(rates.starBaseTaxIncomeRate) * dt + tax);
    AddResource(kResourceCredits, ResourceChangeContext::GainedFromCargoShip,
                LostShare(rates.tradeNetworkIncomeRate) * dt);
    // Upkeep takes what is held and no more: never a debt.
    const float upkeep = std::max(0.0f, std::min(rates.planetUpkeepRate * dt, GetResource(kResourceCredits, false)));
    AddResource(kResourceCredits, ResourceChangeContext::LostToPlanetIncome, -upkeep);
    // Metal and crystal follow the same two steps and differ only in their rates. Extraction and
    // refinery income are recorded under separate contexts.
    const struct {
        int32_t resource;
        float extraction;
        float refinery;
    } resources[] = {{kResourceMetal, rates.metalExtractionRate, rates.metalRefineryIncomeRate},
                     {kResourceCrystal, rates.crystalExtractionRate, rates.crystalRefineryIncomeRate}};
    for (const auto& r : resources) {
        AddResource(r.resource, ResourceChangeContext::GainedFromResourceAsteroid, scaled(LostShare(r.extraction) * dt));
        AddResource(r.resource, ResourceChangeContext::GainedFromCargoShip, LostShare(r.refinery) * dt);
    }
}

// --- Refinery links ------------------------------------------------------------

namespace {

// Follows the extractor's module to its asteroid and gives null as soon as a link is missing.
IResourceAsteroid* AsteroidOf(const Entity* extractor)
{
    const IPlanetModule* module = extractor ? extractor->GetIPlanetModule() : nullptr;
    Entity* asteroid = module ? module->GetModuleResourceAsteroid() : nullptr;
    return asteroid ? asteroid->GetIResourceAsteroid() : nullptr;
}

// The planet, then the planets at the other end of its connections, in
// their order, visited in place: a new module rebuilds every link.
template <class Visit>
void VisitPlanetsServedFrom(Entity& planet, Visit visit)
{
    visit(planet);
    if (const IOrbitBody* body = planet.GetIOrbitBody()) {
        for (Entity* connection : body->AllConnections()) {
            // A connection knows both its ends, so the planet is passed in to get the other one.
            // The walk goes one connection far and no further.
            if (Entity* other = connection ? GetConnectionOtherEnd(*connection, planet) : nullptr)
                visit(*other);
        }
    }
}

// The refinery takes the player's extractors on the planet's asteroids.
void LinkExtractorsAt(Entity& planet, const Entity& player, IRefinery& refinery)
{
    IPlanet* facet = planet.GetIPlanet();
    PlanetFeatures* features = facet ? facet->GetFeatures() : nullptr;
    if (!features)
        return;
    for (Entity* asteroid : features->resources.ResourceAsteroids()) {
        IResourceAsteroid* resource = asteroid ? asteroid->GetIResourceAsteroid() : nullptr;
        // Asteroids without an extractor, or with another player's, are left alone, so a refinery
        // serves its owner only.
        if (!resource || !resource->extractor || GetEntityPlayer(*resource->extractor) != &player)
            continue;
        // The link is kept on both sides, as a count on the asteroid and an entry on the refinery,
        // and both must change together. An asteroid within reach of two refineries ends with a
        // count of 2.
        ++resource->refineryCount;
        refinery.resourceExtractors.PushBack(resource->extractor);
    }
}

} // namespace

// Rebuilds the links completely instead of mending them, so it can run after any change to the
// owned extractors or refineries. Outside an active galaxy it leaves the links as they are.
void PlayerEconomy::RebuildRefineryLinks()
{
    const EntityGalaxyCallback* galaxy = player_.Self().galaxy;
    if (!galaxy || !galaxy->IsActive())
        return;
    // The counts are all cleared before the first refinery is linked. Clearing them during the
    // second loop would wipe out what earlier refineries had added to a shared asteroid.
    for (Entity* extractor : player_.entities.ownedResourceExtractors) {
        if (IResourceAsteroid* asteroid = AsteroidOf(extractor))
            asteroid->refineryCount = 0;
    }
    for (Entity* owned : player_.entities.ownedRefineries) {
        IRefinery* refinery = owned ? owned->GetIRefinery() : nullptr;
        if (!refinery)
            continue;
        // Cleared before the planet is looked up, so a refinery that has no planet ends up with an
        // empty list and not with its former one.
        refinery->resourceExtractors.Clear();
        const IPlanetModule* module = owned->GetIPlanetModule();
        Entity* planet = module ? module->GetModulePlanet() : nullptr;
        if (!planet)
            continue;
        VisitPlanetsServedFrom(*planet, [&](Entity& served) { LinkExtractorsAt(served, player_.Self(), *refinery); });
    }
}

// --- Rates ---------------------------------------------------------------------------

float PlayerEconomyRates::GetIncomeRate(int32_t resource, bool afterLostShare) const
{
    // The loss applies to each income but not to upkeep. With tax 10, upkeep 3, star base tax 2,
    // trade 8 and a loss of 0.25, credits come to 7.5 - 3 + 1.5 + 6 = 12. The computer players'
    // difficulty factor, which ApplyIncome adds, is not part of this rate.
    const float lost = afterLostShare ? player_.GetResearchFloatModifier(ResearchFloatModifier::IncomePercLost) : 0.0f;
    const auto income = [lost](float rate) { return rate - rate * lost; };
    switch (resource) {
    case kResourceCredits:
        return income(planetTaxIncomeRate) - planetUpkeepRate + income(starBaseTaxIncomeRate) +
               income(tradeNetworkIncomeRate);
    case kResourceMetal: return income(metalExtractionRate) + income(metalRefineryIncomeRate);
    case kResourceCrystal: return income(crystalExtractionRate) + income(crystalRefineryIncomeRate);
    default: return 0.0f;
    }
}

// A Price serves here to carry three rates a second. High upkeep can make the credits, and with
// them the whole value, negative.
float PlayerEconomyRates::GetIncomeValue() const
{
    return player_.economy.GetResourceValue(Price(GetIncomeRate(kResourceCredits, true),
                                                  GetIncomeRate(kResourceMetal, true),
                                                  GetIncomeRate(kResourceCrystal, true)));
}

// Reset has to come first, since the Add methods add to what is there. Their own order is free, as
// each writes rates that no other touches.
void PlayerEconomyRates::Update()
{
    Reset();
    AddPlanetTaxRates();
    AddTradeNetworkRate();
    AddStarBaseTaxRate();
    AddExtractionRates();
    AddRefineryRates();
}

void PlayerEconomyRates::AddPlanetTaxRates()
{
    for (Entity* planet : player_.entities.ownedPlanets) {
        const PlanetFeatures* features = FeaturesOf(planet);
        if (!features)
            continue;
        // The sign decides where a planet's result goes, and upkeep is stored as a positive
        // number: planets yielding 6 and -4 give a tax rate of 6 and an upkeep of 4. Netting them
        // to 2 would be wrong, because losses and difficulty apply to tax but not to upkeep.
        const float tax = PlanetResources::ComputeTaxIncome(features->resources.GetTaxIncomeInfo());
        if (tax > 0.0f)
            planetTaxIncomeRate += tax;
        else if (tax < 0.0f)
            planetUpkeepRate -= tax;
    }
}

void PlayerEconomyRates::AddTradeNetworkRate()
{
    // The income is asked of each port and summed; research losses are left to the readers of the
    // rate, as with the other rates.
    for (Entity* port : player_.entities.ownedTradePorts) {
        if (const ITradePort* facet = port->GetITradePort())
            tradeNetworkIncomeRate += facet->GetTradeIncome();
    }
}

void PlayerEconomyRates::AddStarBaseTaxRate()
{
    // A star base's "Population" upgrades are taxed as a planet's people
    // are, without the planet's allegiance, bonuses or speed.
    const float perPopulation = GetGameplayConstants().planet.baseTaxRatePerPopulation;
    const float research =
        ModifierToMultiplier(player_.GetResearchFloatModifier(ResearchFloatModifier::PopulationTaxRateAdjustment));
    for (Entity* starBase : player_.entities.ownedStarBases) {
        if (const IStarBase* facet = starBase->GetIStarBase()) {
            // With 200 people, 0.01 credits for each and a research multiplier of 1.2, a star base
            // adds 2.4 credits a second.
            const float people = facet->GetUpgradePropertyTotal(false, StarBaseUpgradePropertyType::Population);
            starBaseTaxIncomeRate += people * perPopulation * research;
        }
    }
}

// Walks the planets listed for extractors, a separate list from the owned planets used for tax,
// and names the player whose income is wanted.
void PlayerEconomyRates::AddExtractionRates()
{
    const Entity& self = player_.Self();
    for (Entity* planet : player_.entities.ownedResourceExtractorPlanets) {
        if (const PlanetFeatures* features = FeaturesOf(planet)) {
            metalExtractionRate += features->resources.GetResourceIncome(ResourceType::Metal, &self);
            crystalExtractionRate += features->resources.GetResourceIncome(ResourceType::Crystal, &self);
        }
    }
}

// Each refinery reports its own income for both resources. These rates stay apart from extraction
// because ApplyIncome scales extraction for computer players and not refinery income.
void PlayerEconomyRates::AddRefineryRates()
{
    for (Entity* refinery : player_.entities.ownedRefineries) {
        if (const IRefinery* facet = refinery->GetIRefinery()) {
            metalRefineryIncomeRate += facet->GetRefineryIncome(ResourceType::Metal);
            crystalRefineryIncomeRate += facet->GetRefineryIncome(ResourceType::Crystal);
        }
    }
}

// A new rate must be entered in this list; left out, it would keep its old sum and grow with every
// Update.
void PlayerEconomyRates::Reset()
{
    for (float* rate : {&planetTaxIncomeRate, &planetUpkeepRate, &starBaseTaxIncomeRate, &tradeNetworkIncomeRate,
                        &metalExtractionRate, &crystalExtractionRate, &metalRefineryIncomeRate,
                        &crystalRefineryIncomeRate})
        *rate = 0.0f;
}

} // namespace Tarv
