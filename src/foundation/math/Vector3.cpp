/*
 * Holds the vector operations that are not inline: blends, angles, a perpendicular and the nearest
 * point on a segment. They keep no state, and their inputs are used as given, without normalising.
 */
#include "foundation/math/Vector3.h"

#include "foundation/math/FloatMath.h"

namespace Tarv {

bool IsUnitLength(const Vector3& v)
{
    return AbsFloat(LengthSquared(v) - 1.0f) < 0.2f;
}

Vector3 Lerp(const Vector3& from, const Vector3& to, float t)
{
    return from + (to - from) * t;
}

Vector3 PerpendicularVector3(const Vector3& v)
{
    // This is v cross the X axis, which vanishes when v lies along X; v cross the Y axis then
    // takes over.
    const Vector3 acrossX = {0.0f, v.z, -v.y};
    if (LengthSquared(acrossX) < 0.01f)
        return {-v.z, 0.0f, v.x};
    return acrossX;
}

float SignedAngleAroundAxis(const Vector3& a, const Vector3& b, const Vector3& axis)
{
    // The product is b cross a, so it points against axis for a positive turn. From X to Y about Z
    // it is -Z and the angle stays pi/2; from Y to X it becomes 3 pi/2.
    const Vector3 c = Cross(b, a);
    const float angle = Atan2(Vector3Length(c), Dot(b, a));
    return Dot(c, axis) > 0.0f ? kTwoPi - angle : angle;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    const Vector3 c = Cross(to, from);
    const float angle = Atan2(Vector3Length(c), Dot(to, from));
    return -Sign(Dot(c, axis)) * angle;
}

Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b)
{
    const Vector3 segment = b - a;
    const float lengthSquared = LengthSquared(segment);
    // A zero-length segment would divide 0 by 0; its only point is a.
    if (lengthSquared == 0.0f)
        return a;
    const float t = Clamp(Dot(p - a, segment) / lengthSquared, 0.0f, 1.0f);
    return a + segment * t;
}

Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The weights are doubled and blend halves them: t = 0 gives 0, 2, 0, 0, exactly p1, and t = 1
    // gives 0, 0, 2, 0, exactly p2.
    const float c0 = 2.0f * t2 - t3 - t;
    const float c1 = 3.0f * t3 - 5.0f * t2 + 2.0f;
    const float c2 = t + 4.0f * t2 - 3.0f * t3;
    const float c3 = t3 - t2;
    const auto blend = [&](float a, float b, float c, float d) { return 0.5f * (a * c0 + b * c1 + c * c2 + d * c3); };
    return {blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y), blend(p0.z, p1.z, p2.z, p3.z)};
}

float Length2(float x, float y)
{
    return Sqrt(x * x + y * y);
}

} // namespace Tarv
