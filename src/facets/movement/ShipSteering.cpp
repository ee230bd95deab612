// The steering steps of IShipPhysics: once per physics step they compare
// the ship's placement and velocities with the request and add a force and
// a torque to the rigid body, bank the ship into turns, decide when the
// linear and angular parts are done and brake once they are. Ships plan
// along a turning circle and keep their heading by torque; fighters fly
// arcs at a speed fitted to the turn and point along their velocity.
// Every expression is evaluated in the order written: the lockstep
// simulation needs the same forces to the bit on every peer.

#include "entity/model/Entity.h"
#include "facets/SquadCombatQueries.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/IShipPhysicsDefinition.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MovementMath.h"
#include "foundation/math/FloatMath.h"

#include <algorithm>

namespace Tarv {

namespace {

constexpr float kSixtyDegrees = 1.0471976f;
constexpr float kArrivalAlignment = 0.9995f;
constexpr float kLeastDistance = 0.1f;
constexpr float kFighterTurnRadiusLimit = 500.0f;

// The ship's own up axis, or its orbit body's.
Vector3 ReferenceUp(const Entity& owner, const Entity* orbitBody, const GalaxyBasis& basis)
{
    if (orbitBody && orbitBody != &owner)
        return orbitBody->GetISpatial()->GetBasis().orientation.Row(1);
    return basis.orientation.Row(1);
}

// The angular acceleration that turns through the rotation left: toward it
// unless the ship must already brake to stop on it, less what of the spin
// does not point that way (all of the spin when braking), each part capped.
// Below `still` the spin counts as none. The angle left is the length of
// the rotation left.
Vector3 TurningAcceleration(const Vector3& rotationToGo, float angleToGo, const Vector3& w, float omega, float still,
                            float alpha, float dang, float dt)
{
    const Vector3 axis = NormalizedVector3(rotationToGo, angleToGo);
    const Vector3 wdir = omega > still ? DividedBy(w, omega) : Vector3{};
    const float t = omega / dang;
    const bool braking = angleToGo <= t * omega + 0.5f * dang * t * t;
    const float align = omega <= still ? 1.0f : std::max(0.0f, Dot(axis, wdir));
    const float rate = (angleToGo / dt - omega * align) / dt;
    Vector3 turning;
    if (!braking) {
        turning = axis * rate;
        ClampLength(turning, alpha);
    }
    const float k = braking ? 1.0f : 1.0f - align;
    const Vector3 dampingAxis = braking ? wdir : NormalizedVector3(wdir - axis);
    Vector3 damping = dampingAxis * (-k * omega / dt);
    ClampLength(damping, dang);
    return turning + damping;
}

// Brakes the body toward rest: at the deceleration asked of `deceleration`
// (only when it is moving at 1 or more), else to a stop at the next
// integration.
template <class Deceleration>
void BrakeLinear(IRigidBody& body, Vector3& appliedForce, float dt, const Deceleration& deceleration)
{
    const Vector3 v = body.LinearVelocity();
    const float speed = Vector3Length(v);
    const float mass = body.GetMass();
    if (speed >= 1.0f) {
        const float limit = std::min(deceleration(), speed / dt);
        appliedForce = -NormalizedVector3(v, speed) * limit;
        body.AddForce(appliedForce * mass);
    } else {
        body.AddForce(DividedBy(-v * mass, dt));
    }
}

} // namespace

void IShipPhysics::ShipSteer(float dt, GalaxyBasis& basis, bool linearOn, bool angularOn,
                             const MotionBuffAnswers& buffs)
{
    State& s = state_;
    IRigidBody& body = *owner_.GetIRigidBody();
    // Nothing the step does moves the ship between gravity wells or
    // changes what its owner knows there: one answer serves the limits,
    // the brake at the end included, asked once a step needs it.
    bool safe = false;
    bool safeAsked = false;
    if (!HasNothingToSteer()) {
        const Vector3 v = body.LinearVelocity();
        const Vector3 w = body.AngularVelocity();
        const float speed = Vector3Length(v);
        const float omega = Vector3Length(w);
        // Nothing in the step moves the ship to another orbit body or
        // hands it to another owner.
        const Entity* orbitBody = GetEntityOrbitBody(&owner_);
        const int32_t ownerIndex = OwnerIndexOf(owner_);
        safe = IsSafeAt(orbitBody, ownerIndex);
        safeAsked = true;
        const LinearLimits limits = LinearLimitsFor(buffs, safe);
        const float a = limits.acceleration;
        const float dang = definition_.maxDecelerationAngular.radians;
        const float mass = body.GetMass();
        const Vector3 right = basis.orientation.Row(0);
        const Vector3 forward = basis.orientation.Row(2);

        // 2, 3: the reference up axis and the rotation clock.
        const Vector3 referenceUp = ReferenceUp(owner_, orbitBody, basis);
        s.timeInCycle += dt;
        if (s.timeInCycle > s.timeForRotation)
            s.timeInCycle -= s.timeForRotation;

        // 4 to 9: where the destination lies and how the ship moves.
        const Vector3 toDest = s.destination.position.GetOffsetTo(basis.position);
        const float dist = Vector3Length(toDest);
        const Vector3 dirToDest = dist > kLeastDistance ? DividedBy(toDest, dist) : Vector3{};
        s.forwardVelocity = forward * Dot(v, forward);
        s.rightVelocity = right * Dot(v, right);
        const Vector3 vdir = NormalizedVector3(v, speed);
        const float stopTime = speed / a;
        s.stoppingDistance = stopTime * speed + 0.5f * a * stopTime * stopTime;
        const float tolerance = GetArrivalTolerance();
        const float radius = owner_.GetISpatial()->GetRadius();
        const float theta = s.doneLinear ? 0.0f : Acos(ClampedDot(forward, dirToDest));
        s.timeForRotation = omega > 0.01f ? 6.2831855f / omega : 0.0f;

        // 10: the radius the ship turns on at its present rates.
        const float phi = omega * dt;
        const float lateral = Sin(phi) * speed / dt;
        const float speedSquared = speed * speed;
        s.turnRadius = lateral < speedSquared && speed > 0.001f && lateral > 0.001f
                           ? 2.5f * speedSquared / lateral
                           : 1.0f;

        // 11: the direction the ship wants to face.
        const Vector3 desiredDirection =
            s.doneLinear || dist < kLeastDistance ? s.destination.forward : NormalizedVector3(toDest, dist);
        s.dotToDest = Dot(forward, desiredDirection);

        bool sliding = false;
        if (s.doneLinear) {
            if (s.destination.goal != kFaceDirection)
                s.destination.forward = forward;
            if (Dot(forward, s.destination.forward) > Cos(s.destination.angleTolerance))
                s.doneAngular = true;
        } else if (dist < tolerance) {
            s.doneLinear = true;
            if (s.destination.goal != kFaceDirection)
                s.destination.forward = forward;
            if (Dot(forward, s.destination.forward) > kArrivalAlignment)
                s.doneAngular = true;
        } else {
            // 13: when to brake.
            switch (s.destination.goal) {
            case kGoThruPosition:
                s.timeToStop = false;
                if (dist < speed * dt)
                    s.doneLinear = true;
                break;
            case kGoToPosition:
            case kGoToMovingPosition:
                s.timeToStop = dist <= s.stoppingDistance;
                break;
            case kFaceDirection:
                s.timeToStop = true;
                break;
            default:
                break;
            }
            // 14: the speed cap and the speed along the heading.
            const float vmax = limits.speed;
            const float cap = SpeedCap(vmax);
            const float alongHeading = speed < 0.01f ? 1.0f : Dot(forward, vdir);
            const float forwardSpeed = speed * std::max(0.0f, alongHeading);

            // 15: the turning circle.
            const Vector3 axis = NormalizedVector3(Cross(v, dirToDest));
            s.turnCentreOffset = RotateVector3(forward * s.turnRadius, AxisRotation(axis, kHalfPi));
            s.turnCentre = basis.position.Offset(s.turnCentreOffset);
            const float centreDist = Vector3Length(s.destination.position.GetOffsetTo(s.turnCentre));
            const float sinTheta = Sin(theta);
            s.requiredRadius = dist / 2.0f / SinUpToHalfPi(theta, sinTheta);
            s.canReachTargetAtCurrentSpeed = s.turnRadius < centreDist || tolerance > dist * sinTheta;

            // 16: the speed it wants.
            const float step = a * dt;
            s.desiredSpeed = s.timeToStop || !s.canReachTargetAtCurrentSpeed ? forwardSpeed - step
                                                                             : forwardSpeed + step;
            s.desiredSpeed = Clamp(s.desiredSpeed, 0.0f, cap);

            // 17: the velocity it wants, and the force toward it.
            Vector3 desiredVelocity;
            if (theta > kSixtyDegrees && radius * 1.3f > dist && (speed < 0.1f || omega < 0.1f)) {
                // A close destination behind: slide to it without turning.
                sliding = true;
                s.doneAngular = true;
                desiredVelocity = dirToDest * vmax * 0.1f;
            } else {
                desiredVelocity = forward * s.desiredSpeed;
            }
            Vector3 need = DividedBy(desiredVelocity - v, dt);
            ClampLength(need, a);
            s.appliedForce = need * mass;
            if (linearOn)
                body.AddForce(s.appliedForce);
        }

        // 18: the orientation it wants, and the bank into the turn.
        s.desiredOrientation = MakeBasisFromForwardUp(desiredDirection, referenceUp);
        const float maxRollAngle = definition_.maxRollAngle.radians;
        float rollTarget = 0.0f;
        if (dist > kLeastDistance && !sliding) {
            const float magnitude = Clamp((theta - kTenDegrees) / (kHalfPi - kTenDegrees) * maxRollAngle, 0.0f,
                                          std::max(0.0f, maxRollAngle));
            rollTarget = Dot(right, dirToDest) >= 0.0f ? -magnitude : magnitude;
        }
        const float difference = rollTarget - s.roll;
        const float change = Sign(difference) * std::min(AbsFloat(difference), definition_.maxRollRate.radians * dt);
        if (change != 0.0f) {
            s.roll += change;
            // Both rotations turn by the roll: one cosine and sine serve.
            const float rollCosine = Cos(s.roll);
            const float rollSine = Sin(s.roll);
            if (angularOn) {
                Matrix3 rolled = MatrixProduct(MakeBasisFromForwardUp(forward, referenceUp),
                                               AxisRotation(forward, rollCosine, rollSine));
                basis.SetOrientation(rolled);
            }
            s.desiredOrientation = MatrixProduct(s.desiredOrientation,
                                                 AxisRotation(s.desiredOrientation.Row(2), rollCosine, rollSine));
        }

        // 19: the torque toward the orientation it wants.
        if (!s.doneAngular) {
            if (AbsFloat(s.dotToDest + 1.0f) < 0.001f) {
                s.rotationToGo = referenceUp * kPi;
            } else {
                const Matrix3 relative = TransposedTimes(basis.orientation, s.desiredOrientation);
                s.rotationToGo = RotationVectorFromMatrix(relative);
            }
            s.angleToGo = Vector3Length(s.rotationToGo);
            const float halfTolerance = s.destination.angleTolerance * 0.5f;
            if (s.angleToGo <= halfTolerance) {
                StopAngular(dt);
            } else if (angularOn) {
                const float alpha = MaxAccelerationAngular(buffs);
                body.AddTorque(
                    TurningAcceleration(s.rotationToGo, s.angleToGo, w, omega, halfTolerance, alpha, dang, dt) * mass);
            }
        }
    }

    // 20: the goal reached, brake.
    if (s.destination.goal == kGoThruPosition)
        return;
    if (s.doneLinear)
        BrakeLinear(body, s.appliedForce, dt, [&] { return MaxDecelerationLinear(safeAsked ? safe : IsSafe()); });
    if (s.doneAngular)
        StopAngular(dt);
}

void IShipPhysics::FighterSteer(float dt, GalaxyBasis& basis, bool linearOn, bool angularOn,
                                const MotionBuffAnswers& buffs)
{
    State& s = state_;
    IRigidBody& body = *owner_.GetIRigidBody();
    const float mass = body.GetMass();
    if (s.doneLinear) {
        if (s.doneAngular)
            StopAngular(dt);
        else if (angularOn)
            FaceDirectionWithCarrierUp(s.destination.forward, dt);
        if (s.destination.goal == kGoThruPosition)
            return;
        if (s.destination.goal == kGoToMovingPosition && s.destination.speed > 0.0f)
            return;
        StopLinear(dt);
        return;
    }
    const Vector3 toDest = s.destination.position.GetOffsetTo(basis.position);
    const float dist = Vector3Length(toDest);
    const Vector3 v = body.LinearVelocity();
    const float speed = Vector3Length(v);
    const bool safe = IsSafe();
    const LinearLimits limits = LinearLimitsFor(buffs, safe);
    const float a = limits.acceleration;
    const float vmax = limits.speed;
    const float dlin = MaxDecelerationLinear(safe);
    const float tolerance = s.destination.goal == kGoThruPosition ? speed : GetArrivalTolerance();
    if (tolerance > dist) {
        s.doneLinear = true;
        s.doneAngular = true;
        return;
    }
    const Vector3 dirToDest = DividedBy(toDest, dist);
    const Vector3 forward = basis.orientation.Row(2);
    if (speed <= 1.0f) {
        // From rest the fighter launches along its own nose.
        if (linearOn)
            body.AddForce(forward * std::min(a, dist / (dt * dt)) * mass);
        return;
    }
    const Vector3 vdir = DividedBy(v, speed);
    const float beta = Acos(ClampedDot(dirToDest, vdir));
    if (beta < kTenDegrees) {
        const float target = GetDestinationSpeed();
        float excess = 0.0f;
        bool brake = false;
        if (CanStopWithin(speed, target, dist)) {
            brake = true;
            excess = speed - target;
        } else if (speed > vmax) {
            brake = true;
            excess = speed - vmax;
        }
        if (linearOn) {
            if (brake) {
                body.AddForce(-vdir * std::min(dlin, excess / dt) * mass);
            } else {
                Vector3 acceleration = dirToDest * std::min(a, AbsFloat(speed - vmax) / dt);
                const Vector3 k = NormalizedVector3(dirToDest - vdir);
                if (speed >= 1.0f && !(k == Vector3{}))
                    acceleration += k * AbsFloat(Dot(v, k));
                body.AddForce(acceleration * mass);
            }
        }
        if (s.doneAngular)
            StopAngular(dt);
        else if (angularOn)
            FaceDirectionWithCarrierUp(dirToDest, dt);
        return;
    }
    const Vector3 n = NormalizedVector3(Cross(NormalizedVector3(Cross(v, toDest)), v));
    const float along = Dot(n, dirToDest);
    float turnRadius = n == Vector3{} ? 0.0f : dist * 0.5f / along;
    turnRadius = std::min(turnRadius, kFighterTurnRadiusLimit);
    const float turnSpeed = Sqrt(turnRadius * a);
    if (linearOn) {
        if (turnSpeed <= speed)
            body.AddForce(-vdir * std::min(dlin, (speed - turnSpeed) / dt) * mass);
        else
            body.AddForce(forward * std::min(a, (turnSpeed - speed) / dt) * mass);
    }
    s.turnCentre = basis.position.Offset(n * (speed * speed / a));
    if (linearOn)
        body.AddForce(n * std::min(a, dist / (dt * dt)) * mass);
    if (s.doneAngular)
        StopAngular(dt);
    else if (angularOn)
        basis.SetOrientation(MakeBasisFromForwardUp(v, basis.orientation.Row(1)));
}

void IShipPhysics::StopLinear(float dt)
{
    BrakeLinear(*owner_.GetIRigidBody(), state_.appliedForce, dt, [this] { return GetMaxDecelerationLinear(); });
}

void IShipPhysics::StopAngular(float dt)
{
    IRigidBody& body = *owner_.GetIRigidBody();
    const Vector3 w = body.AngularVelocity();
    const float omega = Vector3Length(w);
    if (omega < kOneDegree) {
        body.SetAngularVelocity({});
        return;
    }
    const float deceleration = std::min(definition_.maxDecelerationAngular.radians, omega / dt);
    state_.rotationToGo = -DividedBy(w, omega) * deceleration;
    body.AddTorque(state_.rotationToGo * body.GetMass());
}

void IShipPhysics::TurnToward(const Matrix3& targetOrientation, float dt)
{
    State& s = state_;
    IRigidBody& body = *owner_.GetIRigidBody();
    const GalaxyBasis& basis = owner_.GetISpatial()->GetBasis();
    const Vector3 w = body.AngularVelocity();
    const float omega = Vector3Length(w);
    const float alpha = GetMaxAccelerationAngular();
    const float dang = definition_.maxDecelerationAngular.radians;
    s.rotationToGo = RotationVectorFromMatrix(TransposedTimes(basis.orientation, targetOrientation));
    s.angleToGo = Vector3Length(s.rotationToGo);
    if (s.angleToGo <= kOneDegree) {
        s.doneAngular = true;
        return;
    }
    body.AddTorque(TurningAcceleration(s.rotationToGo, s.angleToGo, w, omega, kOneDegree, alpha, dang, dt) *
                   body.GetMass());
}

void IShipPhysics::FaceDirectionWithCarrierUp(const Vector3& direction, float dt)
{
    const Entity* squad = GetFighterSquadEntity(owner_);
    const Entity* carrier = squad ? GetSquadCarrier(*squad) : nullptr;
    if (!carrier || !carrier->GetISpatial())
        return;
    TurnToward(MakeBasisFromForwardUp(direction, EntityUpAxis(*carrier)), dt);
}

} // namespace Tarv
