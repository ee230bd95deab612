/*
 * Works out an ability's level, cost and cooldown, tests whether it can be used, and carries the
 * use out. Nearly everything rests on GetLevel, where -1 means the ability cannot be used at any
 * level. GetCanUseStatus asks about the owner, CanUseOnTarget and CanUseAtPosition about the aim;
 * Use repeats none of these tests, so they have to come before it. Use performs the action, pays
 * and sets cooldownRecoveryPerc to 0, and Update fills it back to 1. Passive abilities skip that
 * cycle and act from Update. Pending changes count only where a caller asks for them.
 */
#include "facets/buffs/IAbility.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/DebugAbilitySwitches.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"
#include "facets/ResourceChangeContext.h"
#include "facets/SquadCombatQueries.h"
#include "facets/buffs/BuffActionCallback.h"
#include "facets/buffs/BuffActions.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/events/GameEvent.h"
#include "facets/PlayerQueries.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/TargetFilter.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IOrbitBodyDefinition.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/SpatialQueries.h"
#include "foundation/CheckSum.h"
#include "foundation/GameClock.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

namespace {

// An ability has at most three levels.
constexpr int32_t kHighestAbilityLevel = 2;
// Cooldown extrapolation counts frames of 0.01 s.
constexpr float kSecondsPerFrame = 0.01f;

// Both types count against the mine limit, and CanUseAtPosition, GetCanUseStatus and
// IsAutoCastEnabled all rely on this one test for them.
bool IsMineLayingAction(BuffInstantActionType type)
{
    return type == BuffInstantActionType::CreateSpaceMine || type == BuffInstantActionType::ConvertSquadMembersToMines;
}

// The getters hand out mutable references, so a caller could write into the shared fallback.
// Resetting it on each call makes sure the next caller still gets an unset name.
EntityDefName& UnsetName()
{
    static EntityDefName none;
    none = EntityDefName();
    return none;
}

} // namespace

// Only the auto-cast switch takes its start from the definition. The level stays at -1, the
// cooldown full and the owner null until they are set from outside.
IAbility::IAbility(Entity& abilityEntity, IAbilityDefinition& definition)
    : isAutoCastEnabled(definition.isAutoCastOnByDefault), abilityEntity_(&abilityEntity), definition_(&definition)
{
}

BuffInstantActionType IAbility::GetInstantActionType() const
{
    return definition_ ? definition_->actionType : BuffInstantActionType::Invalid;
}

InstantActionTargetKind IAbility::GetInstantActionTargetKind() const
{
    // The namespace is spelled out because the member of the same name would otherwise hide the
    // free function.
    return Tarv::GetInstantActionTargetKind(GetInstantActionType());
}

UseCostType IAbility::GetUseCostType() const
{
    return definition_ ? definition_->useCostType : UseCostType::Invalid;
}

LevelSourceType IAbility::GetLevelSourceType() const
{
    return definition_ ? definition_->levelSourceType : LevelSourceType::Invalid;
}

EntityDefName& IAbility::GetBaseSourceResearchSubject()
{
    return definition_ ? definition_->baseSourceResearchSubject : UnsetName();
}

EntityDefName& IAbility::GetImproveSourceResearchSubject()
{
    return definition_ ? definition_->improveSourceResearchSubject : UnsetName();
}

std::span<ResearchPrerequisite> IAbility::GetResearchPrerequisites()
{
    if (!definition_)
        return {};
    return definition_->researchPrerequisites.Span();
}

// --- Level, cost and cooldown ---------------------------------------------------

IPlayer* IAbility::OwnerPlayer() const
{
    Entity* player = owner ? GetEntityPlayer(*owner) : nullptr;
    return player ? player->GetIPlayer() : nullptr;
}

Entity* IAbility::OwnerOrbitBody() const
{
    return GetEntityOrbitBody(owner);
}

// Dereferences definition_ unchecked, so callers must have tested it first. An owner without a
// player affords nothing.
bool IAbility::CanOwnerAfford(bool includePending, bool postMessages) const
{
    const IPlayer* player = OwnerPlayer();
    return player && player->CanAfford(definition_->resourceCost, includePending, postMessages);
}

// The level as the source gives it, before GetLevel caps it; definition_ must be set. Without a
// player both research sources fall back to level 0.
int32_t IAbility::GetSourceLevel(bool includePending) const
{
    const IPlayer* research = OwnerPlayer();
    switch (definition_->levelSourceType) {
    case LevelSourceType::Intrinsic: {
        int32_t result = level;
        // Pending changes are added up on top of the stored level: level 0 with two pending
        // changes of 1 reads as 2. The debug switch shows the simulation's own value instead.
        if (includePending && !GetDebugAbilitySwitches().forceShowSimulationValues) {
            for (const int32_t change : pendingLevelChanges)
                result += change;
        }
        return result;
    }
    case LevelSourceType::FixedLevel0:
        return 0;
    case LevelSourceType::ResearchWithBase: {
        if (!research)
            return 0;
        // The base subject unlocks the ability and the improving one raises it. A base of 0 gives
        // -1; a base of 1 gives 0 without an improving subject, and otherwise that subject's
        // level, so an improvement of 2 gives level 2.
        const int32_t base = research->GetResearchSubjectLevel(definition_->baseSourceResearchSubject);
        if (base <= 0)
            return -1;
        if (!definition_->improveSourceResearchSubject.IsSet())
            return 0;
        return research->GetResearchSubjectLevel(definition_->improveSourceResearchSubject);
    }
    case LevelSourceType::ResearchWithoutBase: {
        if (!research)
            return 0;
        const int32_t improve = research->GetResearchSubjectLevel(definition_->improveSourceResearchSubject);
        // Here one subject both unlocks and improves, so its first level only unlocks: research 0
        // gives -1, 1 gives level 0 and 3 gives level 2.
        return improve < 0 ? -1 : improve - 1;
    }
    case LevelSourceType::StarBaseUpgradeLevel:
        return owner ? GetBuffActions().GetStarBaseUpgradeLevel(*owner, definition_->sourcePropertyType) : -1;
    default:
        return -1;
    }
}

int32_t IAbility::GetLevel(bool includePending) const
{
    if (!definition_)
        return -1;
    // Levels count from 0, hence the minus one: a definition with 2 levels caps at 1, one with 4
    // at kHighestAbilityLevel. A source level of -1 passes through the minimum unchanged, so
    // "unusable" survives the cap.
    const int32_t cap = std::min(definition_->maxNumLevels - 1, kHighestAbilityLevel);
    return std::min(GetSourceLevel(includePending), cap);
}

float IAbility::GetRange() const
{
    return definition_ ? definition_->range.GetValueForLevel(GetLevel(false)) : 0.0f;
}

float IAbility::GetCooldownTime() const
{
    return definition_ ? definition_->cooldownTime.GetValueForLevel(GetLevel(false)) : 0.0f;
}

float IAbility::GetAntiMatterCost(bool includePending) const
{
    if (!definition_)
        return 0.0f;
    float cost = definition_->antiMatterCost.GetValueForLevel(GetLevel(includePending));
    const IBuffContainer* container = owner ? owner->GetIBuffContainer() : nullptr;
    // The owner's buffs scale the price of ordinary abilities only; an ultimate one costs its
    // table value whatever buffs are held.
    if (!definition_->isUltimateAbility && container)
        cost *= container->GetModifierMultiplier(BuffEntityModifierType::AntimatterCostOfNonUltimates);
    return cost;
}

// The share of the whole cooldown regained per second. A cooldown of 20 seconds gives 0.05, and a
// buff multiplier of 1.5 raises it to 0.075.
float IAbility::GetCooldownRate(bool includePending) const
{
    const int32_t current = GetLevel(includePending);
    // This also covers an ability without a definition, since GetLevel answers -1 for it, and so
    // guards the dereference that follows.
    if (current < 0)
        return 0.0f;
    float rate = 1.0f / definition_->cooldownTime.GetValueForLevel(current);
    if (const IBuffContainer* container = owner ? owner->GetIBuffContainer() : nullptr)
        rate *= container->GetModifierMultiplier(BuffEntityModifierType::AbilityCooldownRate);
    return rate;
}

// Adds the recovery for the elapsed time and stops at 1, which is fully recovered. The tick is
// stamped with it because GetRemainingCooldownFraction extrapolates from this moment.
void IAbility::UpdateCooldown(float seconds)
{
    cooldownRecoveryPerc = std::min(cooldownRecoveryPerc + GetCooldownRate(false) * seconds, 1.0f);
    if (GetDebugAbilitySwitches().instantAbilityCooldowns)
        cooldownRecoveryPerc = 1.0f;
    lastCooldownRecoveryTick = GetGameTick();
}

float IAbility::GetRemainingCooldownFraction(bool includePending) const
{
    if (GetLevel(includePending) < 0)
        return 0.0f;
    const float frames = static_cast<float>(GetGameTick() - lastCooldownRecoveryTick);
    const float recovered = cooldownRecoveryPerc + GetCooldownRate(includePending) * frames * kSecondsPerFrame;
    return recovered < 1.0f ? 1.0f - recovered : 0.0f;
}

// --- Tests before use ------------------------------------------------------------

namespace {

void PostAbilityMessage(bool post, GameEventType type, std::u16string_view stringId)
{
    if (!post)
        return;
    PostGameEvent(GameEvent::Construct(type, stringId));
}

} // namespace

// The order of the tests matters, since only the first failure is returned and posted. With
// ignoreCosts set, the passive, cooldown, antimatter and resource tests are skipped, which is how
// Update asks about passive abilities.
CanUseAbilityStatus IAbility::GetCanUseStatus(bool ignoreCosts, bool postMessages, bool includePending) const
{
    using enum CanUseAbilityStatus;
    if (!definition_)
        return InvalidLevel;
    if (owner && GetBuffActions().IsUnderConstruction(*owner))
        return OwnerNotBuilt;
    if (!ignoreCosts && definition_->useCostType == UseCostType::Passive)
        return IsPassive;
    if (GetLevel(includePending) < 0)
        return InvalidLevel;
    const IBuffContainer* container = owner ? owner->GetIBuffContainer() : nullptr;
    // Exploring is exempt, so a debuff that disables abilities does not stop it.
    if (container && container->AreAbilitiesDisabled() && definition_->actionType != BuffInstantActionType::Explore) {
        PostAbilityMessage(postMessages, GameEventType::UseAbilityDisabledByDebuff,
                           u"IDS_GAMEMESSAGE_USEABILITYDISABLEDBYDEBUFF");
        return DisabledByBuffs;
    }
    if (!ignoreCosts) {
        if (cooldownRecoveryPerc < 1.0f) {
            PostAbilityMessage(postMessages, GameEventType::UseAbilityCooldownNotExpired,
                               u"IDS_GAMEMESSAGE_USEABILITYCOOLDOWNNOTEXPIRED");
            return CooldownNotExpired;
        }
        if (definition_->useCostType == UseCostType::AntiMatter) {
            const IAntiMatterPool* pool = owner ? owner->GetIAntiMatterPool() : nullptr;
            // An owner without a pool counts as having 0 antimatter, so it fails as soon as the
            // ability costs anything. Exactly enough is accepted.
            if ((pool ? pool->GetAntiMatter() : 0.0f) < GetAntiMatterCost(includePending)) {
                PostAbilityMessage(postMessages, GameEventType::UseAbilityNoAntimatter,
                                   u"IDS_GAMEMESSAGE_USEABILITYNOANTIMATTER");
                return NotEnoughAntiMatter;
            }
        }
        // No message is posted here, because CanAfford is given postMessages and takes care of it.
        if (definition_->useCostType == UseCostType::Resources && !CanOwnerAfford(includePending, postMessages))
            return NotEnoughResources;
    }
    const Entity* player = owner ? GetEntityPlayer(*owner) : nullptr;
    // An owner without a player passes this test, as there is no research to ask.
    if (const IPlayer* research = player ? player->GetIPlayer() : nullptr;
        research && !research->ArePrerequisitesMet(definition_->researchPrerequisites, includePending, postMessages))
        return ResearchPrerequisitesNotMet;
    if (owner && owner->GetISquad() && !HasUndockedSquadFighter(*owner)) {
        PostAbilityMessage(postMessages, GameEventType::UseAbilityNoUndockedSquadMembers,
                           u"IDS_GAMEMESSAGE_USEABILITYNOUNDOCKEDSQUADMEMBERS");
        return IsSquadNotIn3DSpace;
    }
    // A space mine may use its abilities only once its activation time has run down to 0.
    if (owner && owner->GetISpaceMine() && GetBuffActions().GetMineActivationTimeLeft(*owner) > 0.0f) {
        PostAbilityMessage(postMessages, GameEventType::UseAbilityMineIsNotActivated,
                           u"IDS_GAMEMESSAGE_USEABILITYMINEISNOTACTIVATED");
        return MineIsNotActivated;
    }
    // A ship on its way (moving, and able to jump) lays its mines where it
    // arrives.
    const IMove* move = owner ? owner->GetIMove() : nullptr;
    const bool travelling = move && !move->IsEmpty() && owner->GetIHyperspace();
    if (IsMineLayingAction(definition_->actionType) && !travelling &&
        !IsBelowSpaceMineLimit(OwnerOrbitBody(), postMessages))
        return MineLimitReached;
    return CanUse;
}

// Answers false whenever something needed is missing, including a null candidate. CanUseOnTarget
// relies on that, as it asks this before its own null test.
bool IAbility::DoesTargetHaveBuff(Entity* candidate) const
{
    if (!candidate || !definition_ || !definition_->buffType.IsSet())
        return false;
    EntityDefCallback* definitions = GetEntityDefCallback();
    // The exclusivity belongs to the buff's definition, which is reached through the buff's
    // prototype entity. The cast is needed because the lookup takes a mutable name.
    Entity* prototype =
        definitions ? definitions->GetPrototypeEntity(const_cast<EntityDefName&>(definition_->buffType), -1) : nullptr;
    const IBuff* buff = prototype ? prototype->GetIBuff() : nullptr;
    const IBuffContainer* container = candidate->GetIBuffContainer();
    if (!buff || !container)
        return false;
    switch (buff->Definition().exclusivityForAIType) {
    case BuffExclusivityForAIType::ExclusiveForAllPlayers:
        // Exclusive for all players means a buff from anyone counts; exclusive per player counts
        // only one that the owner's player applied, so another player's copy does not rule the
        // target out.
        return container->FindBuff(definition_->buffType) != nullptr;
    case BuffExclusivityForAIType::ExclusivePerPlayer:
        return container->FindBuffFromPlayer(definition_->buffType, owner ? GetEntityPlayer(*owner) : nullptr) !=
               nullptr;
    default:
        return false;
    }
}

// What is tested depends on the target kind of the instant action: a location ability is aimed
// through its owner, an entity ability through the candidate, and other kinds accept whatever is
// passed, even null.
bool IAbility::CanUseOnTarget(Entity* candidate, bool /*includePending*/, bool postMessages, bool sameGravityWell,
                              bool refuseTargetsHoldingBuff) const
{
    if (!definition_)
        return false;
    switch (GetInstantActionTargetKind()) {
    case InstantActionTargetKind::Location: {
        const Entity* body = OwnerOrbitBody();
        // For a place, the candidate stands for "here" and must be the owner itself. The owner
        // must sit at an orbit body and not be that body.
        if (candidate == owner && body && body != owner)
            return true;
        PostAbilityMessage(postMessages, GameEventType::UseAbilityCannotUseAbitraryLocationOnEntity,
                           u"IDS_GAMEMESSAGE_USEABILITYCANNOTUSEABITRARYLOCATIONONENTITY");
        return false;
    }
    case InstantActionTargetKind::Entity: {
        if (sameGravityWell) {
            const Entity* body = candidate ? GetEntityOrbitBody(candidate) : nullptr;
            // A candidate without an orbit body fails even if the owner has none either, so two
            // nulls do not count as the same gravity well.
            if (!body || body != OwnerOrbitBody())
                return false;
        }
        if (refuseTargetsHoldingBuff && DoesTargetHaveBuff(candidate))
            return false;
        if (!candidate)
            return false;
        // Left at its default for actions that have no range, so the filter check then gets no
        // distance from this ability.
        TargetRangeRequirement range;
        if (IsRangedInstantActionType(definition_->actionType)) {
            range.range = GetRange();
            range.type = TargetRangeRequirement::kDistance;
            // An owner that moves may go to its target; one that must stay
            // at its body also needs the target within its reach.
            if (owner && owner->GetIMove() && CanEntityMove(*owner)) {
                range.type = TargetRangeRequirement::kReachable;
                const IAttacker* attacker = owner->GetIAttacker();
                if (sameGravityWell && attacker && !attacker->IsTargetWithinDistance(*candidate, range.range))
                    return false;
            }
        }
        return IsTargetValid(candidate, definition_->targetFilter, postMessages, owner,
                             owner ? GetEntityPlayer(*owner) : nullptr, owner, false, range);
    }
    default:
        return true;
    }
}

// Without a player or an orbit body there is nothing to count against, so the limit does not
// apply. The count must be strictly below the maximum: with a maximum of 10, the ninth mine laid
// leaves room and the tenth does not.
bool IAbility::IsBelowSpaceMineLimit(Entity* orbitBody, bool postMessages) const
{
    const Entity* player = owner ? GetEntityPlayer(*owner) : nullptr;
    const IOrbitBody* body = orbitBody ? orbitBody->GetIOrbitBody() : nullptr;
    if (!player || !body)
        return true;
    if (GetDebugBuildSwitches().noSlotRestrictions ||
        GetBuffActions().GetSpaceMineCount(*player, *orbitBody) <
        body->GetOrbitBodyDefinition().maxSpaceMineCountPerPlayer)
        return true;
    PostAbilityMessage(postMessages, GameEventType::SpaceMineLimitReached, u"IDS_GAMEMESSAGE_SPACEMINELIMITREACHED");
    return false;
}

bool IAbility::CanUseAtPosition(Entity* orbitBody, const Vector3& offset, bool postMessages, bool onlyIfVisible,
                                bool /*includePending*/) const
{
    if (!definition_ || !orbitBody)
        return false;
    const IMove* move = owner ? owner->GetIMove() : nullptr;
    // Being movable implies that there is an owner, which the star-base branch relies on when it
    // dereferences it.
    const bool movable = move && move->CheckCanMoveTo(orbitBody, postMessages, false) == IMove::kCanMove;
    const IPlayer* player = OwnerPlayer();
    const PlayerQueries* sight = player ? player->GetQueries() : nullptr;
    const bool visible = sight && sight->CanSeeEntity(*orbitBody);
    // For a body the player cannot see, only the move test decides. Room and slot limits are not
    // consulted, so the answer gives nothing away about what stands there.
    if (onlyIfVisible && !visible)
        return movable;
    if (!movable)
        return false;
    const IOrbitBody* body = orbitBody->GetIOrbitBody();
    if (definition_->actionType == BuffInstantActionType::CreateStarBase) {
        const ISpatial* spatial = orbitBody->GetISpatial();
        // The offset is relative to the orbit body, so it is added to the body's position before
        // asking whether the ability's range around that point is clear.
        const GalaxyPosition position = spatial ? spatial->GetBasis().position.Offset(offset) : GalaxyPosition();
        if (body && !body->IsPositionClear(position, GetRange(), owner, false)) {
            PostAbilityMessage(postMessages, GameEventType::UseAbilityNotEnoughRoomForStarBase,
                               u"IDS_GAMEMESSAGE_USEABILITYNOTENOUGHROOMFORSTARBASE");
            return false;
        }
        const Entity* playerEntity = GetEntityPlayer(*owner);
        // The limit is reached at equality: with a maximum of 1, one existing star base refuses
        // the next. The debug switch lifts this limit but not the need for room.
        if (playerEntity && body && !GetDebugBuildSwitches().noSlotRestrictions &&
            GetBuffActions().GetStarBaseCount(*playerEntity, *orbitBody) >=
                body->GetOrbitBodyDefinition().maxStarBaseCountPerPlayer) {
            PostAbilityMessage(postMessages, GameEventType::UseAbilityTooManyStarBases,
                               u"IDS_GAMEMESSAGE_USEABILITYTOOMANYSTARBASES");
            return false;
        }
        return true;
    }
    if (IsMineLayingAction(definition_->actionType))
        return IsBelowSpaceMineLimit(orbitBody, postMessages);
    return true;
}

void IAbility::ForgetTargetOutOfSpace()
{
    if (target && !target->GetISpatial())
        target = nullptr;
}

// --- Use and update -------------------------------------------------------------------

void IAbility::Use()
{
    if (!definition_)
        return;
    BuffInstantActionContext context;
    context.owner = owner;
    context.firstSpawner = owner;
    context.firstSpawnerPlayer = owner ? GetEntityPlayer(*owner) : nullptr;
    context.lastSpawner = owner;
    context.target = target;
    context.level = GetLevel(false);
    context.effects = &effects_;
    // The action runs before the payment, so the antimatter price below is worked out from the
    // level and buffs as the action leaves them.
    PerformInstantAction(*definition_, context);
    if (definition_->useCostType == UseCostType::AntiMatter) {
        if (IAntiMatterPool* pool = owner ? owner->GetIAntiMatterPool() : nullptr)
            pool->SpendAntiMatter(GetAntiMatterCost(false));
    } else if (IPlayer* player = OwnerPlayer(); player && definition_->useCostType == UseCostType::Resources) {
        // No change context is named for an ability's price: it is spent
        // without being recorded under one.
        player->SpendPrice(ResourceChangeContext::Invalid, definition_->resourceCost);
    }
    // Told after the payment, so whatever the buffs change in response cannot alter the price
    // already paid.
    if (IBuffContainer* container = owner ? owner->GetIBuffContainer() : nullptr)
        container->OnAbilityUsed();
    cooldownRecoveryPerc = 0.0f;
}

// Takes one of two paths by cost type: a paid ability only recovers here and waits for Use, while
// a passive one performs its action on each update that its tests allow, without cost or cooldown.
void IAbility::Update(float seconds)
{
    if (!definition_)
        return;
    if (definition_->useCostType != UseCostType::Passive) {
        UpdateCooldown(seconds);
        return;
    }
    // Costs have to be ignored, since asking with them would answer IsPassive and the action would
    // not run. Messages are off because this is asked on each update.
    if (GetCanUseStatus(true, false, false) != CanUseAbilityStatus::CanUse)
        return;
    BuffInstantActionContext context;
    context.owner = owner;
    context.firstSpawner = owner;
    context.firstSpawnerPlayer = owner ? GetEntityPlayer(*owner) : nullptr;
    context.lastSpawner = owner;
    // No target is set in this context, so a passive action works from the owner alone.
    context.level = GetLevel(false);
    context.effects = &effects_;
    PerformInstantAction(*definition_, context);
}

// Only an ability that applies or removes a buff on its owner can be toggled. Its state is not
// stored: the buff being present on the owner is what "on" means.
bool IAbility::IsToggledOn() const
{
    if (!definition_ || definition_->actionType != BuffInstantActionType::ApplyOrRemoveBuffToSelf ||
        !definition_->buffType.IsSet())
        return false;
    const IBuffContainer* container = owner ? owner->GetIBuffContainer() : nullptr;
    return container && container->FindBuff(definition_->buffType);
}

bool IAbility::IsAutoCastEnabled(bool includePending) const
{
    if (!definition_ || !definition_->isAutoCastAvailable || GetDebugAbilitySwitches().autoCastDisabled)
        return false;
    const IPlayer* player = OwnerPlayer();
    const PlayerQueries* control = player ? player->GetQueries() : nullptr;
    // Under the computer's control the player's own switch is ignored. The definition's default
    // decides, except that planet cannons and mine layers in a squad or on a mine-building mission
    // cast in any case. A player was found through the owner, so the owner is not null here.
    if (control && control->IsUnitAIControlActive()) {
        const bool cannon = GetBuffActions().GetPlanetModuleRole(*owner) == PlanetModuleRoleType::CANNON;
        const bool laysMines = (owner->GetISquad() || GetBuffActions().IsOnBuildMinesMission(*owner)) &&
                               IsMineLayingAction(definition_->actionType);
        return definition_->isAutoCastOnByDefault || cannon || laysMines;
    }
    // The newest pending value wins, unlike pending levels, which add up: pending true and then
    // false reads as false.
    if (includePending && !pendingAutoCastValues.IsEmpty() && !GetDebugAbilitySwitches().forceShowSimulationValues)
        return pendingAutoCastValues[pendingAutoCastValues.Count() - 1];
    return isAutoCastEnabled;
}

// --- State ---------------------------------------------------------------------------------

template <class Fields>
void IAbility::ArchiveState(Fields& fields)
{
    // Owner and target are stored as entity references, the rest as plain values. Pending levels
    // and pending auto-cast values are not part of this state, and neither are the definition and
    // the running effect.
    ArchiveNestedEntityReference(fields, u"owner", owner);
    ArchiveNestedEntityReference(fields, u"target", target);
    fields(u"level", level);
    fields(u"isAutoCastEnabled", isAutoCastEnabled);
    fields(u"cooldownRecoveryPerc", cooldownRecoveryPerc);
    fields(u"lastCooldownRecoveryTick", lastCooldownRecoveryTick);
}

TARV_SUMMED_STATE(IAbility)

} // namespace Tarv
