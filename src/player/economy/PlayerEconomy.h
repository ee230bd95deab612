#pragma once
// The player's economy: credits, metal and crystal with the reservations
// of its unexecuted commands, its supply and capital-ship slots, the bounty
// it has placed on the other players, the highest prices of what its race
// builds, its population and its market bucket; and the income rates the
// economy step recomputes once a second. Every facet that buys asks the
// owner's economy whether the price is affordable and then spends it; every
// change of a resource is recorded in the player's statistics under its
// cause.
//
// The rates are sums over the owned planets, trade ports, star bases and
// refineries, and the slots over the owned ships and the galaxy's ship
// builders: each term joins the step with the facet that carries it.

#include "archive/ArchiveFields.h"
#include "facets/PendingValue.h"
#include "facets/Price.h"
#include "facets/ResourceChangeContext.h"
#include "foundation/containers/FixedArray.h"
#include "facets/PerNormalPlayerArray.h"
#include "player/economy/PlayerMarketBucket.h"

#include <cstdint>

namespace Tarv {

class Entity;
class PlayerFacet;

template <class Fields, class T>
void ArchivePendingValue(Fields& fields, std::u16string_view label, PendingValue<T>& pending)
{
    fields(label, pending.value);
}

class PlayerEconomyShipSlots final : public ArchivedRecord<PlayerEconomyShipSlots> {
public:
    // Used by frigates plus used by capital ships.
    float GetSupplySlotsUsedByShips(bool includePending) const;
    // Every value 0; the reservations stay.
    void Reset();

    float maxSupplySlots = 0.0f;
    float maxQueuedSupplySlots = 0.0f;
    PendingFloat supplySlotsUsedByFrigateRequests;
    PendingFloat supplySlotsUsedByCapitalShipRequests;
    PendingFloat supplySlotsUsedByFrigates;
    PendingFloat supplySlotsUsedByCapitalShips;
    int32_t maxCapitalShipSlots = 0;
    int32_t maxQueuedCapitalShipSlots = 0;
    PendingInt usedCapitalShipSlots;
    PendingInt numFrigateRequests;
    PendingInt numCapitalShipRequests;

private:
    friend ArchivedRecord<PlayerEconomyShipSlots>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"maxSupplySlots", maxSupplySlots);
        fields(u"maxQueuedSupplySlots", maxQueuedSupplySlots);
        ArchivePendingValue(fields, u"supplySlotsUsedByFrigateRequests", supplySlotsUsedByFrigateRequests);
        ArchivePendingValue(fields, u"supplySlotsUsedByCapitalShipRequests", supplySlotsUsedByCapitalShipRequests);
        ArchivePendingValue(fields, u"supplySlotsUsedByFrigates", supplySlotsUsedByFrigates);
        ArchivePendingValue(fields, u"supplySlotsUsedByCapitalShips", supplySlotsUsedByCapitalShips);
        fields(u"maxCapitalShipSlots", maxCapitalShipSlots);
        fields(u"maxQueuedCapitalShipSlots", maxQueuedCapitalShipSlots);
        ArchivePendingValue(fields, u"usedCapitalShipSlots", usedCapitalShipSlots);
        ArchivePendingValue(fields, u"numFrigateRequests", numFrigateRequests);
        ArchivePendingValue(fields, u"numCapitalShipRequests", numCapitalShipRequests);
    }
};
// Read and Write are made in PlayerEconomy.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerEconomyShipSlots)

// The bounty this player has placed on each normal player, and how the
// bounty on this player has grown since it was last announced (presentation
// only, on the real-time clock, never saved).
class Bounty final : public ArchivedRecord<Bounty> {
public:
    // Seconds since program start.
    static constexpr float kLongPast = -120.0f;

    // The bounty on this player changed by the amount.
    void NoteChange(float change);

    FloatPerNormalPlayerArray amountOnPlayers;
    FixedArray<DynamicVector<float>, kNormalPlayerCount> pendingChanges;
    float lastIncreaseTime = kLongPast;
    float lastIncreaseTimeForAnnouncement = kLongPast;
    float increaseSinceAnnouncement = 0.0f;
    bool isAnnouncementPending = false;

private:
    friend ArchivedRecord<Bounty>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"amountOnPlayers", amountOnPlayers);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(Bounty)

class PlayerEconomy final : public ArchivedRecord<PlayerEconomy> {
public:
    static constexpr int32_t kModuleSlotKindCount = 2;

    explicit PlayerEconomy(PlayerFacet& player) : player_(player) {}

    // The held amount of a resource; 0 for a number outside the three.
    float GetResource(int32_t resource, bool includePending) const;
    // Adds a signed amount and records it under the context.
    void AddResource(int32_t resource, ResourceChangeContext context, float amount);
    // Whether the held amounts cover the price (an equal amount is enough);
    // with postMessage the first resource short is told to the local view.
    bool CanAfford(const Price& price, bool includePending, bool postMessage) const;
    // Pays without testing the balance, then the players who earn a share
    // of every purchase get theirs.
    void SpendPrice(ResourceChangeContext context, const Price& price);
    // What comes back for a purchase given up at a completed fraction (0 to
    // 1): the part not done in full, plus a salvage share of the part done.
    Price ComputeRefund(const Price& price, float completedFraction, const Entity* entity) const;
    void RefundPrice(const Entity* entity, const Price& price, float completedFraction);
    // Gives up to the held amount of one resource to another player.
    void GiveResources(int32_t resource, int32_t receiverIndex, float amount);

    // --- Valued at the market ---
    // Credits plus metal and crystal at what this player pays the market
    // for them now.
    float GetResourceValue(const Price& price) const;
    // Seconds until the held amounts cover the price at the current income
    // (with the lost share): the longest over the three resources. A
    // resource without income is covered at once when the market can make
    // up its shortfall (credits by selling the metal, or else the crystal,
    // the price does not need; metal or crystal by buying with the credits
    // left after the credit shortfall), and never otherwise (the largest
    // float).
    float GetTimeUntilAffordable(const Price& price) const;

    // --- Bounty ---
    // Places bounty on a player, from the credits held when asked.
    void PlaceBounty(int32_t targetIndex, float amount, bool payFromCredits);
    // Lowers the bounty on a player, never below 0.
    void ReduceBounty(int32_t targetIndex, float amount);
    float GetBountyOnPlayer(int32_t targetIndex, bool includePending) const;
    bool CanPlaceBountyOn(int32_t targetIndex) const;
    // Announces a grown bounty on this player to the local view when due.
    void CheckBountyAnnouncement();

    // The highest prices and slot costs of what the race builds: its
    // capital ships, the frigates of both pages and the planet modules of
    // both pages. Worked out when the galaxy builds its players.
    void ComputeHighestPrices();

    // --- The economy step ---
    // The slots this player may fill and fills.
    void UpdateShipSlots();
    // The sum of the owned planets' populations.
    void UpdatePopulation();
    // Income and upkeep for dt seconds at the current rates.
    void ApplyIncome(float dt);
    // The refineries' links to the extractors near them follow the owned
    // refineries and extractors while the galaxy holds a game (a load
    // brings its own): each owned refinery lists the player's extractors
    // at its planet and at the planets one connection away, and each of
    // their asteroids counts the refineries it feeds.
    void RebuildRefineryLinks();

    PendingFloat credits;
    PendingFloat metal;
    PendingFloat crystal;
    Bounty bounty;
    Price highestPurchasePrice;
    Price highestFrigatePrice;
    float highestCapitalShipSlotCost = 0.0f;
    float highestFrigateSlotCost = 0.0f;
    FixedArray<float, kModuleSlotKindCount> highestModuleSlotCosts;
    float population = 0.0f;
    PlayerEconomyShipSlots shipSlots;
    bool hasBuiltFirstCapitalShip = false;
    PlayerMarketBucket marketBucket{*this};

private:
    friend ArchivedRecord<PlayerEconomy>;
    // The supply and slots of this player's requests at every planet's and
    // star's ship builder.
    void AddShipRequestSlots();
    // Each owned capital ship and frigate that lasts holds its
    // "slotCount"; each such capital ship one capital-ship slot.
    void AddOwnedShipSlots();
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        ArchivePendingValue(fields, u"credits", credits);
        ArchivePendingValue(fields, u"metal", metal);
        ArchivePendingValue(fields, u"crystal", crystal);
        fields(u"shipSlots", shipSlots);
        fields(u"bounty", bounty);
        fields(u"highestPurchasePrice", highestPurchasePrice);
        fields(u"highestFrigatePrice", highestFrigatePrice);
        fields(u"highestCapitalShipSlotCost", highestCapitalShipSlotCost);
        fields(u"highestFrigateSlotCost", highestFrigateSlotCost);
        fields(u"type", u"HighestModuleSlotCostArray", highestModuleSlotCosts);
        fields(u"population", population);
        fields(u"marketBucket", marketBucket);
        fields(u"hasBuiltFirstCapitalShip", hasBuiltFirstCapitalShip);
    }

    PendingFloat* ResourceOf(int32_t resource);
    const PendingFloat* ResourceOf(int32_t resource) const;
    // The other occupied normal players' shares of credits spent (or, for
    // a negative amount, taken back).
    void PayDerivativeCredits(float creditsSpent);
    // The amount after the player's IncomePercLost.
    float LostShare(float amount) const;
    // Whether the market makes up the shortfall of a resource without
    // income from what the price leaves of the others.
    bool MarketCovers(int32_t resource, const Price& price, float creditShortfall, float shortfall) const;
    void AnnounceBountyIncrease();

    PlayerFacet& player_;
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerEconomy)

// The income and upkeep rates of the last economy step, per second.
class PlayerEconomyRates final : public ArchivedRecord<PlayerEconomyRates> {
public:
    explicit PlayerEconomyRates(PlayerFacet& player) : player_(player) {}

    // Credits: planet tax - upkeep + star-base tax + trade; metal or
    // crystal: extraction + refinery income; with the lost share each
    // income term after the player's IncomePercLost; 0 for another number.
    float GetIncomeRate(int32_t resource, bool afterLostShare) const;
    // The three rates with the lost share, valued as a price at the market
    // (PlayerEconomy::GetResourceValue).
    float GetIncomeValue() const;
    // Every rate from 0 again, in the economy step's order: the owned
    // planets' tax (a negative tax is upkeep), the trade ports' income, the
    // star bases' tax, the extraction at the planets holding the player's
    // extractors, and the refineries' income.
    void Update();
    void Reset();

    float planetTaxIncomeRate = 0.0f;
    float planetUpkeepRate = 0.0f;
    float starBaseTaxIncomeRate = 0.0f;
    float tradeNetworkIncomeRate = 0.0f;
    float metalExtractionRate = 0.0f;
    float crystalExtractionRate = 0.0f;
    float metalRefineryIncomeRate = 0.0f;
    float crystalRefineryIncomeRate = 0.0f;

private:
    friend ArchivedRecord<PlayerEconomyRates>;
    void AddPlanetTaxRates();
    void AddTradeNetworkRate();
    void AddStarBaseTaxRate();
    void AddExtractionRates();
    void AddRefineryRates();

    // Trade before star base.
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"planetTaxIncomeRate", planetTaxIncomeRate);
        fields(u"planetUpkeepRate", planetUpkeepRate);
        fields(u"tradeNetworkIncomeRate", tradeNetworkIncomeRate);
        fields(u"starBaseTaxIncomeRate", starBaseTaxIncomeRate);
        fields(u"metalExtractionRate", metalExtractionRate);
        fields(u"crystalExtractionRate", crystalExtractionRate);
        fields(u"metalRefineryIncomeRate", metalRefineryIncomeRate);
        fields(u"crystalRefineryIncomeRate", crystalRefineryIncomeRate);
    }

    PlayerFacet& player_;
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerEconomyRates)

} // namespace Tarv
