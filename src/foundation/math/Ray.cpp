/*
 * Solves ray against sphere, plane and triangle for t in origin + direction * t. Each test fills a
 * fresh list of its own through one helper and returns it empty on a miss.
 */
#include "foundation/math/Ray.h"

#include "foundation/math/FloatMath.h"

namespace Tarv {

namespace {

// Has no bounds check: the list holds two, and no test adds more than two.
void Add(RayHits& hits, float distance)
{
    hits.distance[hits.count++] = distance;
}

} // namespace

RayHits IntersectRaySphere(const Ray& ray, const Sphere& sphere)
{
    RayHits hits;
    const Vector3 toOrigin = ray.origin - sphere.position;
    const float e = Dot(ray.direction, toOrigin);
    const float k = Dot(ray.direction, ray.direction);
    // From z = -5 along (0, 0, 2) at a unit sphere on the origin, e = -10, k = 4 and disc = 4, so
    // t is 2 and 3.
    const float disc = e * e - (LengthSquared(toOrigin) - sphere.radius * sphere.radius) * k;
    if (disc < 0.0f)
        return hits;
    if (disc > 0.0f) {
        const float g = Sqrt(disc);
        const float t0 = (-e - g) / k;
        const float t1 = (g - e) / k;
        if (t0 > 0.0f) {
            Add(hits, t0);
            Add(hits, t1);
        } else if (t1 >= 0.0f) {
            Add(hits, t1);
        }
        return hits;
    }
    const float t = -e / k;
    if (t >= 0.0f)
        Add(hits, t);
    return hits;
}

RayHits IntersectRayPlane(const Ray& ray, const Plane& plane)
{
    RayHits hits;
    const Vector3 normal = plane.Normal();
    const float x = -Dot(ray.direction, normal);
    if (!(AbsFloat(x) < 0.0001f))
        Add(hits, (Dot(normal, ray.origin) + plane.d) / x);
    return hits;
}

RayHits IntersectRayTriangle(const Triangle& triangle, const Ray& ray)
{
    RayHits hits;
    const Vector3 e1 = triangle.b - triangle.a;
    const Vector3 e2 = triangle.c - triangle.a;
    const Vector3 p = Cross(ray.direction, e2);
    const float det = Dot(p, e1);
    // det grows with the direction and both edges, so this cut-off also drops very small
    // triangles. Either sign passes, so both faces can be hit.
    if (det >= -0.01f && det <= 0.01f)
        return hits;
    const float inverse = 1.0f / det;
    const Vector3 s = ray.origin - triangle.a;
    const float u = Dot(p, s) * inverse;
    if (!(u >= 0.0f && u <= 1.0f))
        return hits;
    const Vector3 q = Cross(s, e1);
    const float w = Dot(ray.direction, q) * inverse;
    if (!(w >= 0.0f && u + w <= 1.0f))
        return hits;
    const float t = Dot(e2, q) * inverse;
    if (t > 0.0f)
        Add(hits, t);
    return hits;
}

} // namespace Tarv
