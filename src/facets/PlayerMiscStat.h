#pragma once
// The player's miscellaneous statistics, by index: the values the game's
// statistics sample, some kept as running sums that facets add to (through
// IPlayer::AddMiscStat), the others sampled from the player's state.

#include <cstdint>

namespace Tarv {

enum class PlayerMiscStat : int32_t {
    CreditIncomeRate,
    CreditsAvailable,
    MetalIncomeRate,
    MetalAvailable,
    CrystalIncomeRate,
    CrystalAvailable,
    PlanetsAcquiredWithColonization,
    PlanetsOwned,
    // Kept, but not carried into the game statistics.
    PlanetsLost,
    PlanetsDestroyed,
    PlanetsExplored,
    PlanetPopulation,
    PiratesKilled,
    PlanetBombingDamageDone,
    PlanetBombingDamageTaken,
    HullDamageDone,
    HullDamageTaken,
    ShieldDamageDone,
    ShieldDamageTaken,
    HighestCapitalShipLevel,
    CapitalShipExperience,
    CapitalShipLevelsPurchased,
    MaxShipSlots,
    UsedShipSlots,
    MaxCapitalShipSlots,
    BountyOnHead,
    ChosenAsPirateAttackTarget,
    OverallCulturePercentage,
    CombatResearchUpgradesDone,
    DefenseResearchUpgradesDone,
    NonCombatResearchUpgradesDone,
    ArtifactResearchUpgradesDone,
    FleetResearchUpgradesDone,
    PopulationPlanetUpgradesDone,
    CivilianModulesPlanetUpgradesDone,
    TacticalModulesPlanetUpgradesDone,
    HomePlanetUpgradesDone,
    ArtifactLevelPlanetUpgradesDone,
    InfrastructurePlanetUpgradesDone,
    StarbaseUpgradesDone,
    QuestsReceived,
    QuestsCompleted,
    QuestsFailed,
    UserActions,
};

constexpr int32_t kPlayerMiscStatCount = static_cast<int32_t>(PlayerMiscStat::UserActions) + 1;
static_assert(kPlayerMiscStatCount == 44);

} // namespace Tarv
