#pragma once
// Rotations as unit quaternions, for blending orientations. Products and
// sums run x, y, z, w in that order, like the vector operations.

#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"

namespace Tarv {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
};

float Dot(const Quaternion& a, const Quaternion& b);
// q / |q| when |q| > 0.01, otherwise all zero.
void NormalizeQuaternion(Quaternion& q);
Quaternion QuaternionFromMatrix3(const Matrix3& m);
// Built from a normalised copy of q.
Matrix3 MatrixFromQuaternion(const Quaternion& q);
Vector3 RotateByQuaternion(const Vector3& v, const Quaternion& q);
bool NearlyEqualQuaternion(const Quaternion& a, const Quaternion& b);
Quaternion NlerpQuaternion(const Quaternion& from, const Quaternion& to, float t);
// Spherical blend along the shorter arc; nearly equal inputs blend linearly.
Quaternion Slerp(const Quaternion& from, Quaternion to, float t);
// Turns current toward target by at most maxAngle; true once it is there.
bool RotateBasisTowards(const Matrix3& target, Matrix3& current, float maxAngle);

} // namespace Tarv
