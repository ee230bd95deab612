#pragma once
// Sixteen floats, row by row; the fourth row holds the translation and
// m[3][3] is 1 for transforms. Vectors are rows multiplied on the left.

#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"

namespace Tarv {

struct Matrix4 {
    float m[4][4] = {};
};

bool operator==(const Matrix4& a, const Matrix4& b);

Matrix4 IdentityMatrix4();
// v x M with the translation row added.
Vector3 TransformPoint(const Vector3& v, const Matrix4& m);
// a = a x b.
void MultiplyMatrix4(Matrix4& a, const Matrix4& b);
// The 3x3 rotation with zero translation and m[3][3] = 1.
void MakeRotationZ(Matrix4& result, float angle);
void MakeAxisAngleMatrix(Matrix4& result, const Vector3& axis, float angle);
// The 3x3 part in the upper left, no translation, m[3][3] = 1.
Matrix4 Matrix4FromMatrix3(const Matrix3& rotation);

} // namespace Tarv
