#include "facets/movement/IRigidBody.h"

#include "entity/model/Entity.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"
#include "facets/ResearchEnums.h"
#include "facets/movement/IRigidBodyDefinition.h"
#include "facets/movement/ISpatial.h"
#include "foundation/CheckSum.h"
#include "foundation/ErrorReport.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/SameBits.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IRigidBody)

namespace {

constexpr float kLeastMassFactor = 0.01f;
// Read as unsigned integers, float bit patterns keep the order of the
// values from +0 up to +infinity; -0, the negative values and the values
// that are not numbers all lie above the pattern of +infinity.
constexpr uint32_t kInfinityBits = 0x7f800000u;

// The components' bit patterns ORed: none set only when each is +0 (-0 has
// its sign bit).
uint32_t SetBits(const Vector3& v)
{
    return std::bit_cast<uint32_t>(v.x) | std::bit_cast<uint32_t>(v.y) | std::bit_cast<uint32_t>(v.z);
}

bool IsPositiveZero(const Vector3& v)
{
    return SetBits(v) == 0;
}

// From +0 up to the sector's size: adding +0 and normalizing leave it as it
// is, where +0 turns -0 into +0 and a value outside the sector moves.
bool IsRestingLocal(float local)
{
    return std::bit_cast<uint32_t>(local) <= std::bit_cast<uint32_t>(kSectorSize);
}

// A body without mass stands still rather than dividing by 0.
Vector3 DivideByMass(const Vector3& v, float mass)
{
    if (!(mass > 0.0f))
        return {};
    return {v.x / mass, v.y / mass, v.z / mass};
}

// M x v, v a column.
Vector3 MultiplyColumn(const Matrix3& m, const Vector3& v)
{
    return {Dot(m.Row(0), v), Dot(m.Row(1), v), Dot(m.Row(2), v)};
}

Matrix3 Multiply(const Matrix3& a, const Matrix3& b)
{
    Matrix3 product = a;
    MultiplyMatrix3InPlace(product, b);
    return product;
}

} // namespace

IRigidBody::IRigidBody(Entity& owner, const IRigidBodyDefinition& definition) : owner_(owner), definition_(definition)
{
    TakeInertiaOfMass();
}

void IRigidBody::TakeInertiaOfMass()
{
    const float mass = GetMass();
    const float inverseMass = mass > 0.0f ? 1.0f / mass : 0.0f;
    inertiaTensorInverse_ = Matrix3{};
    for (int32_t i = 0; i < 3; ++i)
        inertiaTensorInverse_.m[i][i] = inverseMass;
}

float IRigidBody::ComputeMass() const
{
    const float mass = definition_.mass;
    const auto massBits = std::bit_cast<uint32_t>(mass);
    if (keptMass_.stamp.Holds(&owner_) && keptMass_.definitionMassBits == massBits)
        return keptMass_.mass;
    keptMass_.definitionMassBits = massBits;
    keptMass_.mass = MassWithResearch(mass);
    return keptMass_.mass;
}

float IRigidBody::MassWithResearch(float mass) const
{
    const Entity* player = GetEntityPlayer(owner_);
    const IPlayer* research = player ? player->GetIPlayer() : nullptr;
    if (!research)
        return mass;
    const float factor = 1.0f - research->GetResearchFloatModifier(ResearchFloatModifier::MassReduction);
    return mass * Clamp(factor, kLeastMassFactor, 1.0f);
}

void IRigidBody::ApplyImpulse(const Vector3& impulse)
{
    const float mass = GetMass();
    linearMomentum_ = (linearVelocity_ + DivideByMass(impulse, mass)) * mass;
}

void IRigidBody::Integrate(float dt)
{
    linearMomentum_ += force_ * dt;
    linearVelocity_ = DivideByMass(linearMomentum_, GetMass());

    ISpatialModification* spatial = owner_.GetISpatialModification();
    if (!spatial)
        return;
    GalaxyBasis& basis = spatial->GetModifiableBasis();

    const Matrix3& rotation = basis.orientation;
    angularMomentum_ += torque_ * dt;
    if (IsPositiveZero(angularMomentum_) && resting_.kept && SameBits(resting_.orientation, rotation)) {
        // The same orientation and inverse inertia give the same world
        // inverse inertia, which turned +0 into +0 before.
        angularVelocity_ = {};
    } else {
        const Matrix3 worldInverseInertia = TimesTransposed(Multiply(rotation, inertiaTensorInverse_), rotation);
        angularVelocity_ = MultiplyColumn(worldInverseInertia, angularMomentum_);
        if (IsPositiveZero(angularMomentum_) && IsPositiveZero(angularVelocity_))
            resting_ = {rotation, true, inertiaTensorInverse_};
    }
    const Vector3 turn = angularVelocity_ * dt;
    const float angle = Vector3Length(turn);
    // Only a damaged save's state comes here (finite, but overflowing in a
    // step): the body stands still rather than carry it into its basis,
    // which no save could hold.
    if (!IsFinite(linearVelocity_) || !std::isfinite(angle)) {
        StandStill();
        return;
    }
    basis.position.Add(linearVelocity_ * dt);
    if (angle > 0.0f) {
        Matrix3 step;
        MakeAxisAngleMatrix(step, {turn.x / angle, turn.y / angle, turn.z / angle}, angle);
        MultiplyMatrix3InPlace(basis.orientation, step);
        OrthonormalizeBasis(basis.orientation);
    }
}

void IRigidBody::StandStill()
{
    for (Vector3* value : MotionVectors())
        *value = Vector3{};
}

void IRigidBody::ClearForces()
{
    force_ = {};
    torque_ = {};
}

bool IRigidBody::StaysStill(float dt) const
{
    const ISpatial* spatial = owner_.GetISpatial();
    return spatial && StaysStill(dt, spatial->GetBasis());
}

bool IRigidBody::StaysStill(float dt, const GalaxyBasis& basis) const
{
    // Braking a rest of +0 adds -0 (then +0 + -0 is +0) and sets the angular
    // momentum to +0 times the mass; the integration adds +0 times dt to
    // momenta and position and divides +0 by the mass, and the world's
    // inverse inertia of a resting orientation gives +0 again: nothing moves.
    if ((SetBits(linearVelocity_) | SetBits(angularVelocity_) | SetBits(force_) | SetBits(torque_) |
         SetBits(linearMomentum_) | SetBits(angularMomentum_)) != 0)
        return false;
    if (!(dt > 0.0f) || std::bit_cast<uint32_t>(dt) >= kInfinityBits)
        return false;
    if (std::bit_cast<uint32_t>(GetMass()) >= kInfinityBits)
        return false;
    const Vector3& local = basis.position.local;
    return IsRestingLocal(local.x) && IsRestingLocal(local.y) && IsRestingLocal(local.z) && resting_.kept &&
           SameBits(resting_.orientation, basis.orientation);
}

void IRigidBody::AfterRead()
{
    // Saved state is outside data: a value that is no finite number would
    // carry into the owner's basis at its first step.
    bool finite = true;
    for (const Vector3* value : MotionVectors())
        finite = finite && IsFinite(*value);
    for (int32_t row = 0; row < 3; ++row)
        finite = finite && IsFinite(inertiaTensorInverse_.Row(row));
    if (!finite) {
        ReportError(u"IRigidBody: the saved physics state of entity %d has a value that is no finite number; the "
                    u"body stands still\n",
                    owner_.id);
        StandStill();
        TakeInertiaOfMass();
    }
    if (!SameBits(resting_.inertiaTensorInverse, inertiaTensorInverse_))
        resting_.kept = false;
}

void IRigidBody::SetLinearVelocity(const Vector3& velocity)
{
    linearMomentum_ = velocity * GetMass();
}

void IRigidBody::SetAngularVelocity(const Vector3& velocity)
{
    angularMomentum_ = velocity * GetMass();
}

} // namespace Tarv
