/*
 * Inverts 3x3 matrices, builds and repairs orthonormal bases, turns rotations into rotation
 * vectors, and relates vectors to a basis's six signed axes. Rows serve as axes throughout, so the
 * order of each cross product decides which way a row points. ClosestDirection ranks the six
 * directions by AngleToDirection, which takes its axis from BoxDirectionVector.
 * RotationVectorFromMatrix hands nearly symmetric matrices to a separate routine.
 */
#include "foundation/math/Matrix3.h"

#include "foundation/math/FloatMath.h"

namespace Tarv {

// Exact comparison with no tolerance: 0 equals -0, and a matrix holding a not-a-number is unequal
// even to itself.
bool operator==(const Matrix3& a, const Matrix3& b)
{
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j) {
            if (a.m[i][j] != b.m[i][j])
                return false;
        }
    }
    return true;
}

Matrix3 InvertMatrix3(const Matrix3& m)
{
    const auto& a = m.m;
    Matrix3 adjugate;
    auto& c = adjugate.m;
    c[0][0] = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    c[0][1] = a[0][2] * a[2][1] - a[0][1] * a[2][2];
    c[0][2] = a[0][1] * a[1][2] - a[0][2] * a[1][1];
    c[1][0] = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    c[1][1] = a[0][0] * a[2][2] - a[0][2] * a[2][0];
    c[1][2] = a[0][2] * a[1][0] - a[0][0] * a[1][2];
    c[2][0] = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    c[2][1] = a[0][1] * a[2][0] - a[0][0] * a[2][1];
    c[2][2] = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    // The cofactors are stored already transposed, so the first column of c belongs to the first
    // row of a and the determinant needs no further minors.
    const float determinant = a[0][0] * c[0][0] + a[0][1] * c[1][0] + a[0][2] * c[2][0];
    const float inverse = 1.0f / determinant;
    for (auto& row : c) {
        for (float& value : row)
            value = value * inverse;
    }
    return adjugate;
}

void MakeRotationZ(Matrix3& result, float angle)
{
    const float c = Cos(angle);
    const float s = Sin(angle);
    result = IdentityMatrix3();
    // With row vectors a quarter turn takes (1, 0, 0) to row 0, which is (0, 1, 0).
    result.m[0][0] = c;
    result.m[0][1] = s;
    result.m[1][0] = -s;
    result.m[1][1] = c;
}

namespace {

bool NearlyParallel(const Vector3& a, const Vector3& b)
{
    // Takes unit vectors. Opposite directions count as parallel too, and the tolerance is about 8
    // degrees.
    return AbsFloat(AbsFloat(Dot(a, b)) - 1.0f) < 0.01f;
}

} // namespace

Matrix3 MakeBasisFromForwardUp(const Vector3& forward, const Vector3& up)
{
    Matrix3 r;
    const Vector3 row2 = NormalizedVector3(forward);
    Vector3 row1 = NormalizedVector3(up);
    if (NearlyParallel(row1, row2)) {
        // An up of (0, 1, 0) becomes (-1, 0, 0), clear of a forward along y.
        row1 = {-row1.y, row1.z, row1.x};
        // The swizzle maps the diagonals (a, a, -a) onto their own line; any
        // perpendicular will do there.
        if (NearlyParallel(row1, row2))
            row1 = NormalizedVector3(PerpendicularVector3(row2));
    }
    // Up need not be perpendicular to forward, so this product can be shorter than 1 and is
    // normalised. Row 1 is then the product of two perpendicular unit vectors and needs no
    // scaling.
    const Vector3 row0 = NormalizedVector3(Cross(row1, row2));
    r.SetRow(0, row0);
    r.SetRow(1, Cross(row2, row0));
    r.SetRow(2, row2);
    return r;
}

void OrthonormalizeBasis(Matrix3& m)
{
    // The order matters: row 2 is rebuilt from rows 0 and 1 and its old value is dropped, then row
    // 1 is squared against it. Row 0 keeps its direction and only its length changes. Rows 0 and 1
    // must not be parallel, or they span no plane.
    m.SetRow(2, NormalizedVector3(Cross(m.Row(0), m.Row(1))));
    m.SetRow(1, NormalizedVector3(Cross(m.Row(2), m.Row(0))));
    m.SetRow(0, NormalizedVector3(Cross(m.Row(1), m.Row(2))));
}

namespace {

// A symmetric rotation matrix turns by 0 or by pi; for pi the axis comes
// from the diagonal and its signs from the off-diagonal terms.
Vector3 HalfTurnRotationVector(const Matrix3& m)
{
    const auto& a = m.m;
    // A half turn's diagonal sums to -1, so three terms near 1 can only mean no turn.
    if (AbsFloat(1.0f - a[0][0]) < 0.1f && AbsFloat(1.0f - a[1][1]) < 0.1f && AbsFloat(1.0f - a[2][2]) < 0.1f)
        return {};
    // A half turn about unit axis n has diagonal terms 2 * n * n - 1, solved here for n: a term of
    // 0 gives about 0.707.
    const auto component = [](float diagonal) {
        return AbsFloat(diagonal) <= 1.0f ? Sqrt((diagonal + 1.0f) * 0.5f) : 0.0f;
    };
    Vector3 v = {component(a[0][0]), component(a[1][1]), component(a[2][2])};
    // The roots lose the signs. With one component near zero, the off-diagonal term of the other
    // two is twice their product, so its sign tells whether they agree. Flipping either one will
    // do, since an axis and its negation give the same half turn.
    if (v.x < 0.01f || v.y < 0.01f) {
        if (v.y < 0.01f && v.z >= 0.01f) {
            if (!(a[2][0] > 0.0f))
                v.z = -v.z;
        } else if (v.z < 0.01f) {
            if (!(a[1][0] > 0.0f))
                v.x = -v.x;
        } else if (!(a[2][1] > 0.0f)) {
            v.y = -v.y;
        }
    } else if (v.z < 0.01f) {
        if (!(a[1][0] > 0.0f))
            v.x = -v.x;
    }
    return NormalizedVector3(v) * kPi;
}

} // namespace

Vector3 RotationVectorFromMatrix(const Matrix3& m)
{
    const auto& a = m.m;
    // For a rotation this is the axis times twice the sine of the angle, so it vanishes near both
    // 0 and pi. A turn of 0.004 about z gives about 0.008 and takes the symmetric path.
    const Vector3 d = {a[1][2] - a[2][1], a[2][0] - a[0][2], a[0][1] - a[1][0]};
    if (AbsFloat(d.x) < 0.01f && AbsFloat(d.y) < 0.01f && AbsFloat(d.z) < 0.01f)
        return HalfTurnRotationVector(m);
    // The diagonal sums to 1 + 2 * cos(angle): a quarter turn sums to 1 and gives 0. The clamp
    // keeps rounding from pushing Acos out of its domain.
    const float c = Clamp((a[1][1] + a[0][0] + a[2][2] - 1.0f) * 0.5f, -1.0f, 1.0f);
    return NormalizedVector3(d) * Acos(c);
}

Vector3 BoxDirectionVector(const Matrix3& m, int32_t index)
{
    switch (index) {
    case kBoxUp:
        return m.Row(1);
    case kBoxDown:
        return -m.Row(1);
    case kBoxLeft:
        return -m.Row(0);
    case kBoxRight:
        return m.Row(0);
    case kBoxFront:
        return m.Row(2);
    case kBoxBack:
        return -m.Row(2);
    default:
        return {};
    }
}

float AngleToDirection(const Vector3& v, int32_t index, const Matrix3& m)
{
    return Acos(ClampedDot(v, BoxDirectionVector(m, index)));
}

int32_t ClosestDirection(const Matrix3& m, const Vector3& v)
{
    // Stays -1 when no angle compares below the start value, as with angles that are not numbers.
    int32_t closest = -1;
    float best = kLargestFloat;
    for (int32_t i = 0; i < kBoxDirectionCount; ++i) {
        const float angle = AngleToDirection(v, i, m);
        if (angle < best) {
            best = angle;
            closest = i;
        }
    }
    return closest;
}

float DistanceAlongDirection(const Vector3& point, int32_t index, float value)
{
    // The range test relies on kBoxUp to kBoxRight being consecutive; an index outside the six
    // gives 0.
    if (index >= kBoxUp && index <= kBoxRight)
        return AbsFloat(value - point.z);
    if (index == kBoxFront || index == kBoxBack)
        return AbsFloat(value - point.x);
    return 0.0f;
}

} // namespace Tarv
