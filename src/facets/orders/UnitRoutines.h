#pragma once
// The routines an order AI keeps for a ship: attack a target, bomb a
// planet, explore, move to a target, use an ability on a target, and the
// strike-craft attack of ships whose attacks are their fighters'.
//
// Attacking, bombing and abilities act through the attacker, bomber and
// ability facets; a ship without the facet a routine needs has nothing to
// do, and the routine stops at its first update.

#include "facets/orders/Routine.h"

#include <cstdint>

namespace Tarv {

class Entity;
class IAbility;

// Closes to weapon range of the attacker's current target and turns to
// fire; done once the attacker can no longer attack it.
class AttackTargetRoutine final : public Routine {
public:
    using Routine::Routine;
    void Update(float timeStep) override;

protected:
    void OnStart() override;
    void OnStop() override;

private:
    Entity* Target() const;
    bool CanAttackTarget() const;
    void Manoeuvre(Entity& target);
    // Moves toward the target; true when the ship may fire from where it is.
    // Asked only just after CanAttackTarget passed, with nothing changed
    // between.
    bool Approach(Entity& target, bool front);
    void FaceToFire(const Entity& target);
};

// Closes to bombing range of the bomber's target planet, faces it and
// drops a bomb whenever the bombing cycle has come round; done once the
// ship may no longer bomb it. A ship its player's computer commands steps
// round the planet every 3 seconds to a position clear of threats.
class BombPlanetRoutine final : public ListedRoutine<BombPlanetRoutine> {
public:
    // 0 starting, 1 moving to a clear bombing position, 2 closing to
    // bombing range, 3 bombing.
    using ListedRoutine::ListedRoutine;
    void Update(float timeStep) override;

    int32_t state = -1;
    float lastRefreshTime = 0.0f;

protected:
    void OnStart() override;
    void OnStop() override;

private:
    friend ListedRoutine<BombPlanetRoutine>;
    template <class Fields>
    void ArchiveRoutine(Fields& fields)
    {
        Routine::ArchiveRoutine(fields);
        fields(u"State", state);
        fields(u"lastRefreshTime", lastRefreshTime);
    }

    Entity* Target() const;
    bool IsAutomatic() const;
    bool MayBomb(bool automatic) const;
    void CloseToRange();
    // True when the ship set off for a clear position.
    bool MoveToClearPosition();
    void Bomb(Entity& planet);
};

// Visits the orbit bodies the player has the least fresh view of, taking
// untravelled wormholes first.
class ExploreRoutine final : public Routine {
public:
    using Routine::Routine;
    void Update(float timeStep) override;

    // The body to explore next; null for none.
    Entity* ChooseTarget() const;

protected:
    void OnStart() override;
    void OnStop() override;

private:
    void MoveTo(Entity* target);
    bool IsUntravelledWormhole(const Entity* body) const;
    bool IsClaimed(const Entity& body) const;
};

// Done once the move queue is empty.
class MoveToTargetRoutine final : public Routine {
public:
    using Routine::Routine;
    void Update(float timeStep) override;
};

class UseTargetAbilityRoutine final : public ListedRoutine<UseTargetAbilityRoutine> {
public:
    using ListedRoutine::ListedRoutine;
    void Update(float timeStep) override;

    bool usedAbility = false;

protected:
    void OnStart() override;
    void OnStop() override;

private:
    friend ListedRoutine<UseTargetAbilityRoutine>;
    template <class Fields>
    void ArchiveRoutine(Fields& fields)
    {
        Routine::ArchiveRoutine(fields);
        fields(u"usedAbility", usedAbility);
    }

    // The ability in the slot the current order names; null without one.
    IAbility* OrderedAbility() const;
    void AbilityStep(bool starting);
    // Closes in, turns, then uses the ability on the order's target.
    void EntityStep(IAbility& ability, bool starting);
    // Goes to the order's place at its orbit body, then uses the ability.
    void PositionStep(IAbility& ability, bool starting);
    // An automatic order for an ability no longer cast automatically ends.
    bool IsAutoCastWithdrawn(const IAbility& ability) const;
    void UseAbility(IAbility& ability);
};

class FighterAttackRoutine final : public ListedRoutine<FighterAttackRoutine> {
public:
    // 0 approach, 1 strafing run, 2 closing on a fighter, 3 dogfighting.
    using ListedRoutine::ListedRoutine;
    void Update(float timeStep) override;

    int32_t state = -1;

protected:
    void OnStop() override;

private:
    friend ListedRoutine<FighterAttackRoutine>;
    template <class Fields>
    void ArchiveRoutine(Fields& fields)
    {
        Routine::ArchiveRoutine(fields);
        fields(u"state", state);
    }
};

// Whether the ship's queue finally leads to the body, by move or by order.
bool IsFinalTargetOf(const Entity& ship, const Entity& body);

} // namespace Tarv
