#pragma once
// Three floats: a point or a direction. The operations evaluate their
// terms in the order written (x, then y, then z; left to right), since the
// lockstep simulation needs the same bits on every machine.

#include "foundation/math/FloatMath.h"

namespace Tarv {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

inline Vector3 operator+(const Vector3& a, const Vector3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Vector3 operator-(const Vector3& a, const Vector3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Vector3 operator-(const Vector3& v)
{
    return {-v.x, -v.y, -v.z};
}

inline Vector3 operator*(const Vector3& v, float s)
{
    return {v.x * s, v.y * s, v.z * s};
}

inline Vector3& operator+=(Vector3& a, const Vector3& b)
{
    a = a + b;
    return a;
}

inline Vector3& operator-=(Vector3& a, const Vector3& b)
{
    a = a - b;
    return a;
}

inline bool operator==(const Vector3& a, const Vector3& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline float Dot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline void Scale(Vector3& v, float s)
{
    v = v * s;
}

inline float LengthSquared(const Vector3& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

inline float Vector3Length(const Vector3& v)
{
    return Sqrt(LengthSquared(v));
}
inline Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - b.z * a.x, b.y * a.x - a.y * b.x};
}
// The dot product clamped to [-1, 1], ready for an arc cosine. Inline with
// the length clamp below: the steering asks them in every step.
inline float ClampedDot(const Vector3& a, const Vector3& b)
{
    return Clamp(Dot(a, b), -1.0f, 1.0f);
}

// v / |v| when |v| > 0.01, otherwise the zero vector, for the length of v
// already taken (Vector3Length(v)).
inline Vector3 NormalizedVector3(const Vector3& v, float length)
{
    if (length > 0.01f)
        return {v.x / length, v.y / length, v.z / length};
    return {};
}
// v / |v| when |v| > 0.01, otherwise the zero vector.
inline void NormalizeVector3(Vector3& v)
{
    v = NormalizedVector3(v, Vector3Length(v));
}
inline Vector3 NormalizedVector3(const Vector3& v)
{
    Vector3 copy = v;
    NormalizeVector3(copy);
    return copy;
}
bool IsUnitLength(const Vector3& v);
// No component is NaN or infinite.
inline bool IsFinite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Scales v down to length max when it is longer.
inline void ClampLength(Vector3& v, float max)
{
    const float length = Vector3Length(v);
    if (length > max)
        Scale(v, max / length);
}
Vector3 Lerp(const Vector3& from, const Vector3& to, float t);

// A vector perpendicular to v, not normalised.
Vector3 PerpendicularVector3(const Vector3& v);
// The angle from a to b turning about axis, 0 to 2 pi.
float SignedAngleAroundAxis(const Vector3& a, const Vector3& b, const Vector3& axis);
// The angle from `from` to `to`, negative when it turns against axis.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

// The point of segment a-b nearest p. A segment of zero length gives a.
Vector3 ClosestPointOnSegment(const Vector3& p, const Vector3& a, const Vector3& b);
// The Catmull-Rom spline between p1 (t = 0) and p2 (t = 1).
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);
float Length2(float x, float y);

} // namespace Tarv
