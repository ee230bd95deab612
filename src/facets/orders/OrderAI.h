#pragma once
// Runs an ordered entity's orders: one routine of each kind, the one that
// serves the front order started when that order starts, updated by the
// fast order step and reported done to the order queue; and from the slow
// order step the entity's automatic behaviours.

#include "facets/orders/UnitRoutines.h"

#include <cstdint>

namespace Tarv {

class Archive;
class Entity;

class OrderAI {
public:
    static constexpr int32_t kRoutineCount = 6;

    explicit OrderAI(Entity& owner);
    OrderAI(const OrderAI&) = delete;
    OrderAI& operator=(const OrderAI&) = delete;
    ~OrderAI() = default;

    // The routine of the kind; null for NONE, DOCK, AUTODOCK, LAUNCH and
    // kinds that name no order.
    Routine* GetRoutineForKind(int32_t kind);
    // Starts the routine of the front order.
    void OnOrderStarted();
    // Stops every routine.
    void OnOrdersCleared();
    // Moves the mover, then runs or finishes the front order's routine.
    void FastUpdate(float timeStep);
    // The automatic step of an entity at an orbit body.
    void SlowUpdate();
    // False while channelling, in hyperspace, or while a structure is not
    // operational (disabled by buffs: only a target-ability order's
    // routine and, without fullBehaviour, the auto-casts go on).
    bool CanActOnItsOwn(bool fullBehaviour) const;
    int32_t CheckSum() const;

    // The six routines, flat, in their order.
    void Read(Archive& archive);
    void Write(Archive& archive);

    AttackTargetRoutine attack;
    BombPlanetRoutine bomb;
    ExploreRoutine explore;
    MoveToTargetRoutine move;
    UseTargetAbilityRoutine useAbility;
    FighterAttackRoutine fighterAttack;

private:
    template <class Visit>
    void ForEachRoutine(Visit visit);
    // Takes up the attacker's current target as an automatic attack.
    // The automatic ability casts: a usable ability with auto-cast picked
    // at random and cast where it finds a target; a toggle that is on and
    // finds none is cast again, switching it off.
    void AutoCastTargetAbility();
    void AutoCastToggleOff();
    void AutoAttack();
    // An escort joins the fight of the ship it follows.
    void FollowCharge();
    void ReturnAfterAutomaticAction();
    // An active space mine picks a target at its orbit body and gives it
    // up beyond its follow range; true for a mine, which does nothing else
    // on its own.
    bool FollowAsSpaceMine();

    Entity& owner_;
};

} // namespace Tarv
