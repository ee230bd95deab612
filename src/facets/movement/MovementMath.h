#pragma once
// The small pieces of arithmetic that steering, moving, jumping and
// colliding share: where an entity is and how it is turned, rotations
// about an axis, the horizontal part of a vector, and the angles the
// movement rules name. Each is evaluated in the order written, as the
// whole simulation is.

#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/movement/ISpatial.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/Matrix3.h"
#include "foundation/space/GalaxyBasis.h"

#include <cstdint>

namespace Tarv {

inline constexpr float kHalfPi = 1.5707964f;
inline constexpr float kOneDegree = 0.017453292f;
inline constexpr float kTenDegrees = 0.17453294f;

// The entity must answer ISpatial.
inline const GalaxyBasis& EntityBasis(const Entity& entity)
{
    return entity.GetISpatial()->GetBasis();
}
inline const GalaxyPosition& EntityPosition(const Entity& entity)
{
    return EntityBasis(entity).position;
}
inline Vector3 EntityUpAxis(const Entity& entity)
{
    return EntityBasis(entity).orientation.Row(1);
}
inline Vector3 EntityForwardAxis(const Entity& entity)
{
    return EntityBasis(entity).orientation.Row(2);
}
// 0 for an entity without ISpatial.
inline float EntityRadius(const Entity& entity)
{
    const ISpatial* spatial = entity.GetISpatial();
    return spatial ? spatial->GetRadius() : 0.0f;
}
// -1 for an unowned entity or one no player can own.
inline int32_t OwnerIndexOf(const Entity& entity)
{
    const IPlayerOwned* owned = entity.GetIPlayerOwned();
    return owned ? owned->GetPlayerIndex() : -1;
}

inline Vector3 DividedBy(const Vector3& v, float s)
{
    return {v.x / s, v.y / s, v.z / s};
}
inline Vector3 HorizontalPart(const Vector3& v, const Vector3& up)
{
    return v - up * Dot(v, up);
}
inline Matrix3 AxisRotation(const Vector3& axis, float angle)
{
    Matrix3 rotation;
    MakeAxisAngleMatrix(rotation, axis, angle);
    return rotation;
}
// The same rotation from the angle's cosine and sine, for an angle that
// turns more than one axis.
inline Matrix3 AxisRotation(const Vector3& axis, float cosine, float sine)
{
    Matrix3 rotation;
    MakeAxisAngleMatrix(rotation, axis, cosine, sine);
    return rotation;
}
// Sin(min(angle, kHalfPi)) from Sin(angle) already taken: the two differ
// only past the right angle, where the cap's own sine stands.
inline float SinUpToHalfPi(float angle, float sineOfAngle)
{
    return kHalfPi < angle ? Sin(kHalfPi) : sineOfAngle;
}
inline Matrix3 MatrixProduct(const Matrix3& a, const Matrix3& b)
{
    return Matrix3Product(a, b);
}

} // namespace Tarv
