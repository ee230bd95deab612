/*
 * Carries out a ship's movement request, one physics step at a time. The setters on State write
 * the goal and the done flags. Step then lets the hyperspace facet update and takes one of two
 * ways: it moves the basis directly (hyperspace, wormhole, a driving buff), or it lets forces
 * gather on the rigid body, integrates them and clears them. The limits behind the steering start
 * from the definition and are scaled by buffs, research, game speed and the safety of the gravity
 * well, in a fixed sequence because peers must agree to the bit. Dead ships skip the steering, and
 * their random motion comes from the synchronised stream.
 */
#include "facets/movement/IShipPhysics.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/BuffMotionQueries.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/EntityLife.h"
#include "facets/constants/GameOptions.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IChild.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysicsDefinition.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/SpatialQueries.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"

#include <algorithm>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IShipPhysics::DestinationState)
TARV_ARCHIVED_RECORD_MADE_HERE(IShipPhysics::State)

namespace {

// The highest owner index IsSafeAt accepts: 0 to 9 go on to the other tests, while -1 (no owner)
// and 10 upwards are answered false at once.
constexpr int32_t kLastNormalPlayer = 9;

const ShipPhysicsSpeedData& SpeedRow(const Entity& owner)
{
    // An entity outside a galaxy has no options to ask, so it takes the setting of a default-made
    // GameOptions.
    const int32_t option =
        owner.galaxy ? owner.galaxy->GetGameOptions().shipPhysicsSpeed : GameOptions().shipPhysicsSpeed;
    // The option serves as the row index just as it stands, so it must lie within the constants'
    // table.
    return GetGameplayConstants().shipPhysicsSpeed[option];
}

// Whether the two ends of the jump belong to different stars.
bool IsBetweenStars(const MoveSegment& segment)
{
    return GetEntityStar(segment.hyperspaceSource) != GetEntityStar(segment.hyperspaceTarget);
}

} // namespace

// --- The request -------------------------------------------------------------

namespace {

// Shared by the three move setters. It clears the cap flag, so a caller that wants a speed cap
// must set it after making the request. The destination's speed, forward and angleTolerance keep
// their values from earlier requests; GetDestinationSpeed therefore reads speed only under the
// goal that sets it.
void StartMoveRequest(IShipPhysics::State& state, int32_t goal, const GalaxyPosition& position)
{
    state.doneLinear = false;
    state.doneAngular = false;
    state.restrictMaxSpeedLinear = false;
    state.destination.goal = goal;
    state.destination.position = position;
}

} // namespace

void IShipPhysics::State::SetGoTo(const GalaxyPosition& position)
{
    StartMoveRequest(*this, kGoToPosition, position);
}

void IShipPhysics::State::SetGoThrough(const GalaxyPosition& position)
{
    StartMoveRequest(*this, kGoThruPosition, position);
}

void IShipPhysics::State::SetGoToMoving(const GalaxyPosition& position, float speed)
{
    StartMoveRequest(*this, kGoToMovingPosition, position);
    destination.speed = speed;
}

void IShipPhysics::State::SetFaceDirection(const Vector3& direction, float tolerance)
{
    // With the linear part already done, IsDone waits for the turn alone. The destination position
    // and a speed cap set earlier stay as they were.
    doneLinear = true;
    doneAngular = false;
    destination.forward = direction;
    destination.angleTolerance = tolerance;
    destination.goal = kFaceDirection;
}

void IShipPhysics::State::SetFinished()
{
    doneLinear = true;
    doneAngular = true;
    restrictMaxSpeedLinear = false;
    // Without a goal GetDestinationSpeed answers 0. The old position stays in the request, and the
    // cap's value stays too, but SpeedCap ignores it while the flag is off.
    destination.goal = kGoalNone;
}

// --- The facet ---------------------------------------------------------------

IShipPhysics::IShipPhysics(Entity& owner, const IShipPhysicsDefinition& definition)
    : owner_(owner), definition_(definition)
{
}

void IShipPhysics::Update(float dt)
{
    Step(dt, true);
}

void IShipPhysics::UpdateInFull(float dt)
{
    Step(dt, false);
}

// An entity lacking a basis or a body leaves before the hyperspace update, so its hyperspace facet
// does not advance here either. The cases after that exclude one another, and their order matters:
// hyperspace and wormhole travel come before the test for life, so a ship in either state is still
// carried along.
void IShipPhysics::Step(float dt, bool mayRest)
{
    ISpatialModification* spatial = owner_.GetISpatialModification();
    IRigidBody* body = owner_.GetIRigidBody();
    if (!spatial || !body)
        return;
    GalaxyBasis& basis = spatial->GetModifiableBasis();
    // The update must come before the state is read: this step then acts on the state the update
    // leaves, not on that of the step before.
    IHyperspace* hyperspace = owner_.GetIHyperspace();
    if (hyperspace)
        hyperspace->UpdateHyperspace(dt);
    // A fighter follows its carrier through hyperspace once fighters are
    // built.
    const int32_t hyperspaceState = hyperspace ? hyperspace->state : IHyperspace::kNone;
    if (hyperspaceState == IHyperspace::kHyperspace) {
        MoveThroughHyperspace(dt, basis);
        return;
    }
    if (hyperspaceState == IHyperspace::kWormhole) {
        // The ship is put at the destination in one step. Its orientation and the done flags are
        // not touched here.
        basis.position = state_.destination.position;
        return;
    }
    // A named local lives until Step returns, so it spans the steering, Integrate and ClearForces.
    // An unnamed temporary would be gone before the steering began.
    const MassForStep mass(*body);
    // A dead ship gets no steering and no braking. It goes on to Integrate with the velocities it
    // has, and a capital ship is pushed first.
    if (!IsEntityAlive(owner_)) {
        if (owner_.GetICapitalShip())
            PushSinkingWreck();
    } else if (mayRest && HasNothingToSteer() && body->StaysStill(dt, basis) && !GetBuffDrive(owner_).hasMotion) {
        // Whichever engines a buff has turned off, the steering would only
        // brake a body at rest, by nothing, and the integration move it by
        // nothing.
        return;
    } else {
        bool linearOn = true;
        bool angularOn = true;
        // Nothing between here and the steering's end changes a buff: one
        // answer serves the engines' switches and every limit.
        const MotionBuffAnswers buffs = GetMotionBuffAnswers(owner_);
        const bool moved = MoveByBuffs(dt, basis, buffs, linearOn, angularOn);
        // Also the case when a buff drives the ship, since MoveByBuffs then switches both engines
        // off.
        if (!linearOn && !angularOn) {
            StopLinear(dt);
            StopAngular(dt);
        } else {
            if (owner_.GetIFighter())
                FighterSteer(dt, basis, linearOn, angularOn, buffs);
            else
                ShipSteer(dt, basis, linearOn, angularOn, buffs);
            // With one engine off, the steering still serves the other. If only the linear engines
            // are disabled, the ship keeps turning toward its goal while StopLinear brakes it.
            if (!linearOn)
                StopLinear(dt);
            if (!angularOn)
                StopAngular(dt);
        }
        // The buff has already moved the basis, so integrating as well would add the body's own
        // motion on top. The forces gathered in this step are dropped, or they would act in a
        // later one.
        if (moved) {
            body->ClearForces();
            return;
        }
    }
    body->Integrate(dt);
    // Forces hold for one step. Left in place, they would add to those of the next.
    body->ClearForces();
}

// Fills both switches on each call, whatever they held before. True tells Step that the basis has
// already been moved and must not be integrated.
bool IShipPhysics::MoveByBuffs(float dt, GalaxyBasis& basis, const MotionBuffAnswers& buffs, bool& linearOn,
                               bool& angularOn)
{
    linearOn = !buffs.linearEnginesDisabled;
    angularOn = !buffs.angularEnginesDisabled;
    // A buff that drives the ship itself takes the engines' place: the
    // values of one buff move and turn it together.
    const BuffDrive drive = GetBuffDrive(owner_);
    if (!drive.hasMotion)
        return false;
    linearOn = false;
    angularOn = false;
    basis.position.Add(drive.velocity * dt);
    basis.position.Normalize();
    // The turn is speed times time about the buff's axis: 0.5 radians per second over 0.1 seconds
    // turns the ship by 0.05 radians.
    Matrix3 turn;
    MakeAxisAngleMatrix(turn, drive.rotationAxis, drive.angularSpeed * dt);
    MultiplyMatrix3InPlace(basis.orientation, turn);
    // Repeated multiplication lets rounding errors build up, which would slowly skew and stretch
    // the axes. Squaring them up after each turn keeps the matrix a pure rotation.
    OrthonormalizeBasis(basis.orientation);
    return true;
}

// Flies straight at the destination at GetHyperspaceSpeed, without forces, acceleration or
// braking. The rigid body's velocities are neither used nor changed.
void IShipPhysics::MoveThroughHyperspace(float dt, GalaxyBasis& basis)
{
    const Vector3 toDest = state_.destination.position.GetOffsetTo(basis.position);
    const float distance = Vector3Length(toDest);
    // On the spot already: there is no direction to fly or face, and dividing by the distance
    // would give no usable numbers. The orientation stays as it is.
    if (!(distance > 0.0f)) {
        state_.doneLinear = true;
        state_.doneAngular = true;
        return;
    }
    const Vector3 direction = {toDest.x / distance, toDest.y / distance, toDest.z / distance};
    const Vector3 step = direction * GetHyperspaceSpeed() * dt;
    // A step that would reach or pass the destination ends exactly on it, so the ship cannot
    // overshoot and swing back. At speed 1000 and a step of 0.1 seconds it covers 100 units; with
    // 80 left it lands on the destination, with 250 left it flies on.
    if (Vector3Length(step) >= distance) {
        state_.doneLinear = true;
        basis.position = state_.destination.position;
    } else {
        state_.doneLinear = false;
        basis.position.Add(step);
    }
    // The nose is set along the flight at once, with the present up axis as the guide for roll. No
    // turn remains to be made, hence the angular flag.
    basis.SetOrientation(MakeBasisFromForwardUp(direction, basis.orientation.Row(1)));
    state_.doneAngular = true;
}

// Adds a downward change of velocity on each step, against the orbit body's up axis. The amount
// does not depend on dt, so it follows the number of steps, not the time passed.
void IShipPhysics::PushSinkingWreck()
{
    const Entity* orbitBody = GetEntityOrbitBody(&owner_);
    IRigidBody* body = owner_.GetIRigidBody();
    if (!orbitBody || !body)
        return;
    const Vector3 v = body->LinearVelocity();
    const float s = GetMaxSpeedLinear();
    // A slow wreck counts as moving at a third of top speed, so that it still sinks. With speed 30
    // and top speed 300, u is 100; if k comes out as 2, the step adds 2 * 100 / 300, about 0.67,
    // downward.
    const float u = std::max(Vector3Length(v), s / 3.0f);
    const Vector3 up = orbitBody->GetISpatial()->GetBasis().orientation.Row(1);
    // One draw per call that gets this far. Peers share the stream, so an extra or missing draw
    // would shift the numbers of later users.
    const float k = 4.0f * GetCore().SynchronisedRandom().NextFloat();
    const Vector3 push = -up * k * u;
    body->SetLinearVelocity(v + Vector3{push.x / s, push.y / s, push.z / s});
}

void IShipPhysics::StartDeathTumble()
{
    const float s = GetMaxSpeedLinear();
    IRigidBody* body = owner_.GetIRigidBody();
    // The spin below divides by the top speed, so a ship that has none leaves here, before it
    // takes a draw.
    if (!(s > 0.0f) || !body)
        return;
    RandomStream& random = GetCore().SynchronisedRandom();
    const Vector3 v = body->LinearVelocity();
    const Vector3 w = body->AngularVelocity();
    // The order of the six draws is part of the result: the first scales z, the second y, the
    // third x, then come the spin and the two old turn rates. Swapping lines would change the
    // outcome even with the same formulas.
    const float a = 0.5f + 0.2f * random.NextFloat();
    const float b = 0.5f + 0.2f * random.NextFloat();
    const float c = 0.5f + 0.2f * random.NextFloat();
    const Vector3 linear = {c * v.x, b * v.y, a * v.z};
    const float u = std::max(Vector3Length(v), s / 3.0f);
    const float d = random.NextFloat();
    // The draw shifts the roll rate around zero: 0 gives -0.25 * u / s, 0.5 gives none. For a ship
    // at or below a third of top speed u / s is 1/3, so a draw of 0 gives about -0.083.
    const float spinZ = -0.25f * u / s + d * 0.5f * u / s;
    const float e = 0.05f + 0.1f * random.NextFloat();
    const float f = 0.05f + 0.1f * random.NextFloat();
    body->SetLinearVelocity(linear);
    body->SetAngularVelocity({f * w.x, e * w.y, spinZ});
}

// --- Limits --------------------------------------------------------------------

float IShipPhysics::ApplyBuffModifier(float value, MotionBuffModifier modifier) const
{
    return ApplyBonusModifier(value, GetMotionBuffModifier(owner_, modifier));
}

float IShipPhysics::GetMaxSpeedLinear() const
{
    return MaxSpeedLinear(IsSafe());
}

float IShipPhysics::GetMaxAccelerationLinear() const
{
    return MaxAccelerationLinear(IsSafe());
}

float IShipPhysics::GetMaxDecelerationLinear() const
{
    return MaxDecelerationLinear(IsSafe());
}

float IShipPhysics::MaxSpeedLinear(bool safe) const
{
    return LinearLimitsFor(GetMotionBuffAnswers(owner_), safe).speed;
}

float IShipPhysics::MaxAccelerationLinear(bool safe) const
{
    return LinearLimitsFor(GetMotionBuffAnswers(owner_), safe).acceleration;
}

// Scales both limits by buffs first, then game speed, then safety. Keep that sequence, since
// another one could round differently. Fighters skip the game speed step but not the safety step.
IShipPhysics::LinearLimits IShipPhysics::LinearLimitsFor(const MotionBuffAnswers& buffs, bool safe) const
{
    LinearLimits limits;
    limits.speed = ApplyBonusModifier(definition_.maxSpeedLinear, buffs.Sum(MotionBuffModifier::LinearMaxSpeed));
    limits.acceleration =
        ApplyBonusModifier(definition_.maxAccelerationLinear, buffs.Sum(MotionBuffModifier::LinearThrust));
    if (!owner_.GetIFighter()) {
        const ShipPhysicsSpeedData& row = SpeedRow(owner_);
        limits.speed = ApplyBonusModifier(limits.speed, row.shipLinearMaxSpeedGameSpeedScalar);
        limits.acceleration = ApplyBonusModifier(limits.acceleration, row.shipLinearAccelerationGameSpeedScalar);
    }
    if (safe) {
        const auto& physics = GetGameplayConstants().physics;
        limits.speed = ApplyBonusModifier(limits.speed, physics.shipLinearMaxSpeedWhileSafeScalar);
        limits.acceleration = ApplyBonusModifier(limits.acceleration, physics.shipLinearAccelerationWhileSafeScalar);
    }
    return limits;
}

// Buffs have no part here, unlike in the speed and acceleration limits: a buff that changes thrust
// leaves the braking as it was.
float IShipPhysics::MaxDecelerationLinear(bool safe) const
{
    float deceleration = definition_.maxDecelerationLinear;
    if (!owner_.GetIFighter())
        deceleration = ApplyBonusModifier(deceleration, SpeedRow(owner_).shipLinearDecelerationGameSpeedScalar);
    if (safe)
        deceleration =
            ApplyBonusModifier(deceleration, GetGameplayConstants().physics.shipLinearDecelerationWhileSafeScalar);
    return deceleration;
}

float IShipPhysics::GetMaxAccelerationAngular() const
{
    return MaxAccelerationAngular(GetMotionBuffAnswers(owner_));
}

// Neither game speed nor safety changes the turning limit. Research counts for capital ships
// alone, and is applied before the buffs.
float IShipPhysics::MaxAccelerationAngular(const MotionBuffAnswers& buffs) const
{
    float acceleration = definition_.maxAccelerationAngular.radians;
    if (owner_.GetICapitalShip())
        acceleration = ApplyBonusModifier(acceleration, AngularThrustResearch());
    return ApplyBonusModifier(acceleration, buffs.Sum(MotionBuffModifier::AngularThrust));
}

float IShipPhysics::AngularThrustResearch() const
{
    if (!ownerResearch_.stamp.Holds(&owner_))
        ownerResearch_.angularThrust =
            OwnerResearchFloat(owner_, ResearchFloatModifier::CapitalShipAngularThrustAdjustment);
    return ownerResearch_.angularThrust;
}

float IShipPhysics::GetHyperspaceSpeed() const
{
    const PlayerQueries* owner = GetOwnerQueries(owner_);
    float speed = 0.0f;
    if (owner) {
        const PlayerHyperspaceFigures figures = owner->GetHyperspaceFigures();
        const IHyperspace* hyperspace = owner_.GetIHyperspace();
        const IMove* move = owner_.GetIMove();
        const MoveSegment* front = move ? move->GetFrontSegment() : nullptr;
        // The ship must be in the hyperspace state and its front segment must have both ends.
        // Otherwise the speed is worked out as for a jump within one system.
        const bool jumping = hyperspace && hyperspace->state == IHyperspace::kHyperspace && front &&
                             front->hyperspaceSource && front->hyperspaceTarget;
        // Phase-gate end points are buffs, which join here once built.
        const bool betweenStars = jumping && IsBetweenStars(*front);
        speed = figures.baseHyperspaceSpeed;
        if (betweenStars)
            speed = speed * figures.hyperspaceSpeedBetweenStarsMultiplier;
        speed = ApplyBonusModifier(
            speed, OwnerResearchFloat(owner_, betweenStars ? ResearchFloatModifier::HyperspaceBetweenSystemSpeedAdjustment
                                                           : ResearchFloatModifier::HyperspaceInSystemSpeedAdjustment));
        // The target is read from the front segment whether or not the jump has begun, so a query
        // made beforehand already counts the bonus for a friendly destination.
        const Entity* destination = front ? GetEntityOrbitBody(front->hyperspaceTarget) : nullptr;
        if (destination && owner->IsFriendlyToEntity(destination))
            speed = speed * figures.hyperspaceSpeedToFriendlyOrbitBodiesMultiplier;
    }
    speed = ApplyBuffModifier(speed, MotionBuffModifier::HyperspaceSpeed);
    // Fighters are scaled here too, unlike in LinearLimitsFor.
    return ApplyBonusModifier(speed, SpeedRow(owner_).shipLinearMaxSpeedGameSpeedScalar);
}

bool IShipPhysics::IsSafe() const
{
    return IsSafeAt(GetEntityOrbitBody(&owner_), OwnerIndexOf(owner_));
}

bool IShipPhysics::IsSafeAt(const Entity* orbitBody, int32_t index) const
{
    // Every test must pass and none changes anything, so the owner's player
    // is looked up only once what the well knows has not said no: in a
    // battle the owner knows hostile firepower at most wells.
    if (!orbitBody)
        return false;
    if (index < 0 || index > kLastNormalPlayer)
        return false;
    if (!orbitBody->GetIOrbitBody()->Knowledge().KnowsNoHostileDamage(index))
        return false;
    const PlayerQueries* owner = GetPlayerQueries(PlayerEntityOfIndex(owner_, index));
    // An unowned gravity well, index -1, passes without the question of friendship, but the ship's
    // own player must still be found.
    return owner && (OwnerIndexOf(*orbitBody) == -1 || owner->IsFriendlyToEntity(orbitBody));
}

// The cap can lower the limit but not raise it: with a maximum of 400, a cap of 250 gives 250 and
// a cap of 600 gives 400.
float IShipPhysics::SpeedCap(float maximum) const
{
    if (state_.restrictMaxSpeedLinear && state_.maxSpeedLinearRestriction < maximum)
        return state_.maxSpeedLinearRestriction;
    return maximum;
}

// --- Queries -------------------------------------------------------------------

float IShipPhysics::GetStoppingDistance(float speed) const
{
    // Uses the acceleration limit, not the deceleration limit that CanStopWithin takes. Speed 100
    // with a limit of 50 gives t = 2 and 200 + 100 = 300 units.
    const float a = GetMaxAccelerationLinear();
    const float t = speed / a;
    return t * speed + 0.5f * a * t * t;
}

// The time to sweep the angle from rest under constant acceleration, with no allowance for slowing
// down at the end: 2 radians at 1 radian per second squared take 2 seconds. The sign of the angle
// does not matter.
float IShipPhysics::GetTimeToTurn(float angle) const
{
    return Sqrt(2.0f * AbsFloat(angle) / GetMaxAccelerationAngular());
}

// An estimate at full top speed, leaving out the time to speed up, turn or brake, and also a speed
// cap in the request. A ship that cannot move gets the largest float, which sorts behind real
// times.
float IShipPhysics::GetTimeToReach(const GalaxyPosition& position) const
{
    const float distance = GetEntityDistanceToPosition(owner_, position, false);
    if (distance <= GetArrivalTolerance())
        return 0.0f;
    const float speed = GetMaxSpeedLinear();
    return speed > 0.0f ? distance / speed : kLargestFloat;
}

float IShipPhysics::GetDestinationSpeed() const
{
    switch (state_.destination.goal) {
    case kGoThruPosition:
        // Passing through needs no braking: with this as the target speed, CanStopWithin answers
        // false for lower speeds.
        return kLargestFloat;
    case kGoToMovingPosition:
        return state_.destination.speed;
    default:
        return 0.0f;
    }
}

// True once the distance has shrunk to the braking distance or less, so it marks when to begin
// slowing. From speed 100 to 0 at deceleration 50, t is 2 and the braking distance 200 + 100 =
// 300: a distance of 250 gives true, 400 gives false. A ship already at or below the target speed
// gets false.
bool IShipPhysics::CanStopWithin(float speed, float targetSpeed, float distance) const
{
    if (!(targetSpeed < speed))
        return false;
    const float deceleration = GetMaxDecelerationLinear();
    const float d = speed - targetSpeed;
    const float t = d / deceleration;
    return distance <= t * d + 0.5f * deceleration * t * t;
}

void IShipPhysics::DrawDebugText(DebugTextRender::StringList& lines) const
{
    const auto yesNo = [](bool value) -> std::u16string_view { return value ? u"True" : u"False"; };
    const IRigidBody* body = owner_.GetIRigidBody();
    const float speed = body ? Vector3Length(body->LinearVelocity()) : 0.0f;
    const float angularSpeed = body ? Vector3Length(body->AngularVelocity()) : 0.0f;
    // Measured to the stored position whatever the goal, so after a finished or turning request it
    // still refers to the last position set.
    const float distance = GetEntityDistanceToPosition(owner_, state_.destination.position, false);
    // Speed and distance are measured now, but the stopping distance and desired speed come from
    // State. While a ship rests or travels through hyperspace, those show what its last steering
    // step left.
    DebugTextRender::Print(lines, u"Net = %.2f Dist = %.2f Stopping = %.2f Desired = %.2f Done:%s", speed, distance,
                           state_.stoppingDistance, state_.desiredSpeed, yesNo(state_.doneLinear));
    DebugTextRender::Print(lines, u"AngVel = %.2f Dist = %.2f DotToDest = %.2f Roll = %.4f Done:%s", angularSpeed,
                           state_.angleToGo, state_.dotToDest, state_.roll, yesNo(state_.doneAngular));
    DebugTextRender::Print(lines, u"ID = %d RestrictedSpeed:%s %.2f CanReachTargetAtCurrentSpeed:%s TimeToStop:%s",
                           owner_.id, yesNo(state_.restrictMaxSpeedLinear), state_.maxSpeedLinearRestriction,
                           yesNo(state_.canReachTargetAtCurrentSpeed), yesNo(state_.timeToStop));
    DebugTextRender::Print(lines, u"TimeForRotation:%.1f TimeInCycle:%.1f TurnRadius:%.2f", state_.timeForRotation,
                           state_.timeInCycle, state_.turnRadius);
}

bool CanEntityMove(const Entity& entity)
{
    if (entity.GetISquad())
        return true;
    const IShipPhysics* physics = entity.GetIShipPhysics();
    if (!physics)
        return false;
    const IShipPhysicsDefinition& definition = physics->GetShipPhysicsDefinition();
    // Reads the base figures, not the limits under buffs, so a ship whose engines a buff has
    // switched off still counts as able to move. Strafe thrust alone is enough.
    return definition.maxAccelerationLinear > 0.0f || definition.maxAccelerationStrafe > 0.0f;
}

} // namespace Tarv
