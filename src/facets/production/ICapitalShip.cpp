/*
 * Raises a capital ship's level, through experience earned or levels bought, and spends the
 * ability points that levels bring. Both ways meet in RaiseLevelTo, which settles the purchase
 * queue, hands out the points and keeps hull, shields and antimatter at their shares of the
 * maximums. Bought levels wait as a count with one timer for the purchase at the head; the price
 * is taken on queueing and refunded on cancelling. The status methods answer whether an upgrade or
 * a purchase is allowed and leave the ship as it is. Levels count from 0 here and from 1 in
 * messages.
 */
#include "facets/units/ICapitalShip.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerMiscStat.h"
#include "facets/Price.h"
#include "facets/ResearchEnums.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/combat/IDamage.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "facets/units/ICapitalShipDefinition.h"
#include "foundation/ErrorReport.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

// The threshold is a running total, not an amount per level: AddExperience compares it with all
// the experience held, and the threshold of level - 1 is where a level starts.
float ExperienceNeededForNextLevel(int32_t level)
{
    return GetGameplayConstants().capitalShip.GetExperienceLevel(level).experienceNeededForNextLevel;
}

float LevelPurchaseTablePrice(int32_t level)
{
    return GetGameplayConstants().capitalShip.GetExperienceLevel(level).upgradePriceForNextLevel;
}

ICapitalShip::ICapitalShip(Entity& owner, ICapitalShipDefinition& definition) : owner_(owner), definition_(definition)
{
    purchaseTimer.Start();
}

std::span<ResearchPrerequisite> ICapitalShip::GetResearchPrerequisites()
{
    return definition_.prerequisites.Span();
}

CapitalShipRoleType ICapitalShip::GetRoleType() const
{
    return definition_.roleType;
}

IPlayer* ICapitalShip::OwnerPlayer() const
{
    Entity* player = GetEntityPlayer(owner_);
    return player ? player->GetIPlayer() : nullptr;
}

bool ICapitalShip::IsLocallyOwned() const
{
    const IPlayer* player = OwnerPlayer();
    return player && player->IsLocalPlayer();
}

// --- Experience and levels ---------------------------------------------------------

void ICapitalShip::Initialize(int32_t playerIndex)
{
    SetUpBuiltShip(playerIndex);
    // This first point comes with the ship and not with a level, which is why ArchiveState admits
    // level_ + 1 points.
    ++unspentAbilityPoints.value;
}

void ICapitalShip::AddExperience(float amount)
{
    if (level_ >= kHighestLevel)
        return;
    if (IPlayer* player = OwnerPlayer())
        player->AddMiscStat(static_cast<int32_t>(PlayerMiscStat::CapitalShipExperience), amount);
    // Experience is not used up by a level. With thresholds of 100, 300 and 600, a level 0 ship
    // that gains 350 goes round the loop twice, ends at level 2 and still holds 350.
    experience_ += amount;
    // One level at a time: each has its message.
    while (level_ < kHighestLevel && experience_ >= ExperienceNeededForNextLevel(level_))
        RaiseLevelTo(level_ + 1, false);
}

// The order matters: purchases are settled and the shares measured while level_ is still the old
// one, then the level changes, then the shares are applied to the maximums as they now are. A
// level not above the present one changes nothing, so a level cannot be lowered here.
void ICapitalShip::RaiseLevelTo(int32_t newLevel, bool recordStatistic)
{
    newLevel = std::min(newLevel, kHighestLevel);
    const int32_t gained = newLevel - level_;
    if (gained <= 0)
        return;
    if (recordStatistic) {
        if (IPlayer* player = OwnerPlayer())
            player->AddMiscStat(static_cast<int32_t>(PlayerMiscStat::CapitalShipLevelsPurchased),
                                static_cast<float>(gained));
    }
    SettlePurchases(gained);
    IDamage* damage = owner_.GetIDamage();
    IAntiMatterPool* pool = owner_.GetIAntiMatterPool();
    const float hull = damage ? damage->GetHullFraction() : 0.0f;
    const float shields = damage ? damage->GetShieldFraction() : 0.0f;
    const float antimatter = pool ? pool->GetAntiMatterFraction() : 0.0f;
    level_ = newLevel;
    unspentAbilityPoints.value += gained;
    if (IsLocallyOwned()) {
        // The level is shown counted from 1.
        PostGameEvent(GameEvent::ConstructWithFocusEntity(
            GameEventType::CapitalShipLevelUp,
            FormatGameMessage(u"IDS_GAMEMESSAGE_CAPITALSHIPLEVELEDUP", GetShipName(), level_ + 1).View(), &owner_));
    }
    KeepSharesOfMaximums(hull, shields, antimatter);
}

// Takes one waiting purchase off the queue for each level gained, earned or bought, until the
// queue is empty. A level that comes from CompleteLevelPurchase has a progress of at least 1 and
// so passes without a refund.
void ICapitalShip::SettlePurchases(int32_t levelsGained)
{
    IPlayer* player = OwnerPlayer();
    for (int32_t i = 0; i < levelsGained && queuedPurchasedLevels.value > 0; ++i) {
        const float progress = GetLevelPurchaseProgress();
        // The level came through experience: what the purchase has not used
        // comes back whole, the used share at the salvage rate.
        if (progress < 1.0f && player)
            player->RefundPrice(nullptr, Price(GetLevelPurchasePrice(level_), 0.0f, 0.0f), progress);
        --queuedPurchasedLevels.value;
        // The next purchase starts from 0; otherwise it would inherit the time the removed one had
        // run.
        purchaseTimer.Start();
    }
}

// A ship at 300 of 600 hull has a share of 0.5 and goes to 400 when the maximum becomes 800. Left
// at 300, it would look more damaged for having gained a level.
void ICapitalShip::KeepSharesOfMaximums(float hull, float shields, float antimatter)
{
    if (IDamage* damage = owner_.GetIDamage()) {
        damage->hullPoints = damage->GetMaxHullPoints() * hull;
        if (damage->hullPoints <= 0.0f)
            damage->Destroy();
        damage->shieldPoints = damage->GetMaxShieldPoints() * shields;
    }
    if (IAntiMatterPool* pool = owner_.GetIAntiMatterPool())
        pool->AddAntiMatter(pool->GetMaxAntiMatter() * antimatter - pool->CurrentAntiMatter());
}

// --- Ability points ------------------------------------------------------------------

namespace {

IAbility* AbilityInSlot(const Entity& ship, int32_t slot)
{
    const IAbilityContainer* container = ship.GetIAbilityContainer();
    if (!container || slot < 0 || slot >= IAbilityContainer::kSlotCount)
        return nullptr;
    Entity* ability = container->GetAbility(slot);
    return ability ? ability->GetIAbility() : nullptr;
}

std::u16string_view AbilityName(const IAbility& ability)
{
    const IAbilityDefinition* definition = ability.Definition();
    return definition ? View(GetStringSystem().GetString(definition->nameStringID.View())) : std::u16string_view();
}

} // namespace

// Highest ability level, ship level and unspent points are tested in that order, and the first to
// fail gives both status and message. A slot without a defined ability reports AlreadyMaxLevel
// silently.
CanUpgradeAbilityStatus ICapitalShip::GetCanUpgradeAbilityStatus(int32_t slot, bool postMessages,
                                                                 bool includePending) const
{
    const IAbility* ability = AbilityInSlot(owner_, slot);
    if (!ability || !ability->Definition())
        return CanUpgradeAbilityStatus::AlreadyMaxLevel;
    const IAbilityDefinition& definition = *ability->Definition();
    const int32_t level = ability->GetLevel(includePending);
    const bool post = postMessages && IsLocallyOwned();
    // Ability levels count from 0: with maxNumLevels of 4, level 3 is the last.
    if (level >= definition.maxNumLevels - 1) {
        if (post)
            PostGameEvent(GameEvent::Construct(
                GameEventType::AbilityUpgradeAlreadyMaxLevel,
                FormatGameMessage(u"IDS_GAMEMESSAGE_ABILITYUPGRADEALREADYMAXLEVEL", AbilityName(*ability)).View()));
        return CanUpgradeAbilityStatus::AlreadyMaxLevel;
    }
    // The requirement is that of the next ability level. A table value of 5.8 is cut to 5,
    // compared with level_, and shown to the player as 6.
    const float requiredValue = definition.minExperienceLevelRequired.GetValueForLevel(level + 1);
    const int32_t required = level + 1 < 0 ? 0 : static_cast<int32_t>(std::floor(requiredValue));
    if (required > level_) {
        if (post)
            PostGameEvent(GameEvent::Construct(GameEventType::AbilityUpgradeRequiresHigherLevel,
                                               FormatGameMessage(u"IDS_GAMEMESSAGE_ABILITYUPGRADEREQUIRESHIGHERLEVEL",
                                                                 GetShipName(), required + 1, AbilityName(*ability))
                                                   .View()));
        return CanUpgradeAbilityStatus::NeedsHigherLevel;
    }
    if (GetUnspentAbilityPoints(includePending) <= 0) {
        if (post)
            PostGameEvent(GameEvent::Construct(
                GameEventType::AbilityUpgradeNoUnspentPoints,
                FormatGameMessage(u"IDS_GAMEMESSAGE_ABILITYUPGRADENOUNSPENTPOINTS").View()));
        return CanUpgradeAbilityStatus::NoUnspentPoints;
    }
    return CanUpgradeAbilityStatus::Ok;
}

void ICapitalShip::UpgradeAbility(int32_t slot)
{
    // A command is checked when it is issued, and again here: a point the
    // ship no longer has, or a slot without an ability, buys nothing.
    IAbility* ability = AbilityInSlot(owner_, slot);
    if (!ability || unspentAbilityPoints.value <= 0)
        return;
    ++ability->level;
    --unspentAbilityPoints.value;
}

// --- Bought levels -------------------------------------------------------------------

int32_t ICapitalShip::GetPurchaseLevelCap() const
{
    // The cap is the research modifier rounded up and held to the highest level: 2.1 gives 3, 12
    // gives 9. A ship without a player gets 0, so its purchases are refused.
    const IPlayer* player = OwnerPlayer();
    if (!player)
        return 0;
    const float modifier = player->GetResearchFloatModifier(ResearchFloatModifier::CapitalShipMaxTrainableLevel);
    return std::min(static_cast<int32_t>(std::ceil(modifier)), kHighestLevel);
}

// The level alone is tested before the level with its queue, so the player learns which of the two
// reached the cap. With a cap of 4 and level 2, two queued levels are refused as queued to the
// limit; with one queued, the player must afford the step from level 3.
bool ICapitalShip::GetCanPurchaseLevelStatus(bool postMessages, bool includePending) const
{
    const int32_t cap = GetPurchaseLevelCap();
    const bool post = postMessages && IsLocallyOwned();
    if (level_ >= cap) {
        if (post)
            PostGameEvent(GameEvent::Construct(
                GameEventType::ShipUpgradeAlreadyMaxLevel,
                FormatGameMessage(u"IDS_GAMEMESSAGE_SHIPUPGRADEALREADYMAXLEVEL", GetShipName()).View()));
        return false;
    }
    const int32_t queued = GetQueuedPurchasedLevels(includePending);
    if (level_ + queued >= cap) {
        if (post)
            PostGameEvent(GameEvent::Construct(
                GameEventType::ShipUpgradeAlreadyQueuedMaxLevel,
                FormatGameMessage(u"IDS_GAMEMESSAGE_SHIPUPGRADEALREADYQUEUEDMAXLEVEL", GetShipName()).View()));
        return false;
    }
    const IPlayer* player = OwnerPlayer();
    return player && player->CanAfford(Price(GetLevelPurchasePrice(level_ + queued), 0.0f, 0.0f), false, postMessages);
}

// Queues one more level or cancels the last one queued. The price is looked up before the count
// changes, since level_ + queued names the step being added and one less names the step being
// cancelled. At level 3 with two queued, cancelling first refunds the step from level 4, then the
// step from level 3.
void ICapitalShip::ChangeQueuedPurchasedLevel(bool increase)
{
    IPlayer* player = OwnerPlayer();
    int32_t& queued = queuedPurchasedLevels.value;
    if (increase) {
        if (level_ + queued >= kLevelCount)
            return;
        if (player)
            player->SpendPrice(ResourceChangeContext::LostToCapitalShipLevelPurchase,
                               Price(GetLevelPurchasePrice(level_ + queued), 0.0f, 0.0f));
        // A later purchase must not restart the timer, or the running one would lose its time.
        if (++queued == 1)
            purchaseTimer.Start();
        return;
    }
    if (queued <= 0)
        return;
    // Only the running purchase has used any of its time.
    const float done = queued == 1 ? GetLevelPurchaseProgress() : 0.0f;
    if (player)
        player->RefundPrice(nullptr, Price(GetLevelPurchasePrice(level_ + queued - 1), 0.0f, 0.0f), done);
    --queued;
}

// Only the step out of the present level is reduced, by the share of it already earned. If level 2
// runs from 200 to 400 experience and the ship holds 250, the share is 0.25 and a table price of
// 1000 becomes 750.
float ICapitalShip::GetLevelPurchasePrice(int32_t level) const
{
    float price = LevelPurchaseTablePrice(level);
    if (level != level_)
        return price;
    const float start = level > 0 ? ExperienceNeededForNextLevel(level - 1) : 0.0f;
    const float span = ExperienceNeededForNextLevel(level) - start;
    // A table whose thresholds do not rise has no share to take off.
    if (span > 0.0f)
        price *= 1.0f - (experience_ - start) / span;
    return price;
}

// With nothing queued it falls back to the present level's step, as level_ - 1 would name a step
// already made.
float ICapitalShip::GetCancelRefundPrice(bool includePending) const
{
    const int32_t queued = GetQueuedPurchasedLevels(includePending);
    return GetLevelPurchasePrice(queued > 0 ? level_ + queued - 1 : level_);
}

// The result can pass 1: 150 seconds of a 120 second purchase give 1.25. Callers therefore test
// for less than 1, not for equality.
float ICapitalShip::GetLevelPurchaseProgress() const
{
    if (queuedPurchasedLevels.value <= 0)
        return 0.0f;
    const float time = GetGameplayConstants().capitalShip.purchaseNextLevelTime;
    if (time <= 0.0f || GetDebugBuildSwitches().instantBuildTimes)
        return 1.0f;
    return purchaseTimer.GetElapsedSeconds() / time;
}

bool ICapitalShip::CompleteLevelPurchase()
{
    if (GetLevelPurchaseProgress() < 1.0f || level_ >= kHighestLevel)
        return false;
    // The queue is not lowered here, because RaiseLevelTo does it through SettlePurchases;
    // lowering it here too would drop a second purchase.
    RaiseLevelToStartOf(level_ + 1, true);
    return true;
}

// Moves experience to where the new level starts. Left at 250 in a level running from 400 to 600,
// the share in GetLevelPurchasePrice would be -0.75 and the next price 1.75 times the table's. The
// level reached must be at least 1, as the table is read at level_ - 1.
void ICapitalShip::RaiseLevelToStartOf(int32_t newLevel, bool recordStatistic)
{
    RaiseLevelTo(newLevel, recordStatistic);
    experience_ = ExperienceNeededForNextLevel(level_ - 1);
}

// A tie gives false, so two ships sharing the top level both fail. Null entries, other kinds of
// entity and the ship itself are passed over; an empty list gives true.
bool ICapitalShip::HasHighestLevelInList(const EntityList& ships) const
{
    for (const Entity* ship : ships) {
        const ICapitalShip* other = ship ? ship->GetICapitalShip() : nullptr;
        if (other && other != this && other->level_ >= level_)
            return false;
    }
    return true;
}

// --- State ---------------------------------------------------------------------------

template <class Fields>
void ICapitalShip::ArchiveState(Fields& fields)
{
    // The sync log's line "ExP:%d ExL:%d UAP:%d QPL:%d PNLT:%d IK:%d IASAP:%d".
    fields.DumpTerms();
    fields.DumpedAs(u"ExP", u"ExperiencePoints", experience_);
    fields.DumpedAs(u"ExL", u"ExperienceLevel", level_);
    fields.DumpedAs(u"UAP", u"UnspentAbilityPoints", unspentAbilityPoints.value);
    fields.DumpedAs(u"QPL", u"QueuedPurchasedLevels", queuedPurchasedLevels.value);
    fields.DumpedAs(u"PNLT", u"PurchaseNextLevelTimer", purchaseTimer);
    fields.DumpedAs(u"IK", u"m_isKing", isFirstCapitalShip);
    fields.DumpedAs(u"IASAP", u"m_IsAutoSpendAbilityPointsEnabled", isAutoSpendEnabled);
    if constexpr (Fields::kReading) {
        // Saved counts are outside data: a level within the ten, no more
        // points than the levels give (one more for the ship's first), and
        // no more bought levels than are left to buy.
        if (level_ < 0 || level_ > kHighestLevel) {
            ReportError(u"CapitalShip: the saved experience level %d is outside 0 to 9; the nearest is taken\n",
                        level_);
            level_ = std::clamp(level_, 0, kHighestLevel);
        }
        // These limits need level_ already in range: at level 3, at most 4 points are kept.
        unspentAbilityPoints.value = std::clamp(unspentAbilityPoints.value, 0, level_ + 1);
        queuedPurchasedLevels.value = std::clamp(queuedPurchasedLevels.value, 0, kLevelCount - level_);
        // A NaN would fail the comparison with each threshold, and the ship could earn no further
        // level.
        if (!std::isfinite(experience_))
            experience_ = 0.0f;
    }
}

TARV_SUMMED_STATE(ICapitalShip)

} // namespace Tarv
