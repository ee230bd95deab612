#pragma once
// Ray tests. A ray is an origin and a direction that need not be unit
// length; hit distances are in multiples of the direction. Each test
// appends its hits to the caller's list, so one list can gather the hits
// of many tests, and answers whether the list holds any. Hits that find
// the list full are dropped.

#include "foundation/containers/FixedVector.h"
#include "foundation/math/Plane.h"
#include "foundation/math/Sphere.h"
#include "foundation/math/Vector3.h"

#include <cstdint>

namespace Tarv {

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

struct Triangle {
    Vector3 a;
    Vector3 b;
    Vector3 c;
};

// At most two distances, nearest first.
struct RayHits {
    int32_t count = 0;
    float distance[2] = {};
};

// Entry and exit ahead of the origin; from inside, only the exit.
RayHits IntersectRaySphere(const Ray& ray, const Sphere& sphere);
// The crossing, also behind the origin; none when nearly parallel.
RayHits IntersectRayPlane(const Ray& ray, const Plane& plane);
// A hit ahead of the origin; none when nearly parallel to the triangle.
RayHits IntersectRayTriangle(const Triangle& triangle, const Ray& ray);

template <int32_t N>
bool AppendHits(const RayHits& found, FixedVector<float, N>& hits)
{
    for (int32_t i = 0; i < found.count; ++i)
        hits.PushBack(found.distance[i]);
    return !hits.IsEmpty();
}

template <int32_t N>
bool RayIntersectsSphere(const Ray& ray, const Sphere& sphere, FixedVector<float, N>& hits)
{
    return AppendHits(IntersectRaySphere(ray, sphere), hits);
}

template <int32_t N>
bool RayIntersectsPlane(const Ray& ray, const Plane& plane, FixedVector<float, N>& hits)
{
    return AppendHits(IntersectRayPlane(ray, plane), hits);
}

template <int32_t N>
bool RayIntersectsTriangle(const Triangle& triangle, const Ray& ray, FixedVector<float, N>& hits)
{
    return AppendHits(IntersectRayTriangle(triangle, ray), hits);
}

} // namespace Tarv
