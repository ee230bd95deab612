/*
 * Throws out a piece of debris with a random lifetime, drift and spin, then ages and moves it by
 * game time. Spawn takes its draws from the synchronised random stream, so their number and order
 * are part of the simulation's result and must not change casually. Update works out the elapsed
 * time itself from the last update, and only reports expiry: removing the piece is left to its
 * caller.
 */
#include "facets/spawned/IDebris.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/ISpatial.h"
#include "facets/spawned/IDebrisDef.h"
#include "foundation/CheckSum.h"
#include "foundation/Core.h"
#include "foundation/GameClock.h"
#include "foundation/math/FloatMath.h"
#include "media/mesh/Mesh.h"

namespace Tarv {

namespace {

// Pi/4 radians, which is 45 degrees; drawn to both sides it spans 90.
constexpr float kQuarterTurn = 0.7853982f;

float Now()
{
    return static_cast<float>(GetGameTime());
}

// +1 or -1, by a draw above 0.5.
float RandomSign(RandomStream& random)
{
    return random.NextFloat() > 0.5f ? 1.0f : -1.0f;
}

Vector3 Turned(const Vector3& v, const Vector3& axis, float angle)
{
    Matrix3 turn;
    MakeAxisAngleMatrix(turn, axis, angle);
    return RotateVector3(v, turn);
}

} // namespace

void IDebris::LoadMesh(std::u16string_view name)
{
    mesh_.Acquire(MeshLoadOptions{}, name);
}

void IDebris::Spawn(std::u16string_view meshName, const Entity& source, const HeldMesh* kept)
{
    RandomStream& random = GetCore().SynchronisedRandom();
    // A lent mesh that cannot be shared falls back to loading by name.
    if (!kept || !mesh_.Share(*kept))
        LoadMesh(meshName);
    lastTimeUpdated_ = Now();

    const float variance = definition_.lifetimeVariancePerc;
    const float average = definition_.averageLifetime;
    // An average of 10 with a variance of 0.2 gives a lifetime from 8 to 12.
    lifetime_ = random.NextFloatInRange((1.0f - variance) * average, (1.0f + variance) * average);

    // The x axis is turned up to 45 degrees about y, then about z. The sign drawn below lets the
    // piece fly toward either end of the axis.
    Vector3 direction = Turned({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, random.NextFloatInRange(-kQuarterTurn, kQuarterTurn));
    direction = Turned(direction, {0.0f, 0.0f, 1.0f}, random.NextFloatInRange(-kQuarterTurn, kQuarterTurn));
    NormalizeVector3(direction);
    // Drawn in a statement of its own because C++ does not fix which side of a product is
    // evaluated first, and the order of draws must hold.
    const float linearSign = RandomSign(random);
    const float speed = random.NextFloatInRange(definition_.minLinearSpeed, definition_.maxLinearSpeed) * linearSign;
    linearVelocity_ = direction * speed;
    // A source without a rigid body adds no drift and takes no draw.
    if (const IRigidBody* body = source.GetIRigidBody())
        linearVelocity_ += body->LinearVelocity() * random.NextFloatInRange(0.3f, 0.6f);

    axisOfSelfRotation_ = random.GetRandomUnitVector();
    const float angularSign = RandomSign(random);
    angularSpeed_ = random.NextFloatInRange(definition_.minAngularSpeed, definition_.maxAngularSpeed) * angularSign;

    const ISpatial* spatial = source.GetISpatial();
    const float sourceRadius = spatial ? spatial->GetRadius() : 0.0f;
    // The push is added to the position, so the basis must be set before Spawn. A source of radius
    // 100 moves the piece 10 to 50 along its drift.
    basis_.position.Add(NormalizedVector3(linearVelocity_) * (sourceRadius * random.NextFloatInRange(0.1f, 0.5f)));
}

bool IDebris::Update()
{
    const float now = Now();
    const float elapsed = now - lastTimeUpdated_;
    lastTimeUpdated_ = now;
    lifetime_ -= elapsed;
    // Tested before the motion, so an expired piece stays where it was.
    if (lifetime_ <= 0.0f)
        return true;
    basis_.position.Add(linearVelocity_ * elapsed);
    // Drag acts after the move: at a rate of 0.5 over 0.1 elapsed, 95 % of the velocity is left
    // for the next update.
    linearVelocity_ = linearVelocity_ * (1.0f - elapsed * definition_.dragRate);
    Matrix3 spin;
    MakeAxisAngleMatrix(spin, axisOfSelfRotation_, angularSpeed_ * elapsed);
    MultiplyMatrix3InPlace(basis_.orientation, spin);
    // Rounding in repeated products would slowly skew the matrix, so it is squared up after each
    // turn.
    OrthonormalizeBasis(basis_.orientation);
    return false;
}

template <class Fields>
void IDebris::ArchiveState(Fields& fields)
{
    fields(u"basis", basis_);
    fields(u"lastTimeUpdated", lastTimeUpdated_);
    fields(u"lifetime", lifetime_);
    fields.SummedAs(u"linearVelocity", linearVelocity_, SumEachFloat{});
    fields.SummedAs(u"axisOfSelfRotation", axisOfSelfRotation_, SumEachFloat{});
    fields(u"angularSpeed", angularSpeed_);
    // The mesh is stored by name. The local copy serves both directions: writing stores it,
    // reading fills it and then loads the mesh from it.
    FixedString<256> meshName = mesh_.Name();
    fields(u"meshName", meshName);
    if constexpr (Fields::kReading)
        LoadMesh(meshName.View());
}

TARV_SUMMED_STATE(IDebris)

} // namespace Tarv
