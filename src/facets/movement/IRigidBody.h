#pragma once
// The physics state of a body moved by forces: momenta are what the
// integration carries, the velocities are derived from them each step, and
// force and torque gather over one tick until the caller clears them. The
// ship physics runs one step a tick; buff actions push bodies with
// impulses. Two peers that run the same ticks hold the same momenta to the
// bit, so the state is saved and summed whole.

#include "archive/ArchiveFields.h"
#include "entity/model/PlayerFactsStamp.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"

#include <array>
#include <cstdint>

namespace Tarv {

class Entity;
class GalaxyBasis;
class IRigidBodyDefinition;

class IRigidBody : public ArchivedRecord<IRigidBody> {
public:
    // The inverse inertia takes 1 / mass at this moment on its diagonal. A
    // body whose mass is not above 0 has none and stands still.
    IRigidBody(Entity& owner, const IRigidBodyDefinition& definition);
    virtual ~IRigidBody() = default;

    // The definition's mass lowered by the owner player's MassReduction
    // research: the factor 1 - r is held between 0.01 and 1, kept across
    // steps against the galaxy's count of changes to what players answer.
    // Within a MassForStep the mass it took.
    float GetMass() const { return stepMassHeld_ ? stepMass_ : ComputeMass(); }
    void ApplyImpulse(const Vector3& impulse);
    // One step: momenta from force and torque, velocities from momenta, the
    // owner's basis moved and turned. Force and torque stay.
    void Integrate(float dt);
    void ClearForces();
    // Whether the body rests so exactly that braking it to rest (a force of
    // -v m / dt added, the angular velocity set to zero), one Integrate(dt)
    // and ClearForces would leave every field and the owner's basis as they
    // are, to the bit: velocities, momenta, force and torque all +0, dt
    // above 0 and finite, the mass finite and not negative, the position
    // within its sector, and an orientation a step has found the body at
    // rest in (see RestingOrientation).
    bool StaysStill(float dt) const;
    // The same test with the owner's basis, which the caller holds already.
    bool StaysStill(float dt, const GalaxyBasis& basis) const;
    void SetLinearVelocity(const Vector3& velocity);
    // Through the mass, as the linear one.
    void SetAngularVelocity(const Vector3& velocity);

    const Vector3& LinearVelocity() const { return linearVelocity_; }
    const Vector3& AngularVelocity() const { return angularVelocity_; }
    void AddForce(const Vector3& force) { force_ += force; }
    void AddTorque(const Vector3& torque) { torque_ += torque; }

private:
    friend ArchivedRecord<IRigidBody>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"linearVelocity", linearVelocity_);
        fields(u"angularVelocity", angularVelocity_);
        fields(u"force", force_);
        fields(u"torque", torque_);
        fields(u"linearMomentum", linearMomentum_);
        fields(u"angularMomentum", angularMomentum_);
        fields(u"inertiaTensorInverse", inertiaTensorInverse_);
        if constexpr (Fields::kReading)
            AfterRead();
    }
    void AfterRead();

    Entity& owner_;
    const IRigidBodyDefinition& definition_;
    // The fields the rest test and the step's mass read lie together at
    // the front (a resting ship's step reads nothing else here), the
    // inverse inertia that only a moving step reads after them.
    Vector3 linearVelocity_;
    Vector3 angularVelocity_;
    Vector3 force_;
    Vector3 torque_;
    Vector3 linearMomentum_;
    Vector3 angularMomentum_;
    // Held only for the length of a step, so never saved or summed.
    float stepMass_ = 0.0f;
    bool stepMassHeld_ = false;
    // The mass worked out, kept across steps until the galaxy's count of
    // changes to what players answer moves on (the owner, its research,
    // the player table) or the definition's mass differs to the bit. Never
    // saved nor summed; outside a galaxy it is worked out at every call.
    struct KeptMass {
        PlayerFactsStamp stamp;
        uint32_t definitionMassBits = 0;
        float mass = 0.0f;
    };
    mutable KeptMass keptMass_;
    // The orientation and inverse inertia of the last Integrate that turned
    // a zero angular momentum into a zero angular velocity: the world's
    // inverse inertia they give times +0 is +0 again for the same bits,
    // which a rest test, or a step with +0 angular momentum, need not work
    // out again. Never saved nor summed; a read that changes the inverse
    // inertia drops it.
    struct RestingOrientation {
        Matrix3 orientation;
        bool kept = false;
        Matrix3 inertiaTensorInverse;
    };
    RestingOrientation resting_;
    Matrix3 inertiaTensorInverse_;

    // The saved vectors of motion: velocities, force, torque and momenta.
    std::array<Vector3*, 6> MotionVectors()
    {
        return {&linearVelocity_, &angularVelocity_, &force_, &torque_, &linearMomentum_, &angularMomentum_};
    }
    // Every vector of motion +0.
    void StandStill();
    // The inverse inertia of a new body: 1 / mass on the diagonal.
    void TakeInertiaOfMass();
    float ComputeMass() const;
    float MassWithResearch(float definitionMass) const;
    friend class MassForStep;
};
// Read and Write are made in IRigidBody.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IRigidBody)

// Holds the body's mass for one physics step: the steering, the stops and
// the integration ask it several times, and nothing in a step changes the
// owner or its research. Nothing outlives the step.
class MassForStep {
public:
    explicit MassForStep(IRigidBody& body) : body_(body)
    {
        body_.stepMass_ = body_.ComputeMass();
        body_.stepMassHeld_ = true;
    }
    ~MassForStep() { body_.stepMassHeld_ = false; }
    MassForStep(const MassForStep&) = delete;
    MassForStep& operator=(const MassForStep&) = delete;

private:
    IRigidBody& body_;
};

} // namespace Tarv
