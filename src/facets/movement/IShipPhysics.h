#pragma once
// The facet that turns a movement request (go to a position, pass through
// it, arrive there with a given speed, or turn to face a direction) into
// forces and torques on the entity's rigid body, once per physics pass.
// The move queue and the hyperspace facet write the request; the galaxy's
// physics passes call Update; the steering step that computes the forces
// is in ShipSteering.cpp.
//
// Only the request, the two done flags, the speed cap and the roll are
// state. The other fields of State are recomputed by every steering step,
// for the step's own use and for the debug text, and a loaded ship starts
// them from zero.
//
// Every limit is recomputed on every call, so a buff, research or option
// change acts on the next step; the research a turn reads is kept until the
// galaxy's count of changes to what players answer moves on, which every
// such change moves. The order of operations is part of the lockstep
// contract: every peer computes the same forces to the bit.

#include "archive/ArchiveFields.h"
#include "entity/model/PlayerFactsStamp.h"
#include "facets/BuffMotionQueries.h"
#include "foundation/DebugTextRender.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>

namespace Tarv {

class Entity;
class GalaxyBasis;
class IShipPhysicsDefinition;

class IShipPhysics {
public:
    enum DestinationGoal : int32_t {
        kGoalNone = 0,
        kGoToPosition = 1,
        kGoThruPosition = 2,
        kGoToMovingPosition = 3,
        kFaceDirection = 4,
    };

    // The current request.
    class DestinationState final : public ArchivedRecord<DestinationState> {
    public:
        int32_t goal = kGoalNone;
        GalaxyPosition position;
        Vector3 forward;
        float angleTolerance = 0.017453292f;
        float speed = 0.0f;

    private:
        friend ArchivedRecord<DestinationState>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            // A missing goal line reads -1: no goal any step knows.
            fields.IntOrInvalid(u"goal", goal);
            fields(u"position", position);
            fields(u"forward", forward);
            fields(u"speed", speed);
            fields(u"angleTolerance", angleTolerance);
        }
    };

    class State final : public ArchivedRecord<State> {
    public:
        // The request setters. Each move request clears both done flags and
        // the speed cap.
        void SetGoTo(const GalaxyPosition& position);
        void SetGoThrough(const GalaxyPosition& position);
        void SetGoToMoving(const GalaxyPosition& position, float speed);
        // Linear done, turning until forward is within the tolerance.
        void SetFaceDirection(const Vector3& direction, float tolerance);
        // Both done, no cap, no goal: the ship brakes to a stop.
        void SetFinished();
        bool IsDone() const { return doneLinear && doneAngular; }

        DestinationState destination;
        Vector3 appliedForce;
        Vector3 rotationToGo;
        float angleToGo = 0.0f;
        GalaxyPosition turnCentre;
        Vector3 turnCentreOffset;
        float turnRadius = 0.0f;
        float requiredRadius = 0.0f;
        float desiredSpeed = 0.0f;
        bool canReachTargetAtCurrentSpeed = false;
        Matrix3 desiredOrientation{};
        Vector3 forwardVelocity;
        Vector3 rightVelocity;
        float timeForRotation = 0.0f;
        float timeInCycle = 0.0f;
        float stoppingDistance = 0.0f;
        bool timeToStop = true;
        float dotToDest = 0.0f;
        float roll = 0.0f;
        bool doneLinear = true;
        bool doneAngular = true;
        bool restrictMaxSpeedLinear = false;
        float maxSpeedLinearRestriction = 0.0f;

    private:
        friend ArchivedRecord<State>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"DestinationState", destination);
            fields(u"DoneLinear", doneLinear);
            fields(u"DoneAngular", doneAngular);
            fields(u"RestrictMaxSpeedLinear", restrictMaxSpeedLinear);
            fields(u"MaxSpeedLinearRestriction", maxSpeedLinearRestriction);
            fields.NotSummed(u"Roll", roll);
        }
    };

    IShipPhysics(Entity& owner, const IShipPhysicsDefinition& definition);
    IShipPhysics(const IShipPhysics&) = delete;
    IShipPhysics& operator=(const IShipPhysics&) = delete;
    virtual ~IShipPhysics() = default;

    // The distance from the destination at which a linear move counts as
    // arrived: a quarter of the radius for ships, twice it for small craft.
    virtual float GetArrivalTolerance() const = 0;

    // One physics step over dt seconds on the owner's basis. A live ship
    // with nothing to steer, no buff driving it and a body that stays still
    // takes the short way: the step would brake nothing and integrate
    // nothing, so it ends after the hyperspace update.
    void Update(float dt);
    // The same step without the short way, for the tests that compare the
    // two.
    void UpdateInFull(float dt);
    // The request met and no bank left to level: a steering step would only
    // brake.
    bool HasNothingToSteer() const
    {
        return state_.doneLinear && state_.doneAngular && AbsFloat(state_.roll) < 0.01f;
    }

    float GetMaxSpeedLinear() const;
    float GetMaxAccelerationLinear() const;
    float GetMaxDecelerationLinear() const;
    float GetMaxAccelerationAngular() const;
    float GetHyperspaceSpeed() const;
    // In a friendly or unowned gravity well its owner knows no hostile
    // firepower in.
    bool IsSafe() const;

    // 1.5 speed^2 / a: the distance the steering brakes over.
    float GetStoppingDistance(float speed) const;
    float GetTimeToTurn(float angle) const;
    float GetTimeToReach(const GalaxyPosition& position) const;
    float GetDestinationSpeed() const;
    bool CanStopWithin(float speed, float targetSpeed, float distance) const;

    // Once, as the ship is destroyed: its velocities are scattered by six
    // draws from the simulation stream.
    void StartDeathTumble();

    // The steering steps (ShipSteering.cpp), public for their tests.
    // The buffs' answers are the step's, asked once (GetMotionBuffAnswers).
    void ShipSteer(float dt, GalaxyBasis& basis, bool linearOn, bool angularOn, const MotionBuffAnswers& buffs);
    void FighterSteer(float dt, GalaxyBasis& basis, bool linearOn, bool angularOn, const MotionBuffAnswers& buffs);
    void StopLinear(float dt);
    void StopAngular(float dt);
    void TurnToward(const Matrix3& targetOrientation, float dt);
    void FaceDirectionWithCarrierUp(const Vector3& direction, float dt);

    // The four lines of the debug overlay.
    void DrawDebugText(DebugTextRender::StringList& lines) const;

    State& GetPhysicsState() { return state_; }
    const State& GetPhysicsState() const { return state_; }
    const IShipPhysicsDefinition& GetShipPhysicsDefinition() const { return definition_; }

private:
    void Step(float dt, bool mayRest);
    void MoveThroughHyperspace(float dt, GalaxyBasis& basis);
    // The engines' switches under the buffs; true when a buff moved the
    // ship itself.
    bool MoveByBuffs(float dt, GalaxyBasis& basis, const MotionBuffAnswers& buffs, bool& linearOn, bool& angularOn);
    // The value scaled by the summed buff modifier (modifier rule).
    float ApplyBuffModifier(float value, MotionBuffModifier modifier) const;
    void PushSinkingWreck();
    // The limits for an answer of IsSafe already asked: a steering step
    // asks it once for all of them.
    float MaxSpeedLinear(bool safe) const;
    float MaxAccelerationLinear(bool safe) const;
    float MaxDecelerationLinear(bool safe) const;
    // The top speed and the acceleration together, for buff sums already
    // asked: a moving step needs both, and the owner's look-ups serve both.
    struct LinearLimits {
        float speed = 0.0f;
        float acceleration = 0.0f;
    };
    LinearLimits LinearLimitsFor(const MotionBuffAnswers& buffs, bool safe) const;
    // For the buffs' answers already asked.
    float MaxAccelerationAngular(const MotionBuffAnswers& buffs) const;
    // The owner's CapitalShipAngularThrustAdjustment, as kept.
    float AngularThrustResearch() const;
    // The maximum speed given, or the cap when it is set and lower.
    float SpeedCap(float maximum) const;
    // IsSafe for the ship's orbit body (null: none) and owner index
    // (OwnerIndexOf) already looked up.
    bool IsSafeAt(const Entity* orbitBody, int32_t ownerIndex) const;

    // The request first: the references then lie beside its flags, which
    // a resting ship's step reads, and the facets its owner places after
    // this one.
    State state_;
    Entity& owner_;
    const IShipPhysicsDefinition& definition_;
    // The owner's research a capital ship turns by, kept across steps: it
    // is taken anew once the galaxy's count of changes to what players
    // answer has moved on (a research total, an owner, the player table).
    // Never saved nor summed; outside a galaxy it is taken at every call.
    struct KeptResearch {
        PlayerFactsStamp stamp;
        float angularThrust = 0.0f;
    };
    mutable KeptResearch ownerResearch_;
};
// Read and Write are made in IShipPhysics.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IShipPhysics::DestinationState)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IShipPhysics::State)

// True for a squad; otherwise whether the entity's engines can push it.
bool CanEntityMove(const Entity& entity);

} // namespace Tarv
