/*
 * Samples the figures of the occupied player slots at a fixed tick period into a ring of recent
 * samples, and hands them out by slot, sample and statistic. Sample has the players refresh their
 * miscellaneous figures, then adds resource changes, entity counts and those figures into one row
 * of floats per slot, in GameStatType order. The rows also widen a running minimum and maximum,
 * which do not shrink again until Reset. The ring can be archived whole, or reduced to its newest
 * sample for a saved game; a separate stats file holds the newest row of each occupied slot.
 */
#include "game/stats/GameStats.h"

#include "archive/FileArchiveSystem.h"
#include "files/FolderTable.h"
#include "foundation/text/Format.h"
#include "galaxy/Galaxy.h"
#include "platform/Clock.h"
#include "player/PlayerFacet.h"
#include "player/setup/PlayerSetup.h"

#include <array>

namespace Tarv {

namespace {

using Stat = GameStatType;
using Context = ResourceChangeContext;

// Which statistic a resource change context fills for credits and for
// metal; crystal's lie 15 after metal's. Invalid: not sampled.
struct ContextStats {
    Context context;
    Stat credits;
    Stat metal;
};

// Holds because the metal and crystal runs list the same entries in the same order:
// MetalGainedFromRefineryShips is 20, CrystalGainedFromRefineryShips 35.
constexpr int32_t kCrystalAfterMetal = 15;

// Rows may share a statistic, which then gets their sum: seven contexts, from cargo ship killing
// to stealing, end in CreditsGainedFromOther. An Invalid metal cell drops the crystal amount too.
// The size must match the rows, because spare rows would be zero, and statistic 0 is
// CreditIncomeRate.
constexpr std::array<ContextStats, 24> kContextStats = {{
    {Context::GainedFromPlanetIncome, Stat::CreditsGainedFromPlanetIncome, Stat::Invalid},
    {Context::GainedFromCargoShip, Stat::CreditsGainedFromTradeShips, Stat::MetalGainedFromRefineryShips},
    {Context::GainedFromPlayerTransfer, Stat::CreditsGainedFromPlayerTransfer, Stat::MetalGainedFromPlayerTransfer},
    {Context::GainedFromStockMarketPurchase, Stat::CreditsGainedFromStockMarket, Stat::MetalGainedFromStockMarket},
    {Context::GainedFromStockMarketBucketPurchase, Stat::CreditsGainedFromStockMarketBucket, Stat::Invalid},
    {Context::GainedFromResourceAsteroid, Stat::Invalid, Stat::MetalGainedFromResourceAsteroid},
    {Context::GainedFromCargoShipKilling, Stat::CreditsGainedFromOther, Stat::Invalid},
    {Context::GainedFromBountyRewarded, Stat::CreditsGainedFromOther, Stat::MetalGainedFromOther},
    {Context::GainedFromBuff, Stat::CreditsGainedFromOther, Stat::MetalGainedFromOther},
    {Context::GainedFromCreditTransferDerivatives, Stat::CreditsGainedFromOther, Stat::MetalGainedFromOther},
    {Context::GainedFromRefund, Stat::CreditsGainedFromOther, Stat::MetalGainedFromOther},
    {Context::GainedFromSalvage, Stat::CreditsGainedFromOther, Stat::MetalGainedFromOther},
    {Context::GainedFromStealing, Stat::CreditsGainedFromOther, Stat::MetalGainedFromOther},
    {Context::LostToPlanetIncome, Stat::CreditsLostToPlanetIncome, Stat::Invalid},
    {Context::LostToPlayerTransfer, Stat::CreditsLostToPlayerTransfer, Stat::MetalLostToPlayerTransfer},
    {Context::LostToBountyIncrease, Stat::CreditsLostToBountyIncrease, Stat::Invalid},
    {Context::LostToStockMarketPurchase, Stat::CreditsLostToStockMarket, Stat::MetalLostToStockMarket},
    {Context::LostToStockMarketBucket, Stat::Invalid, Stat::MetalLostToStockMarketBucket},
    {Context::LostToShipPurchase, Stat::CreditsLostToShipPurchase, Stat::MetalLostToShipPurchase},
    {Context::LostToModulePurchase, Stat::CreditsLostToModulePurchase, Stat::MetalLostToModulePurchase},
    {Context::LostToPlanetUpgradePurchase, Stat::CreditsLostToPlanetUpgradePurchase,
     Stat::MetalLostToPlanetUpgradePurchase},
    {Context::LostToResearchSubjectPurchase, Stat::CreditsLostToResearchSubjectPurchase,
     Stat::MetalLostToResearchSubjectPurchase},
    {Context::LostToCapitalShipLevelPurchase, Stat::CreditsLostToCapitalShipLevelPurchase, Stat::Invalid},
    {Context::LostToStarBaseUpgradePurchase, Stat::CreditsLostToStarBaseUpgradePurchase,
     Stat::MetalLostToStarBaseUpgradePurchase},
}};
// Stealing is the "Other" loss of every resource.
constexpr ContextStats kStealingLoss = {Context::LostToStealing, Stat::CreditsLostToOther, Stat::MetalLostToOther};

// The general kinds whose existing, lost and destroyed counts fill three
// statistics each, from AllSquadsBuilt on.
constexpr std::array<StatCountType, 7> kGeneralKinds = {
    StatCountType::AllSquads,    StatCountType::AllFighters, StatCountType::AllFrigates, StatCountType::AllCapitalShips,
    StatCountType::AllStarbases, StatCountType::AllModules,  StatCountType::AllMines,
};

// The miscellaneous figures m0 .. m7 and where they go; m8 is not
// sampled, m9 .. m43 fill the statistics from PlanetsDestroyed on.
constexpr std::array<Stat, 8> kFirstMiscStats = {
    Stat::CreditIncomeRate, Stat::CreditsAvailable, Stat::MetalIncomeRate,  Stat::MetalAvailable,
    Stat::CrystalIncomeRate, Stat::CrystalAvailable, Stat::PlanetsAcquiredWithColonization, Stat::PlanetsOwned,
};
constexpr int32_t kFirstRunMisc = 9;

// Invalid is dropped here, so callers can pass table cells without a check of their own.
void Add(GameStats::StatValues& values, Stat stat, float amount)
{
    if (stat != Stat::Invalid)
        values[stat] += amount;
}

Stat Offset(Stat stat, int32_t by)
{
    // Invalid has to pass through unchanged: with the distance added it would no longer be
    // Invalid, and Add would use it as an index.
    return stat == Stat::Invalid ? stat : static_cast<Stat>(static_cast<int32_t>(stat) + by);
}

void AddResources(GameStats::StatValues& values, const ResourceChangeTotals& totals)
{
    auto addRow = [&](const ContextStats& row) {
        Add(values, row.credits, totals.GetContextAmount(kResourceCredits, row.context));
        Add(values, row.metal, totals.GetContextAmount(kResourceMetal, row.context));
        Add(values, Offset(row.metal, kCrystalAfterMetal), totals.GetContextAmount(kResourceCrystal, row.context));
    };
    for (const ContextStats& row : kContextStats)
        addRow(row);
    // Kept out of the table but added the same way: credits go to 17, metal to 32, and crystal, 15
    // further, to 47.
    addRow(kStealingLoss);
}

// The stat-count type of a "...Built" statistic past the general kinds.
StatCountType CountTypeOfBuilt(Stat stat)
{
    // "FrigateScoutBuilt" becomes "FrigateScout", which is looked up by name. The ending is cut by
    // length without being checked, so only names that end in "Built" may come here.
    std::u16string_view name = EnumName(stat);
    name.remove_suffix(std::u16string_view(u"Built").size());
    return EnumFromName<StatCountType>(name);
}

// Relies on the enumeration's order twice: first for three neighbours per general kind, then for
// the unbroken run of "...Built" names. The "Built" statistics take the count of those alive, so
// they can fall from one sample to the next.
void AddEntities(GameStats::StatValues& values, const PlayerEntityCounts& counts)
{
    int32_t stat = static_cast<int32_t>(Stat::AllSquadsBuilt);
    for (const StatCountType kind : kGeneralKinds) {
        const auto type = static_cast<int32_t>(kind);
        values.values[stat++] += static_cast<float>(counts.alive[type]);
        values.values[stat++] += static_cast<float>(counts.lost[type]);
        values.values[stat++] += static_cast<float>(counts.killed[type]);
    }
    // After seven kinds of three, stat is 48 + 21 = 69, SquadCombatBuilt; the loop goes on from
    // there and includes ModuleUtilityBuilt, 105.
    for (; stat <= static_cast<int32_t>(Stat::ModuleUtilityBuilt); ++stat) {
        const StatCountType type = CountTypeOfBuilt(static_cast<Stat>(stat));
        // A name without a matching count type leaves its statistic as it was instead of indexing
        // the counts with Invalid.
        if (type != StatCountType::Invalid)
            values.values[stat] += static_cast<float>(counts.alive[static_cast<int32_t>(type)]);
    }
}

void AddMisc(GameStats::StatValues& values, const PlayerMiscStats& misc)
{
    for (int32_t m = 0; m < static_cast<int32_t>(kFirstMiscStats.size()); ++m)
        values[kFirstMiscStats[m]] += misc.values[m];
    // From here figure and statistic advance together: m9 goes to 111, m10 to 112, and m43 to 145,
    // UserActions, the last entry. A figure added to the player needs a statistic at the same
    // place, or the index runs past the array.
    int32_t stat = static_cast<int32_t>(Stat::PlanetsDestroyed);
    for (int32_t m = kFirstRunMisc; m < kPlayerMiscStatCount; ++m)
        values.values[stat++] += misc.values[m];
}

// Both ends are included; a first after last gives an empty list.
std::vector<Stat> Range(Stat first, Stat last)
{
    std::vector<Stat> stats;
    for (int32_t stat = static_cast<int32_t>(first); stat <= static_cast<int32_t>(last); ++stat)
        stats.push_back(static_cast<Stat>(stat));
    return stats;
}

std::vector<Stat> Join(std::initializer_list<std::vector<Stat>> parts)
{
    std::vector<Stat> joined;
    for (const std::vector<Stat>& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// The numbers are positions in the GameStatType list and are cast without a check.
std::vector<Stat> Ids(std::initializer_list<int32_t> ids)
{
    std::vector<Stat> stats;
    for (const int32_t id : ids)
        stats.push_back(static_cast<Stat>(id));
    return stats;
}

// Null for an empty slot, and the callers also test the result for an occupied one. The slot must
// be within the setup's slots.
PlayerFacet* SampledPlayer(const Galaxy& galaxy, int32_t slot)
{
    if (!galaxy.Players().GetPlayerSetup().slots[slot].IsOccupied())
        return nullptr;
    return GetPlayerFacet(galaxy.GetPlayerEntity(slot));
}

} // namespace

// Values are stored by name, not by index, so a renamed statistic gets another label in the file.
void GameStats::StatValues::Read(Archive& archive)
{
    for (int32_t stat = 0; stat < kGameStatTypeCount; ++stat)
        archive.ReadFloat(EnumName(static_cast<Stat>(stat)), values[stat]);
}

void GameStats::StatValues::Write(Archive& archive)
{
    for (int32_t stat = 0; stat < kGameStatTypeCount; ++stat)
        archive.WriteFloat(EnumName(static_cast<Stat>(stat)), values[stat]);
}

namespace {

// These labels are part of the file layout, and their order ties a block to its slot.
constexpr std::array<std::u16string_view, GameStats::kSlotCount> kSlotLabels = {u"P0", u"P1", u"P2", u"P3", u"P4",
                                                                                  u"P5", u"P6", u"P7", u"P8", u"P9"};

} // namespace

void GameStats::StatValuesForPlayers::Read(Archive& archive)
{
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        archive.ReadObject(kSlotLabels[slot], players[slot]);
}

void GameStats::StatValuesForPlayers::Write(Archive& archive)
{
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        archive.WriteObject(kSlotLabels[slot], players[slot]);
}

// Defined here so that the class declaration needs only the name; the fixed capacity bounds the
// memory however long the game lasts.
struct GameStats::SampleRing final : FixedLoopVector<StatValuesForPlayers, kKeptSamples> {};

// Reset also runs for a new object because the culture maximum does not start at the default.
GameStats::GameStats() : samples_(std::make_unique<SampleRing>())
{
    Reset();
}

// Defaulted here and not in the class, since deleting the ring needs its complete type.
GameStats::~GameStats() = default;

void GameStats::Reset()
{
    firstSampleTime = 0.0f;
    samples_->Clear();
    minSampledStats = StatValues();
    maxSampledStats = StatValues();
    // Culture is a percentage, so its range covers the full 100 from the start, even while the
    // sampled values are low.
    maxSampledStats[Stat::OverallCulturePercentage] = 100.0f;
}

// Only ever extends the range, so minimum and maximum cover values whose samples have already left
// the ring.
void GameStats::Widen(const StatValues& values)
{
    for (int32_t stat = 0; stat < kGameStatTypeCount; ++stat) {
        minSampledStats.values[stat] = std::min(minSampledStats.values[stat], values.values[stat]);
        maxSampledStats.values[stat] = std::max(maxSampledStats.values[stat], values.values[stat]);
    }
}

void GameStats::Sample(Galaxy& galaxy, int32_t tick)
{
    // Other ticks return before the galaxy is touched. Tick 0 divides evenly and is sampled.
    if (tick % kSampleTickPeriod != 0)
        return;
    // A pass of its own, so that the miscellaneous figures of all players are refreshed before the
    // first row is built.
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        if (PlayerFacet* player = SampledPlayer(galaxy, slot))
            player->stats.UpdateSampledMiscStats();
    }
    StatValuesForPlayers sample;
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
        const PlayerFacet* player = SampledPlayer(galaxy, slot);
        // The slot keeps a default row, so slot numbers stay valid as indices, and that row does
        // not widen the ranges.
        if (!player)
            continue;
        StatValues& values = sample.players[slot];
        AddResources(values, player->stats.resourceChangeTotals);
        AddEntities(values, player->stats.playerEntityCounts);
        AddMisc(values, player->stats.playerMiscStats);
        Widen(values);
    }
    // A true result is taken to mean that the oldest sample made way, so the time of the first
    // kept sample moves on by one interval.
    if (samples_->PushBack(sample))
        firstSampleTime += kSampleInterval;
}

std::u16string_view GameStats::GetStatName(GameStatType stat)
{
    const auto index = static_cast<int32_t>(stat);
    // The range is checked first because the argument may be Invalid or a number cast to the type.
    return index < 0 || index >= kGameStatTypeCount ? std::u16string_view() : EnumName(stat);
}

std::u16string GameStats::GetStatStringId(GameStatType stat)
{
    const auto index = static_cast<int32_t>(stat);
    if (index < 0 || index >= kGameStatTypeCount)
        return {};
    return u"IDS_GameStat_" + std::u16string(EnumName(stat));
}

// Returns the statistics of a page in a fixed order, and an empty list for a page outside 0 to 8.
// Page 0, for example, starts with 0 and 106, CreditIncomeRate and CreditsAvailable. The raw ids
// have to be gone over whenever the enumeration's order changes.
std::vector<GameStatType> GameStats::GetPageStats(int32_t page)
{
    switch (page) {
    case 0:
        return Ids({0, 106, 1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 3, 8});
    case 1:
        return Ids({18, 107, 19, 20, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32, 21, 24});
    case 2:
        return Ids({33, 108, 34, 35, 37, 38, 40, 41, 42, 43, 44, 45, 46, 47, 36, 39});
    case 3:
        // Ship slots, 124 and 125, and all frigates, 54, come before the single frigate types, 72
        // to 85; the squads and fighters follow.
        return Join({Ids({124, 125, 54}), Range(Stat::FrigateColonyBuilt, Stat::FrigateMineLayerBuilt),
                     Ids({48, 69, 70, 71, 51})});
    case 4:
        return Join({Ids({126, 121, 122, 123, 57}), Range(Stat::CapitalShipBattleshipBuilt, Stat::CapitalShipUtility2Built)});
    case 5:
        return Ids({63, 60, 66, 98, 97, 93, 92, 94, 95, 103, 104, 96, 99, 100, 101, 102, 105, 91});
    case 6:
        return Join({Ids({110, 109, 111, 112, 113}),
                     Range(Stat::PopulationPlanetUpgradesDone, Stat::InfrastructurePlanetUpgradesDone)});
    case 7:
        // The killed counts come first, then pirates, 114, then shield, hull and bombing damage
        // done, 119, 117 and 115, and the same three taken, 120, 118 and 116.
        return Ids({62, 50, 53, 56, 59, 65, 68, 114, 119, 117, 115, 120, 118, 116});
    case 8:
        return Join({Range(Stat::OverallCulturePercentage, Stat::FleetResearchUpgradesDone), Ids({141, 127, 128}),
                     Range(Stat::QuestsReceived, Stat::UserActions)});
    default:
        return {};
    }
}

int32_t GameStats::SampleCount() const
{
    return samples_->Count();
}

// An index out of range gives 0 and not an error, so a caller cannot tell a missing sample from a
// sampled 0.
float GameStats::GetSampledValue(int32_t slot, int32_t sampleIndex, GameStatType stat) const
{
    const auto index = static_cast<int32_t>(stat);
    if (slot < 0 || slot >= kSlotCount || index < 0 || index >= kGameStatTypeCount || sampleIndex < 0 ||
        sampleIndex >= samples_->Count())
        return 0.0f;
    return samples_->At(sampleIndex).players[slot].values[index];
}

float GameStats::GetMostRecentValue(int32_t slot, GameStatType stat) const
{
    // With no samples the index is -1, which GetSampledValue answers with 0.
    return GetSampledValue(slot, samples_->Count() - 1, stat);
}

void GameStats::WriteMostRecent(Archive& archive)
{
    float time = kSampleInterval * static_cast<float>(samples_->Count());
    archive.WriteFloat(u"firstSampleTime", time);
    // With an empty ring a default sample is written, so the block is present either way and
    // ReadMostRecent can always expect it.
    StatValuesForPlayers newest = samples_->IsEmpty() ? StatValuesForPlayers() : samples_->Back();
    archive.WriteObject(u"mostRecentStats", newest);
}

void GameStats::ReadMostRecent(Archive& archive)
{
    // The ring stays empty after this: the stored sample only widens the ranges, so SampleCount is
    // 0 and GetMostRecentValue gives 0 until the next Sample.
    Reset();
    archive.ReadFloat(u"firstSampleTime", firstSampleTime);
    StatValuesForPlayers newest;
    archive.ReadObject(u"mostRecentStats", newest);
    for (const StatValues& values : newest.players)
        Widen(values);
}

// Unlike WriteMostRecent, this keeps the ring itself and the stored ranges. ReadAll reads the same
// four labels in the same order.
void GameStats::WriteAll(Archive& archive)
{
    archive.WriteFloat(u"firstSampleTime", firstSampleTime);
    archive.WriteObject(u"minSampledStats", minSampledStats);
    archive.WriteObject(u"maxSampledStats", maxSampledStats);
    archive.WriteObject(u"sampledStats", *samples_);
}

void GameStats::ReadAll(Archive& archive)
{
    // Clears old samples and ranges before the archive's values replace them.
    Reset();
    archive.ReadFloat(u"firstSampleTime", firstSampleTime);
    archive.ReadObject(u"minSampledStats", minSampledStats);
    archive.ReadObject(u"maxSampledStats", maxSampledStats);
    archive.ReadObject(u"sampledStats", *samples_);
}

// Returns the path of the written file, or an empty string when it could not be opened or closed
// properly.
std::u16string GameStats::WritePlayerStatsFile(const Galaxy& galaxy) const
{
    const Platform::CalendarTime now = Platform::LocalCalendarTime();
    // Month, day, hour and minute take two digits each: 7 March, 14:05 gives
    // "PlayerStats-03071405.stats".
    const std::u16string path =
        FormatString(u"%s/%s%s%02d%02d%02d%02d%s", GetFolderPath(kFolderStats), u"PlayerStats", u"-", now.month, now.day,
                     now.hour, now.minute, u".stats");
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForWrite(path, false, false);
    if (!archive)
        return {};
    const PlayerSetup& setup = galaxy.Players().GetPlayerSetup();
    // The test for an empty ring guards Back() below; without samples the file is still created,
    // but with no player in it.
    for (int32_t slot = 0; slot < kSlotCount && !samples_->IsEmpty(); ++slot) {
        if (!setup.slots[slot].IsOccupied())
            continue;
        StatValues newest = samples_->Back().players[slot];
        // The label is the player's name from the setup, not the slot label used in saves.
        archive->WriteObject(setup.slots[slot].name.View(), newest);
    }
    return files.Close(archive) ? path : std::u16string();
}

} // namespace Tarv
