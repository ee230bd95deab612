// When and at whom the computer casts an ability by itself: the search by
// the action's target kind, the owner's damage, the buff the target
// already holds, the AI use time and the owner's current order.

#include "entity/model/Entity.h"
#include "entity/model/EntityDefCallback.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/SquadCombatQueries.h"
#include "facets/buffs/BuffActionCallback.h"
#include "facets/buffs/BuffActions.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/buffs/IBuffDef.h"
#include "facets/BuffCombatQueries.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/TargetFilter.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/MoveOrdersCallback.h"
#include "facets/movement/MoveSegment.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/OrderKind.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/units/IFrigate.h"
#include "facets/units/IModuleConstructor.h"
#include "foundation/Core.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace Tarv {

namespace {

// The shield damage the targets in range must reach under
// OnlyWhenManyTargetsHaveShieldDamage.
constexpr float kShieldDamageThreshold = 1050.0f;
// The draw of the placement search's outer margin.
constexpr float kPlacementMarginRange = 5000.0f;
// How deep the gather search follows the buffs an action applies.
constexpr int32_t kGatherSearchDepth = 2;

// These are the action kinds whose own range table can serve as the reach of a gather.
// SearchGatherAction takes the table from the first such action it meets, so a kind left out here
// adds no range, though its filter can still be used.
bool IsGatherRangeAction(BuffInstantActionType type)
{
    using enum BuffInstantActionType;
    return IsRangedInstantActionType(type) || type == ApplyBuffToTargetsInRadius ||
           type == ApplyBuffToTargetsInRadiusWithTravel || type == ApplyBuffToTargetsInRadiusWithChainTravel ||
           type == CreateStarBase;
}

// Reads the buff's definition from the prototype entity, so no buff has to be created to look at
// it. The result is null when the name is unset, when no prototype is found or when the prototype
// is not a buff; callers treat that as an action that applies nothing.
const IBuffDef* BuffDefinitionNamed(const EntityDefName& name)
{
    EntityDefCallback* definitions = GetEntityDefCallback();
    if (!definitions || !name.IsSet())
        return nullptr;
    Entity* prototype = definitions->GetPrototypeEntity(const_cast<EntityDefName&>(name), -1);
    const IBuff* buff = prototype ? prototype->GetIBuff() : nullptr;
    return buff ? &buff->Definition() : nullptr;
}

// Depth first through the action and the buffs it applies: the first range
// table of a gathering action and the first filter that was read.
void SearchGatherAction(const BuffInstantAction& action, int32_t depth, const BuffLevelFloatTable*& range,
                        const TargetFilter*& filter)
{
    // Range and filter are filled separately and may come from two different actions. Both are
    // taken before the buffs are opened, so an outer action wins over the ones nested in it.
    if (!range && IsGatherRangeAction(action.actionType))
        range = &action.range;
    if (!filter && action.targetFilter.isLoaded)
        filter = &action.targetFilter;
    // The depth limit also ends the recursion when a buff applies itself. The ability's own action
    // is depth 0 and the buffs it applies hold depth 1; an action at depth 2 is still read, but
    // the buff it names is not opened.
    if ((range && filter) || depth >= kGatherSearchDepth)
        return;
    const IBuffDef* buff = BuffDefinitionNamed(action.buffType);
    if (!buff)
        return;
    // Instant actions go before periodic ones, and the order decides the result when several of
    // them carry a range or a filter.
    for (const BuffInstantAction& inner : buff->instantActions)
        SearchGatherAction(inner, depth + 1, range, filter);
    for (const BuffPeriodicAction& periodic : buff->periodicActions)
        SearchGatherAction(periodic.instantAction, depth + 1, range, filter);
}

// Maximum times the construction share (whole once built) less current,
// never below 0.
float MissingPoints(const Entity& entity, bool shields)
{
    const IDamage* damage = entity.GetIDamage();
    if (!damage)
        return 0.0f;
    const float missing = shields ? damage->GetMaxShieldPoints() - damage->shieldPoints
                                  : damage->GetMaxHullPoints() - damage->GetHullPoints();
    // With a maximum of 1000 and 1200 points at present the difference is -200. Unclamped, it
    // would cancel damage on other targets when DoTargetsHaveDamage adds them up.
    return std::max(missing, 0.0f);
}

// Erase hands back the iterator after the removed element, so the loop steps forward itself only
// when the element stays. Advancing after an erase as well would skip an element.
template <class Predicate>
void DropIf(EntityList& list, Predicate drop)
{
    for (auto it = list.begin(); it != list.end();)
        it = drop(*it) ? list.Erase(it) : std::next(it);
}

bool IsSpaceMine(const Entity* entity)
{
    return entity && entity->GetISpaceMine();
}

// Both entities must have the frigate facet, which the caller checks first. Invalid entries match
// nothing, so two frigates whose lists hold only Invalid share no role.
bool SharesFrigateRole(const Entity& a, const Entity& b)
{
    const std::span<const FrigateRoleType> roles = b.GetIFrigate()->GetRoleTypes();
    for (const FrigateRoleType role : a.GetIFrigate()->GetRoleTypes()) {
        if (role != FrigateRoleType::Invalid && std::find(roles.begin(), roles.end(), role) != roles.end())
            return true;
    }
    return false;
}

// Passive abilities and those below level 0 are passed over, so a cooldown on one of them does not
// make the entity a match.
bool HasAbilityCoolingDown(const Entity& entity)
{
    return AnyHeldAbility(entity, [](const IAbility& ability) {
        return ability.GetUseCostType() != UseCostType::Passive && ability.GetLevel(false) >= 0 &&
               ability.GetRemainingCooldownFraction(false) > 0.0f;
    });
}

// The AI use time's refusal code; Nothing for the times without one.
AutoCastResult AIUseTimeRefusal(AIUseTime time)
{
    using enum AIUseTime;
    // The cases mirror those of FailsAIUseTime. A time added there but not here would be refused
    // with Nothing, which hides the reason. OnlyWhenManyTargetsInRange is absent because
    // CheckAIUseTime answers it with a count.
    switch (time) {
    case NotInCombat:
        return AutoCastResult::NotInCombat;
    case OnlyInCombat:
        return AutoCastResult::OnlyInCombat;
    case HomingMineDeploymentTime:
        return AutoCastResult::HomingMineDeploymentTime;
    case OnlyWithNoOrder:
        return AutoCastResult::OnlyWithNoOrder;
    case OnlyWithNoOrderOrAutoAttack:
        return AutoCastResult::OnlyWithNoOrderOrAutoAttack;
    case OnlyWithNoOrderOrAutoAttackButNotIfTargettingMine:
        return AutoCastResult::OnlyWithNoOrderOrAutoAttackNotAtMine;
    case OnlyWhenTakingDamage:
        return AutoCastResult::OnlyWhenTakingDamage;
    case OnlyWhenBombing:
        return AutoCastResult::OnlyWhenBombing;
    case OnlyWhenAttackTargetIsInFiringSolutionAndHasAttackOrder:
        return AutoCastResult::OnlyWhenTargetInFiringSolution;
    case OnlyWhenOrbitingEnemyPlanet:
        return AutoCastResult::OnlyWhenOrbitingEnemyPlanet;
    case OnlyWhenManyTargetsHaveShieldDamage:
        return AutoCastResult::TooLittleShieldDamage;
    case OnlyWhenManyTargetsHaveHullDamage:
        return AutoCastResult::TooLittleHullDamage;
    case OnlyWhenManyTargetsHyperspacingTowardsMyGravityWell:
        return AutoCastResult::TooFewHyperspacingTowards;
    case OnlyWhenMovingThresholdDistance:
        return AutoCastResult::NotMovingThresholdDistance;
    default:
        return AutoCastResult::Nothing;
    }
}

} // namespace

// Picks a target by the action's target kind, then puts the choice through the owner's damage, the
// buff, the AI use time and the current order, stopping at the first refusal. The outputs count
// only together with a success code: a later check can refuse after outTarget has been filled.
AutoCastResult IAbility::FindAutoCastTarget(Entity*& outTarget, Vector3& outOffset, bool ignoreTargetsHoldingBuff)
{
    const float none = std::numeric_limits<float>::max();
    outTarget = nullptr;
    // The largest float in each axis marks an offset that was not set; only the Location search
    // replaces it.
    outOffset = Vector3{none, none, none};
    if (!definition_ || !owner)
        return AutoCastResult::Nothing;
    AutoCastResult code = AutoCastResult::Nothing;
    Entity* candidate = nullptr;
    switch (GetInstantActionTargetKind()) {
    case InstantActionTargetKind::None:
        code = AutoCastResult::NoTargetNeeded;
        candidate = owner;
        break;
    case InstantActionTargetKind::Entity:
        code = FindEntityTarget(outTarget);
        candidate = outTarget;
        break;
    case InstantActionTargetKind::AroundUser:
        // The count matters here only for the one AI use time that asks for it. Otherwise 0 are
        // required, which an empty list meets too, so the cast is refused only when the action
        // yields no range or no filter. The candidate stays null, as it does for Location.
        code = CountTargetsInRange(definition_->aiUseTime == AIUseTime::OnlyWhenManyTargetsInRange
                                       ? RequiredTargetCount()
                                       : 0);
        break;
    case InstantActionTargetKind::Location:
        code = FindLocation(outTarget, outOffset);
        break;
    default:
        break;
    }
    if (!IsAutoCastSuccess(code))
        return code;
    // The threshold is the share of hull lost. With 0.3, an owner at 0.8 of its hull has lost 0.2
    // and is refused, while one at 0.6 has lost 0.4 and goes on. An owner without the damage facet
    // skips the check.
    if (const IDamage* damage = owner->GetIDamage();
        damage && 1.0f - damage->GetHullFraction() < definition_->damageTakenThreshold)
        return AutoCastResult::TooLittleDamageTaken;
    // Listed candidates that hold the buff were dropped in FindCandidateTarget, but the owner's
    // current attack target and planets arrive here untested.
    if (!ignoreTargetsHoldingBuff && DoesTargetHaveBuff(candidate))
        return AutoCastResult::TargetHoldsBuff;
    // The AI use time can replace the code with a refusal, so success is tested again before the
    // order is looked at.
    code = CheckAIUseTime(code);
    if (IsAutoCastSuccess(code) && !CanCastWithCurrentOrder(candidate))
        return AutoCastResult::DoesNotFitOrder;
    return code;
}

// Ranged actions look for something within reach; the others have a target only if the definition
// asks for exploration or the owner is a cannon module. Exploration is asked first and so wins if
// both hold.
AutoCastResult IAbility::FindEntityTarget(Entity*& outTarget)
{
    if (IsRangedInstantActionType(definition_->actionType)) {
        const auto& objects = definition_->targetFilter.objects;
        // One Planet entry in the filter sends the whole search to the orbited body, even if the
        // filter names other object types too.
        if (std::find(objects.begin(), objects.end(), TargetObjectType::Planet) != objects.end())
            return FindPlanetTarget(outTarget);
        return FindCandidateTarget(outTarget);
    }
    if (definition_->pickRandomPlanetToExploreForAutoCastTarget)
        return FindPlanetToExplore(outTarget);
    if (GetBuffActions().GetPlanetModuleRole(*owner) == PlanetModuleRoleType::CANNON)
        return FindPlanetForCannon(outTarget);
    return AutoCastResult::Nothing;
}

// Draws one planet and only then applies the filter. A planet that fails is not replaced by
// another draw, so the result can be null although other planets in the list would pass.
Entity* IAbility::PickPlanetPassingFilter(const EntityList& planets) const
{
    const int32_t count = planets.Count();
    if (count == 0)
        return nullptr;
    // With 4 planets a draw of 0.7 gives 2.8 and so index 2. The minimum keeps a draw of exactly 1
    // on the last planet, index 3, instead of past the end. An empty list has returned before
    // this, so it takes no value from the synchronised stream.
    const float drawn = GetCore().SynchronisedRandom().NextFloat() * static_cast<float>(count);
    Entity* planet = *planets.ConstIteratorAt(std::min(count - 1, static_cast<int32_t>(std::floor(drawn))));
    if (!planet || !IsBuffTargetValid(definition_->targetFilter, *planet, owner, GetEntityPlayer(*owner), owner, false))
        return nullptr;
    return planet;
}

// The unclaimed planets first, then any the player has not explored.
AutoCastResult IAbility::FindPlanetToExplore(Entity*& outTarget) const
{
    EntityList planets;
    GetBuffActions().FindUnexploredPlanets(planets, *owner, true, false);
    // The wider search depends on the first list being empty, not on the drawn planet: one that
    // fails the filter does not lead to a second search.
    if (planets.IsEmpty())
        GetBuffActions().FindUnexploredPlanets(planets, *owner, true, true);
    outTarget = PickPlanetPassingFilter(planets);
    return outTarget ? AutoCastResult::PlanetFound : AutoCastResult::Nothing;
}

// The planets are collected for the owner's player, so an owner without one finds nothing. Success
// is reported as EnoughTargets here, not as PlanetFound.
AutoCastResult IAbility::FindPlanetForCannon(Entity*& outTarget) const
{
    const Entity* player = GetEntityPlayer(*owner);
    if (!player)
        return AutoCastResult::Nothing;
    EntityList planets;
    GetBuffActions().CollectCannonTargetPlanets(planets, *player);
    outTarget = PickPlanetPassingFilter(planets);
    return outTarget ? AutoCastResult::EnoughTargets : AutoCastResult::Nothing;
}

// The only planet considered is the body the owner is at. The filter is tested before the
// distance, so a body that fails both is reported as PlanetFailsFilter.
AutoCastResult IAbility::FindPlanetTarget(Entity*& outTarget) const
{
    Entity* body = OwnerOrbitBody();
    if (!body)
        return AutoCastResult::Nothing;
    if (!IsBuffTargetValid(definition_->targetFilter, *body, owner, GetEntityPlayer(*owner), owner, false))
        return AutoCastResult::PlanetFailsFilter;
    const IAttacker* attacker = owner->GetIAttacker();
    // The reach is measured by the attacker facet; an owner without one is not held to a distance.
    if (attacker && !attacker->IsTargetWithinDistance(*body, GetRange()))
        return AutoCastResult::OutOfReach;
    outTarget = body;
    return AutoCastResult::PlanetFound;
}

// Prefers what the owner is already attacking, and otherwise narrows a list step by step. Each
// step has its own refusal code, so the code tells which one emptied the list; changing their
// order changes the reported reason.
AutoCastResult IAbility::FindCandidateTarget(Entity*& outTarget) const
{
    const float range = GetRange();
    Entity* player = GetEntityPlayer(*owner);
    const IAttacker* attacker = owner->GetIAttacker();
    Entity* current = attacker ? attacker->GetCurrentTarget() : nullptr;
    // The current target is taken even if another candidate is nearer, and it does not go through
    // MeetsAITargetCondition.
    if (current && IsBuffTargetValid(definition_->targetFilter, *current, owner, player, owner, false) &&
        attacker->IsTargetWithinDistance(*current, range)) {
        outTarget = current;
        return AutoCastResult::EntityFound;
    }
    EntityList candidates;
    // An attacker's reach is judged by its own distance test, the same one used for the current
    // target, so the whole gravity well is collected first and then cut down. Without an attacker
    // the range search does both at once.
    if (attacker) {
        CollectTargetsInGravityWell(definition_->targetFilter, candidates, *owner, player);
        DropIf(candidates, [&](Entity* entity) { return !attacker->IsTargetWithinDistance(*entity, range); });
    } else {
        CollectTargetsInRange(definition_->targetFilter, candidates, *owner, player, *owner, range, -1);
    }
    if (candidates.IsEmpty())
        return AutoCastResult::OutOfReach;
    DropIf(candidates, [&](Entity* entity) { return !MeetsAITargetCondition(*entity); });
    if (candidates.IsEmpty())
        return AutoCastResult::NoCandidateMeetsCondition;
    DropIf(candidates, [&](Entity* entity) { return DoesTargetHaveBuff(entity); });
    if (candidates.IsEmpty())
        return AutoCastResult::TargetHoldsBuff;
    // The nearest surface first, the first met among equals.
    Entity* nearest = nullptr;
    // This start value is not compared with anything: the first entity is taken because nearest is
    // still null. Distances of 300, 120 and 120 end on the second entity, since an equal distance
    // does not replace it.
    float best = 0.0f;
    for (Entity* entity : candidates) {
        const float distance = GetEntityDistance(*owner, *entity, true);
        if (!nearest || distance < best) {
            nearest = entity;
            best = distance;
        }
    }
    outTarget = nearest;
    return AutoCastResult::EntityFound;
}

// Decides whether one candidate is worth the cast. The check for non-combat ships comes before the
// condition, so it also applies under conditions that let everything through.
bool IAbility::MeetsAITargetCondition(const Entity& candidate) const
{
    if (definition_->ignoreNonCombatShipsForAutoCastTarget && IsNonCombatShipAtWork(candidate))
        return false;
    const int32_t current = GetLevel(false);
    switch (definition_->aiUseTargetCondition) {
    case AIUseTargetCondition::HullDamageExceedsAmount:
        // The facet is checked separately because MissingPoints gives 0 without it, and a
        // threshold of 0 would then let in something that cannot be damaged.
        return candidate.GetIDamage() &&
               MissingPoints(candidate, false) >= definition_->targetHullDamageThreshold.GetValueForLevel(current);
    case AIUseTargetCondition::ShieldDamageExceedsAmount:
        return candidate.GetIDamage() &&
               MissingPoints(candidate, true) >= definition_->targetShieldDamageThreshold.GetValueForLevel(current);
    case AIUseTargetCondition::IsDifferentRoleType:
        // Frigate roles are compared only if both sides are frigates. Otherwise the owner's planet
        // module role decides, and a candidate without such a role counts as different. An owner
        // with neither has nothing to compare and accepts the candidate.
        if (owner->GetIFrigate() && candidate.GetIFrigate())
            return !SharesFrigateRole(*owner, candidate);
        if (const PlanetModuleRoleType role = GetBuffActions().GetPlanetModuleRole(*owner);
            role != PlanetModuleRoleType::Invalid) {
            const PlanetModuleRoleType other = GetBuffActions().GetPlanetModuleRole(candidate);
            return other == PlanetModuleRoleType::Invalid || other != role;
        }
        return true;
    case AIUseTargetCondition::IsNotAbilityDisabled:
        // A candidate without a buff container is refused rather than taken as not disabled; the
        // weapon case below does the same.
        return candidate.GetIBuffContainer() && !candidate.GetIBuffContainer()->AreAbilitiesDisabled();
    case AIUseTargetCondition::IsNotWeaponDisabled:
        return candidate.GetIBuffContainer() && !AreBuffWeaponsDisabled(candidate);
    case AIUseTargetCondition::HasAbilityInCooldown:
        return HasAbilityCoolingDown(candidate);
    default:
        return true;
    }
}

// Finds a spot for mines near the body the owner is at. Both outputs are written together at the
// end, so a refusal leaves them as the caller set them.
AutoCastResult IAbility::FindLocation(Entity*& outBody, Vector3& outOffset)
{
    const IAbilityContainer* abilities = owner->GetIAbilityContainer();
    bool laysMines = false;
    // Any slot of the owner will do, not just the one holding this ability. An owner without an
    // ability container lays no mines, and the search ends with Nothing.
    for (int32_t slot = 0; abilities && slot < IAbilityContainer::kSlotCount; ++slot) {
        const Entity* held = abilities->GetAbility(slot);
        const IAbility* ability = held ? held->GetIAbility() : nullptr;
        const BuffInstantActionType type = ability ? ability->GetInstantActionType() : BuffInstantActionType::Invalid;
        laysMines = laysMines || type == BuffInstantActionType::CreateSpaceMine ||
                    type == BuffInstantActionType::ConvertSquadMembersToMines;
    }
    if (!laysMines)
        return AutoCastResult::Nothing;
    const IPlayer* player = OwnerPlayer();
    Entity* body = OwnerOrbitBody();
    const IOrbitBody* orbitBody = body ? body->GetIOrbitBody() : nullptr;
    // These refusals come before the random draw, so a search that cannot succeed leaves the
    // synchronised stream where it was.
    if (!player || !orbitBody || !owner->GetISpatial() || player->IsHostileToEntity(body))
        return AutoCastResult::NoPlacement;
    RandomStream& random = GetCore().SynchronisedRandom();
    // A draw of 0.5 gives a margin of 2500. It feeds the placement radius, so repeated searches
    // from the same place do not all use the same outer limit.
    const float margin = random.NextFloat() * kPlacementMarginRange;
    const float radius = owner->GetISpatial()->GetRadius();
    const float bodyRadius = body->GetISpatial() ? body->GetISpatial()->GetRadius() : 0.0f;
    GalaxyPosition place;
    if (!orbitBody->FindPlacementPosition(owner->GetISpatial()->GetBasis().position, place, random, radius, bodyRadius,
                                          orbitBody->GetPlacementRadius(0.0f, margin), 2.0f * radius, 4.0f * radius))
        return AutoCastResult::NoPlacement;
    // The position found is in galaxy terms, while the ability is used at an offset from a body,
    // so it is converted before the final check and handed out with that body.
    const Vector3 offset = GetEntityOffsetToPosition(*body, place);
    if (!CanUseAtPosition(body, offset, false, true, false))
        return AutoCastResult::NoPlacement;
    outBody = body;
    outOffset = offset;
    return AutoCastResult::LocationFound;
}

// Succeeds only when both parts were found. The definition itself serves as the outermost action
// of the search, so its own range and filter come before those of its buffs. On failure one of the
// two may still be set.
bool IAbility::FindGatherRangeAndFilter(const BuffLevelFloatTable*& range, const TargetFilter*& filter) const
{
    range = nullptr;
    filter = nullptr;
    SearchGatherAction(*definition_, 0, range, filter);
    return range && filter;
}

// True means that a filter was found and the search ran, not that it found anything. A missing
// range is accepted and searched as distance 0, so callers that need a real range must ask
// FindGatherRangeAndFilter.
bool IAbility::CollectGatherTargets(EntityList& out) const
{
    const BuffLevelFloatTable* range = nullptr;
    const TargetFilter* filter = nullptr;
    SearchGatherAction(*definition_, 0, range, filter);
    if (!filter || !owner)
        return false;
    // Below level 0 a gather reaches nothing.
    const int32_t current = GetLevel(false);
    // The level is tested before the table is read, so a level of -1 is not used to look up a
    // value.
    const float distance = range && current >= 0 ? range->GetValueForLevel(current) : 0.0f;
    CollectTargetsInRange(*filter, out, *owner, GetEntityPlayer(*owner), *owner, distance, -1);
    return true;
}

// The table holds floats, and the fraction is dropped: a value of 3.9 requires 3 targets.
int32_t IAbility::RequiredTargetCount() const
{
    return static_cast<int32_t>(std::floor(definition_->targetCountThreshold.GetValueForLevel(GetLevel(false))));
}

AutoCastResult IAbility::CountTargetsInRange(int32_t required) const
{
    const BuffLevelFloatTable* range = nullptr;
    const TargetFilter* filter = nullptr;
    // Unlike CollectGatherTargets, this insists on a range as well. Without the check, a required
    // count of 0 would be met by an action that gathers nothing.
    if (!owner || !FindGatherRangeAndFilter(range, filter))
        return AutoCastResult::TooFewTargets;
    EntityList found;
    CollectGatherTargets(found);
    return found.Count() >= required ? AutoCastResult::EnoughTargets : AutoCastResult::TooFewTargets;
}

// Adds up the missing points by counting the threshold down. With 1050 and targets missing 400,
// 400 and 300, the rest goes 650, 250, -50, and the third target gives true without looking at
// others.
bool IAbility::DoTargetsHaveDamage(bool shields, float threshold) const
{
    EntityList found;
    if (!CollectGatherTargets(found))
        return false;
    float remaining = threshold;
    for (const Entity* entity : found) {
        remaining -= MissingPoints(*entity, shields);
        if (remaining <= 0.0f)
            return true;
    }
    // This matters when no targets were found: a threshold of 0 or less is then met already.
    return remaining <= 0.0f;
}

// Only the filter of the gather action is used; no range is needed, since the body's own list of
// incoming ships sets the bounds.
bool IAbility::AreEnoughHyperspacingTowards() const
{
    const BuffLevelFloatTable* range = nullptr;
    const TargetFilter* filter = nullptr;
    SearchGatherAction(*definition_, 0, range, filter);
    Entity* body = OwnerOrbitBody();
    const IPlayer* player = OwnerPlayer();
    const PlayerQueries* sight = player ? player->GetQueries() : nullptr;
    if (!filter || !body || !body->GetIOrbitBody() || !sight)
        return false;
    int32_t counted = 0;
    for (Entity* incoming : body->GetIOrbitBody()->IncomingHyperspacers()) {
        // The count rises only after the filter and the player's sight have both passed, because
        // it is the last part of the condition. Two visible matches are enough and end the loop.
        if (IsBuffTargetValid(*filter, *incoming, owner, GetEntityPlayer(*owner), owner, false) &&
            sight->CanSeeEntity(*incoming) && ++counted >= 2)
            return true;
    }
    return false;
}

// True means that the cast is refused. The owner and the definition must be set, which
// CheckAIUseTime makes sure of. Times without a case here do not hold the cast back.
bool IAbility::FailsAIUseTime(AIUseTime time) const
{
    const IDamage* damage = owner->GetIDamage();
    const IAttacker* attacker = owner->GetIAttacker();
    // Recent damage counts beside the attacker's own combat state, so an owner without weapons can
    // also be in combat for the first two cases, which are exact opposites.
    const bool recentlyDamaged = damage && damage->WasRecentlyDamaged();
    const bool inCombat = attacker && attacker->IsInCombat();
    const int32_t order = GetMoveOrders().GetFrontOrderKind(*owner);
    // Anything not above kNone is read as no order, so order kinds must stay above that value to
    // be noticed.
    const bool hasOrder = order > OrderKind::kNone;
    const bool autoAttacking = order == OrderKind::kAttackAuto;
    const int32_t current = GetLevel(false);
    using enum AIUseTime;
    switch (time) {
    case NotInCombat:
        return inCombat || recentlyDamaged;
    case OnlyInCombat:
        return !inCombat && !recentlyDamaged;
    case HomingMineDeploymentTime: {
        Entity* body = OwnerOrbitBody();
        const Entity* player = GetEntityPlayer(*owner);
        const IOrbitBody* orbitBody = body ? body->GetIOrbitBody() : nullptr;
        const EntityList* hostile = orbitBody && player
                                        ? orbitBody->Knowledge().GetAttackableEnemies(GetEntityPlayerIndex(owner))
                                        : nullptr;
        // All of these must hold: the owner is a squad, it has at least 0.6 of its fighters, and
        // its player knows of attackable enemies at the body. A squad at half strength is refused.
        return !owner->GetISquad() || GetSquadFighterFraction(*owner) < 0.6f || !hostile ||
               hostile->IsEmpty();
    }
    case OnlyWithNoOrder:
        return hasOrder;
    case OnlyWithNoOrderOrAutoAttack:
        return hasOrder && !autoAttacking;
    case OnlyWithNoOrderOrAutoAttackButNotIfTargettingMine:
        return (hasOrder && !autoAttacking) || (attacker && IsSpaceMine(attacker->GetCurrentTarget()));
    case OnlyWhenTakingDamage:
        return !recentlyDamaged;
    case OnlyWhenBombing:
        return GetBuffActions().GetBombingTarget(*owner) == nullptr;
    case OnlyWhenAttackTargetIsInFiringSolutionAndHasAttackOrder:
        // An attack order alone is not enough: the owner must also be in combat or have a weapon
        // that can hit the current target.
        return (order != OrderKind::kAttack && order != OrderKind::kAttackAuto) ||
               (!inCombat && !(attacker && attacker->CanAnyWeaponHitCurrentTarget()));
    case OnlyWhenOrbitingEnemyPlanet: {
        Entity* body = OwnerOrbitBody();
        const IPlayer* player = OwnerPlayer();
        return !body || !player || !player->IsHostileToEntity(body);
    }
    case OnlyWhenManyTargetsHaveShieldDamage:
        return !DoTargetsHaveDamage(true, kShieldDamageThreshold);
    case OnlyWhenManyTargetsHaveHullDamage:
        // The hull threshold comes from the definition and changes with the ability's level, while
        // the shield case above uses one fixed number.
        return !DoTargetsHaveDamage(false, definition_->totalHullDamageThreshold.GetValueForLevel(current));
    case OnlyWhenManyTargetsHyperspacingTowardsMyGravityWell:
        return !AreEnoughHyperspacingTowards();
    case OnlyWhenMovingThresholdDistance: {
        const IMove* move = owner->GetIMove();
        const MoveSegment* segment = move ? move->GetFrontSegment() : nullptr;
        // What counts is the distance still to go to the end of the front move segment. With a
        // threshold of 2000, an owner with 1500 left is refused and one with 2500 left may cast.
        // An owner that is not moving is refused.
        return !segment || !owner->GetISpatial() ||
               GetEntityDistanceToPosition(*owner, move->GetDestinationPosition(*segment, false), false) <
                   definition_->thresholdDistance;
    }
    default:
        return false;
    }
}

AutoCastResult IAbility::CheckAIUseTime(AutoCastResult code)
{
    if (!definition_ || !owner)
        return code;
    // The count replaces the code found before, so success comes out as EnoughTargets even if the
    // search had reported EntityFound. For actions around the user this repeats the count made
    // during the search.
    if (definition_->aiUseTime == AIUseTime::OnlyWhenManyTargetsInRange)
        return CountTargetsInRange(RequiredTargetCount());
    return FailsAIUseTime(definition_->aiUseTime) ? AIUseTimeRefusal(definition_->aiUseTime) : code;
}

// Keeps an automatic cast from pulling the owner away from what it was told to do. No order and
// the two automatic orders do not stand in the way.
bool IAbility::CanCastWithCurrentOrder(const Entity* candidate) const
{
    if (!definition_ || !owner)
        return false;
    const int32_t order = GetMoveOrders().GetFrontOrderKind(*owner);
    if (order == OrderKind::kNone || order == OrderKind::kAttackAuto || order == OrderKind::kBombAuto)
        return true;
    const IAttacker* attacker = owner->GetIAttacker();
    // Under a given attack or bombing order, a cast at that order's own target fits and skips the
    // checks below.
    if (order == OrderKind::kAttack && candidate && attacker && attacker->GetCurrentTarget() == candidate)
        return true;
    if (order == OrderKind::kBomb && candidate && GetBuffActions().GetBombingTarget(*owner) == candidate)
        return true;
    // Otherwise only a cast that does not stop the ship.
    const IBuffDef* buff = BuffDefinitionNamed(definition_->buffType);
    if ((buff && buff->isChannelling) || definition_->needsToFaceTarget)
        return false;
    // A target already within range can be reached without leaving the ordered path. The distance
    // is not checked for other action kinds, for a null candidate or if either side has no spatial
    // facet; those casts are allowed.
    if (IsRangedInstantActionType(definition_->actionType) && candidate && owner->GetISpatial() &&
        candidate->GetISpatial())
        return GetEntityDistance(*owner, *candidate, true) <= GetRange();
    return true;
}

} // namespace Tarv
