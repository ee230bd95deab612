/*
 * Carries one research subject through its levels: they are queued and paid for, advanced with
 * time, completed, and read out as modifier values. GetCanQueueUpgradeStatus answers whether one
 * more may be queued, QueueUpgrade takes the price, ProgressUpgrade advances the level at the head
 * of the queue, and CompleteUpgradeLevel counts it and has the owning player recompute its
 * modifiers. The level researched is kept apart from the effective level, which is 0 while labs
 * the subject depends on are missing. Artifacts take their level from an ownership count instead.
 */
#include "facets/production/IResearchSubject.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/IPlayer.h"
#include "facets/ModifierRule.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PendingValue.h"
#include "facets/PlayerMiscStat.h"
#include "facets/ResearchFieldInfo.h"
#include "facets/constants/GameOptions.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/production/IResearchSubjectDefinition.h"
#include "foundation/CheckSum.h"
#include "foundation/GameClock.h"
#include "foundation/Timer.h"

#include <algorithm>
#include <vector>

namespace Tarv {

namespace {

float GameSeconds()
{
    return static_cast<float>(GetGameTime());
}

std::u16string_view DisplayNameOf(const IResearchSubjectDefinition& definition)
{
    return View(GetStringSystem().GetString(definition.nameStringID.View()));
}

// The display name of the race's first module of a lab type; empty when
// the race has none or it names no text.
std::u16string_view ModuleDisplayName(const IPlayer& player, PlanetModuleRoleType type)
{
    const EntityDefName* name = player.GetFirstModuleOfType(type);
    EntityDefCallback* definitions = GetEntityDefCallback();
    if (!name || !definitions)
        return {};
    EntityDefName lookup = *name;
    EntityDef* definition = definitions->FindDefinition(lookup);
    const IPlanetModuleDefinition* module = definition ? definition->GetIPlanetModuleDefinition() : nullptr;
    return module ? View(GetStringSystem().GetString(module->nameStringID.View())) : std::u16string_view();
}

// A field without a statistic here gives -1, which CompleteUpgradeLevel tests for before it adds
// anything.
PlayerMiscStat CompletedStatOf(ResearchField field)
{
    switch (field) {
    case ResearchField::Combat: return PlayerMiscStat::CombatResearchUpgradesDone;
    case ResearchField::Defense: return PlayerMiscStat::DefenseResearchUpgradesDone;
    case ResearchField::NonCombat: return PlayerMiscStat::NonCombatResearchUpgradesDone;
    case ResearchField::Fleet: return PlayerMiscStat::FleetResearchUpgradesDone;
    default: return static_cast<PlayerMiscStat>(-1);
    }
}

} // namespace

ResearchField IResearchSubject::GetResearchField() const
{
    return definition_.researchField;
}

int32_t IResearchSubject::GetMaxResearchLevels() const
{
    return definition_.maxNumResearchLevels;
}

std::span<ResearchPrerequisite> IResearchSubject::GetResearchPrerequisites()
{
    return definition_.prerequisites.Span();
}

IPlayer* IResearchSubject::Owner() const
{
    Entity* player = GetEntityPlayer(owner_);
    return player ? player->GetIPlayer() : nullptr;
}

// --- Levels -------------------------------------------------------------------

int32_t IResearchSubject::CountQueuedWithPending(bool includePending) const
{
    return includePending ? SumWithPending(queuedLevels_, pendingQueueChanges) : queuedLevels_;
}

// An artifact has either all its levels or none, by whether it is owned at present; currentLevel_
// plays no part in it.
int32_t IResearchSubject::GetLevelWithoutLabRule() const
{
    if (GetResearchField() == ResearchField::Artifact)
        return artifactOwnershipCount_ > 0 ? GetMaxResearchLevels() : 0;
    return currentLevel_;
}

// The lab rule hides the levels without erasing them: currentLevel_ stays as it is, so the
// effective level returns as soon as the tier's labs do.
int32_t IResearchSubject::GetEffectiveLevel() const
{
    if (AreLevelsDisabledByMissingLabs())
        return 0;
    return GetLevelWithoutLabRule();
}

bool IResearchSubject::HasEnoughTierLabs(bool includeQueued) const
{
    const IPlayer* owner = Owner();
    if (!owner)
        return false;
    const ResearchFieldInfo& labs = owner->GetResearchFieldInfo(GetResearchField());
    return definition_.tier <= (includeQueued ? labs.futureTier : labs.currentTier);
}

bool IResearchSubject::AreLevelsDisabledByMissingLabs() const
{
    return GetResearchField() != ResearchField::Artifact && definition_.onlyWorksIfTierLabsExist &&
           currentLevel_ > 0 && !HasEnoughTierLabs(false);
}

// With 3 levels at most, effective level 1 and two queued, the sum is 3 and nothing more fits. An
// owned artifact counts as full at once.
bool IResearchSubject::IsMaxLevelReachedWithQueued(bool includePending) const
{
    if (GetResearchField() == ResearchField::Artifact && artifactOwnershipCount_ > 0)
        return true;
    return GetEffectiveLevel() + CountQueuedWithPending(includePending) >= GetMaxResearchLevels();
}

// Asks for the highest count ever reached, not the present one, so an artifact that was owned and
// then lost does not become unavailable again.
bool IResearchSubject::IsUnavailableArtifact() const
{
    return GetResearchField() == ResearchField::Artifact && highestArtifactOwnershipCount_ <= 0;
}

// --- Time and price -------------------------------------------------------------

float IResearchSubject::GetUpgradeTimeForLevel(int32_t level) const
{
    // The speed option picks a row of the constants; outside a galaxy the default options serve.
    // Time grows evenly with the level, counted from 0: a base of 60 and a step of 15 make 90 for
    // level 2. Both multipliers divide, so with 1.5 and 1 those 90 seconds become 60.
    const int32_t speed = owner_.galaxy ? owner_.galaxy->GetGameOptions().researchSpeed : GameOptions().researchSpeed;
    const float speedModifier = GetGameplayConstants().researchSpeed[speed].researchRateGameSpeedScalar;
    const IPlayer* owner = Owner();
    const float rateModifier =
        owner ? owner->GetResearchFloatModifier(ResearchFloatModifier::ResearchBuildRateAdjustment) : 0.0f;
    const float time = definition_.perLevelUpgradeTime * static_cast<float>(level) + definition_.baseUpgradeTime;
    return time / ModifierToMultiplier(speedModifier) / ModifierToMultiplier(rateModifier);
}

Price IResearchSubject::GetPriceForLevel(int32_t level) const
{
    // With 400 credits as the base, 100 as the step and an adjustment of -0.25, level 2 costs (400
    // + 200) * 0.75 = 450. An adjustment of -1.2 makes it free.
    const IPlayer* owner = Owner();
    const float adjustment =
        owner ? owner->GetResearchFloatModifier(ResearchFloatModifier::ResearchCostAdjustment) : 0.0f;
    // A plain factor: prices fall to nothing, never below.
    const float factor = std::max(0.0f, 1.0f + adjustment);
    const float n = static_cast<float>(level);
    const Price& base = definition_.baseCost;
    const Price& step = definition_.perLevelCostIncrease;
    return Price((base.credits + step.credits * n) * factor, (base.metal + step.metal * n) * factor,
                 (base.crystal + step.crystal * n) * factor);
}

// Prices the level that would be queued next, so the levels already waiting count: effective level
// 1 with one queued asks the price for level 2.
Price IResearchSubject::GetUpgradePrice(bool includePending) const
{
    return GetPriceForLevel(GetEffectiveLevel() + CountQueuedWithPending(includePending));
}

// The counterpart of GetUpgradePrice for cancelling: one queued level less leads back to the step
// priced when the last one was queued, as long as the effective level is the same.
Price IResearchSubject::GetLastQueuedLevelPrice(bool includePending) const
{
    const int32_t queued = CountQueuedWithPending(includePending);
    return GetPriceForLevel(GetEffectiveLevel() + (queued >= 1 ? queued - 1 : 0));
}

// Moves from the previous share to the latest over a time as long as the last interval between
// updates, then holds there. With 0.20 at 10 seconds and 0.30 at 12, the share at 13 seconds is
// 0.25. A span of 0, as right after queueing, gives the previous share and avoids the division.
float IResearchSubject::GetUpgradePerc() const
{
    if (queuedLevels_ <= 0)
        return prevUpgradePerc_;
    const float span = nextUpgradePercTime_ - prevUpgradePercTime_;
    if (span <= 0.0f)
        return prevUpgradePerc_;
    const float since = std::min(1.0f, (GameSeconds() - nextUpgradePercTime_) / span);
    return prevUpgradePerc_ + (nextUpgradePerc_ - prevUpgradePerc_) * since;
}

// --- Queue ----------------------------------------------------------------------

bool IResearchSubject::HasEnoughLabs(bool builtOnly, bool postMessage) const
{
    // A field that has no lab kinds needs no labs, and a subject without an owner is let through
    // as well. Otherwise the tier sets the number: if it asks for 4 and 2 are counted, the
    // shortfall reported is 2.
    const FixedVector<PlanetModuleRoleType, 2> kinds = GetResearchTreeRequirementKinds(GetResearchField());
    const IPlayer* owner = Owner();
    if (kinds.Count() == 0 || !owner)
        return true;
    const ResearchFieldInfo& labs = owner->GetResearchFieldInfo(GetResearchField());
    const int32_t count = builtOnly ? labs.builtModuleCount : labs.builtAndQueuedModuleCount;
    const int32_t required = GetGameplayConstants().research.GetTierLabCount(definition_.tier);
    if (count >= required)
        return true;
    if (postMessage)
        PostLabShortfall(required - count);
    return false;
}

// Needs an owner and at least one lab kind; HasEnoughLabs has made sure of both before it calls.
// If a module has no display name, the event is posted with an empty text.
void IResearchSubject::PostLabShortfall(int32_t shortfall) const
{
    const IPlayer& owner = *Owner();
    const FixedVector<PlanetModuleRoleType, 2> kinds = GetResearchTreeRequirementKinds(GetResearchField());
    const bool several = shortfall > 1;
    GameEvent::Text text;
    if (kinds.Count() == 1) {
        const std::u16string_view module = ModuleDisplayName(owner, kinds[0]);
        if (!module.empty())
            text = FormatGameMessage(several ? u"IDS_GAMEMESSAGE_RESEARCHNEEDMORELABMODULES"
                                             : u"IDS_GAMEMESSAGE_RESEARCHNEEDONEMORELABMODULE",
                                     shortfall, module);
    } else {
        const std::u16string_view first = ModuleDisplayName(owner, kinds[0]);
        const std::u16string_view second = ModuleDisplayName(owner, kinds[1]);
        if (!first.empty() && !second.empty())
            text = FormatGameMessage(several ? u"IDS_GAMEMESSAGE_RESEARCHNEEDMORELABMODULESMANYTYPES"
                                             : u"IDS_GAMEMESSAGE_RESEARCHNEEDONEMORELABMODULEMANYTYPES",
                                     shortfall, first, second);
    }
    PostGameEvent(GameEvent::Construct(GameEventType::ResearchNeedMoreLabModules, text.View()));
}

// The first test to fail decides the status, and later ones are not run, so their messages do not
// appear either. With availabilityOnly the level, queue and price tests are left out and only labs
// already built are counted: the question is then whether the subject is open to the player, not
// whether a level can be bought now.
CanQueueResearchStatus IResearchSubject::GetCanQueueUpgradeStatus(bool postMessage, bool availabilityOnly,
                                                                  bool includePending) const
{
    using enum CanQueueResearchStatus;
    if (GetResearchField() == ResearchField::Artifact && artifactOwnershipCount_ <= 0)
        return ArtifactNotOwned;
    const std::u16string_view name = DisplayNameOf(definition_);
    // Uses the level without the lab rule, so a fully researched subject whose labs are gone still
    // reports AlreadyMaxLevel, although its effective level is 0.
    if (!availabilityOnly && GetLevelWithoutLabRule() >= GetMaxResearchLevels()) {
        if (postMessage)
            PostGameEvent(GameEvent::Construct(GameEventType::ResearchAlreadyMaxLevel,
                                               FormatGameMessage(u"IDS_GAMEMESSAGE_RESEARCHALREADYMAXLEVEL", name).View()));
        return AlreadyMaxLevel;
    }
    if (!availabilityOnly && IsMaxLevelReachedWithQueued(includePending)) {
        if (postMessage)
            PostGameEvent(GameEvent::Construct(GameEventType::ResearchMaxLevelQueued,
                                               FormatGameMessage(u"IDS_GAMEMESSAGE_RESEARCHMAXLEVELQUEUED", name).View()));
        return MaxLevelQueued;
    }
    const IPlayer* owner = Owner();
    if (!owner || !owner->ArePrerequisitesMet(definition_.prerequisites, !availabilityOnly, postMessage))
        return PrerequisitesNotMet;
    if (!HasEnoughLabs(availabilityOnly, postMessage))
        return NotEnoughLabModules;
    if (!availabilityOnly && !owner->CanAfford(GetUpgradePrice(includePending), includePending, postMessage))
        return CannotAfford;
    return Ok;
}

// The price must be taken before the count rises, because GetUpgradePrice includes the queue;
// afterwards it would charge for one level further on.
void IResearchSubject::QueueUpgrade()
{
    IPlayer* owner = Owner();
    if (!owner)
        return;
    owner->SpendPrice(ResourceChangeContext::LostToResearchSubjectPurchase, GetUpgradePrice(false));
    // CancelQueuedUpgrade leaves the shares as they stand, so the first level of a new queue
    // clears them; otherwise it would go on from the cancelled one's progress. Later levels must
    // not touch the running one.
    if (++queuedLevels_ == 1) {
        prevUpgradePerc_ = nextUpgradePerc_ = 0.0f;
        prevUpgradePercTime_ = nextUpgradePercTime_ = GameSeconds();
    }
    owner->OnResearchUpgradeQueued(owner_);
}

// Removes the last level queued. Price and share are read while it still counts; with more than
// one queued, the progress belongs to the level at the head, and the refund is made with a share
// of 0.
void IResearchSubject::CancelQueuedUpgrade()
{
    IPlayer* owner = Owner();
    if (!owner || queuedLevels_ <= 0)
        return;
    const Price price = GetLastQueuedLevelPrice(false);
    const float done = queuedLevels_ == 1 ? GetUpgradePerc() : 0.0f;
    owner->RefundPrice(&owner_, price, done);
    --queuedLevels_;
    owner->OnQueuedResearchUpgradeRemoved(owner_);
}

// Call it only while a level is queued, since completing one lowers the count without a test. The
// latest share becomes the previous one before the step is added, which gives GetUpgradePerc its
// two points. Returns true when a level was completed; what goes past 1 is dropped, so 0.95 plus
// 0.10 starts the next level at 0, not at 0.05.
bool IResearchSubject::ProgressUpgrade(float dt)
{
    const float step = GetBuildStep(dt, GetUpgradeTime());
    prevUpgradePerc_ = nextUpgradePerc_;
    prevUpgradePercTime_ = nextUpgradePercTime_;
    nextUpgradePerc_ += step;
    nextUpgradePercTime_ = GameSeconds();
    if (nextUpgradePerc_ < 1.0f)
        return false;
    CompleteUpgradeLevel();
    return true;
}

// Level, shares and queue are brought up to date before the owner is told, so its recomputation
// starts from the finished state. Without an owner the level still counts, but no modifiers,
// statistic or message follow.
void IResearchSubject::CompleteUpgradeLevel()
{
    ++currentLevel_;
    prevUpgradePerc_ = nextUpgradePerc_ = 0.0f;
    prevUpgradePercTime_ = nextUpgradePercTime_ = GameSeconds();
    --queuedLevels_;
    IPlayer* owner = Owner();
    if (!owner)
        return;
    owner->RecomputeResearchModifiers(true);
    owner->RecomputeResearchModifiers(false);
    const PlayerMiscStat stat = CompletedStatOf(GetResearchField());
    if (stat != static_cast<PlayerMiscStat>(-1))
        owner->AddMiscStat(static_cast<int32_t>(stat), 1.0f);
    if (owner->IsLocalPlayer()) {
        const std::u16string_view name = DisplayNameOf(definition_);
        PostGameEvent(GameEvent::ConstructWithFocusAction(
            GameEventType::ResearchComplete, FormatGameMessage(u"IDS_GAMEMESSAGE_RESEARCHCOMPLETE", name, name).View(),
            GameEventFocusActionType::OpenResearchWindow, -1, GetResearchField()));
    }
}

// The present count can fall below 0, and only a count above 0 means owned. The highest count does
// not fall: after one gain and one loss they are 0 and 1, which keeps IsUnavailableArtifact false.
void IResearchSubject::ChangeArtifactOwnership(bool gained)
{
    const int32_t change = gained ? 1 : -1;
    artifactOwnershipCount_ = std::clamp(artifactOwnershipCount_ + change, -kMaxArtifactCount, kMaxArtifactCount);
    highestArtifactOwnershipCount_ = std::max(highestArtifactOwnershipCount_, artifactOwnershipCount_);
}

// For an artifact, false counts as a loss, not as no change. The queue and the owner's modifiers
// are left alone, unlike in CompleteUpgradeLevel.
void IResearchSubject::GrantAllLevels(bool gainArtifact)
{
    currentLevel_ = definition_.maxNumResearchLevels;
    if (definition_.researchField == ResearchField::Artifact)
        ChangeArtifactOwnership(gainArtifact);
}

// Real time, unlike the game time of the upgrade shares, and not among the fields ArchiveState
// handles.
void IResearchSubject::StampRealTime()
{
    realTimeStamp_ = Timer<kRealTimeClock>::Now();
}

float IResearchSubject::GetSecondsSinceStamp() const
{
    return Timer<kRealTimeClock>::Now() - realTimeStamp_;
}

// --- Modifier values --------------------------------------------------------------

float IResearchSubject::GetFloatModifierBaseValue(ResearchFloatModifier modifier) const
{
    // The loop runs to the end, so of several tables of one type the last gives the base value;
    // GetModifierValueAtLevel takes the first.
    float value = 0.0f;
    for (const ResearchFloatModifierTable& table : definition_.floatModifiers) {
        if (table.modifierType == modifier)
            value = table.baseValue;
    }
    return value;
}

// Type and all three links must agree, so a bonus for one weapon class is not added to that of
// another. The value is taken at this subject's own highest level, which may differ from that of
// the subject the match came from.
float IResearchSubject::GetFloatModifierMaxValue(const ResearchFloatModifierTable& match) const
{
    for (const ResearchFloatModifierTable& table : definition_.floatModifiers) {
        if (table.modifierType == match.modifierType &&
            table.linkedPlanetUpgradeType == match.linkedPlanetUpgradeType &&
            table.linkedPlanetType == match.linkedPlanetType && table.linkedWeaponClass == match.linkedWeaponClass)
            return table.GetValueAtLevel(GetMaxResearchLevels());
    }
    return 0.0f;
}

float IResearchSubject::GetModifierValueAtLevel(ResearchFloatModifier modifier, int32_t level) const
{
    for (const ResearchFloatModifierTable& table : definition_.floatModifiers) {
        if (table.modifierType == modifier)
            return table.GetValueAtLevel(level);
    }
    return 0.0f;
}

// Adds up what the modifier can reach when this subject and everything it builds on are fully
// researched. With 0.3 here, 0.2 in a prerequisite and 0.1 in that one's prerequisite, the total
// is 0.6. Only this subject's first table of the type is followed, and without one the result is
// 0.
float IResearchSubject::GetModifierMaxTotal(ResearchFloatModifier modifier) const
{
    const ResearchFloatModifierTable* first = nullptr;
    for (const ResearchFloatModifierTable& table : definition_.floatModifiers) {
        if (table.modifierType == modifier) {
            first = &table;
            break;
        }
    }
    if (!first)
        return 0.0f;
    float total = first->GetValueAtLevel(GetMaxResearchLevels());
    // Depth first through the prerequisites, each subject once.
    EntityDefCallback* definitions = GetEntityDefCallback();
    const int32_t playerIndex = GetEntityPlayerIndex(&owner_);
    std::vector<const IResearchSubject*> visited{this};
    std::vector<const IResearchSubject*> pending{this};
    while (definitions && !pending.empty()) {
        const IResearchSubject* subject = pending.back();
        pending.pop_back();
        const ResearchPrerequisites& prerequisites = subject->definition_.prerequisites;
        // Pushed from last to first, so the first prerequisite is on top of the stack and is
        // followed first.
        for (int32_t i = prerequisites.entries.Count() - 1; i >= 0; --i) {
            EntityDefName name = prerequisites.entries[i].subject;
            Entity* prototype = definitions->GetPrototypeEntity(name, playerIndex);
            const IResearchSubject* next = prototype ? prototype->GetIResearchSubject() : nullptr;
            if (!next || std::find(visited.begin(), visited.end(), next) != visited.end())
                continue;
            // Marked when found, not when taken off the stack, so a prerequisite shared by two
            // subjects is added once and a circle of prerequisites comes to an end.
            visited.push_back(next);
            pending.push_back(next);
            // A prerequisite without a matching table adds 0, yet stays on the stack, as subjects
            // further down may have one.
            total += next->GetFloatModifierMaxValue(*first);
        }
    }
    return total;
}

// --- State --------------------------------------------------------------------------

template <class Fields>
void IResearchSubject::ArchiveState(Fields& fields)
{
    fields(u"CurrentLevel", currentLevel_);
    fields(u"QueuedLevels", queuedLevels_);
    fields(u"prevUpgradePerc", prevUpgradePerc_);
    fields(u"nextUpgradePerc", nextUpgradePerc_);
    fields(u"prevUpgradePercTime", prevUpgradePercTime_);
    fields(u"nextUpgradePercTime", nextUpgradePercTime_);
    fields(u"artifactOwnershipCount", artifactOwnershipCount_);
    fields(u"highestArtifactOwnershipCount", highestArtifactOwnershipCount_);
    if constexpr (Fields::kReading) {
        // Saved levels are outside data: no more than the subject has, and
        // no fewer than none, so that sums of levels stay in range.
        const int32_t levels = std::max(0, GetMaxResearchLevels());
        // The current level has to be limited before the queue, whose limit is what is left: with
        // 5 levels, a saved 7 becomes 5 and leaves room for none. The lower bound of 0 on levels
        // keeps the range valid for std::clamp.
        currentLevel_ = std::clamp(currentLevel_, 0, levels);
        queuedLevels_ = std::clamp(queuedLevels_, 0, levels - currentLevel_);
        artifactOwnershipCount_ = std::clamp(artifactOwnershipCount_, 0, kMaxArtifactCount);
        highestArtifactOwnershipCount_ = std::clamp(highestArtifactOwnershipCount_, 0, kMaxArtifactCount);
    }
}
TARV_SUMMED_STATE(IResearchSubject)

} // namespace Tarv
