// A fixed run of math and random operations hashed bit for bit. Peers of a
// lockstep game must agree on every bit, so any change in evaluation order,
// precision or library routine shows here as a changed hash.

#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Matrix4.h"
#include "foundation/math/OrientedBox.h"
#include "foundation/math/Quaternion.h"
#include "foundation/math/Ray.h"
#include "foundation/math/Sphere.h"
#include "foundation/space/GalaxyBasis.h"
#include "foundation/space/GalaxyPosition.h"

#include <bit>
#include <gtest/gtest.h>

namespace Tarv {
namespace {

// An FNV-1a hash over 32-bit words. The overloads reduce each type to such words, so the result
// depends on the values and on the order in which they are added; reordering members or calls
// changes the pinned hash.
class BitHash {
public:
    void Add(uint32_t word)
    {
        // Shifting takes the lowest byte first on any machine, so the byte order of the host does
        // not matter.
        for (int32_t i = 0; i < 4; ++i) {
            hash_ ^= (word >> (8 * i)) & 0xffu;
            hash_ *= 16777619u;
        }
    }
    void Add(int32_t value) { Add(static_cast<uint32_t>(value)); }
    void Add(bool value) { Add(value ? 1u : 0u); }
    // Hashes the bit pattern, not the value: 0.0 and -0.0 compare equal but hash differently.
    void Add(float value) { Add(std::bit_cast<uint32_t>(value)); }
    void Add(const Vector3& v)
    {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    void Add(const Matrix3& m)
    {
        for (int32_t i = 0; i < 3; ++i)
            Add(m.Row(i));
    }
    void Add(const Quaternion& q)
    {
        Add(q.x);
        Add(q.y);
        Add(q.z);
        Add(q.w);
    }
    void Add(const GalaxyPosition& p)
    {
        Add(p.sectorX);
        Add(p.sectorY);
        Add(p.sectorZ);
        Add(p.local);
    }
    uint32_t Value() const { return hash_; }

private:
    uint32_t hash_ = 2166136261u;
};

// Draws x, y and z in separate statements, which fixes which draw lands in which component.
Vector3 RandomVector(RandomStream& stream, float scale)
{
    Vector3 v;
    v.x = stream.NextFloatInRange(-scale, scale);
    v.y = stream.NextFloatInRange(-scale, scale);
    v.z = stream.NextFloatInRange(-scale, scale);
    return v;
}

void RunMath(RandomStream& stream, BitHash& hash)
{
    const Vector3 a = RandomVector(stream, 10.0f);
    const Vector3 b = RandomVector(stream, 10.0f);
    const Vector3 c = RandomVector(stream, 10.0f);
    hash.Add(Cross(a, b));
    hash.Add(NormalizedVector3(a));
    hash.Add(SignedAngleAroundAxis(a, b, c));
    hash.Add(SignedAngle(a, b, c));
    hash.Add(ClosestPointOnSegment(c, a, b));
    hash.Add(CatmullRom(a, b, c, a, stream.NextFloat()));
    // a.x lies between -10 and 10, so offsets beyond the radius of 5 occur too.
    hash.Add(ChordLength(5.0f, a.x));

    const Matrix3 basis = MakeBasisFromForwardUp(a, b);
    Matrix3 turn;
    MakeAxisAngleMatrix(turn, c, stream.NextFloatInRange(-kPi, kPi));
    hash.Add(basis);
    hash.Add(InvertMatrix3(turn));
    hash.Add(RotationVectorFromMatrix(turn));
    Matrix4 transform;
    MakeAxisAngleMatrix(transform, b, 0.3f);
    // Row 3 holds the translation, so the point is moved along x as well as rotated.
    transform.m[3][0] = a.x;
    hash.Add(TransformPoint(c, transform));

    const Quaternion from = QuaternionFromMatrix3(basis);
    const Quaternion to = QuaternionFromMatrix3(turn);
    hash.Add(Slerp(from, to, stream.NextFloat()));
    hash.Add(RotateByQuaternion(a, to));
    Matrix3 current = basis;
    // The call changes current in place, so its result is hashed first and the turned basis in the
    // next statement.
    hash.Add(RotateBasisTowards(turn, current, 0.2f));
    hash.Add(current);
    hash.Add(ClosestDirection(basis, c));
}

void RunShapes(RandomStream& stream, BitHash& hash)
{
    // Expressions in a braced list are evaluated left to right, so the origin is drawn before the
    // direction.
    const Ray ray = {RandomVector(stream, 20.0f), stream.GetRandomUnitVector()};
    // Draws go in separate statements: the order in which function
    // arguments are evaluated is unspecified.
    Sphere sphere;
    sphere.position = RandomVector(stream, 5.0f);
    sphere.radius = stream.NextFloatInRange(1.0f, 15.0f);
    const Vector3 p0 = RandomVector(stream, 9.0f);
    const Vector3 p1 = RandomVector(stream, 9.0f);
    const Triangle triangle = {RandomVector(stream, 30.0f), RandomVector(stream, 30.0f), {}};
    // Hits found are hashed one by one, so a hit gained or lost changes the hash as much as a
    // moved one.
    FixedVector<float, 8> hits;
    RayIntersectsSphere(ray, sphere, hits);
    RayIntersectsPlane(ray, PlaneFromPoints(p0, p1, {}), hits);
    RayIntersectsTriangle(triangle, ray, hits);
    for (float hit : hits)
        hash.Add(hit);
    hash.Add(stream.GetRandomDirectionInCone(ray.direction, 0.5f));
    hash.Add(stream.GetRandomDirectionAroundAxis(ray.direction, ray.origin, 0.5f));
    hash.Add(stream.NextGaussian());
    hash.Add(stream.RandomIndex(1000));

    // Each box takes its draws in a fixed order: centre, orientation, then one extent per axis.
    // The ranges let the boxes overlap in some rounds and miss in others.
    OrientedBox boxes[2];
    for (OrientedBox& box : boxes) {
        box.centre = RandomVector(stream, 4.0f);
        Matrix3 axes = MakeBasisFromForwardUp(stream.GetRandomUnitVector(), {0.0f, 1.0f, 0.0f});
        for (int32_t i = 0; i < 3; ++i) {
            box.axis[i] = axes.Row(i);
            box.halfExtent[i] = stream.NextFloatInRange(0.5f, 3.0f);
        }
    }
    Vector3 direction;
    // Starts at a set value because it is hashed whether or not the boxes meet.
    float depth = 0.0f;
    hash.Add(BoxesIntersect(boxes[0], boxes[1], stream, direction, depth));
    hash.Add(direction);
    hash.Add(depth);
}

void RunGalaxy(RandomStream& stream, BitHash& hash)
{
    GalaxyPosition p0;
    // Subtracting 10 brings in negative sectors.
    p0.sectorX = stream.RandomIndex(20) - 10;
    p0.sectorZ = stream.RandomIndex(5);
    p0.local = RandomVector(stream, 100000.0f);
    p0.Normalize();
    const GalaxyPosition p1 = p0.Offset(RandomVector(stream, 250000.0f));
    hash.Add(p0);
    hash.Add(p1);
    hash.Add(p1.GetOffsetTo(p0));
    // The two ways to get the offset are hashed separately, since each may round in its own way.
    hash.Add(p1.GetOffsetToByAbsolute(p0));
    // The drawn time from 0 to 4 can fall before, between or after the times 1.5 and 2.25 of the
    // two positions.
    hash.Add(GalaxyPosition::Interpolate(p0, 1.5f, p1, 2.25f, stream.NextFloatInRange(0.0f, 4.0f)));
    const GalaxyBasis basis(MakeBasisFromForwardUp(p1.local, {0.0f, 0.0f, 1.0f}), p1);
    const Matrix4 relative = basis.GetMatrixRelativeTo(p0);
    hash.Add(Vector3{relative.m[3][0], relative.m[3][1], relative.m[3][2]});
}

TEST(Determinism, FixedRunHashesToThePinnedValue)
{
    // One stream feeds all rounds, so a single extra or missing draw shifts the inputs of
    // everything after it. The order of the three calls in the loop is therefore part of the
    // pinned result.
    RandomStream stream(20240917);
    BitHash hash;
    for (int32_t i = 0; i < 300; ++i) {
        RunMath(stream, hash);
        RunShapes(stream, hash);
        RunGalaxy(stream, hash);
    }
    // The final state also catches a change in the number of draws that left the hashed results
    // alone.
    hash.Add(stream.State());
    EXPECT_EQ(hash.Value(), 0xbd03b2fdu) << "hash 0x" << std::hex << hash.Value();
}

} // namespace
} // namespace Tarv
