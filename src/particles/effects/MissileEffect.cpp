/*
 * Flies a particle simulation from shooter to target through a small state machine. Each Update
 * after the start handles one state: launching sets the basis without moving, straight flight and
 * the slow turn come next, and homing follows if the slow turn runs out of time. The target point
 * is recomputed at each turning or homing step, so a moving target is followed. Reaching kArrived
 * ends the effect through ProcessStarted.
 */
#include "particles/effects/MissileEffect.h"

#include "foundation/math/FloatMath.h"
#include "foundation/math/Quaternion.h"
#include "particles/effects/EffectSceneCallback.h"
#include "particles/effects/EffectSystem.h"

namespace Tarv {

namespace {

// A start-turning distance this near 0 skips the straight flight.
constexpr float kNoStraightFlight = 0.1f;

GalaxyPosition PointOnEntity(const Entity* entity, const GalaxyPositionOffset& offset)
{
    return entity ? RenderPositionWithOffset(*entity, offset) : GalaxyPosition();
}

} // namespace

MissileEffect::Controller::Controller(MissileEffect& missile) : owner(missile)
{
    turnTimer.Start();
}

MissileEffect* MissileEffect::Create(float startDelay, const MissileEffectSpawn& spawn)
{
    EffectSystem& system = GetEffectSystem();
    return system.CreateSpawned<MissileEffect>(system.missiles, EffectVisibility::OfEither(spawn.shooter, spawn.target),
                                               nullptr, startDelay, spawn);
}

void MissileEffect::Start()
{
    controller.StartSimulation(spawn.definition);
}

GalaxyPosition MissileEffect::Controller::TargetPoint() const
{
    return PointOnEntity(owner.spawn.target, owner.spawn.targetOffset);
}

void MissileEffect::Controller::BeginSlowTurn()
{
    state = kSlowTurn;
    turnTimer.Start();
}

void MissileEffect::Controller::MoveForward(float distance)
{
    current.position.Add(current.orientation.Row(2) * distance);
}

void MissileEffect::Controller::Arrive(const GalaxyPosition& targetPoint)
{
    state = kArrived;
    current.position = targetPoint;
}

void MissileEffect::Controller::Launch()
{
    const MissileEffectSpawn& spawn = owner.spawn;
    Matrix3 shooterOrientation = IdentityMatrix3();
    if (spawn.shooter)
        shooterOrientation = GetEffectScene().GetRenderBasis(*spawn.shooter).orientation;
    current.orientation = spawn.launchOrientation.GetWorldOrientation(shooterOrientation);
    current.position = PointOnEntity(spawn.shooter, spawn.sourceOffset);
    // Kept as the fixed origin from which the length of the straight flight is measured.
    launchBasis = current;
    if (AbsFloat(spawn.startTurningDistance) <= kNoStraightFlight)
        BeginSlowTurn();
    else
        state = kStraight;
}

void MissileEffect::Controller::Update(float dt)
{
    // Checked ahead of the state switch, so a missile that loses its simulation finishes from
    // whatever state it is in.
    if (!simulation) {
        state = kArrived;
        return;
    }
    if (!owner.started)
        return;
    const MissileEffectSpawn& spawn = owner.spawn;
    const float step = dt * spawn.speed;
    switch (state) {
    case kLaunch:
        Launch();
        break;
    case kStraight:
        MoveForward(step);
        // Tested after the move, so the turn begins past the set distance: with a distance of 50
        // and steps of 20, the missile is at 20, 40, then 60, and only the third step starts the
        // turn.
        if (Vector3Length(current.position.GetOffsetTo(launchBasis.position)) > spawn.startTurningDistance)
            BeginSlowTurn();
        break;
    case kSlowTurn: {
        const GalaxyPosition target = TargetPoint();
        const Matrix3 wanted =
            MakeBasisFromForwardUp(NormalizedVector3(target.GetOffsetTo(current.position)), current.orientation.Row(1));
        // Rotation is capped by the turn rate times dt, and the missile then moves along its new
        // forward row, which makes it fly a curve. Taking the up row from the current orientation
        // avoids a sudden roll.
        RotateBasisTowards(wanted, current.orientation, spawn.slowTurnRate * dt);
        MoveForward(step);
        // Half a step is enough because this is tested after moving: on a straight pass with
        // positions 10 units apart, one of them falls within 5 of the target.
        if (Vector3Length(target.GetOffsetTo(current.position)) <= step * 0.5f)
            Arrive(target);
        else if (turnTimer.GetElapsedSeconds() > spawn.maxSlowTurnTime)
            state = kHoming;
        break;
    }
    case kHoming: {
        const GalaxyPosition target = TargetPoint();
        const Vector3 toTarget = target.GetOffsetTo(current.position);
        // Tested before moving, so a full step is the limit here; a target 8 units away with a
        // step of 10 is reached now rather than flown past.
        if (Vector3Length(toTarget) <= step) {
            Arrive(target);
            break;
        }
        current.orientation = MakeBasisFromForwardUp(NormalizedVector3(toTarget), current.orientation.Row(1));
        MoveForward(step);
        break;
    }
    default:
        break;
    }
}

} // namespace Tarv
