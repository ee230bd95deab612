#pragma once
// The facet of a running buff: which entities spawned it and which it sits
// on, its level and range, when it starts, what has happened to it so far,
// which of its instant actions are done and how often each periodic action
// has run. Its holder's buff container creates it, runs it every half
// second and ends it when one of its finish conditions holds.
//
// A buff starts at its start time and never restarts; its done flags and
// periodic counts only grow, except for the actions of repeating triggers
// (OnWeaponFired, OnDamageTaken), which every event rewrites.

#include "facets/FacetState.h"
#include "facets/buffs/BuffEffects.h"
#include "facets/buffs/BuffInstantActionContext.h"
#include "facets/buffs/BuffOverTimeAction.h"
#include "facets/buffs/IBuffDef.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/Vector3.h"

#include <cstdint>

namespace Tarv {

class Entity;

class IBuff : public ArchivedFacetState<IBuff> {
public:
    IBuff(Entity& buffEntity, const IBuffDef& definition) : buffEntity_(buffEntity), definition_(definition) {}
    IBuff(const IBuff&) = delete;
    IBuff& operator=(const IBuff&) = delete;
    virtual ~IBuff() = default;

    // Resets everything, stores the arguments and the holder's owner now,
    // and sets the start time to the game time plus the delay.
    void Init(Entity* holder, Entity* firstSpawner, Entity* firstSpawnerPlayer, Entity* lastSpawner, Entity* target,
              int32_t level, float range, float startDelay);
    // One run: OnDelay actions, one step of each periodic action, one of
    // each over-time action. Nothing before the start time, nor twice in a
    // frame. Sets justStarted on the run that starts the buff.
    void Update(float seconds, bool& justStarted);
    // One of the definition's finish conditions holds.
    bool IsFinished();
    // After a load: a spawner or target that could leave unheard (see
    // IsBuffNamedKind; players and orbit bodies never leave), and a player
    // field naming no player, is forgotten, reported; it would be named
    // after it had gone.
    void ForgetStrayNames();

    // The instant actions of the trigger, with the buff's own target and no
    // event values; and with those of an event.
    void PerformInstantActions(InstantActionTriggerType trigger);
    void PerformInstantActions(InstantActionTriggerType trigger, Entity* target, const BuffEventValues& event);
    // True when the action counts as done: it ran, or it needs a target
    // and has none.
    bool ExecuteInstantAction(const BuffInstantAction& action, Entity* target, const BuffEventValues& event);

    // Game time has reached the start time.
    bool IsStarted() const;
    float ElapsedSinceStart() const;
    // Nothing before the start.
    bool HasBoolModifier(BuffEntityBoolModifierType type) const;
    float GetEntityModifierValue(BuffEntityModifierType type) const;
    float SumInstantActionValues(InstantActionValueKind kind) const;
    float SumOverTimeActionValues(OverTimeActionValueKind kind) const;

    const IBuffDef& Definition() const { return definition_; }
    Entity& BuffEntity() const { return buffEntity_; }
    // The lasting effect its actions started, shown only; null for none.
    AttachedEffect* HeldEffect() const { return effects_.Held(); }
    void StopEffects() const { effects_.StopEffects(); }
    // The lasting effect moves to its point on the holder's new mesh.
    void MoveEffectsToMesh() const { effects_.FollowMesh(); }

    int32_t fightersKilled = 0;
    float damageRecorded = 0.0f;
    bool hasPhysicsValues = false;
    Vector3 physicsRotationAxis{0.0f, 1.0f, 0.0f};
    Vector3 physicsVelocity;
    float physicsAngularSpeed = 0.0f;
    Entity* firstSpawner = nullptr;
    Entity* firstSpawnerPlayer = nullptr;
    Entity* lastSpawner = nullptr;
    // The holder; cleared when it lets the buff go.
    Entity* owner = nullptr;
    Entity* playerOwnerOnSpawn = nullptr;
    Entity* target = nullptr;
    int32_t level = -1;
    float range = 0.0f;
    float startTime = 0.0f;
    bool started = false;
    int32_t lastUpdateTick = -1;
    bool hasEnteredHyperspace = false;
    bool hasExitedHyperspace = false;
    bool hasUsedAbility = false;
    float hullDamageTaken = 0.0f;
    float shieldDamageTaken = 0.0f;
    FixedArray<bool, IBuffDef::kMaxInstantActions> didInstantAction{};
    FixedArray<int32_t, IBuffDef::kMaxPeriodicActions> periodicActionCount{};

private:
    friend ArchivedFacetState<IBuff>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    BuffInstantActionContext MakeContext(Entity* actionTarget, const BuffEventValues& event) const;
    void RunPeriodicActions(float elapsed);
    void RunOverTimeActions(float seconds);

    Entity& buffEntity_;
    const IBuffDef& definition_;
    // The lasting effect its actions started; stopped as the buff goes.
    mutable BuffReferenceToEffect effects_;
};

// An entity with buffs of its own, or a cannon shell: the kinds a buff
// names whose leaving the galaxy's buff holders hear of.
bool IsBuffNamedKind(const Entity& entity);

} // namespace Tarv
