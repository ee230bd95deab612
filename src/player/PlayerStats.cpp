/*
 * Gathers a player's statistics from three directions. Resource changes are summed by cause and
 * read back as amounts, shares and text. Entities built and destroyed are sorted into counted
 * kinds, then added to the counts of the owner and, for a kill, of the killer's owner.
 * Miscellaneous values are either added up as events happen, while the game records statistics, or
 * overwritten by sampling the player's current state. The static methods find the player to update
 * themselves, so one call can change the statistics of several players.
 */
#include "player/PlayerStats.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/ResearchEnums.h"
#include "facets/TradeCombatQueries.h"
#include "facets/PerNormalPlayerArray.h"
#include "facets/planets/IPlanetConnection.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/ICapitalShipDefinition.h"
#include "facets/units/IFighterDefinition.h"
#include "facets/units/IFrigateDefinition.h"
#include "facets/units/ISquadDefinition.h"
#include "foundation/text/Format.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

// Each record the header marks as made elsewhere needs its line here.
TARV_ARCHIVED_RECORD_MADE_HERE(ResourceChangeTotals)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerEntityCounts)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerMiscStats)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerStats)

namespace {

bool IsResource(int32_t resource)
{
    return resource >= 0 && resource < kResourceCount;
}

// The kind its definition names, for the kinds that name one.
StatCountType SpecificStatCountType(EntityDef& definition)
{
    // The first kind of definition found decides. A definition of none of these kinds gives
    // Invalid, which GetStatCountTypes leaves out.
    if (const ICapitalShipDefinition* ship = definition.GetICapitalShipDefinition())
        return ship->statCountType;
    if (const IFrigateDefinition* frigate = definition.GetIFrigateDefinition())
        return frigate->statCountType;
    if (const ISquadDefinition* squad = definition.GetISquadDefinition())
        return squad->statCountType;
    if (const IFighterDefinition* fighter = definition.GetIFighterDefinition())
        return fighter->statCountType;
    if (const IPlanetModuleDefinition* module = definition.GetIPlanetModuleDefinition())
        return module->statCountType;
    return StatCountType::Invalid;
}

StatCountType GeneralStatCountType(const Entity& entity)
{
    using enum StatCountType;
    // Order matters for an entity that answers to more than one of these: it is counted under the
    // first match only, so a starbase is never also a general capital ship or module.
    if (entity.GetIStarBase())
        return AllStarbases;
    if (entity.GetICapitalShip())
        return AllCapitalShips;
    // A cargo ship stays out of the frigate total but is still counted under the kind its
    // definition names.
    if (entity.GetIFrigate())
        return IsCargoShip(entity) ? Invalid : AllFrigates;
    if (entity.GetISquad())
        return AllSquads;
    if (entity.GetIFighter())
        return AllFighters;
    if (entity.GetISpaceMine())
        return AllMines;
    if (entity.GetIPlanetModule())
        return AllModules;
    return Invalid;
}

// Calls visit on the count of each listed type. A type outside the enum's range is skipped, since
// it would index past the array.
template <class Visit>
void ForEachCount(PlayerEntityCounts::Counts& counts, const FixedVector<StatCountType, 3>& types, Visit visit)
{
    for (const StatCountType type : types) {
        const auto index = static_cast<int32_t>(type);
        if (index >= 0 && index < kStatCountTypeCount)
            visit(counts[index]);
    }
}

} // namespace

// Relies on the enum's order: the gain contexts must sit together, from GainedFromDebug up to just
// before LostToPlanetIncome. A gain placed outside that run would be treated as a loss by the
// shares and the lists.
bool IsGainContext(ResourceChangeContext context)
{
    return context >= ResourceChangeContext::GainedFromDebug && context < ResourceChangeContext::LostToPlanetIncome;
}

// --- Resource changes ----------------------------------------------------------

void ResourceChangeTotals::Record(int32_t resource, ResourceChangeContext context, float amount)
{
    const auto index = static_cast<int32_t>(context);
    if (!IsResource(resource) || index < 0 || index >= kResourceChangeContextCount)
        return;
    // The entry keeps no sign. A change of -30 adds 30 to its context and 30 to totalLost.
    const float magnitude = std::fabs(amount);
    contexts[resource][index] += magnitude;
    // The sign picks the total here, while GetContextShare picks it by context. Shares are
    // therefore meaningful only if gain contexts come with positive amounts and loss contexts with
    // negative ones. A zero takes the second branch and adds nothing.
    if (amount > 0.0f)
        totalGained[resource] += magnitude;
    else
        totalLost[resource] += magnitude;
}

void ResourceChangeTotals::Add(const ResourceChangeTotals& other)
{
    for (int32_t resource = 0; resource < kResourceCount; ++resource) {
        for (int32_t context = 0; context < kResourceChangeContextCount; ++context)
            contexts[resource][context] += other.contexts[resource][context];
        totalGained[resource] += other.totalGained[resource];
        totalLost[resource] += other.totalLost[resource];
    }
}

float ResourceChangeTotals::GetContextAmount(int32_t resource, ResourceChangeContext context) const
{
    const auto index = static_cast<int32_t>(context);
    // The range test comes first, so a bad resource or context reads as 0 instead of outside the
    // arrays.
    return IsResource(resource) && index >= 0 && index < kResourceChangeContextCount ? contexts[resource][index] : 0.0f;
}

float ResourceChangeTotals::GetContextShare(int32_t resource, ResourceChangeContext context) const
{
    if (!IsResource(resource))
        return 0.0f;
    // Entries hold magnitudes: a loss context is a share of the losses.
    const float total = IsGainContext(context) ? totalGained[resource] : totalLost[resource];
    // The zero test avoids dividing by an empty total. With 30 gained from one context out of 120
    // in all, the share is 0.25.
    return total == 0.0f ? 0.0f : GetContextAmount(resource, context) / total;
}

std::u16string ResourceChangeTotals::FormatContext(int32_t resource, ResourceChangeContext context) const
{
    const float amount = GetContextAmount(resource, context);
    if (amount == 0.0f)
        return u"-";
    // The amount is made into text first so that it can be padded to ten characters on the right,
    // which lines up the shares. An amount of 30 with a share of 0.25 gives "30", eight spaces of
    // padding, then " (25%)".
    return FormatString(u"%-10s (%s)", FormatString(u"%.0f", amount),
                        FormatString(u"%.0f%%", GetContextShare(resource, context) * 100.0f));
}

std::vector<ResourceChangeContext> ResourceChangeTotals::ListContexts(bool gains) const
{
    std::vector<ResourceChangeContext> listed;
    for (int32_t index = 0; index < kResourceChangeContextCount; ++index) {
        const auto context = static_cast<ResourceChangeContext>(index);
        if (IsGainContext(context) != gains)
            continue;
        for (int32_t resource = 0; resource < kResourceCount; ++resource) {
            if (contexts[resource][index] > 0.0f) {
                listed.push_back(context);
                // One changed resource is enough, and stopping here keeps a context from being
                // listed once per resource.
                break;
            }
        }
    }
    return listed;
}

// --- Entity counts -------------------------------------------------------------

FixedVector<StatCountType, 3> GetStatCountTypes(const Entity& entity)
{
    // The capacity of three is exactly the most that can be added: a specific kind, a general kind
    // and a module's slot kind. Another category would need a larger list here, in ForEachCount
    // and in the callers.
    FixedVector<StatCountType, 3> types;
    for (const StatCountType type : {SpecificStatCountType(*entity.definition), GeneralStatCountType(entity)}) {
        if (type != StatCountType::Invalid)
            types.PushBack(type);
    }
    if (const IPlanetModuleDefinition* module = entity.definition->GetIPlanetModuleDefinition()) {
        if (module->planetUpgradeSlotType == PlanetUpgradeSlotType::Civilian)
            types.PushBack(StatCountType::AllCivilianModules);
        else if (module->planetUpgradeSlotType == PlanetUpgradeSlotType::Tactical)
            types.PushBack(StatCountType::AllTacticalModules);
    }
    return types;
}

void PlayerStats::RecordEntityBuilt(const Entity& entity)
{
    // The counts changed belong to the entity's owner at the time of the call, so ownership must
    // be set before this runs.
    PlayerFacet* owner = GetOwnerPlayerFacet(&entity);
    if (!owner)
        return;
    PlayerEntityCounts& counts = owner->stats.playerEntityCounts;
    const FixedVector<StatCountType, 3> types = GetStatCountTypes(entity);
    ForEachCount(counts.built, types, [](int32_t& count) { ++count; });
    ForEachCount(counts.alive, types, [](int32_t& count) { ++count; });
}

void PlayerStats::RecordEntityDestroyed(const Entity& entity, const Entity* killer)
{
    // The kinds are worked out once, so the owner's loss and the killer's kill are entered under
    // the same ones.
    const FixedVector<StatCountType, 3> types = GetStatCountTypes(entity);
    PlayerFacet* owner = GetOwnerPlayerFacet(&entity);
    if (owner) {
        ForEachCount(owner->stats.playerEntityCounts.lost, types, [](int32_t& count) { ++count; });
        // Nothing stops this count from falling below zero, so it is right only if the entity was
        // earlier counted as alive for the same owner.
        ForEachCount(owner->stats.playerEntityCounts.alive, types, [](int32_t& count) { --count; });
    }
    PlayerFacet* killerOwner = GetOwnerPlayerFacet(killer);
    if (!killerOwner)
        return;
    // The kill counts even if the destroyed entity had no owner. Only the pirate statistic below
    // needs one.
    ForEachCount(killerOwner->stats.playerEntityCounts.killed, types, [](int32_t& count) { ++count; });
    if (owner && owner->ai.isPirateRaider)
        killerOwner->stats.AddMiscStat(PlayerMiscStat::PiratesKilled, 1.0f);
}

// --- Miscellaneous statistics ----------------------------------------------------

void PlayerStats::AddMiscStatForOwner(const Entity& entity, PlayerMiscStat stat, float amount)
{
    if (PlayerFacet* owner = GetOwnerPlayerFacet(&entity))
        owner->stats.AddMiscStat(stat, amount);
}

void PlayerStats::AddMiscStat(PlayerMiscStat stat, float amount)
{
    const auto index = static_cast<int32_t>(stat);
    const PlayerSystem* system = player_.System();
    // Events are dropped while the player has no system or the system is not recording. The two
    // update methods below write their values directly and do not pass through this test.
    if (index >= 0 && index < kPlayerMiscStatCount && system && system->recordsStatistics)
        playerMiscStats.values[index] += amount;
}

void PlayerStats::UpdateSampledMiscStats()
{
    using enum PlayerMiscStat;
    PlayerMiscStats& misc = playerMiscStats;
    const PlayerEconomy& economy = player_.economy;
    const PlayerEconomyRates& rates = player_.economyRates;
    // The part of income left after the research modifier. With a modifier of 0.25, an extraction
    // rate of 4 and a refinery rate of 2 are sampled as 3 + 1.5 = 4.5.
    const float kept = 1.0f - player_.GetResearchFloatModifier(ResearchFloatModifier::IncomePercLost);
    misc[CreditIncomeRate] = rates.GetIncomeRate(kResourceCredits, false);
    misc[MetalIncomeRate] = rates.metalExtractionRate * kept + rates.metalRefineryIncomeRate * kept;
    misc[CrystalIncomeRate] = rates.crystalExtractionRate * kept + rates.crystalRefineryIncomeRate * kept;
    misc[CreditsAvailable] = economy.GetResource(kResourceCredits, false);
    misc[MetalAvailable] = economy.GetResource(kResourceMetal, false);
    misc[CrystalAvailable] = economy.GetResource(kResourceCrystal, false);
    misc[PlanetsOwned] = static_cast<float>(player_.entities.ownedPlanets.Count());
    misc[PlanetPopulation] = economy.population;
    // Starts from the stored value, unlike the other samples, so the highest level survives the
    // loss of the ship that reached it.
    int32_t highest = static_cast<int32_t>(misc[HighestCapitalShipLevel]);
    for (const Entity* ship : player_.entities.ownedCapitalShips) {
        // Experience levels count from 0 and the statistic from 1, so a ship at level 0 gives 1.
        // Empty list entries are skipped.
        if (const ICapitalShip* facet = ship ? ship->GetICapitalShip() : nullptr)
            highest = std::max(highest, facet->GetExperienceLevel() + 1);
    }
    misc[HighestCapitalShipLevel] = static_cast<float>(highest);
    const PlayerEconomyShipSlots& slots = economy.shipSlots;
    misc[MaxShipSlots] = slots.maxSupplySlots;
    misc[UsedShipSlots] = slots.supplySlotsUsedByFrigates.value + slots.supplySlotsUsedByCapitalShips.value;
    misc[MaxCapitalShipSlots] = static_cast<float>(slots.maxCapitalShipSlots);
    const PlayerSystem* system = player_.System();
    misc[BountyOnHead] = system ? system->GetTotalBountyOnPlayer(player_.index, false) : 0.0f;
}

void PlayerStats::UpdateCulturePercentages(const PlayerSystem& players, const EntityList& connections)
{
    FloatPerNormalPlayerArray points;
    int32_t count = 0;
    for (const Entity* entity : connections) {
        const IPlanetConnection* connection = entity ? entity->GetIPlanetConnection() : nullptr;
        if (!connection)
            continue;
        // Only entities that really are connections count towards the whole, so other entries in
        // the list do not dilute the percentages.
        ++count;
        for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
            points[slot] += connection->playerCultureInfoFromA.records[slot].culturePoints;
            points[slot] += connection->playerCultureInfoFromB.records[slot].culturePoints;
        }
    }
    // Each end holds at most 100 points, so all of them is 100 a connection.
    const float whole = static_cast<float>(count) * 100.0f;
    // Without a connection the division below would be by zero, so the percentages from the last
    // update stay.
    if (!(whole > 0.0f))
        return;
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        // A slot without a player is passed over. A player without culture points is still
        // written, which brings an old percentage back to 0.
        if (PlayerFacet* player = GetPlayerFacet(players.GetNormalPlayer(slot)))
            player->stats.playerMiscStats[PlayerMiscStat::OverallCulturePercentage] = points[slot] / whole * 100.0f;
    }
}

} // namespace Tarv
