/*
 * Keeps a star base's upgrades as separate galaxy entities: set-up makes them, each frame advances
 * at most one of them, and totals are summed from their current stages whenever asked. A stage
 * completion needs TakeTotals before the stage changes and ApplyTotalsChange after it, because
 * hull, shield and antimatter fractions can only be read against the old maxima. The list holds
 * plain pointers, so the loops skip null entries and entities without the upgrade facet.
 */
#include "facets/production/IStarBase.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayer.h"
#include "facets/ModifierRule.h"
#include "facets/ResearchEnums.h"
#include "facets/OwnedByPlayer.h"
#include "facets/StarBaseLevelRequirements.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/combat/IDamage.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/production/IStarBaseDef.h"
#include "facets/production/IStarBaseUpgrade.h"
#include "facets/production/StarBaseUpgradeStageDef.h"
#include "foundation/space/GalaxyOrientation.h"

#include <algorithm>

namespace Tarv {

namespace {

float Fraction(float current, float maximum, float whenNoMaximum)
{
    // A maximum of zero or less has no fraction, so the caller's fallback replaces the division:
    // 300 of 400 gives 0.75, 0 of 0 gives whenNoMaximum.
    return maximum > 0.0f ? current / maximum : whenNoMaximum;
}

} // namespace

// Both references are kept, not copied, so the entity and the definition must outlive this facet.
IStarBase::IStarBase(Entity& owner, const IStarBaseDef& definition) : owner_(owner), definition_(definition) {}

EntityDefName& IStarBase::GetCreationSourceAbility()
{
    // Hands out the definition's own name, so a write through the reference would change the
    // definition itself.
    return const_cast<EntityDefName&>(definition_.creationSourceAbility);
}

bool IStarBase::MeetsLevelRequirements(const StarBaseLevelRequirements& requirements) const
{
    return requirements.AreMet(owner_);
}

// --- Set-up and update ------------------------------------------------------------

void IStarBase::InitializeFromCreator(Entity* creator)
{
    if (IPlayerOwned* owned = owner_.GetIPlayerOwned())
        owned->SetPlayerIndex(GetEntityPlayerIndex(creator), false);
    if (IAbilityContainer* abilities = owner_.GetIAbilityContainer())
        abilities->CreateAbilities(true);
    // Without a creator the star base keeps its present parent and position; its upgrades are
    // still made.
    if (creator)
        PlaceAtCreator(*creator);
    CreateUpgrades();
    // Runs last, so the entity class's part finds the owner, place and upgrades already set.
    OnInitializedFromCreator(creator);
}

void IStarBase::PlaceAtCreator(Entity& creator)
{
    Entity* body = GetEntityOrbitBody(&creator);
    IChild* child = owner_.GetIChild();
    // Moves the star base only when the body is not yet its parent and can hold children; it
    // leaves the old parent before joining the new one.
    if (body && child && child->GetParent() != body && body->GetIParent()) {
        if (Entity* old = child->GetParent(); old && old->GetIParent())
            old->GetIParent()->RemoveChild(&owner_);
        body->GetIParent()->AddChild(&owner_);
    }
    const ISpatial* from = creator.GetISpatial();
    ISpatialModification* to = owner_.GetISpatialModification();
    if (!from || !to)
        return;
    // Facing along the creator's forward axis, flattened onto the orbit
    // body's plane.
    const Vector3 forward = from->GetBasis().orientation.Row(2);
    // Without a body, up is zero and the forward axis is used unflattened. Otherwise its part
    // along up is taken out: forward (0.6, 0.8, 0) with up (0, 1, 0) gives along 0.8, leaving
    // (0.6, 0, 0), normalized to (1, 0, 0).
    const Vector3 up = body && body->GetISpatial() ? body->GetISpatial()->GetBasis().orientation.Row(1) : Vector3{};
    const float along = Dot(forward, up);
    const Vector3 direction = NormalizedVector3({forward.x - up.x * along, forward.y - up.y * along,
                                                 forward.z - up.z * along});
    GalaxyBasis& basis = to->GetModifiableBasis();
    basis.position = from->GetBasis().position;
    basis.orientation =
        GalaxyOrientation::ConstructFromDirection(GalaxyOrientation::kAbsoluteSpace, direction).orientation;
}

void IStarBase::CreateUpgrades()
{
    if (!owner_.galaxy)
        return;
    for (const EntityDefName& name : definition_.upgradeTypes) {
        // The cap counts upgrades made, not lines read, so an empty or failed line uses up no
        // place.
        if (!name.IsSet() || upgrades_.Count() >= kMaxUpgrades)
            continue;
        Entity* upgrade = owner_.galaxy->CreateEntity(const_cast<EntityDefName&>(name));
        IStarBaseUpgrade* facet = upgrade ? upgrade->GetIStarBaseUpgrade() : nullptr;
        if (!facet) {
            // The galaxy has already made this entity, so one without the upgrade facet is queued
            // for removal rather than just ignored.
            if (upgrade)
                owner_.galaxy->QueueEntityRemoval(upgrade);
            continue;
        }
        // DropForeignUpgrades keeps only upgrades whose back reference names this star base.
        facet->SetStarBase(&owner_);
        upgrades_.PushBack(upgrade);
    }
}

void IStarBase::Update(float dt)
{
    UpdateBeforeUpgrades(dt);
    // Asked after the first step, which runs even while not operational, so a change made there
    // counts in the same frame.
    if (!IsOperational())
        return;
    if (IStarBaseUpgrade* running = ChooseRunningUpgrade())
        running->Update(dt);
    UpdateAfterUpgrades(dt);
}

IStarBaseUpgrade* IStarBase::ChooseRunningUpgrade() const
{
    // With running stages queued at times 12, 7 and 7, the second upgrade is returned.
    IStarBaseUpgrade* chosen = nullptr;
    for (Entity* entity : upgrades_) {
        IStarBaseUpgrade* upgrade = entity ? entity->GetIStarBaseUpgrade() : nullptr;
        if (!upgrade || upgrade->GetQueuedStageCount(false) <= 0)
            continue;
        // Strictly earlier: the first in list order wins a tie.
        if (!chosen || upgrade->GetRunningStageQueueTime() < chosen->GetRunningStageQueueTime())
            chosen = upgrade;
    }
    return chosen;
}

// --- Totals -----------------------------------------------------------------------

int32_t IStarBase::GetUpgradePointsUsed(bool includeQueued, bool includePending) const
{
    int32_t used = 0;
    for (Entity* entity : upgrades_) {
        // An upgrade at stage 2 with one stage queued adds 2, or 3 with includeQueued;
        // includePending matters only when includeQueued is set.
        if (const IStarBaseUpgrade* upgrade = entity ? entity->GetIStarBaseUpgrade() : nullptr)
            used += upgrade->GetCurrentStage() + (includeQueued ? upgrade->GetQueuedStageCount(includePending) : 0);
    }
    return used;
}

float IStarBase::GetUpgradePropertyTotal(bool includeQueued, StarBaseUpgradePropertyType type) const
{
    const bool largest = type == StarBaseUpgradePropertyType::MaxShieldMitigation;
    float total = 0.0f;
    for (Entity* entity : upgrades_) {
        const IStarBaseUpgrade* upgrade = entity ? entity->GetIStarBaseUpgrade() : nullptr;
        if (!upgrade)
            continue;
        // The stage reached gives the whole value, with nothing added for the stages below it:
        // stage 1 with two queued reads stage 3 alone.
        const int32_t stage = upgrade->GetCurrentStage() + (includeQueued ? upgrade->GetQueuedStageCount(false) : 0);
        const float value = upgrade->GetStageProperty(stage, type);
        total = largest ? std::max(total, value) : total + value;
    }
    return total;
}

bool IStarBase::HasUpgradeFlag(StarBaseUpgradeBoolPropertyType type) const
{
    for (Entity* entity : upgrades_) {
        const IStarBaseUpgrade* upgrade = entity ? entity->GetIStarBaseUpgrade() : nullptr;
        // Only the current stage is asked, so a flag set on a lower stage is lost unless the
        // higher one repeats it.
        const StarBaseUpgradeStageDef* stage = upgrade ? upgrade->GetStageDef(upgrade->GetCurrentStage()) : nullptr;
        if (stage && stage->HasBoolProperty(type))
            return true;
    }
    return false;
}

Price IStarBase::GetTotalValue() const
{
    Price value;
    EntityDefCallback* definitions = GetEntityDefCallback();
    Entity* ability = definitions ? definitions->GetPrototypeEntity(
                                        const_cast<EntityDefName&>(definition_.creationSourceAbility), -1)
                                  : nullptr;
    const IAbility* facet = ability ? ability->GetIAbility() : nullptr;
    // If the ability is not paid in resources, or its prototype or definition is absent, the
    // creation price stays at its default and only the upgrades add worth.
    if (facet && facet->GetUseCostType() == UseCostType::Resources && facet->Definition())
        value = facet->Definition()->resourceCost;
    for (Entity* entity : upgrades_) {
        if (const IStarBaseUpgrade* upgrade = entity ? entity->GetIStarBaseUpgrade() : nullptr)
            value = value + upgrade->GetValue();
    }
    return value;
}

float IStarBase::GetOrbitBodyBuildTimeScalar() const
{
    const StarBaseData& data = GetGameplayConstants().starBase;
    const int32_t bodyOwner = GetEntityPlayerIndex(GetEntityOrbitBody(&owner_));
    // Tested before the owners are compared; otherwise an unowned star base at an unowned body
    // would match on index and count as friendly.
    if (bodyOwner < 0)
        return data.neutralOrbitBodyBuildTimeScalar;
    const int32_t ownerIndex = GetEntityPlayerIndex(&owner_);
    Entity* player = GetEntityPlayer(&owner_);
    const IPlayer* facet = player ? player->GetIPlayer() : nullptr;
    if (ownerIndex == bodyOwner || (facet && facet->IsFriendlyToPlayerIndex(bodyOwner)))
        return data.friendlyOrbitBodyBuildTimeScalar;
    if (!facet)
        return data.enemyOrbitBodyBuildTimeScalar;
    // The research multiplier is a rate, so it divides the time factor: a scalar of 2 with a
    // multiplier of 1.25 gives 1.6.
    return data.enemyOrbitBodyBuildTimeScalar /
           ModifierToMultiplier(
               facet->GetResearchFloatModifier(ResearchFloatModifier::StarBaseBuildRateAtEnemyOrbitBodyAdjustment));
}

// --- A stage completion -------------------------------------------------------------

StarBaseTotals IStarBase::TakeTotals() const
{
    StarBaseTotals totals;
    totals.tradeIncome = GetUpgradePropertyTotal(false, StarBaseUpgradePropertyType::BaseTradeIncomeRate);
    totals.cultureSpread = GetUpgradePropertyTotal(false, StarBaseUpgradePropertyType::CultureSpreadRate);
    if (const IDamage* damage = owner_.GetIDamage()) {
        // A star base of no hull yet takes the whole of its new one.
        totals.hullFraction = Fraction(damage->GetHullPoints(), damage->GetMaxHullPoints(), 1.0f);
        // With no shield maximum yet the fraction is 1, so the stage that first brings shields
        // starts them full.
        totals.shieldFraction = Fraction(damage->shieldPoints, damage->GetMaxShieldPoints(), 1.0f);
    }
    if (const IAntiMatterPool* pool = owner_.GetIAntiMatterPool()) {
        totals.maxAntiMatter = pool->GetMaxAntiMatter();
        // The fallback is 0 here because ApplyTotalsChange fills a pool that had no maximum by
        // itself.
        totals.antiMatterFraction = Fraction(pool->GetAntiMatter(), totals.maxAntiMatter, 0.0f);
    }
    return totals;
}

void IStarBase::ApplyTotalsChange(const StarBaseTotals& before)
{
    if (IAntiMatterPool* pool = owner_.GetIAntiMatterPool()) {
        const float maximum = pool->GetMaxAntiMatter();
        // A pool new to antimatter is filled, a changed maximum keeps its fraction (50 of 200
        // becomes 75 of 300), and an unchanged one is left alone. The inner max keeps the clamp's
        // upper bound from falling below its lower one.
        if (before.maxAntiMatter == 0.0f && maximum > 0.0f)
            pool->AddAntiMatter(maximum);
        else if (maximum != before.maxAntiMatter)
            pool->SetAntiMatter(std::clamp(maximum * before.antiMatterFraction, 0.0f, std::max(maximum, 0.0f)));
    }
    const float trade = GetUpgradePropertyTotal(false, StarBaseUpgradePropertyType::BaseTradeIncomeRate);
    // Reports only a change of side: 0 to 5 does, 5 to 8 does not.
    if ((before.tradeIncome <= 0.0f) != (trade <= 0.0f))
        OnTradeIncomeCrossed(trade > 0.0f);
    if (GetUpgradePropertyTotal(false, StarBaseUpgradePropertyType::CultureSpreadRate) != before.cultureSpread)
        OnCultureSpreadChanged();
    IDamage* damage = owner_.GetIDamage();
    if (!damage)
        return;
    const float maxHull = damage->GetMaxHullPoints();
    damage->hullPoints = maxHull * before.hullFraction;
    damage->shieldPoints = damage->GetMaxShieldPoints() * before.shieldFraction;
    // Last, as it may end the star base; one with no hull at all has none
    // to lose.
    if (damage->hullPoints <= 0.0f && maxHull > 0.0f && !damage->IsDying())
        damage->Destroy();
}

// --- Upgrade entities ---------------------------------------------------------------

void IStarBase::ReleaseUpgrades()
{
    for (Entity* upgrade : upgrades_) {
        // Skips upgrades already outside a galaxy or awaiting removal, so none is queued twice.
        if (upgrade && upgrade->galaxy && !upgrade->galaxy->IsEntityPendingRemoval(upgrade))
            upgrade->galaxy->QueueEntityRemoval(upgrade);
    }
    upgrades_.Clear();
}

void IStarBase::DropForeignUpgrades()
{
    EntityList kept;
    for (Entity* upgrade : upgrades_) {
        const IStarBaseUpgrade* facet = upgrade ? upgrade->GetIStarBaseUpgrade() : nullptr;
        // A duplicate would count twice in the totals. List order is kept, as it settles ties in
        // ChooseRunningUpgrade.
        if (facet && facet->GetStarBase() == &owner_ && kept.Count() < kMaxUpgrades && !kept.Contains(upgrade))
            kept.PushBack(upgrade);
    }
    upgrades_.Swap(kept);
}

} // namespace Tarv
