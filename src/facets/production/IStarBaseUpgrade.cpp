/*
 * Runs one upgrade line of a star base, from queueing a stage to finishing it. Callers ask
 * GetCanQueueNextStageStatus first, then QueueNextStage takes the price and raises the queued
 * count. Update advances the stage just above the current one, and when it is done CompleteStage
 * moves the current stage up, the count drops by one and the progress starts again. The current
 * stage and the queued count are the state that prices, limits and value are worked out from, so
 * their sum has to stay within the definition's stages. Loading enforces that limit.
 */
#include "facets/production/IStarBaseUpgrade.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PendingValue.h"
#include "facets/PlayerMiscStat.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/production/IStarBase.h"
#include "facets/production/IStarBaseDef.h"
#include "facets/production/IStarBaseUpgradeDef.h"
#include "files/StringSystem.h"
#include "foundation/ErrorReport.h"
#include "foundation/GameClock.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Tarv {

namespace {

// Indexed by the numeric value of CanQueueNextStageStatus, so the entries must stay in the enum's
// order.
constexpr std::array<const char16_t*, 8> kStatusStringIds = {
    u"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_CANQUEUE",
    u"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_NOTENOUGHCREDITS",
    u"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_NOTENOUGHMETAL",
    u"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_NOTENOUGHCRYSTAL",
    u"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_NOTENOUGHUPGRADEPOINTS",
    u"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_LASTSTAGEUPGRADED",
    u"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_LASTSTAGEQUEUED",
    u"IDS_ISTARBASEUPGRADECANQUEUENEXTSTAGESTATUS_RESEARCHNEEDED",
};

// The queue and progress times are taken from this one clock, so they can be subtracted from each
// other.
float GameSecondsNow()
{
    return static_cast<float>(GetGameTime());
}

// The part of the price in one resource alone.
Price OnlyResource(const Price& price, int32_t resource)
{
    // Any resource other than credits or metal takes the crystal branch. A price of 400 credits
    // and 100 metal asked for metal gives 100 metal and leaves the other fields at their defaults.
    Price part;
    switch (resource) {
    case kResourceCredits: part.credits = price.credits; break;
    case kResourceMetal: part.metal = price.metal; break;
    default: part.crystal = price.crystal; break;
    }
    return part;
}

} // namespace

const char16_t* GetCanQueueNextStageStatusStringID(CanQueueNextStageStatus status)
{
    // A negative status becomes a huge unsigned index, so the single comparison below rejects both
    // ends of the range.
    const auto index = static_cast<size_t>(status);
    return index < kStatusStringIds.size() ? kStatusStringIds[index] : nullptr;
}

// Members are initialised in declaration order, and prevQueuedTime_ is declared before
// nextQueuedTime_, which copies it here. The owner and the definition are held by reference and
// must outlive the facet.
IStarBaseUpgrade::IStarBaseUpgrade(Entity& owner, const IStarBaseUpgradeDef& definition)
    : owner_(owner), definition_(definition), prevQueuedTime_(GameSecondsNow()), nextQueuedTime_(prevQueuedTime_)
{
}

std::span<ResearchPrerequisite> IStarBaseUpgrade::GetResearchPrerequisites()
{
    // The cast is needed because the span hands out mutable elements while the definition is
    // const. Pending changes are left out, and a definition without stages gives an empty span.
    auto* stage = const_cast<StarBaseUpgradeStageDef*>(GetNextStageDef(false));
    return stage ? stage->researchPrerequisites.Span() : std::span<ResearchPrerequisite>();
}

// --- Stages ---------------------------------------------------------------------

int32_t IStarBaseUpgrade::GetStageCount() const
{
    return definition_.stages.Count();
}

const StarBaseUpgradeStageDef* IStarBaseUpgrade::GetStageDef(int32_t stage) const
{
    return stage >= 0 && stage < GetStageCount() ? &definition_.stages[stage] : nullptr;
}

float IStarBaseUpgrade::GetStageProperty(int32_t stage, StarBaseUpgradePropertyType type) const
{
    const StarBaseUpgradeStageDef* def = GetStageDef(stage);
    return def ? def->GetProperty(type) : 0.0f;
}

int32_t IStarBaseUpgrade::GetQueuedStageCount(bool includePending) const
{
    return includePending ? SumWithPending(queuedStageCount_, pendingQueueChanges) : queuedStageCount_;
}

int32_t IStarBaseUpgrade::GetNextStage(bool includePending) const
{
    // Held to the last stage, so a full queue answers the last stage again: of 4 stages, current 1
    // with 1 queued gives 3, and with 2 queued still gives 3. Callers must therefore ask
    // IsLastStageQueued separately. With no stages this is -1, for which GetStageDef answers null.
    return std::min(currentStage_ + GetQueuedStageCount(includePending) + 1, GetStageCount() - 1);
}

const StarBaseUpgradeStageDef* IStarBaseUpgrade::GetNextStageDef(bool includePending) const
{
    return GetStageDef(GetNextStage(includePending));
}

Price IStarBaseUpgrade::GetNextStagePrice(bool includePending) const
{
    const StarBaseUpgradeStageDef* stage = GetNextStageDef(includePending);
    return stage ? stage->price : Price();
}

Price IStarBaseUpgrade::GetLastQueuedStagePrice(bool includePending) const
{
    // Current 1 with 2 queued prices stage 3. With nothing queued this is the price of the current
    // stage, which is why UnqueueLastStage tests the count before asking.
    const StarBaseUpgradeStageDef* stage = GetStageDef(currentStage_ + GetQueuedStageCount(includePending));
    return stage ? stage->price : Price();
}

float IStarBaseUpgrade::GetRunningStageQueueTime() const
{
    // The running stage is currentStage_ + 1, and QueueNextStage files a stage's time one slot
    // below the stage, hence the index currentStage_.
    return currentStage_ >= 0 && currentStage_ < kQueuedTimeCount ? queuedTimes_[currentStage_] : 0.0f;
}

IStarBase* IStarBaseUpgrade::StarBaseFacet() const
{
    return starBase_ ? starBase_->GetIStarBase() : nullptr;
}

// The player is looked up through the star base at each call rather than kept. The answer can be
// null, and the callers here test for it.
IPlayer* IStarBaseUpgrade::OwnerPlayer() const
{
    Entity* player = GetEntityPlayer(starBase_);
    return player ? player->GetIPlayer() : nullptr;
}

// --- Progress -------------------------------------------------------------------

float IStarBaseUpgrade::GetUpgradeProgress(bool includePending) const
{
    if (GetQueuedStageCount(includePending) <= 0)
        return 0.0f;
    const float span = nextQueuedTime_ - prevQueuedTime_;
    // After a reset both times are equal, so this test avoids a division by zero and reports 0.
    if (span <= 0.0f)
        return 0.0f;
    // The cap keeps the result from running past the last step's value when game time has moved on
    // since.
    const float since = std::min(1.0f, (GameSecondsNow() - prevQueuedTime_) / span);
    return prevQueuedPerc_ + (nextQueuedPerc_ - prevQueuedPerc_) * since;
}

float IStarBaseUpgrade::GetStageUpgradeTime(int32_t stage) const
{
    const StarBaseUpgradeStageDef* def = GetStageDef(stage);
    if (!def)
        return 0.0f;
    // Before a star base is set, the owner supplies the build speed and the body scalar is 1.
    const Entity* base = starBase_ ? starBase_ : &owner_;
    const IStarBase* facet = StarBaseFacet();
    const float bodyScalar = facet ? facet->GetOrbitBodyBuildTimeScalar() : 1.0f;
    // The scalar lengthens the time and the speed factor shortens it: 60 at scalar 1.5 and factor
    // 2 gives 45.
    return def->upgradeTime * bodyScalar / GetBuildSpeedFactor(*base);
}

void IStarBaseUpgrade::Update(float dt)
{
    if (queuedStageCount_ <= 0 || IsLastStageUpgraded(false))
        return;
    // Research lost since the stage was queued holds it where it is.
    if (!AreNextStagePrerequisitesMet(true, false, false))
        return;
    const float step = GetBuildStep(dt, GetStageUpgradeTime(currentStage_ + 1));
    // The last step becomes the start of the new interval before the new end is written; the other
    // order would lose the start that GetUpgradeProgress interpolates from.
    prevQueuedPerc_ = nextQueuedPerc_;
    prevQueuedTime_ = nextQueuedTime_;
    nextQueuedPerc_ += step;
    nextQueuedTime_ = GameSecondsNow();
    if (nextQueuedPerc_ < 1.0f)
        return;
    // One call finishes at most one stage. Progress beyond 1 is dropped by the reset, so 0.95 plus
    // a step of 0.1 does not carry 0.05 into the next stage.
    CompleteStage();
    --queuedStageCount_;
    ResetProgress();
    if (IPlayer* player = OwnerPlayer())
        player->AddMiscStat(static_cast<int32_t>(PlayerMiscStat::StarbaseUpgradesDone), 1.0f);
}

void IStarBaseUpgrade::CompleteStage()
{
    IStarBase* facet = StarBaseFacet();
    if (!facet) {
        currentStage_ = std::min(currentStage_ + 1, GetStageCount() - 1);
        return;
    }
    // The totals have to be taken before the stage moves, since ApplyTotalsChange is given them as
    // the state to compare with.
    const StarBaseTotals before = facet->TakeTotals();
    if (currentStage_ < GetStageCount() - 1)
        ++currentStage_;
    facet->ApplyTotalsChange(before);
}

void IStarBaseUpgrade::ResetProgress()
{
    prevQueuedPerc_ = 0.0f;
    nextQueuedPerc_ = 0.0f;
    prevQueuedTime_ = GameSecondsNow();
    nextQueuedTime_ = prevQueuedTime_;
    // This clears the queue times as well, so a time that has to survive must be written after the
    // reset.
    queuedTimes_ = {};
}

// --- Queue ----------------------------------------------------------------------

void IStarBaseUpgrade::PostRefusal(bool postMessage, GameEventType type, const char16_t* stringId,
                                   bool nameStarBase) const
{
    if (!postMessage)
        return;
    // The upgrade is named by its next stage, pending changes counted.
    std::u16string_view name;
    if (nameStarBase) {
        // Without a star base the name stays empty and the message is still posted.
        if (const IStarBase* facet = StarBaseFacet())
            name = facet->GetDisplayName();
    } else if (const StarBaseUpgradeStageDef* stage = GetNextStageDef(true)) {
        name = GetStringSystem().GetString(stage->nameStringID.View());
    }
    // The formatted message is a temporary that lives until the end of this statement, so its view
    // may be passed on here but not stored.
    PostGameEvent(GameEvent::ConstructWithFocusEntity(type, FormatGameMessage(stringId, name).View(), starBase_));
}

bool IStarBaseUpgrade::HasEnoughUpgradePoints(bool postMessage, bool includePending) const
{
    const IStarBase* facet = StarBaseFacet();
    if (!facet)
        return false;
    // Strictly less, because the stage asked about needs a free point: 7 used of 8 passes, 8 of 8
    // is refused. Having no star base is refused above without a message.
    if (facet->GetUpgradePointsUsed(true, includePending) < facet->GetStarBaseDef().maxUpgradeLevelCount)
        return true;
    PostRefusal(postMessage, GameEventType::StarBaseUpgradeNotEnoughUpgradePoints,
                u"IDS_GAMEMESSAGE_STARBASEUPGRADENOTENOUGHUPGRADEPOINTS", true);
    return false;
}

bool IStarBaseUpgrade::IsLastStageUpgraded(bool postMessage) const
{
    if (currentStage_ != GetStageCount() - 1)
        return false;
    PostRefusal(postMessage, GameEventType::StarBaseUpgradeAlreadyMaxLevel,
                u"IDS_GAMEMESSAGE_STARBASEUPGRADEALREADYMAXLEVEL", false);
    return true;
}

bool IStarBaseUpgrade::IsLastStageQueued(bool postMessage, bool includePending) const
{
    // Also true when the last stage is reached and nothing is queued, so IsLastStageUpgraded has
    // to be asked first to tell the two apart. Of 4 stages, current 1 with 2 queued makes 3, the
    // last.
    if (currentStage_ + GetQueuedStageCount(includePending) != GetStageCount() - 1)
        return false;
    PostRefusal(postMessage, GameEventType::StarBaseUpgradeMaxLevelQueued,
                u"IDS_GAMEMESSAGE_STARBASEUPGRADEMAXLEVELQUEUED", false);
    return true;
}

bool IStarBaseUpgrade::CanAffordNextStage(bool includePending, bool postMessage) const
{
    const IPlayer* player = OwnerPlayer();
    return player && player->CanAfford(GetNextStagePrice(includePending), includePending, postMessage);
}

bool IStarBaseUpgrade::AreNextStagePrerequisitesMet(bool forRunningStage, bool postMessage,
                                                    bool includePending) const
{
    const IPlayer* player = OwnerPlayer();
    if (!player)
        return false;
    // For the running stage the queue is ignored and the stage above the current one is tested, or
    // the current one at the end of the line.
    const int32_t stage = forRunningStage ? (IsLastStageUpgraded(false) ? currentStage_ : currentStage_ + 1)
                                          : GetNextStage(includePending);
    const StarBaseUpgradeStageDef* def = GetStageDef(stage);
    // A stage outside the definition has no prerequisites and counts as met, whereas a missing
    // owner has already failed.
    return !def || player->ArePrerequisitesMet(def->researchPrerequisites, !forRunningStage, postMessage);
}

CanQueueNextStageStatus IStarBaseUpgrade::GetCanQueueNextStageStatus(bool postMessage, bool includePending) const
{
    using enum CanQueueNextStageStatus;
    // Each test returns as soon as it fails, so a refusal from an earlier one keeps the later ones
    // from posting theirs.
    if (!HasEnoughUpgradePoints(postMessage, includePending))
        return NotEnoughUpgradePoints;
    if (IsLastStageUpgraded(postMessage))
        return LastStageUpgraded;
    if (IsLastStageQueued(postMessage, includePending))
        return LastStageQueued;
    if (CanAffordNextStage(includePending, postMessage))
        return AreNextStagePrerequisitesMet(false, postMessage, includePending) ? CanQueue : ResearchNeeded;
    const IPlayer* player = OwnerPlayer();
    const Price price = GetNextStagePrice(includePending);
    for (const int32_t resource : {kResourceCredits, kResourceMetal, kResourceCrystal}) {
        // Messages are off here because CanAffordNextStage was already given the chance to post
        // one. The sum below relies on the resource constants counting from 0 as credits, metal,
        // crystal, in step with statuses 1 to 3.
        if (!player || !player->CanAfford(OnlyResource(price, resource), includePending, false))
            return static_cast<CanQueueNextStageStatus>(static_cast<int32_t>(NotEnoughCredits) + resource);
    }
    // Short of the whole price though of no one resource alone (no owner
    // answers): the first resource is named, so nothing is queued.
    return NotEnoughCredits;
}

void IStarBaseUpgrade::QueueNextStage()
{
    // The price must be taken before the count rises; afterwards GetNextStagePrice would answer
    // for the stage after this one.
    if (IPlayer* player = OwnerPlayer())
        player->SpendPrice(ResourceChangeContext::LostToStarBaseUpgradePurchase, GetNextStagePrice(false));
    ++queuedStageCount_;
    // Only the first queued stage starts the progress afresh; a later one must not disturb the
    // running stage. The reset also has to come before the time is stored below, or it would erase
    // it.
    if (queuedStageCount_ == 1)
        ResetProgress();
    // With current 1 and the count now 2, the stage queued is 3 and its slot is 2.
    const int32_t slot = currentStage_ + queuedStageCount_ - 1;
    if (slot >= 0 && slot < kQueuedTimeCount)
        queuedTimes_[slot] = GameSecondsNow();
}

void IStarBaseUpgrade::UnqueueLastStage(int32_t playerIndex)
{
    // Nothing queued, nothing to give back: the count never goes below 0.
    if (queuedStageCount_ <= 0)
        return;
    const Price price = GetLastQueuedStagePrice(false);
    float done = 0.0f;
    // The last queued stage is the running one only when it is alone, so otherwise done stays 0
    // and the running stage keeps its progress. Progress is read before the reset clears it.
    if (queuedStageCount_ == 1) {
        done = GetUpgradeProgress(false);
        ResetProgress();
    }
    // The refund goes to the player of the given index, not to OwnerPlayer. If that player is not
    // found the stage is still removed.
    if (starBase_ && starBase_->galaxy) {
        if (Entity* player = starBase_->galaxy->GetPlayerEntity(playerIndex); player && player->GetIPlayer())
            player->GetIPlayer()->RefundPrice(starBase_, price, done);
    }
    --queuedStageCount_;
}

Price IStarBaseUpgrade::GetValue() const
{
    Price value;
    const int32_t held = std::min(currentStage_ + queuedStageCount_, GetStageCount() - 1);
    const float left = 1.0f - GetUpgradeProgress(false);
    for (int32_t stage = 0; stage <= held; ++stage) {
        const StarBaseUpgradeStageDef* def = GetStageDef(stage);
        // With current 1, 2 queued and progress 0.25, stages 0, 1 and 3 count in full and stage 2
        // at 0.75 of its price.
        if (def)
            value = value + (stage == currentStage_ + 1 ? def->price * left : def->price);
    }
    return value;
}

// --- Saved state ------------------------------------------------------------------

template <class Fields>
void IStarBaseUpgrade::ArchiveState(Fields& fields)
{
    ArchiveNestedEntityReference(fields, u"starBase", starBase_);
    fields(u"currentStage", currentStage_);
    fields(u"queuedStageCount", queuedStageCount_);
    fields(u"prevQueuedPerc", prevQueuedPerc_);
    fields(u"prevQueuedTime", prevQueuedTime_);
    fields(u"nextQueuedPerc", nextQueuedPerc_);
    fields(u"nextQueuedTime", nextQueuedTime_);
    fields(u"queuedTimesCount", u"queuedTime", queuedTimes_);
    // The check runs after the fields are read, and is compiled only for field types that read.
    if constexpr (Fields::kReading)
        CheckLoadedStages();
}

void IStarBaseUpgrade::CheckLoadedStages()
{
    // The stage and the queue index the definition's stages.
    const int32_t last = std::max(GetStageCount() - 1, 0);
    if (currentStage_ < 0 || currentStage_ > last || queuedStageCount_ < 0 ||
        currentStage_ + queuedStageCount_ > last) {
        ReportError(u"StarBaseUpgrade: the saved stage %d with %d queued is outside the %d stages; held to them\n",
                    currentStage_, queuedStageCount_, GetStageCount());
        // The stage is clamped first so that last - currentStage_ cannot be negative, which
        // std::clamp needs for its upper bound. Of 4 stages, a saved 2 with 3 queued becomes 2
        // with 1 queued.
        currentStage_ = std::clamp(currentStage_, 0, last);
        queuedStageCount_ = std::clamp(queuedStageCount_, 0, last - currentStage_);
    }
}

TARV_SUMMED_STATE(IStarBaseUpgrade)

} // namespace Tarv
