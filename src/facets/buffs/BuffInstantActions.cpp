// How one instant action is performed: the trigger test, the four ways of
// applying the action's buff, the area gathers, and the dispatch over the
// action types. Damage goes to the damage facets and the gathers to the
// target filter; orders, attackers, economies and teleports are
// BuffUnitActions.cpp's; what belongs to systems above the facets
// (planets, debris, star bases, the entities an action makes) is handed to
// the installed BuffActionCallback; what an action shows is BuffEffects.cpp's.

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/buffs/BuffActionCallback.h"
#include "facets/buffs/BuffActions.h"
#include "facets/buffs/BuffPlanetActions.h"
#include "facets/buffs/BuffDamage.h"
#include "facets/buffs/BuffEffects.h"
#include "facets/buffs/BuffInstantAction.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/TargetFilter.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/SpatialQueries.h"
#include "foundation/Core.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

namespace {

// Draws that affect the simulation come from this stream; draws that only affect what is shown
// come from PresentationRandom. Moving a draw between the two, or adding, dropping or reordering
// one here, shifts the later results taken from the stream.
RandomStream& SimulationRandom()
{
    return GetCore().SynchronisedRandom();
}

// Takes one draw whatever the chance is, so the stream advances by the same amount at any level.
bool RollChance(const BuffLevelFloatTable& chance, int32_t level)
{
    return SimulationRandom().NextFloat() <= chance.GetValueForLevel(level);
}

float Level(const BuffLevelFloatTable& table, const BuffInstantActionContext& context)
{
    return table.GetValueForLevel(context.level);
}

// Gathers take at most the table's count, cut toward zero.
int32_t MaxTargets(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    return static_cast<int32_t>(Level(action.maxTargetCount, context));
}

// The entity a gather acts for: the first spawner, else the gather's centre.
const Entity& ActingEntity(const BuffInstantActionContext& context, const Entity& centre)
{
    return context.firstSpawner ? *context.firstSpawner : centre;
}

// Null both for no entity and for an entity without a container, so callers need only one test.
IBuffContainer* ContainerOf(Entity* entity)
{
    return entity ? entity->GetIBuffContainer() : nullptr;
}

// An ability has no buff entity to look up, so each caller tests the result before using the buff.
IBuff* ExecutingBuff(const BuffInstantActionContext& context)
{
    return BuffOf(context.buffEntity);
}

// Null at the first link that is absent: no entity, no child facet or no orbit body.
Entity* OrbitBodyOf(const Entity* entity)
{
    const IChild* child = entity ? entity->GetIChild() : nullptr;
    return child ? child->GetOrbitBody() : nullptr;
}

// --- The four ways of applying the action's buff --------------------------

void ApplySelfBuff(const BuffInstantAction& action, const BuffInstantActionContext& context, Entity* target)
{
    // The owner is both the receiver and the last spawner of the buff. This is the one path that
    // can hand the action's target on to the buff; ApplyBuffNoFilter passes null there. The
    // closing zeros are range and delay.
    if (IBuffContainer* container = ContainerOf(context.owner))
        container->ApplyBuff(const_cast<EntityDefName&>(action.buffType), context.firstSpawner,
                             context.firstSpawnerPlayer, context.owner, target, context.level, 0.0f, 0.0f);
}

// The last spawner is a parameter of its own because a chain names the previous entity there,
// while other callers give the owner. An entity without a container, or none at all, is passed
// over quietly.
void ApplyBuffNoFilter(const BuffInstantAction& action, const BuffInstantActionContext& context, Entity* entity,
                       Entity* lastSpawner, float range, float delay)
{
    if (IBuffContainer* container = ContainerOf(entity))
        container->ApplyBuff(const_cast<EntityDefName&>(action.buffType), context.firstSpawner,
                             context.firstSpawnerPlayer, lastSpawner, nullptr, context.level, range, delay);
}

// The notify flag goes through to the target test; the weapon-fired case turns it off, the other
// callers turn it on.
bool PassesFilter(const BuffInstantAction& action, const BuffInstantActionContext& context, Entity& entity,
                  bool notify)
{
    return IsBuffTargetValid(action.targetFilter, entity, context.firstSpawner, context.firstSpawnerPlayer,
                             context.owner, notify);
}

void ApplyFilteredBuff(const BuffInstantAction& action, const BuffInstantActionContext& context, Entity* entity,
                       float delay)
{
    // The container test stands first: it also rejects a null entity before the filter
    // dereferences it, and it keeps the filter from running, with notify on, for something that
    // cannot carry a buff.
    if (!ContainerOf(entity) || !PassesFilter(action, context, *entity, true))
        return;
    ApplyBuffNoFilter(action, context, entity, context.owner, Level(action.range, context), delay);
}

// The origin of a weapon-like effect from the owner toward the target, as
// an offset from the owner's centre. Only the draws that decide where a
// travelling buff starts are made here; the mesh point chosen for a
// "Targetter" origin is the owner's centre until effects are shown.
Vector3 WeaponEffectOrigin(const BuffInstantAction& action, Entity& owner, Entity& target, RandomStream& random)
{
    if (!action.hasWeaponEffects)
        return {};
    if (action.weaponEffectOriginType == WeaponEffectOriginType::Targetter) {
        const int32_t count = ContainerOf(&owner)
                                  ? ContainerOf(&owner)->GetAttachMeshPointCount(action.weaponEffectAttachInfo)
                                  : 0;
        // The chosen index is dropped, but the draw moves the stream on. Taking it out would shift
        // the values of the draws that follow.
        if (count > 0)
            random.RandomIndex(count);
        return {};
    }
    if (action.weaponEffectOriginType != WeaponEffectOriginType::Target)
        return {};
    const TargetCentricEffectPointSpawnInfo& spawn = action.targetCentricEffectPointSpawnInfo;
    // The radius is drawn before the direction, and swapping the two would give a different point
    // from the same stream.
    float radius = random.NextFloatInRange(spawn.minRadius, spawn.maxRadius);
    // Any offset type but Center measures from the target's surface: a draw of 150 with a target
    // radius of 50 gives 200 from its centre.
    if (action.weaponEffectImpactOffsetType != WeaponEffectImpactOffsetType::Center && target.GetISpatial())
        radius += target.GetISpatial()->GetRadius();
    const Vector3 direction = random.GetRandomUnitVector();
    // Relative to the target: as an offset from the owner.
    const Vector3 toTarget = owner.GetISpatial() && target.GetISpatial() ? GetEntityOffset(owner, target) : Vector3{};
    // With the target at (1000, 0, 0) from the owner, direction (0, 1, 0) and radius 200 this is
    // (1000, 200, 0).
    return toTarget + direction * radius;
}

void ApplyBuffWithTravel(const BuffInstantAction& action, const BuffInstantActionContext& context, Entity* entity,
                         bool stagger = false)
{
    Entity* owner = context.owner;
    // The speed test guards the division below; the container test avoids random draws and a shown
    // effect for a target that cannot take the buff.
    if (!owner || !entity || action.travelSpeed <= 0.0f || !ContainerOf(entity))
        return;
    const Vector3 origin = WeaponEffectOrigin(action, *owner, *entity, SimulationRandom());
    float distance = 0.0f;
    if (owner->GetISpatial() && entity->GetISpatial()) {
        // Owner to target minus owner to origin leaves origin to target. For an origin at the
        // owner's centre, 1000 away from a target of radius 100, the distance is 900 and a speed
        // of 300 delays the buff by 3 seconds. For an origin 200 from the centre of a target of
        // radius 50 it is 150, or 0.5 seconds.
        const Vector3 fromOrigin = GetEntityOffset(*owner, *entity) - origin;
        distance = Vector3Length(fromOrigin) - entity->GetISpatial()->GetRadius();
    }
    // An origin inside the target's radius gives a negative distance, which is cut to zero so the
    // buff has no delay.
    ApplyBuffNoFilter(action, context, entity, owner, 0.0f, std::max(distance, 0.0f) / action.travelSpeed);
    // Drawn from the presentation stream because it only shifts the visual start; the buff's delay
    // above is settled already.
    const float shown = stagger && action.hasWeaponEffects
                            ? GetCore().PresentationRandom().NextFloatInRange(0.0f, action.effectDelay)
                            : 0.0f;
    // Passes the origin used for the delay, so that the effect starts from the point the travel
    // was measured from.
    PlayInstantActionWeaponEffect(action, context, *owner, *entity, shown, origin);
}

// --- Area gathers ----------------------------------------------------------------

void GatherAround(const BuffInstantAction& action, const BuffInstantActionContext& context, Entity* centre,
                  float distance, int32_t maxCount, EntityList& out)
{
    // Without a centre the list stays empty and the functions that apply the buff have nothing to
    // do. Any negative distance is passed as exactly -1, the value the orbit body case uses in
    // place of a radius.
    if (centre)
        CollectTargetsInRange(action.targetFilter, out, ActingEntity(context, *centre), context.firstSpawnerPlayer,
                              *centre, distance < 0.0f ? -1.0f : distance, maxCount);
}

void ApplyToEach(const BuffInstantAction& action, const BuffInstantActionContext& context, const EntityList& targets)
{
    // The gather was given the action's filter, so it is not tested again per entity.
    for (Entity* entity : targets)
        ApplyBuffNoFilter(action, context, entity, context.owner, Level(action.range, context), 0.0f);
}

void ApplyWithTravelToEach(const BuffInstantAction& action, const BuffInstantActionContext& context,
                           const EntityList& targets)
{
    for (Entity* entity : targets)
        ApplyBuffWithTravel(action, context, entity, true);
}

// Hop by hop from the owner over the gathered entities, each hop later by
// the chain delay.
void ApplyWithChainTravel(const BuffInstantAction& action, const BuffInstantActionContext& context,
                          EntityList& targets)
{
    if (!context.owner)
        return;
    // Putting the owner in front makes it the start of the first hop. This changes the caller's
    // list, which is not used afterwards.
    targets.PushFront(context.owner);
    int32_t hop = 0;
    Entity* previous = nullptr;
    for (Entity* next : targets) {
        // The first entry has no predecessor and applies nothing. The second test skips a hop from
        // an entity to itself, as when the gather returned the owner first.
        if (previous && next != previous) {
            // For the owner followed by three targets and a delay of 0.5, the hops number 0, 1 and
            // 2, so the buffs wait 0, 0.5 and 1.
            const float delay = static_cast<float>(hop) * action.effectDelay;
            // The previous entity is named as last spawner, so each link's buff points back to the
            // one before it.
            ApplyBuffNoFilter(action, context, next, previous, Level(action.range, context), delay);
            // Here the origin only places the visual, as the delay does not depend on distance,
            // hence the presentation stream.
            PlayInstantActionWeaponEffect(action, context, *previous, *next, delay,
                                          WeaponEffectOrigin(action, *previous, *next, GetCore().PresentationRandom()));
        }
        if (previous)
            ++hop;
        previous = next;
    }
}

// --- Single effects ------------------------------------------------------------------

void DealDamage(Entity* victim, Entity* attacker, DamageAffectType affect, DamageType type, float amount, bool shared)
{
    DealAbilityDamage(victim, attacker, affect, type, amount, shared);
}

void PropagateDamage(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    const IBuffContainer* container = ContainerOf(context.owner);
    const IBuff* buff = ExecutingBuff(context);
    if (!container || !buff)
        return;
    const float share = container->GetModifierSum(BuffEntityModifierType::PropagateWeaponDamagePerc);
    // With 400 recorded and a share of 0.25 the amount passed for each target is 100. The record
    // is filled by RecordDamage actions on the same buff and is not cleared here.
    const float amount = buff->damageRecorded * share;
    if (share <= 0.0f || amount <= 0.0f)
        return;
    EntityList gathered;
    GatherAround(action, context, context.owner, Level(action.range, context),
                 static_cast<int32_t>(std::floor(Level(action.maxTargetCount, context))), gathered);
    for (Entity* entity : gathered)
        DealDamage(entity, context.firstSpawner, DamageAffectType::AFFECTS_SHIELDS_AND_HULL, DamageType::ENERGY,
                   amount, true);
}

void SetRandomMotion(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    IBuff* buff = ExecutingBuff(context);
    // The motion is stored on the buff, so the action does nothing for an ability. Returning
    // before the draws leaves the stream untouched.
    if (!buff)
        return;
    RandomStream& random = SimulationRandom();
    buff->hasPhysicsValues = true;
    // The draws follow in a fixed order, axis, direction, speed, sign and angular speed, each in a
    // statement of its own so that the order is certain.
    buff->physicsRotationAxis = random.GetRandomUnitVector();
    const Vector3 direction = random.GetRandomUnitVector();
    buff->physicsVelocity = direction * random.NextFloatInRange(action.minLinearSpeed, action.maxLinearSpeed);
    // Above 0.5 turns one way and the rest the other, so the angular limits in the file can both
    // be positive and still give either spin.
    const float sign = random.NextFloat() > 0.5f ? 1.0f : -1.0f;
    buff->physicsAngularSpeed =
        sign * random.NextFloatInRange(action.minRandomAngularSpeed, action.maxRandomAngularSpeed);
}

void SetMovementTowardLastSpawner(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    IBuff* buff = ExecutingBuff(context);
    Entity* owner = context.owner;
    Entity* spawner = context.lastSpawner;
    if (!buff || !owner || !spawner || !owner->GetISpatial() || !spawner->GetISpatial())
        return;
    // Owner to spawner, the opposite of DirectionFromSpawner, so a positive speed closes the gap.
    // Rotation axis and angular speed on the buff are left alone.
    const Vector3 direction = NormalizedVector3(GetEntityOffset(*owner, *spawner));
    buff->hasPhysicsValues = true;
    buff->physicsVelocity =
        direction * SimulationRandom().NextFloatInRange(action.minLinearSpeed, action.maxLinearSpeed);
}

// The unit vector from the last spawner to the owner; false without both.
bool DirectionFromSpawner(const BuffInstantActionContext& context, Vector3& direction)
{
    // On false the direction is left as it was; the callers use it only after true.
    if (!context.owner || !context.lastSpawner || !context.owner->GetISpatial() ||
        !context.lastSpawner->GetISpatial())
        return false;
    direction = NormalizedVector3(GetEntityOffset(*context.lastSpawner, *context.owner));
    return true;
}

void StealAntiMatter(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    // Without a first spawner nobody can receive the antimatter, so none is taken.
    IAntiMatterPool* pool = context.firstSpawner ? AntiMatterPoolOf(context.owner) : nullptr;
    if (!pool)
        return;
    // Cut to what the pool holds, so 50 asked from a pool of 30 moves 30 and the thief is not
    // given more than was there.
    const float stolen = std::min(pool->GetAntiMatter(), Level(action.antiMatter, context));
    pool->SpendAntiMatter(stolen);
    if (IAntiMatterPool* thief = AntiMatterPoolOf(context.firstSpawner))
        thief->AddAntiMatter(stolen);
}

// True means the type is handled here, not that a buff was applied; a missing target or a failed
// filter still gives true. False sends PerformInstantAction on to the next handler.
bool PerformBuffApplication(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    using enum BuffInstantActionType;
    Entity* owner = context.owner;
    Entity* target = context.target;
    EntityList gathered;
    switch (action.actionType) {
    case ApplyBuffToSelf:
    case ApplyTargettedBuffToSelf:
    case ApplyTargettedBuffToSelfNoRange:
    case ApplyTargettedBuffToSelfNoFilterNoRange:
        ApplySelfBuff(action, context, target);
        return true;
    case ApplyBuffToSelfWithFilter:
        if (ContainerOf(owner) && PassesFilter(action, context, *owner, true))
            ApplySelfBuff(action, context, nullptr);
        return true;
    case ApplyOrRemoveBuffToSelf:
        // A toggle: if present, the buff is taken off; if absent, it is applied. An owner without
        // a container takes the second branch, which then does nothing.
        if (IBuffContainer* container = ContainerOf(owner); container && container->FindBuff(action.buffType))
            container->RemoveBuffByName(action.buffType);
        else
            ApplySelfBuff(action, context, target);
        return true;
    case ApplyBuffToTarget:
    case ApplyBuffToTargetNoRange:
        ApplyFilteredBuff(action, context, target, 0.0f);
        return true;
    case ApplyBuffToTargetWithEntryVehicles:
        ApplyFilteredBuff(action, context, target, 0.0f);
        if (owner)
            GetBuffActions().PerformDelegatedAction(action, context);
        return true;
    case ApplyBuffToTargetWithTravel:
    case ApplyBuffToTargetWithTravelNoFilterNoRange:
        ApplyBuffWithTravel(action, context, target);
        return true;
    case ApplyBuffToTargetNoFilterNoRange:
        ApplyBuffNoFilter(action, context, target, owner, Level(action.range, context), 0.0f);
        return true;
    case ApplyBuffToTargetOnWeaponFired:
        // The filter runs without notification, and the buff's delay is the one the weapon event
        // carries.
        if (target && PassesFilter(action, context, *target, false))
            ApplyBuffNoFilter(action, context, target, owner, Level(action.range, context), context.event.delay);
        return true;
    case ApplyBuffToTargetsAtOrbitBody:
        GatherAround(action, context, owner, -1.0f, MaxTargets(action, context), gathered);
        ApplyToEach(action, context, gathered);
        return true;
    case ApplyBuffToTargetsInColumn:
        if (owner && target)
            CollectTargetsInColumn(action.targetFilter, gathered, ActingEntity(context, *owner),
                                   context.firstSpawnerPlayer, *owner, *target, Level(action.range, context),
                                   MaxTargets(action, context));
        ApplyToEach(action, context, gathered);
        return true;
    case ApplyBuffToTargetsInRadius:
        GatherAround(action, context, owner, Level(action.range, context), MaxTargets(action, context), gathered);
        ApplyToEach(action, context, gathered);
        return true;
    case ApplyBuffToTargetsInRadiusWithTravel:
        GatherAround(action, context, owner, Level(action.range, context), MaxTargets(action, context), gathered);
        ApplyWithTravelToEach(action, context, gathered);
        return true;
    case ApplyBuffToTargetsInRadiusWithChainTravel:
        GatherAround(action, context, owner, Level(action.range, context), MaxTargets(action, context), gathered);
        ApplyWithChainTravel(action, context, gathered);
        return true;
    case ApplyBuffToTargetsInRadiusOfTargetWithTravel:
        // Centred on the target, yet the travel still starts from the owner.
        GatherAround(action, context, target, Level(action.range, context), MaxTargets(action, context), gathered);
        ApplyWithTravelToEach(action, context, gathered);
        return true;
    case ApplyBuffToTargetsLinked:
        if (owner)
            CollectLinkedTargets(action.targetFilter, gathered, *owner, MaxTargets(action, context));
        ApplyToEach(action, context, gathered);
        return true;
    case ApplyBuffToLastSpawnerNoFilterNoRange:
        ApplyBuffNoFilter(action, context, context.lastSpawner, owner, Level(action.range, context), 0.0f);
        return true;
    case ApplyBuffToLastSpawnerWithTravelNoFilterNoRange:
        ApplyBuffWithTravel(action, context, context.lastSpawner);
        return true;
    case ApplyBuffToLocalOrbitBody:
        ApplyFilteredBuff(action, context, OrbitBodyOf(owner), 0.0f);
        return true;
    case ApplyBuffToLocalOrbitBodyWithTravel:
        ApplyBuffWithTravel(action, context, OrbitBodyOf(owner));
        return true;
    case ApplyBuffToIncomingHyperspacers:
        if (Entity* body = OrbitBodyOf(owner); body && body->GetIOrbitBody()) {
            // The list is built before any buff goes on, so the loop does not depend on the body's
            // own list staying unchanged while buffs are applied.
            const EntityList incoming(body->GetIOrbitBody()->IncomingHyperspacers());
            for (Entity* entity : incoming)
                ApplyFilteredBuff(action, context, entity, 0.0f);
        }
        return true;
    default:
        return false;
    }
}

void PerformOwnerAction(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    using enum BuffInstantActionType;
    Entity* owner = context.owner;
    IDamage* damage = DamageOf(owner);
    Vector3 direction;
    switch (action.actionType) {
    case ApplyImpulseFromSpawner:
        if (IRigidBody* body = owner ? owner->GetIRigidBody() : nullptr;
            body && action.impulse != 0.0f && DirectionFromSpawner(context, direction))
            body->ApplyImpulse(direction * action.impulse);
        break;
    case ApplyForceFromSpawner:
        // A force of 100 becomes 500 on a capital ship and stays 100 on another owner.
        if (IRigidBody* body = owner ? owner->GetIRigidBody() : nullptr;
            body && action.force != 0.0f && DirectionFromSpawner(context, direction))
            body->AddForce(direction * (action.force * (owner->GetICapitalShip() ? 5.0f : 1.0f)));
        break;
    case ConvertDamageToAntiMatter:
        if (IAntiMatterPool* pool = AntiMatterPoolOf(owner);
            pool && context.event.damageInfo.m_enums.damageType == action.damageType)
            pool->AddAntiMatter((context.event.hullDamage + context.event.shieldDamage) *
                                Level(action.antiMatterFromDamagePerc, context));
        break;
    case DoDamage:
        DealDamage(owner, context.firstSpawner, action.damageAffectType, action.damageType,
                   Level(action.damage, context), action.isDamageShared);
        break;
    case DoDamagePercOfCurrentHull:
        // The fraction is of the hull left now, so repeating the action asks for less as the hull
        // falls.
        if (damage)
            DealDamage(owner, context.firstSpawner, action.damageAffectType, action.damageType,
                       damage->GetHullPoints() * Level(action.damage, context), action.isDamageShared);
        break;
    case DoInterrupt:
    case DoInterruptUltimate:
        if (IBuffContainer* container = ContainerOf(owner))
            container->Interrupt(action.actionType == DoInterruptUltimate);
        break;
    case InitializeRandomMotion:
        SetRandomMotion(action, context);
        break;
    case InitializeMovementTowardLastSpawner:
        SetMovementTowardLastSpawner(action, context);
        break;
    case MakeDead:
        if (damage)
            damage->DestroyBy(context.firstSpawner, true);
        break;
    case PropagateWeaponDamageReceivedToTargetsInRadius:
        PropagateDamage(action, context);
        break;
    case RecordDamage:
        // Needs a buff to keep the sum and an event that asks for counting; PropagateDamage reads
        // the sum later.
        if (IBuff* buff = ExecutingBuff(context); buff && context.event.recordDamage)
            buff->damageRecorded += context.event.hullDamage + context.event.shieldDamage;
        break;
    case RemoveBuffOfType:
        if (IBuffContainer* container = ContainerOf(owner); container && container->FindBuff(action.buffType))
            container->RemoveBuffByName(action.buffType);
        break;
    case RemoveAntiMatter:
        if (IAntiMatterPool* pool = AntiMatterPoolOf(owner))
            pool->SpendAntiMatter(Level(action.antiMatter, context));
        break;
    case RemoveAntiMatterPerc:
        if (IAntiMatterPool* pool = AntiMatterPoolOf(owner))
            pool->SpendAntiMatter(pool->GetAntiMatter() * Level(action.antiMatter, context));
        break;
    case MatchTargetVelocity:
        if (IRigidBody* body = owner ? owner->GetIRigidBody() : nullptr) {
            if (const IRigidBody* other = context.target ? context.target->GetIRigidBody() : nullptr) {
                body->SetLinearVelocity(other->LinearVelocity());
                body->SetAngularVelocity(other->AngularVelocity());
            }
        }
        break;
    case ResetPhysicsState:
        if (IRigidBody* body = owner ? owner->GetIRigidBody() : nullptr) {
            body->SetLinearVelocity({});
            body->SetAngularVelocity({});
        }
        break;
    case RestoreAntiMatter:
        if (IAntiMatterPool* pool = AntiMatterPoolOf(owner))
            pool->AddAntiMatter(Level(action.antiMatter, context));
        break;
    case RestoreHullPoints:
        if (damage)
            damage->AddHullPoints(Level(action.hull, context));
        break;
    case RestoreShieldPoints:
        if (damage && damage->GetMaxShieldPoints() > 0.0f)
            damage->AddShieldPoints(Level(action.shields, context));
        break;
    case RetaliateDamage:
        // Source and owner swap roles: the one who dealt the damage is the victim and the owner
        // the attacker.
        if (const float share = Level(action.damageRetaliationPerc, context); share > 0.0f)
            DealDamage(context.event.damageSource, owner, DamageAffectType::AFFECTS_SHIELDS_AND_HULL,
                       DamageType::ENERGY, context.event.damageAmount * share, true);
        break;
    case SetTauntTargetToLastSpawner:
        if (IAttacker* attacker = owner ? owner->GetIAttacker() : nullptr)
            attacker->SetTauntTarget(context.lastSpawner);
        break;
    case StealAntiMatterForFirstSpawner:
        StealAntiMatter(action, context);
        break;
    case PlayAttachedEffect:
        // The effect step follows.
        break;
    case PlayPersistantAttachedEffect:
        // Played here and not by the effect step, whose call differs in the last argument: true
        // here, false there.
        PlayInstantActionEffect(action, context, true);
        break;
    case PlayPersistantBeamEffect:
        if (owner && context.target)
            PlayInstantActionWeaponEffect(
                action, context, *owner, *context.target, 0.0f,
                WeaponEffectOrigin(action, *owner, *context.target, GetCore().PresentationRandom()));
        break;
    case PlayDetachedEffectsInRadius:
        PlayDetachedEffects(action, context);
        break;
    default:
        // Planets answer their own; debris, star bases, capital-ship levels
        // and the entities an action makes are delegated.
        if (!PerformPlanetInstantAction(action, context))
            GetBuffActions().PerformDelegatedAction(action, context);
        break;
    }
}

// The types that show their effect on the owner once done, whether or not
// they did anything.
bool HasEffectStep(BuffInstantActionType type)
{
    using enum BuffInstantActionType;
    // PlayPersistantAttachedEffect and PlayDetachedEffectsInRadius are not listed because
    // PerformOwnerAction already plays them; adding them would show an effect a second time.
    switch (type) {
    case ApplyBuffToSelf:
    case ApplyOrRemoveBuffToSelf:
    case ApplyTargettedBuffToSelf:
    case ApplyTargettedBuffToSelfNoRange:
    case ApplyTargettedBuffToSelfNoFilterNoRange:
    case ApplyBuffToTarget:
    case ApplyBuffToTargetNoRange:
    case ApplyBuffToTargetNoFilterNoRange:
    case ApplyBuffToTargetsAtOrbitBody:
    case ApplyBuffToTargetsInColumn:
    case ApplyBuffToTargetsInRadius:
    case ApplyBuffToTargetsInRadiusWithTravel:
    case ApplyBuffToTargetsLinked:
    case ApplyBuffToLocalOrbitBody:
    case ApplyBuffToIncomingHyperspacers:
    case CreateIllusionFighters:
    case CreateCannonShell:
    case RestoreAntiMatter:
    case PlayAttachedEffect:
        return true;
    default:
        return false;
    }
}

} // namespace

bool IsBuffTargetValid(const TargetFilter& filter, const Entity& target, Entity* source, Entity* sourcePlayer,
                       Entity* user, bool notify)
{
    // The filter is judged from the source's side, and from the user's when there is no source.
    const Entity* acting = source ? source : user;
    return IsTargetValid(&target, filter, notify, acting, sourcePlayer, user, false, {});
}

// Separate from PerformInstantAction, which does not test the trigger itself, so the caller has to
// ask here first. Chance triggers draw from the simulation stream, so asking twice for one event
// rolls twice.
bool ShouldPerformInstantAction(const BuffInstantAction& action, WeaponClassType weaponClass, int32_t level,
                                float secondsSinceStart)
{
    switch (action.triggerType) {
    case InstantActionTriggerType::OnChance:
        return RollChance(action.chance, level);
    case InstantActionTriggerType::OnDelay:
        // Stays true on each call after the delay has passed; nothing here remembers that the
        // action has run.
        return secondsSinceStart >= action.delayTime;
    case InstantActionTriggerType::OnWeaponFired: {
        const auto& classes = action.weaponClasses;
        // The class is tested before the roll, so a shot of another class takes no draw.
        if (std::find(classes.begin(), classes.end(), weaponClass) == classes.end())
            return false;
        return RollChance(action.chance, level);
    }
    default:
        return true;
    }
}

void PerformInstantAction(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    // The handlers are tried in order and the first that returns true ends the search;
    // PerformOwnerAction is the last and takes whatever remains.
    if (!PerformBuffApplication(action, context) && !PerformUnitInstantAction(action, context))
        PerformOwnerAction(action, context);
    if (HasEffectStep(action.actionType))
        PlayInstantActionEffect(action, context, false);
}

} // namespace Tarv
