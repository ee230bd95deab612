/*
 * Runs one buff: Init sets its start time on the game clock, and each Update past that time
 * performs the instant actions waiting on OnDelay, then the periodic actions, then the over-time
 * actions. Owner events enter through PerformInstantActions with their own trigger and values.
 * Both ways meet in ExecuteInstantAction, which checks whether an action may run and hands it a
 * context built from the buff's fields. The modifier and value queries read the definition at the
 * buff's level and answer nothing until the clock reaches the start time.
 */
#include "facets/buffs/IBuff.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/BuffActions.h"
#include "foundation/CheckSum.h"
#include "foundation/ErrorReport.h"
#include "foundation/GameClock.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace Tarv {

namespace {

// One label per done flag, paired by index in ArchiveState. A larger kMaxInstantActions would
// still compile and leave the added flags with empty labels.
constexpr std::array<std::u16string_view, IBuffDef::kMaxInstantActions> kDidInstantActionLabels = {
    u"didInstantAction:0", u"didInstantAction:1", u"didInstantAction:2", u"didInstantAction:3",
    u"didInstantAction:4"};
constexpr std::array<std::u16string_view, IBuffDef::kMaxPeriodicActions> kPeriodicActionCountLabels = {
    u"periodicActionCount:0", u"periodicActionCount:1"};

// In float, like startTime, so that a start time set without delay compares equal to the clock.
float BuffGameTime()
{
    return static_cast<float>(GetGameTime());
}

// A repeating trigger runs on every event; the others once.
bool IsRepeatingTrigger(InstantActionTriggerType trigger)
{
    return trigger == InstantActionTriggerType::OnWeaponFired || trigger == InstantActionTriggerType::OnDamageTaken;
}

} // namespace

bool IsBuffNamedKind(const Entity& entity)
{
    return entity.GetIBuffContainer() || entity.GetICannonShell();
}

void IBuff::ForgetStrayNames()
{
    const auto forget = [this](Entity*& named, bool kept) {
        if (!named || kept)
            return;
        // The report reads the id first, because the next statement clears the field itself
        // through the reference.
        ReportError(u"IBuff: the saved buff (id %d) names entity %d, which it cannot name; it is forgotten\n",
                    buffEntity_.id, named->id);
        named = nullptr;
    };
    for (Entity** named : {&firstSpawner, &lastSpawner, &target}) {
        const Entity* entity = *named;
        forget(*named, entity && (IsBuffNamedKind(*entity) || entity->GetIPlayer() || entity->GetIOrbitBody()));
    }
    for (Entity** player : {&firstSpawnerPlayer, &playerOwnerOnSpawn})
        forget(*player, *player && (*player)->GetIPlayer());
}

void IBuff::Init(Entity* holder, Entity* spawner, Entity* spawnerPlayer, Entity* last, Entity* actionTarget,
                 int32_t buffLevel, float buffRange, float startDelay)
{
    fightersKilled = 0;
    damageRecorded = 0.0f;
    hasPhysicsValues = false;
    physicsRotationAxis = {0.0f, 1.0f, 0.0f};
    physicsVelocity = {};
    physicsAngularSpeed = 0.0f;
    hasEnteredHyperspace = hasExitedHyperspace = hasUsedAbility = false;
    hullDamageTaken = shieldDamageTaken = 0.0f;
    didInstantAction = {};
    periodicActionCount = {};
    // Keeps the first Update from being taken for a second one in the same tick.
    lastUpdateTick = -1;
    owner = holder;
    firstSpawner = spawner;
    firstSpawnerPlayer = spawnerPlayer;
    lastSpawner = last;
    target = actionTarget;
    playerOwnerOnSpawn = holder ? GetEntityPlayer(*holder) : nullptr;
    level = buffLevel;
    range = buffRange;
    started = false;
    // With no delay the elapsed time is 0 at once, so IsStarted holds before the first Update;
    // started turns true only in that Update.
    startTime = BuffGameTime() + startDelay;
}

float IBuff::ElapsedSinceStart() const
{
    return BuffGameTime() - startTime;
}

bool IBuff::IsStarted() const
{
    return ElapsedSinceStart() >= 0.0f;
}

void IBuff::Update(float seconds, bool& justStarted)
{
    const float elapsed = ElapsedSinceStart();
    if (elapsed < 0.0f)
        return;
    const int32_t tick = GetGameTick();
    if (lastUpdateTick == tick)
        return;
    lastUpdateTick = tick;
    if (!started) {
        started = true;
        justStarted = true;
    }
    PerformInstantActions(InstantActionTriggerType::OnDelay);
    RunPeriodicActions(elapsed);
    // The run that starts the buff covers no time yet, so its over-time actions get 0 seconds.
    // justStarted is only set here, never cleared, so the caller passes it in as false.
    RunOverTimeActions(justStarted ? 0.0f : seconds);
}

void IBuff::RunPeriodicActions(float elapsed)
{
    const int32_t count = std::min(definition_.periodicActions.Count(), IBuffDef::kMaxPeriodicActions);
    for (int32_t i = 0; i < count; ++i) {
        const BuffPeriodicAction& periodic = definition_.periodicActions[i];
        int32_t& done = periodicActionCount[i];
        // The level's count is cut to a whole number: 2.9 allows two runs.
        if (periodic.actionCountType != ActionCountType::Infinite &&
            done >= static_cast<int32_t>(periodic.actionCount.GetValueForLevel(level)))
            continue;
        // The next run is due at done times the interval. With an interval of 2 seconds the runs
        // fall due at 0, 2 and 4; at 5 seconds with done at 1, 2 > 5 is false, so one overdue run
        // happens now and the next waits for another update.
        if (static_cast<float>(done) * periodic.actionIntervalTime.GetValueForLevel(level) > elapsed)
            continue;
        BuffEventValues event;
        event.recordDamage = true;
        ExecuteInstantAction(periodic.instantAction, target, event);
        // Counted even when ExecuteInstantAction refused the action, so a refused run is not tried
        // again.
        ++done;
    }
}

void IBuff::RunOverTimeActions(float seconds)
{
    BuffOverTimeContext context;
    context.holder = owner;
    context.firstSpawner = firstSpawner;
    context.firstSpawnerPlayer = firstSpawnerPlayer;
    context.lastSpawner = lastSpawner;
    context.target = target;
    context.buffEntity = &buffEntity_;
    context.level = level;
    context.seconds = seconds;
    for (const BuffOverTimeAction& action : definition_.overTimeActions)
        PerformOverTimeAction(context, action);
}

bool IBuff::IsFinished()
{
    // One condition is enough; a definition without conditions never finishes this way.
    for (const BuffFinishCondition& condition : definition_.finishConditions) {
        if (IsFinishConditionMet(condition, *this))
            return true;
    }
    return false;
}

void IBuff::PerformInstantActions(InstantActionTriggerType trigger)
{
    PerformInstantActions(trigger, target, BuffEventValues());
}

void IBuff::PerformInstantActions(InstantActionTriggerType trigger, Entity* actionTarget,
                                  const BuffEventValues& event)
{
    // Actions beyond the room of the done flags run as if never done.
    const int32_t count = definition_.instantActions.Count();
    for (int32_t i = 0; i < count; ++i) {
        const BuffInstantAction& action = definition_.instantActions[i];
        const bool tracked = i < IBuffDef::kMaxInstantActions;
        // A one-time action that is done keeps its flag: without this skip the assignment below
        // would set it back to false at the next event of another trigger.
        if (tracked && didInstantAction[i] && !IsRepeatingTrigger(action.triggerType))
            continue;
        // An action that was refused stays undone and gets another try at the next event of its
        // trigger. An OnDelay action can wait this way, since Update raises that trigger on every
        // run.
        const bool done = action.triggerType == trigger && ExecuteInstantAction(action, actionTarget, event);
        if (tracked)
            didInstantAction[i] = done;
    }
}

bool IBuff::ExecuteInstantAction(const BuffInstantAction& action, Entity* actionTarget, const BuffEventValues& event)
{
    // An action that needs an entity counts as done without one, so a one-time action is not tried
    // again if a target appears later.
    if (GetInstantActionTargetKind(action.actionType) == InstantActionTargetKind::Entity && !actionTarget)
        return true;
    if (!ShouldPerformInstantAction(action, event.weaponClass, level, ElapsedSinceStart()))
        return false;
    PerformInstantAction(action, MakeContext(actionTarget, event));
    return true;
}

BuffInstantActionContext IBuff::MakeContext(Entity* actionTarget, const BuffEventValues& event) const
{
    BuffInstantActionContext context;
    context.buffEntity = &buffEntity_;
    context.owner = owner;
    context.firstSpawner = firstSpawner;
    context.firstSpawnerPlayer = firstSpawnerPlayer;
    context.lastSpawner = lastSpawner;
    // The event's target, which can differ from the buff's own: OnWeaponFired passes the target it
    // was given.
    context.target = actionTarget;
    context.level = level;
    context.event = event;
    context.effects = &effects_;
    return context;
}

bool IBuff::HasBoolModifier(BuffEntityBoolModifierType type) const
{
    if (!IsStarted())
        return false;
    const auto& list = definition_.entityBoolModifiers;
    return std::find(list.begin(), list.end(), type) != list.end();
}

float IBuff::GetEntityModifierValue(BuffEntityModifierType type) const
{
    if (!IsStarted())
        return 0.0f;
    float sum = 0.0f;
    // A type listed twice adds up: 0.1 and 0.2 give 0.3.
    for (const BuffEntityModifier& modifier : definition_.entityModifiers) {
        if (modifier.modifierType == type)
            sum += modifier.value.GetValueForLevel(level);
    }
    return sum;
}

float IBuff::SumInstantActionValues(InstantActionValueKind kind) const
{
    if (!IsStarted())
        return 0.0f;
    float sum = 0.0f;
    for (const BuffInstantAction& action : definition_.instantActions)
        sum += GetInstantActionValueForLevel(level, kind, action);
    return sum;
}

float IBuff::SumOverTimeActionValues(OverTimeActionValueKind kind) const
{
    if (!IsStarted())
        return 0.0f;
    float sum = 0.0f;
    for (const BuffOverTimeAction& action : definition_.overTimeActions)
        sum += GetOverTimeActionValueForLevel(level, kind, action);
    return sum;
}

template <class Fields>
void IBuff::ArchiveState(Fields& fields)
{
    ArchiveEntityReference(fields, u"firstSpawner", firstSpawner);
    ArchiveEntityReference(fields, u"firstSpawnerPlayerOwner", firstSpawnerPlayer);
    ArchiveEntityReference(fields, u"lastSpawner", lastSpawner);
    ArchiveEntityReference(fields, u"owner", owner);
    ArchiveEntityReference(fields, u"playerOwnerOnSpawn", playerOwnerOnSpawn);
    ArchiveEntityReference(fields, u"target", target);
    fields(u"level", level);
    fields(u"range", range);
    fields(u"startTime", startTime);
    // Saved under startedThisFrame, the value is started, which stays true after the first run.
    fields(u"startedThisFrame", started);
    fields(u"lastUpdateTick", lastUpdateTick);
    fields(u"hasEnteredHyperspace", hasEnteredHyperspace);
    fields(u"hasExitedHyperspace", hasExitedHyperspace);
    fields(u"hasUsedAbility", hasUsedAbility);
    fields(u"hullDamageTaken", hullDamageTaken);
    fields(u"shieldDamageTaken", shieldDamageTaken);
    fields(u"fightersKilled", fightersKilled);
    fields(u"damageRecorded", damageRecorded);
    fields(u"hasPhysicsValues", hasPhysicsValues);
    fields.SummedAs(u"physicsRotationAxis", physicsRotationAxis, SumEachFloat{});
    fields.SummedAs(u"physicsVelocity", physicsVelocity, SumEachFloat{});
    fields(u"physicsAngularSpeed", physicsAngularSpeed);
    for (int32_t i = 0; i < IBuffDef::kMaxInstantActions; ++i)
        fields(kDidInstantActionLabels[i], didInstantAction[i]);
    for (int32_t i = 0; i < IBuffDef::kMaxPeriodicActions; ++i)
        fields(kPeriodicActionCountLabels[i], periodicActionCount[i]);
}

TARV_SUMMED_STATE(IBuff)

} // namespace Tarv
