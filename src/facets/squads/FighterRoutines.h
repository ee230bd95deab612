#pragma once
// The routines a fighter flies by, chosen each fast step from its squad's
// front order: docking at its carrier, launching from a hangar point, and
// forming up on its squad's leader until the squad is given an order,
// attacking the target it shares with its squad, and following the
// squad's moves in formation.
//
// The routine in use is saved with the set, so that a loaded fighter goes
// on with the routine it was flying instead of starting it afresh.

#include "facets/orders/Routine.h"

#include <cstdint>

namespace Tarv {

class Archive;
class Entity;
class IFighter;

// A routine with a state of its own, saved as "state" after "isDone".
class SteppedFighterRoutine : public ListedRoutine<SteppedFighterRoutine> {
public:
    using ListedRoutine::ListedRoutine;

    int32_t state = -1;

private:
    friend ListedRoutine<SteppedFighterRoutine>;
    template <class Fields>
    void ArchiveRoutine(Fields& fields)
    {
        Routine::ArchiveRoutine(fields);
        fields(u"state", state);
    }
};

// 0 approach, 1 strafing run against a target that is no fighter, 2 closing
// on a fighter, 3 dogfighting.
class FighterStrikeRoutine final : public SteppedFighterRoutine {
public:
    using SteppedFighterRoutine::SteppedFighterRoutine;
    void Update(float timeStep) override;

protected:
    void OnStart() override;
    void OnStop() override;

private:
    // One step of the state the target's kind calls for.
    void Step(Entity& target);
};

// 0 approach the carrier's launch point, 1 final approach.
class FighterDockRoutine final : public SteppedFighterRoutine {
public:
    using SteppedFighterRoutine::SteppedFighterRoutine;
    void Update(float timeStep) override;

protected:
    void OnStart() override;
};

class FighterFormUpRoutine final : public Routine {
public:
    using Routine::Routine;
    void Update(float timeStep) override;

protected:
    void OnStart() override { Update(0.0f); }
    void OnStop() override;
};

class FighterLaunchRoutine final : public Routine {
public:
    using Routine::Routine;
    void Update(float timeStep) override;

protected:
    void OnStart() override;
    void OnStop() override;
};

class FighterMoveRoutine final : public Routine {
public:
    using Routine::Routine;
    void Update(float timeStep) override;

protected:
    void OnStart() override { Update(0.0f); }
    void OnStop() override;
};

class FighterRoutineSet {
public:
    enum Index : int32_t { kNone = -1, kAttack = 0, kDock = 1, kFormUp = 2, kLaunch = 3, kMove = 4 };

    explicit FighterRoutineSet(Entity& fighter)
        : attack(fighter), dock(fighter), formUp(fighter), launch(fighter), move(fighter), fighter_(fighter)
    {
    }
    FighterRoutineSet(const FighterRoutineSet&) = delete;
    FighterRoutineSet& operator=(const FighterRoutineSet&) = delete;

    // The fighter's move queue, then the routine of its squad's order.
    void FastUpdate();
    bool IsFormingUp() const { return current_ == kFormUp; }
    int32_t Current() const { return current_; }

    void Read(Archive& archive);
    void Write(Archive& archive);
    // The routines' sums and the current routine's index.
    int32_t CheckSum() const;

    FighterStrikeRoutine attack;
    FighterDockRoutine dock;
    FighterFormUpRoutine formUp;
    FighterLaunchRoutine launch;
    FighterMoveRoutine move;

private:
    // The five routines, flat, in their order, then the current one.
    template <class Fields>
    void ArchiveState(Fields& fields);
    Routine* At(int32_t index);
    // The routine the squad's front order asks for.
    int32_t Select(IFighter& facet);

    Entity& fighter_;
    int32_t current_ = kNone;
};

} // namespace Tarv
