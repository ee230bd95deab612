/*
 * Converts between rotation matrices and quaternions, blends quaternions, and turns one
 * orientation toward another by a limited step. RotateBasisTowards ties these together: both
 * matrices become quaternions, Slerp blends them, and the blend becomes a matrix again. Slerp
 * falls back to NlerpQuaternion for close inputs. Signs follow the row-vector convention of
 * Matrix3.
 */
#include "foundation/math/Quaternion.h"

#include "foundation/math/FloatMath.h"

namespace Tarv {

namespace {

float& Component(Quaternion& q, int32_t i)
{
    // The w component is out of reach here: an index other than 0 or 1 gives z.
    return i == 0 ? q.x : i == 1 ? q.y : q.z;
}

Quaternion Scaled(const Quaternion& q, float s)
{
    return {q.x * s, q.y * s, q.z * s, q.w * s};
}

Quaternion Sum(const Quaternion& a, const Quaternion& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

Quaternion Difference(const Quaternion& a, const Quaternion& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

} // namespace

float Dot(const Quaternion& a, const Quaternion& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

void NormalizeQuaternion(Quaternion& q)
{
    const float length = Sqrt(Dot(q, q));
    // Too short a quaternion has no dependable direction and becomes all zeros, which
    // MatrixFromQuaternion then turns into the identity matrix.
    if (length > 0.01f)
        q = {q.x / length, q.y / length, q.z / length, q.w / length};
    else
        q = {0.0f, 0.0f, 0.0f, 0.0f};
}

Quaternion QuaternionFromMatrix3(const Matrix3& matrix)
{
    const auto& m = matrix.m;
    Quaternion q;
    const float trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0f) {
        // The trace is 4 * w * w - 1, so the root is 2 * w: the identity has trace 3, root 2 and w
        // = 1. A positive trace keeps the divisor above 1.
        float s = Sqrt(trace + 1.0f);
        q.w = s * 0.5f;
        s = 0.5f / s;
        q.x = (m[1][2] - m[2][1]) * s;
        q.y = (m[2][0] - m[0][2]) * s;
        q.z = (m[0][1] - m[1][0]) * s;
        return q;
    }
    // The largest diagonal term gives the best-conditioned component.
    constexpr int32_t kNext[3] = {1, 2, 0};
    int32_t i = m[0][0] < m[1][1] ? 1 : 0;
    if (m[i][i] < m[2][2])
        i = 2;
    const int32_t j = kNext[i];
    const int32_t k = kNext[j];
    // The root is twice component i. A half turn about x has diagonal 1, -1, -1, so the root is 2,
    // x is 1 and w is 0.
    float s = Sqrt(m[i][i] - (m[j][j] + m[k][k]) + 1.0f);
    Component(q, i) = s * 0.5f;
    // Guards the division; a zero root leaves the other components at zero.
    if (s != 0.0f)
        s = 0.5f / s;
    q.w = (m[j][k] - m[k][j]) * s;
    Component(q, j) = (m[i][j] + m[j][i]) * s;
    Component(q, k) = (m[i][k] + m[k][i]) * s;
    return q;
}

Matrix3 MatrixFromQuaternion(const Quaternion& source)
{
    Quaternion q = source;
    NormalizeQuaternion(q);
    const float x2 = 2.0f * q.x;
    const float y2 = 2.0f * q.y;
    const float z2 = 2.0f * q.z;
    Matrix3 r;
    r.SetRow(0, {1.0f - (q.y * y2 + q.z * z2), q.x * y2 + q.w * z2, q.x * z2 - q.w * y2});
    r.SetRow(1, {q.x * y2 - q.w * z2, 1.0f - (q.x * x2 + q.z * z2), q.y * z2 + q.w * x2});
    r.SetRow(2, {q.x * z2 + q.w * y2, q.y * z2 - q.w * x2, 1.0f - (q.x * x2 + q.y * y2)});
    return r;
}

Vector3 RotateByQuaternion(const Vector3& v, const Quaternion& q)
{
    const Vector3 axis = {q.x, q.y, q.z};
    const Vector3 c = Cross(axis, v);
    // Expands q * v * conjugate(q) for a unit q, which is not normalised here. A quarter turn
    // about z takes (1, 0, 0) to (1, 0, 0) + (0, 1, 0) + (-1, 0, 0) = (0, 1, 0).
    return v + c * (2.0f * q.w) + Cross(axis, c) * 2.0f;
}

bool NearlyEqualQuaternion(const Quaternion& a, const Quaternion& b)
{
    const Quaternion d = Difference(a, b);
    // A squared distance, so q and -q differ by 4 and are not nearly equal.
    return AbsFloat(Dot(d, d)) < 0.00001f;
}

Quaternion NlerpQuaternion(const Quaternion& from, const Quaternion& to, float t)
{
    // Blends along the straight line without choosing the shorter way round; Slerp flips the sign
    // before calling.
    Quaternion r = Sum(from, Scaled(Difference(to, from), t));
    NormalizeQuaternion(r);
    return r;
}

Quaternion Slerp(const Quaternion& from, Quaternion to, float t)
{
    float c = Dot(from, to);
    // Negating a quaternion keeps its orientation, and a positive dot product makes the blend take
    // the shorter arc.
    if (c < 0.0f) {
        to = Scaled(to, -1.0f);
        c = -c;
    }
    // Close quaternions have a small sine to divide by, so they are blended linearly.
    if (c >= 0.95f)
        return NlerpQuaternion(from, to, t);
    float angle = Acos(c);
    if (angle == 0.0f)
        angle = 0.0001f;
    // At t = 0 the weights over the divisor are 1 and 0, at t = 1 they are 0 and 1.
    const float fromWeight = Sin((1.0f - t) * angle);
    const float toWeight = Sin(t * angle);
    const float divisor = Sin(angle);
    const auto blend = [&](float a, float b) { return (a * fromWeight + b * toWeight) / divisor; };
    return {blend(from.x, to.x), blend(from.y, to.y), blend(from.z, to.z), blend(from.w, to.w)};
}

bool RotateBasisTowards(const Matrix3& target, Matrix3& current, float maxAngle)
{
    const Quaternion qt = QuaternionFromMatrix3(target);
    const Quaternion qc = QuaternionFromMatrix3(current);
    // Near enough counts as arrived, and current is left as it is.
    if (NearlyEqualQuaternion(qt, qc))
        return true;
    const float c = Clamp(Dot(qc, qt), -1.0f, 1.0f);
    // This is half the turn between the orientations: a quarter turn gives pi / 4, so a maxAngle
    // of pi / 8 gives ratio 0.5 and turns current by pi / 4.
    const float angle = Acos(AbsFloat(c));
    // q and -q are the same orientation; a zero angle would make 0 / 0.
    if (angle == 0.0f) {
        current = target;
        return true;
    }
    const auto ratio = static_cast<float>(static_cast<double>(maxAngle) / static_cast<double>(angle));
    if (ratio >= 1.0f) {
        current = target;
        return true;
    }
    current = MatrixFromQuaternion(Slerp(qc, qt, ratio));
    return false;
}

} // namespace Tarv
