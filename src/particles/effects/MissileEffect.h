#pragma once
// A missile's travel effect: a particle simulation carried by a small
// flight model. It launches from the shooter's weapon point along its
// launch orientation, flies straight for the start-turning distance, turns
// slowly toward the target, and once the slow turn has lasted its longest
// (on the wall clock) homes in directly until it arrives. The shot's hit
// effects wait as its children and start when it arrives, which is when
// the effect system frees it.
//
// Flight states: 0 launch, 1 straight, 2 slow turn, 3 homing, 4 arrived.
// Distances flown use the frame's game time; a missile whose simulation is
// gone (refused by a full pool, or stopped) arrives at once.

#include "foundation/Timer.h"
#include "foundation/space/GalaxyBasis.h"
#include "foundation/space/GalaxyOrientation.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "particles/effects/EffectBases.h"
#include "particles/effects/FlightController.h"

#include <cstdint>

namespace Tarv {

class Entity;
class ParticleSimulationDefinitionRef;

struct MissileEffectSpawn {
    ParticleSimulationDefinitionRef* definition = nullptr;
    Entity* shooter = nullptr;
    Entity* target = nullptr;
    // The weapon point on the shooter.
    GalaxyPositionOffset sourceOffset{GalaxyPositionOffset::kGalaxySpace, Vector3{}};
    // Relative to the shooter when in its space.
    GalaxyOrientation launchOrientation;
    // The hit point on the target.
    GalaxyPositionOffset targetOffset{GalaxyPositionOffset::kGalaxySpace, Vector3{}};
    float startTurningDistance = -1.0f;
    // The most the slow turn turns a second.
    float slowTurnRate = -1.0f;
    // Seconds of wall clock before homing.
    float maxSlowTurnTime = -1.0f;
    // Units a second.
    float speed = -1.0f;
};

class MissileEffect final : public EffectWithStartDelay,
                            public EffectChild,
                            public EffectParent,
                            public EffectWithReference,
                            public PooledEffectOf<MissileEffect> {
public:
    enum FlightState : int32_t { kLaunch = 0, kStraight = 1, kSlowTurn = 2, kHoming = 3, kArrived = 4 };

    class Controller final : public FlightController {
    public:
        explicit Controller(MissileEffect& missile);

        // One flight step of dt seconds of game time.
        void Update(float dt);

        MissileEffect& owner;
        GalaxyBasis launchBasis;
        int32_t state = kLaunch;
        // Since the slow turn began.
        RealTimer turnTimer;

    protected:
        bool IsFlying() const override { return owner.started && state != kArrived; }
        Entity* Shooter() const override { return owner.spawn.shooter; }

    private:
        void Launch();
        void BeginSlowTurn();
        // Moves along the current forward row.
        void MoveForward(float distance);
        // Puts the missile on the target point.
        void Arrive(const GalaxyPosition& targetPoint);
        GalaxyPosition TargetPoint() const;
    };

    // Null unless a view sees the shooter or the target.
    static MissileEffect* Create(float startDelay, const MissileEffectSpawn& spawn);

    MissileEffect() = default;

    // Starts the travel simulation.
    void Start() override;
    void Advance(float elapsedSeconds) override { controller.Update(elapsedSeconds); }
    bool ProcessStarted() override { return controller.state == kArrived; }
    bool IsTiedTo(const Entity& entity) const override { return &entity == spawn.shooter || &entity == spawn.target; }

    Controller controller{*this};
    MissileEffectSpawn spawn;
};

} // namespace Tarv
