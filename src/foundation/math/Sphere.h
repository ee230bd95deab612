#pragma once
// Bounding spheres and capsules, the simulation's cheapest overlap tests.

#include "archive/ArchiveFields.h"
#include "foundation/math/Vector3.h"

namespace Tarv {

class Sphere : public ArchivedRecord<Sphere> {
public:
    Sphere() = default;
    Sphere(const Vector3& centre, float sphereRadius) : position(centre), radius(sphereRadius) {}
    virtual ~Sphere() = default;

    Vector3 position;
    float radius = 0.0f;

private:
    friend ArchivedRecord<Sphere>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"Position", position);
        fields(u"Radius", radius);
    }
};
// Read and Write are made in Sphere.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(Sphere)

// A capsule: every point within radius of the segment a-b.
struct Capsule {
    Vector3 a;
    Vector3 b;
    float radius = 0.0f;
};

// The sphere through the corners of the box min-max.
Sphere BoundingSphereOfBox(const Vector3& min, const Vector3& max);
// distanceSquared receives the squared distance between the centres.
bool SpheresIntersect(const Sphere& s1, const Sphere& s2, float& distanceSquared);
float DistanceToSegment(const Vector3& a, const Vector3& b, const Vector3& p);
bool CapsuleIntersectsSphere(const Capsule& capsule, const Sphere& sphere);

} // namespace Tarv
