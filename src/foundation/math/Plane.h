#pragma once
// A plane as the points p with (a, b, c) . p + d = 0, (a, b, c) unit length.

#include "foundation/math/Vector3.h"

namespace Tarv {

struct Plane {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;

    Vector3 Normal() const { return {a, b, c}; }
};

Plane PlaneFromNormalAndPoint(const Vector3& normal, const Vector3& p);
// The normal is (p2 - p0) x (p1 - p0), normalised.
Plane PlaneFromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2);

} // namespace Tarv
