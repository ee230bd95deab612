#pragma once
// Bounding spheres and capsules, the simulation's cheapest overlap tests.

#include "archive/Archivable.h"
#include "foundation/Vector3.h"

namespace Tarv {

class Sphere : public Archivable {
public:
    Sphere() = default;
    Sphere(const Vector3& centre, float sphereRadius) : position(centre), radius(sphereRadius) {}
    virtual ~Sphere() = default;

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    Vector3 position;
    float radius = 0.0f;
};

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
