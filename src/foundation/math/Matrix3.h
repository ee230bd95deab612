#pragma once
// Nine floats, row by row. Vectors are rows multiplied on the left
// (v' = v x M); an orientation's rows are its axes: right, up, forward.
// Products sum their terms in index order.

#include "foundation/math/Vector3.h"

#include <cstdint>

namespace Tarv {

struct Matrix3 {
    float m[3][3] = {};

    Vector3 Row(int32_t i) const { return {m[i][0], m[i][1], m[i][2]}; }
    void SetRow(int32_t i, const Vector3& v)
    {
        m[i][0] = v.x;
        m[i][1] = v.y;
        m[i][2] = v.z;
    }
};

bool operator==(const Matrix3& a, const Matrix3& b);

// The small products are inline: emission turns every particle it makes.
inline Matrix3 IdentityMatrix3()
{
    Matrix3 r;
    r.m[0][0] = 1.0f;
    r.m[1][1] = 1.0f;
    r.m[2][2] = 1.0f;
    return r;
}
// v x M.
inline Vector3 RotateVector3(const Vector3& v, const Matrix3& m)
{
    return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0], v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
            v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}
inline void RotateVector3(Vector3& destination, const Vector3& v, const Matrix3& m)
{
    destination = RotateVector3(v, m);
}
// a x b.
inline Matrix3 Matrix3Product(const Matrix3& a, const Matrix3& b)
{
    Matrix3 r;
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
    }
    return r;
}
// Transpose(a) x b and a x Transpose(b), the same terms in the same order
// read across, without the transposed copy.
inline Matrix3 TransposedTimes(const Matrix3& a, const Matrix3& b)
{
    Matrix3 r;
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j)
            r.m[i][j] = a.m[0][i] * b.m[0][j] + a.m[1][i] * b.m[1][j] + a.m[2][i] * b.m[2][j];
    }
    return r;
}
inline Matrix3 TimesTransposed(const Matrix3& a, const Matrix3& b)
{
    Matrix3 r;
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[j][0] + a.m[i][1] * b.m[j][1] + a.m[i][2] * b.m[j][2];
    }
    return r;
}
// a = a x b.
inline void MultiplyMatrix3InPlace(Matrix3& a, const Matrix3& b)
{
    a = Matrix3Product(a, b);
}
inline Matrix3 TransposeMatrix3(const Matrix3& m)
{
    Matrix3 r;
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j)
            r.m[i][j] = m.m[j][i];
    }
    return r;
}
// The adjugate scaled by 1 / det; a singular matrix gives infinities.
Matrix3 InvertMatrix3(const Matrix3& m);
// The 4x4 forms are in Matrix4.h.
void MakeRotationZ(Matrix3& result, float angle);
// A rotation about axis (normalised first) by the angle whose cosine and
// sine are given, for an angle whose are kept.
inline void MakeAxisAngleMatrix(Matrix3& result, const Vector3& axis, float c, float s)
{
    const Vector3 n = NormalizedVector3(axis);
    const float x = n.x;
    const float y = n.y;
    const float z = n.z;
    const float t = 1.0f - c;
    result.SetRow(0, {c + t * x * x, z * s + t * x * y, t * x * z - y * s});
    result.SetRow(1, {t * x * y - z * s, c + t * y * y, x * s + t * y * z});
    result.SetRow(2, {t * x * z + y * s, t * y * z - x * s, c + t * z * z});
}
// A rotation by angle about axis (normalised first).
inline void MakeAxisAngleMatrix(Matrix3& result, const Vector3& axis, float angle)
{
    MakeAxisAngleMatrix(result, axis, Cos(angle), Sin(angle));
}

// An orientation looking along forward with up as near to `up` as
// possible; an up parallel to forward is replaced by another direction.
Matrix3 MakeBasisFromForwardUp(const Vector3& forward, const Vector3& up);
void OrthonormalizeBasis(Matrix3& m);
// The rotation of m as its axis scaled by its angle.
Vector3 RotationVectorFromMatrix(const Matrix3& m);

// The six box directions of an orientation, in the order the mesh file
// keeps its cached vertices.
enum BoxDirection : int32_t {
    kBoxUp = 0,
    kBoxDown = 1,
    kBoxLeft = 2,
    kBoxRight = 3,
    kBoxFront = 4,
    kBoxBack = 5,
    kBoxDirectionCount = 6,
};

// The direction's unit vector; the zero vector for an index out of range.
Vector3 BoxDirectionVector(const Matrix3& m, int32_t index);
float AngleToDirection(const Vector3& v, int32_t index, const Matrix3& m);
// The direction nearest v (the lower index on a tie), -1 when none is.
int32_t ClosestDirection(const Matrix3& m, const Vector3& v);
float DistanceAlongDirection(const Vector3& point, int32_t index, float value);

} // namespace Tarv
