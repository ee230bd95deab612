/*
 * Scores the occupied normal players against each other and writes values and places into their
 * ranking records. The constructor picks the players once; Update then tallies research points,
 * values and places the nine measures, and only then scores the groups, since those scores are
 * built from measure places. Places come from AssignPlaces, which sorts by the stored value, so a
 * type's values must be written for every ranked player before it is called.
 */
#include "player/PlayerRankings.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/PlayerMiscStat.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/production/IResearchSubject.h"
#include "facets/production/IResearchSubjectDefinition.h"
#include "facets/units/ICapitalShip.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tarv {

namespace {

constexpr int32_t kArtifactResearchPoints = 10;
constexpr float kTacticalPointsPerStarBase = 30.0f;

// Needs a player with a facet; the constructor admits no other.
PlayerRanking& RankingOf(Entity* player)
{
    return GetPlayerFacet(player)->ranking;
}

// A value that is no number (damaged saved statistics) ranks last.
float RankKey(Entity* player, int32_t type)
{
    // Ordered comparisons with NaN are all false, which would upset both the sort and the place
    // count; several such players tie at minus infinity.
    const float value = RankingOf(player).records[type].value;
    return std::isnan(value) ? -std::numeric_limits<float>::infinity() : value;
}

// Weighs modules by the slots they take, not by their number: tactical modules of 2 and 5 slots
// and one star base give 2 + 5 + 30 = 37.
float TacticalModuleValue(const PlayerEntities& owned)
{
    float value = 0.0f;
    for (Entity* module : owned.ownedPlanetModules) {
        const IPlanetModuleDefinition* definition = module->definition->GetIPlanetModuleDefinition();
        if (definition && definition->planetUpgradeSlotType == PlanetUpgradeSlotType::Tactical)
            value += definition->planetUpgradeSlotCount;
    }
    return value + kTacticalPointsPerStarBase * static_cast<float>(owned.ownedStarBases.Count());
}

} // namespace

PlayerRankings::PlayerRankings(const PlayerSystem& players)
{
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        Entity* player = players.GetNormalPlayer(slot);
        if (player && GetPlayerFacet(player) && players.IsSlotOccupied(slot))
            rankedPlayers_.PushBack(player);
    }
}

void PlayerRankings::GatherResearchPoints(const PlayerFacet& player)
{
    // The clamp keeps an unplaced player's -1 inside the table; GetRankingValue clamps the same
    // way, so both reach the same entry.
    PlayerRankingValueCache& entry = cache_[std::clamp(player.index, 0, kNormalPlayerCount - 1)];
    // Cleared before the early return, so a player out of the game keeps no points from an earlier
    // pass.
    entry = {};
    if (player.IsOutOfGame())
        return;
    for (Entity* subjectEntity : player.research.subjects) {
        const IResearchSubject* subject = subjectEntity->GetIResearchSubject();
        if (!subject)
            continue;
        const IResearchSubjectDefinition& definition = subject->GetDefinition();
        if (definition.researchField == ResearchField::Artifact) {
            // An artifact counts only once owned, and then on both sides, so lacking one costs
            // nothing: 5 of 20 levels is 0.25, and with one artifact 15 of 30 is 0.5.
            if (subject->GetArtifactOwnershipCount() >= 1) {
                entry.researchPointsPossible += kArtifactResearchPoints;
                entry.researchPointsReached += kArtifactResearchPoints;
            }
        } else {
            entry.researchPointsPossible += definition.maxNumResearchLevels;
            entry.researchPointsReached += subject->GetEffectiveLevel();
        }
    }
}

float PlayerRankings::GetRankingValue(int32_t type, const Entity& playerEntity) const
{
    const PlayerFacet* player = GetPlayerFacet(&playerEntity);
    if (!player)
        return 0.0f;
    const PlayerEntities& owned = player->entities;
    const PlayerEconomy& economy = player->economy;
    const PlayerEconomyRates& rates = player->economyRates;
    switch (static_cast<PlayerRankingType>(type)) {
    case PlayerRankingType::CapitalShip: {
        int32_t levels = 0;
        for (Entity* ship : owned.ownedCapitalShips) {
            if (const ICapitalShip* capital = ship->GetICapitalShip())
                levels += capital->GetExperienceLevel();
        }
        return static_cast<float>(levels);
    }
    case PlayerRankingType::Fleet:
        return economy.shipSlots.supplySlotsUsedByFrigates.value + economy.shipSlots.supplySlotsUsedByCapitalShips.value;
    case PlayerRankingType::TacticalModule: return TacticalModuleValue(owned);
    case PlayerRankingType::Culture: return player->stats.playerMiscStats[PlayerMiscStat::OverallCulturePercentage];
    case PlayerRankingType::PlanetsOwned: return static_cast<float>(owned.ownedPlanets.Count());
    case PlayerRankingType::Research: {
        // Reads what GatherResearchPoints stored, so that must have run for this player first.
        const PlayerRankingValueCache& entry = cache_[std::clamp(player->index, 0, kNormalPlayerCount - 1)];
        return entry.researchPointsPossible < 1 ? 0.0f
                                                : static_cast<float>(entry.researchPointsReached) /
                                                      static_cast<float>(entry.researchPointsPossible);
    }
    // Each income after the lost share; upkeep is not subtracted.
    case PlayerRankingType::CreditIncome:
        return rates.GetIncomeRate(kResourceCredits, true) + rates.planetUpkeepRate;
    case PlayerRankingType::MetalIncome: return rates.GetIncomeRate(kResourceMetal, true);
    case PlayerRankingType::CrystalIncome: return rates.GetIncomeRate(kResourceCrystal, true);
    // Groups land here too; Update scores them itself.
    default: return 0.0f;
    }
}

void PlayerRankings::Update()
{
    const int32_t count = rankedPlayers_.Count();
    for (Entity* player : rankedPlayers_)
        GatherResearchPoints(*GetPlayerFacet(player));
    for (int32_t type = PlayerRanking::kFirstMeasure; type < PlayerRanking::kRankingCount; ++type) {
        for (Entity* player : rankedPlayers_)
            RankingOf(player).records[type].value = GetRankingValue(type, *player);
        AssignPlaces(type);
    }
    for (Entity* player : rankedPlayers_) {
        PlayerRanking& ranking = RankingOf(player);
        for (int32_t group = 0; group < PlayerRanking::kGroupCount; ++group) {
            int32_t score = 0;
            // Each member gives the number of ranked players minus the place: with 4 players,
            // places 1, 2 and 2 give 3 + 2 + 2 = 7.
            for (PlayerRankingType member : PlayerRanking::GetSubRankings(group))
                score += count - ranking[member].number;
            ranking.records[group].value = static_cast<float>(score);
        }
    }
    for (int32_t group = 0; group < PlayerRanking::kGroupCount; ++group)
        AssignPlaces(group);
}

void PlayerRankings::AssignPlaces(int32_t type)
{
    // The first sorted entry is read below, so there must be at least one player.
    if (rankedPlayers_.Count() == 0)
        return;
    // A stable insertion sort, largest first: a few players, and no
    // buffer to allocate.
    sorted_.Clear();
    for (Entity* player : rankedPlayers_)
        sorted_.PushBack(player);
    for (int32_t index = 1; index < sorted_.Count(); ++index) {
        Entity* player = sorted_[index];
        const float key = RankKey(player, type);
        int32_t at = index;
        // Strictly less, so equal values keep their slot order.
        for (; at > 0 && RankKey(sorted_[at - 1], type) < key; --at)
            sorted_[at] = sorted_[at - 1];
        sorted_[at] = player;
    }
    int32_t place = 1;
    float current = RankKey(sorted_[0], type);
    for (Entity* player : sorted_) {
        const float value = RankKey(player, type);
        // Ties share a place and none is skipped after them: 9, 7, 7, 4 become 1, 2, 2, 3, with 3
        // as the last place.
        if (value < current) {
            ++place;
            current = value;
        }
        RankingOf(player).records[type].number = place;
    }
    // A loop of its own, as the last place is known only once the sorted players have been walked
    // to the end.
    for (Entity* player : rankedPlayers_)
        RankingOf(player).records[type].lowestNumber = place;
}

} // namespace Tarv
