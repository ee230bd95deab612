/*
 * Runs one upgrade line of a planet, from purchase through building to completion or refund.
 * Buying charges the owner and raises queuedStageCount; build steps then move the progress of
 * stage currentStage + 1 forward, and at 1 that stage passes from the queue into currentStage.
 * Prices, times and population values are worked out on each call from the bound definition, the
 * callback and the planet's buffs, so none is stored. Bind must come first, since the code follows
 * its pointers untested. The home-planet rule runs after each stage gained and after a change of
 * owner.
 */
#include "facets/planets/PlanetUpgradePath.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/BuffCombatQueries.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/IPlayer.h"
#include "facets/ModifierRule.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PendingValue.h"
#include "facets/PlayerLookup.h"
#include "facets/PlayerMiscStat.h"
#include "facets/PlayerQueries.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "facets/planets/PlanetUpgrade.h"
#include "facets/planets/PlanetUpgradeCallback.h"
#include "facets/planets/PlanetUpgradeDef.h"
#include "foundation/CheckSum.h"
#include "foundation/GameClock.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tarv {

namespace {

float UpgradeNow()
{
    return static_cast<float>(GetGameTime());
}

// A NaN progress would fail the comparison with 1 at every step, so its stage would never
// complete.
float UpgradeFiniteOrZero(float value)
{
    return std::isfinite(value) ? value : 0.0f;
}

// Guards the ten-element level array: -1, the index of an unowned planet, and 10 both fail.
bool IsUpgradePlayerIndex(int32_t index)
{
    return index >= 0 && index < PlanetUpgradePath::kPlayerCount;
}

// Built on the first call and kept until the program ends, so GetStage can return a reference even
// for a number outside the path, such as -1.
const PlanetUpgradePathStageDef& NoUpgradeStage()
{
    static const PlanetUpgradePathStageDef stage;
    return stage;
}

// Indexed by the status value, so the order must stay that of PlanetUpgradeCanQueueStatus.
constexpr std::array<std::u16string_view, 7> kUpgradeCanQueueStringIds = {
    u"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_CANQUEUE",
    u"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_NOTOWNEDBYPLAYER",
    u"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_NOTENOUGHCREDITS",
    u"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_NOTENOUGHMETAL",
    u"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_NOTENOUGHCRYSTAL",
    u"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_LASTSTAGEUPGRADED",
    u"IDS_PLANETUPGRADEPATHCANQUEUENEXTSTAGESTATUS_LASTSTAGEQUEUED",
};

} // namespace

std::u16string_view GetPlanetUpgradeCanQueueStatusStringID(PlanetUpgradeCanQueueStatus status)
{
    // A negative status becomes a huge unsigned number, so one comparison rejects both ends.
    const auto index = static_cast<size_t>(status);
    return index < kUpgradeCanQueueStringIds.size() ? kUpgradeCanQueueStringIds[index] : std::u16string_view();
}

PlanetUpgradePath::PlayerLevels::PlayerLevels()
{
    // -1 marks a player without any level here; 0 is already a real level.
    std::fill(std::begin(values.items), std::end(values.items), -1);
}

// Keeps addresses only, so planet, callback and definition must outlive the path. currentStage and
// queuedStageCount are left as they are; a new path has both at 0.
void PlanetUpgradePath::Bind(Entity& planet, PlanetUpgradeCallback& callback, const PlanetUpgradePathDef& definition)
{
    planet_ = &planet;
    callback_ = &callback;
    definition_ = &definition;
    RestartProgress();
}

PlanetUpgradePathType PlanetUpgradePath::GetType() const
{
    return definition_->type;
}

int32_t PlanetUpgradePath::GetStageCount() const
{
    return definition_->stages.Count();
}

const PlanetUpgradePathStageDef& PlanetUpgradePath::GetStage(int32_t stage) const
{
    return stage >= 0 && stage < GetStageCount() ? definition_->stages[stage] : NoUpgradeStage();
}

IPlayer* PlanetUpgradePath::Owner() const
{
    return GetPlayerAtIndex(*planet_, OwnerIndex());
}

int32_t PlanetUpgradePath::OwnerIndex() const
{
    return GetEntityPlayerIndex(planet_);
}

float PlanetUpgradePath::BuffModifier(BuffEntityModifierType modifier) const
{
    return GetBuffModifierSum(*planet_, modifier);
}

// --- Levels -------------------------------------------------------------------

int32_t PlanetUpgradePath::GetQueuedStageCount(bool includePending) const
{
    return includePending ? SumWithPending(queuedStageCount, pendingQueueChanges) : queuedStageCount;
}

int32_t PlanetUpgradePath::GetHighestLevelReached(int32_t playerIndex) const
{
    return IsUpgradePlayerIndex(playerIndex) ? highestLevelReachedPerPlayer.values[playerIndex] : -1;
}

namespace {

// A path without stages reaches no fraction.
float UpgradeLevelFraction(int32_t level, int32_t stageCount)
{
    if (level < 0 || stageCount <= 0)
        return 0.0f;
    // A lone stage is also the last one, and the division below would be by 0.
    if (stageCount == 1)
        return 1.0f;
    return static_cast<float>(level) / static_cast<float>(stageCount - 1);
}

} // namespace

// For the owner, bought stages count as reached; for another player the highest level held here
// counts. With 5 stages, stage 1 plus 1 queued gives 2 / 4 = 0.5.
float PlanetUpgradePath::GetLevelFraction(int32_t playerIndex) const
{
    const int32_t level =
        playerIndex == OwnerIndex() ? currentStage + queuedStageCount : GetHighestLevelReached(playerIndex);
    return UpgradeLevelFraction(level, GetStageCount());
}

// Looks one stage past the owner's queue, capped at the last stage. For another player the result
// equals GetLevelFraction.
float PlanetUpgradePath::GetNextLevelFraction(int32_t playerIndex) const
{
    const int32_t level = playerIndex == OwnerIndex()
                              ? std::min(GetStageCount() - 1, currentStage + queuedStageCount + 1)
                              : GetHighestLevelReached(playerIndex);
    return UpgradeLevelFraction(level, GetStageCount());
}

// --- Price and time ---------------------------------------------------------------

Price PlanetUpgradePath::GetStagePrice(int32_t stage) const
{
    const Price& price = GetStage(stage).price;
    // Positive research lowers the factor, while a positive planet bonus or buff sum raises it.
    // Research 0.2, bonus -0.1 and no buff give 0.7, so 500 credits become 350. On an unowned
    // planet the buffs alone count.
    float research = 0.0f;
    float bonus = 0.0f;
    if (IsOwned()) {
        research = callback_->GetOwnerUpgradeCostAdjustment(GetType());
        bonus = callback_->GetFloatBonus(PlanetBonusFloatType::PlanetUpgradeBuildCostPerc);
    }
    // A linear factor, never below nothing: deep discounts make a stage
    // free, never paid out.
    float factor = BuffModifier(BuffEntityModifierType::PlanetUpgradeCost) + ((1.0f - research) + bonus);
    if (factor <= 0.0f)
        factor = 0.0f;
    return Price(price.credits * factor, price.metal * factor, price.crystal * factor);
}

float PlanetUpgradePath::GetStageBuildTime(int32_t stage) const
{
    float time = GetStage(stage).upgradeTime;
    if (IsOwned()) {
        // Both rates divide, so a build-rate factor of 1.5 alone turns 60 seconds into 40.
        time /= callback_->GetOwnerUpgradeBuildRateFactor(GetType());
        time /= ModifierToMultiplier(callback_->GetFloatBonus(PlanetBonusFloatType::PlanetUpgradeBuildRatePerc));
    }
    return time;
}

Price PlanetUpgradePath::GetNextStagePrice(bool includePending) const
{
    // The cap makes a full queue quote the last stage again instead of an empty definition.
    return GetStagePrice(std::min(GetStageCount() - 1, currentStage + GetQueuedStageCount(includePending) + 1));
}

Price PlanetUpgradePath::GetLastQueuedStagePrice(bool includePending) const
{
    // With an empty queue this is the price of the current stage.
    return GetStagePrice(currentStage + GetQueuedStageCount(includePending));
}

// --- Buying -------------------------------------------------------------------------

void PlanetUpgradePath::PostNamed(GameEventType type, std::u16string_view stringId) const
{
    PostGameEvent(GameEvent::Construct(type, FormatGameMessage(stringId, callback_->GetDisplayName()).View()));
}

bool PlanetUpgradePath::IsOwnedByPlayer() const
{
    return Owner() != nullptr;
}

// A path without stages stands at its last.
bool PlanetUpgradePath::IsLastStageUpgraded(bool postMessage) const
{
    const bool last = currentStage >= GetStageCount() - 1;
    if (last && postMessage)
        PostNamed(GameEventType::PlanetUpgradeAlreadyMaxLevel, u"IDS_GAMEMESSAGE_PLANETUPGRADEALREADYMAXLEVEL");
    return last;
}

bool PlanetUpgradePath::IsLastStageQueued(bool includePending, bool postMessage) const
{
    const bool last = currentStage + GetQueuedStageCount(includePending) >= GetStageCount() - 1;
    if (last && postMessage)
        PostNamed(GameEventType::PlanetUpgradeMaxLevelQueued, u"IDS_GAMEMESSAGE_PLANETUPGRADEMAXLEVELQUEUED");
    return last;
}

bool PlanetUpgradePath::CanAffordNextStage(bool includePending, bool postMessage) const
{
    const IPlayer* owner = Owner();
    // The same includePending picks the stage and goes to the player's test, so price and funds
    // are seen with the same commands counted.
    return owner && owner->CanAfford(GetNextStagePrice(includePending), includePending, postMessage);
}

PlanetUpgradeCanQueueStatus PlanetUpgradePath::GetCanQueueStatus(bool includePending, bool postMessage) const
{
    using enum PlanetUpgradeCanQueueStatus;
    if (!IsOwnedByPlayer())
        return NotOwnedByPlayer;
    // Both last-stage tests come before the price, because a full queue has no next stage to pay
    // for. A finished path meets both tests, so this one must come first to tell it from a path
    // whose last stage is still queued.
    if (IsLastStageUpgraded(postMessage))
        return LastStageUpgraded;
    if (IsLastStageQueued(includePending, postMessage))
        return LastStageQueued;
    if (CanAffordNextStage(includePending, postMessage))
        return CanQueue;
    // CanAfford answers only yes or no, so the resources are compared one by one to name the
    // shortage. If several are short, credits are reported before metal and metal before crystal.
    const Price price = GetNextStagePrice(includePending);
    if (callback_->GetOwnerResource(0, includePending) < price.credits)
        return NotEnoughCredits;
    if (callback_->GetOwnerResource(1, includePending) < price.metal)
        return NotEnoughMetal;
    if (callback_->GetOwnerResource(2, includePending) < price.crystal)
        return NotEnoughCrystal;
    return CanQueue;
}

int32_t PlanetUpgradePath::QueueNextStage()
{
    IPlayer* owner = Owner();
    // Without an owner nothing is charged or queued, and the level is returned unchanged.
    if (!owner)
        return currentStage + queuedStageCount;
    const int32_t stage = std::min(GetStageCount() - 1, currentStage + queuedStageCount + 1);
    owner->SpendPrice(ResourceChangeContext::LostToPlanetUpgradePurchase, GetStagePrice(stage));
    // Only a purchase into an empty queue restarts the progress; a later one must not reset the
    // stage under construction. The restart also clears queuedTimes, so the new time has to be
    // stored after it.
    if (queuedStageCount++ == 0)
        RestartProgress();
    // At stage 2 with the first purchase just counted, slot 2 + 1 - 1 = 2 takes the time of stage
    // 3.
    const int32_t slot = currentStage + queuedStageCount - 1;
    if (slot >= 0 && slot < kQueuedTimeCount)
        queuedTimes[slot] = UpgradeNow();
    return currentStage + queuedStageCount;
}

void PlanetUpgradePath::UnqueueLastStage(int32_t playerIndex)
{
    if (queuedStageCount <= 0)
        return;
    // Priced anew with the modifiers of this moment, while the count still includes the stage: at
    // stage 2 with 2 queued, stage 4 is refunded.
    const Price price = GetStagePrice(currentStage + queuedStageCount);
    float done = 0.0f;
    // A sole queued stage is the one under construction. Its progress must be read before the
    // restart zeroes it and before the count drops, since an empty queue shows 0. With more
    // queued, the last one has not been started and done stays 0.
    if (queuedStageCount == 1) {
        done = GetDisplayProgress(false);
        RestartProgress();
    }
    if (IPlayer* player = GetPlayerAtIndex(*planet_, playerIndex))
        player->RefundPrice(nullptr, price, done);
    --queuedStageCount;
}

// --- Building ---------------------------------------------------------------------

void PlanetUpgradePath::RestartProgress()
{
    prevQueuedPerc = nextQueuedPerc = 0.0f;
    // Equal times leave a span of 0, for which GetDisplayProgress returns 0 until the next build
    // step.
    prevQueuedTime = nextQueuedTime = UpgradeNow();
    std::fill(std::begin(queuedTimes.items), std::end(queuedTimes.items), 0.0f);
}

void PlanetUpgradePath::AdvanceStages(int32_t count)
{
    // No path has more stages than this, so further rounds would change
    // nothing.
    count = std::min(count, PlanetUpgradePathDef::kMaxStages);
    for (int32_t i = 0; i < count; ++i) {
        // At the last stage the level stays, but the highest level and the home-planet rule are
        // still applied.
        if (currentStage < GetStageCount() - 1)
            ++currentStage;
        const int32_t owner = OwnerIndex();
        if (IsUpgradePlayerIndex(owner)) {
            int32_t& highest = highestLevelReachedPerPlayer.values[owner];
            highest = std::max(highest, currentStage);
            ApplyHomePlanetRule(owner);
        }
    }
}

void PlanetUpgradePath::ApplyHomePlanetRule(int32_t playerIndex)
{
    if (GetType() != PlanetUpgradePathType::Home || playerIndex == -1 || !GetPlayerAtIndex(*planet_, playerIndex))
        return;
    Entity* home = callback_->GetHomePlanet(playerIndex);
    // At stage 0 the planet gives up the home role only if it holds it, so a home elsewhere stays
    // untouched.
    if (currentStage == 0) {
        if (home == planet_)
            callback_->SetHomePlanet(playerIndex, nullptr);
        return;
    }
    // A planet that is already home gains further levels without touching the player's other
    // planets.
    if (home == planet_)
        return;
    callback_->SetHomePlanet(playerIndex, planet_);
    const EntityList* owned = callback_->GetOwnedPlanets(playerIndex);
    if (!owned)
        return;
    for (Entity* other : *owned) {
        if (other == planet_ || GetEntityPlayerIndex(other) != playerIndex)
            continue;
        // DropHomeLevel does not run this rule itself, so the loop cannot re-enter it or disturb
        // the home just set.
        if (PlanetUpgrade* upgrade = callback_->GetPlanetUpgradeOf(*other))
            upgrade->GetPath(PlanetUpgradePathType::Home).DropHomeLevel();
    }
}

void PlanetUpgradePath::UpdateProgress(float dt)
{
    if (queuedStageCount <= 0)
        return;
    const float step = GetBuildStep(dt, GetStageBuildTime(currentStage + 1));
    // The old end becomes the new start, which gives GetDisplayProgress its interval.
    prevQueuedPerc = nextQueuedPerc;
    prevQueuedTime = nextQueuedTime;
    nextQueuedPerc += step;
    nextQueuedTime = UpgradeNow();
    // At most one stage completes per step, and the excess is dropped: 0.98 + 0.05 completes the
    // stage, but the next one starts at 0, not 0.03.
    if (nextQueuedPerc >= 1.0f)
        CompleteStage();
}

void PlanetUpgradePath::CompleteStage()
{
    AdvanceStages(1);
    --queuedStageCount;
    RestartProgress();
    // The path type is added to the number of the first statistic, so these PlayerMiscStat entries
    // must stand in the order of PlanetUpgradePathType.
    if (IPlayer* owner = Owner())
        owner->AddMiscStat(static_cast<int32_t>(PlayerMiscStat::PopulationPlanetUpgradesDone) +
                               static_cast<int32_t>(GetType()),
                           1.0f);
    const bool local = IsOwnedByLocalPlayer(planet_);
    // An artifact level skips the plain completion message; what it reveals, or that it reveals
    // nothing, is reported below.
    if (GetType() != PlanetUpgradePathType::ArtifactLevel) {
        if (local)
            PostNamed(GameEventType::PlanetUpgradeComplete, u"IDS_GAMEMESSAGE_PLANETUPGRADECOMPLETE");
        return;
    }
    const int32_t owner = OwnerIndex();
    const bool artifact = owner != -1 && callback_->TryDiscoverArtifact(owner);
    // Called whatever the artifact search returned, so one level can bring both. currentStage is
    // already the new level here.
    const bool bonus = callback_->NotifyBonusesAtLevel(currentStage);
    if (!artifact && !bonus && local)
        PostNamed(GameEventType::NothingDiscovered, u"IDS_GAMEMESSAGE_NOTHINGDISCOVERED");
}

float PlanetUpgradePath::GetDisplayProgress(bool includePending) const
{
    if (GetQueuedStageCount(includePending) <= 0)
        return 0.0f;
    const float span = nextQueuedTime - prevQueuedTime;
    if (span <= 0.0f)
        return 0.0f;
    // Linear between the last two steps: 0.40 at time 10.0 and 0.50 at 10.5 give 0.45 at 10.25.
    // From 10.5 on the cap holds 0.50, so the display never runs ahead of the last step.
    return prevQueuedPerc + (nextQueuedPerc - prevQueuedPerc) * std::min(1.0f, (UpgradeNow() - prevQueuedTime) / span);
}

void PlanetUpgradePath::OnOwnerChanged(int32_t oldOwnerIndex)
{
    // Refunds come before the level is reset, because currentStage is needed to tell which stages
    // were bought. Each round lowers the count by one, so the loop ends.
    if (oldOwnerIndex != -1) {
        while (queuedStageCount > 0)
            UnqueueLastStage(oldOwnerIndex);
    }
    currentStage = 0;
    // The entity must already report its new owner at this point; the old one is known only
    // through the parameter.
    const int32_t owner = OwnerIndex();
    if (IsUpgradePlayerIndex(owner)) {
        int32_t& highest = highestLevelReachedPerPlayer.values[owner];
        highest = std::max(highest, 0);
        // A player regains the artifact level it reached here before.
        if (GetType() == PlanetUpgradePathType::ArtifactLevel)
            currentStage = highest;
    }
    // Matters when the old owner was -1: the loop above was skipped, and the queue is dropped
    // without a refund.
    queuedStageCount = 0;
    RestartProgress();
    // The Home path now stands at stage 0, so the old owner loses this planet as home if it was
    // that.
    ApplyHomePlanetRule(oldOwnerIndex);
}

// --- Values -------------------------------------------------------------------------

PlanetPopulationInfo PlanetUpgradePath::GetPopulationInfo() const
{
    const PlanetUpgradePathStageDef& stage = GetCurrentStageDef();
    PlanetPopulationInfo info;
    info.maxPopulation = stage.maxPopulation;
    info.modifiedMaxPopulation = GetModifiedMaxPopulation(stage.maxPopulation);
    info.growthRate = stage.populationGrowthRate;
    // The growth modifiers multiply one after another instead of being summed; research and planet
    // bonus count only with an owner.
    const float buff = BuffModifier(BuffEntityModifierType::PlanetPopulationGrowthRate);
    info.modifiedGrowthRate = stage.populationGrowthRate * ModifierToMultiplier(buff);
    if (IsOwned()) {
        info.modifiedGrowthRate *=
            ModifierToMultiplier(OwnerResearchFloat(*planet_, ResearchFloatModifier::PopulationGrowthRateAdjustment));
        info.modifiedGrowthRate *=
            ModifierToMultiplier(callback_->GetFloatBonus(PlanetBonusFloatType::PopulationGrowthPerc));
    }
    return info;
}

float PlanetUpgradePath::GetModifiedMaxPopulation(float maxPopulation) const
{
    const float factor = IsOwned() ? callback_->GetOwnerPopulationCapFactor() : 1.0f;
    // The additive bonus escapes the owner's factor but not the buff: factor 1.2, base 100, bonus
    // 20 and buff 0.5 give (120 + 20) * 1.5 = 210.
    const float value = factor * maxPopulation + callback_->GetFloatBonus(PlanetBonusFloatType::AdditivePopulation);
    float buff = 1.0f + BuffModifier(BuffEntityModifierType::PlanetMaxPopulation);
    // Without this floor, a negative value times a negative factor would come out positive.
    if (buff < 0.0f)
        buff = 0.0f;
    return std::max(0.0f, value * buff);
}

// --- State ----------------------------------------------------------------------------

template <class Fields>
void PlanetUpgradePath::ArchiveFields(Fields& fields)
{
    // pendingQueueChanges is not in this list, so the local player's unexecuted commands enter
    // neither the saved state nor the check sum.
    fields(u"currentStage", currentStage);
    fields(u"queuedStageCount", queuedStageCount);
    fields(u"prevQueuedPerc", prevQueuedPerc);
    fields(u"prevQueuedTime", prevQueuedTime);
    fields(u"nextQueuedPerc", nextQueuedPerc);
    fields(u"nextQueuedTime", nextQueuedTime);
    fields(u"queuedTimesCount", u"queuedTime", queuedTimes);
    fields(u"highestLevelReachedPerPlayer", highestLevelReachedPerPlayer);
    if constexpr (Fields::kReading)
        RepairAfterRead();
}

TARV_ARCHIVE_FIELDS_READ_WRITE_SUM(PlanetUpgradePath)

void PlanetUpgradePath::RepairAfterRead()
{
    // Needs a bound definition. The floor of 0 covers a path without stages, where clamp would
    // otherwise get an upper bound below its lower one.
    const int32_t last = std::max(0, GetStageCount() - 1);
    currentStage = std::clamp(currentStage, 0, last);
    // Depends on currentStage being clamped first: with 5 stages, a saved stage 3 with 4 queued
    // keeps only 1.
    queuedStageCount = std::clamp(queuedStageCount, 0, last - currentStage);
    pendingQueueChanges.Clear();
    prevQueuedPerc = UpgradeFiniteOrZero(prevQueuedPerc);
    nextQueuedPerc = UpgradeFiniteOrZero(nextQueuedPerc);
    prevQueuedTime = UpgradeFiniteOrZero(prevQueuedTime);
    nextQueuedTime = UpgradeFiniteOrZero(nextQueuedTime);
    for (float& time : queuedTimes.items)
        time = UpgradeFiniteOrZero(time);
    for (int32_t& level : highestLevelReachedPerPlayer.values.items)
        level = std::clamp(level, -1, last);
}

} // namespace Tarv
