/*
 * Builds 4x4 transforms from 3x3 rotations, multiplies them and applies them to points. The
 * rotation makers do their work in the Matrix3 overloads and widen the result through
 * Matrix4FromMatrix3.
 */
#include "foundation/math/Matrix4.h"

namespace Tarv {

bool operator==(const Matrix4& a, const Matrix4& b)
{
    for (int32_t i = 0; i < 4; ++i) {
        for (int32_t j = 0; j < 4; ++j) {
            if (a.m[i][j] != b.m[i][j])
                return false;
        }
    }
    return true;
}

Matrix4 IdentityMatrix4()
{
    Matrix4 r;
    for (int32_t i = 0; i < 4; ++i)
        r.m[i][i] = 1.0f;
    return r;
}

Vector3 TransformPoint(const Vector3& v, const Matrix4& m)
{
    const auto& a = m.m;
    // The point's fourth coordinate is taken as 1, which adds row 3 whole. The fourth column is
    // not read, so there is no perspective divide.
    return {v.x * a[0][0] + v.y * a[1][0] + v.z * a[2][0] + a[3][0],
            v.x * a[0][1] + v.y * a[1][1] + v.z * a[2][1] + a[3][1],
            v.x * a[0][2] + v.y * a[1][2] + v.z * a[2][2] + a[3][2]};
}

void MultiplyMatrix4(Matrix4& a, const Matrix4& b)
{
    // Every element of a is needed until the last product, so the result is gathered apart; b may
    // then be a itself.
    Matrix4 r;
    for (int32_t i = 0; i < 4; ++i) {
        for (int32_t j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    }
    a = r;
}

Matrix4 Matrix4FromMatrix3(const Matrix3& rotation)
{
    Matrix4 r;
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t j = 0; j < 3; ++j)
            r.m[i][j] = rotation.m[i][j];
    }
    // The 1 lets the translation of a right-hand factor carry through MultiplyMatrix4.
    r.m[3][3] = 1.0f;
    return r;
}

void MakeRotationZ(Matrix4& result, float angle)
{
    Matrix3 rotation;
    MakeRotationZ(rotation, angle);
    result = Matrix4FromMatrix3(rotation);
}

void MakeAxisAngleMatrix(Matrix4& result, const Vector3& axis, float angle)
{
    Matrix3 rotation;
    MakeAxisAngleMatrix(rotation, axis, angle);
    result = Matrix4FromMatrix3(rotation);
}

} // namespace Tarv
