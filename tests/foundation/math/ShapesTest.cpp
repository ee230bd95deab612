/*
 * Checks spheres, capsules, planes, rays and oriented boxes against small inputs worked out by
 * hand. Many of the answers come out exact in float, so those are compared with plain equality and
 * only rounded ones get a tolerance. The ray tests append to a list the caller owns, so a test
 * either clears it between rays or lets hits build up on purpose. The box tests carry a random
 * stream and compare its state afterwards, because how many numbers are drawn is part of the
 * result.
 */
#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/OrientedBox.h"
#include "foundation/math/Plane.h"
#include "foundation/math/Ray.h"
#include "foundation/math/Sphere.h"
#include "support/RecordingArchive.h"

#include "support/MathPrinters.h"

#include <gtest/gtest.h>
#include <vector>

namespace Tarv {
namespace {

using Hits = FixedVector<float, 4>;

// Copies the hits out in stored order, so one comparison covers their number, their order and
// their values.
std::vector<float> Distances(const Hits& hits)
{
    return std::vector<float>(hits.begin(), hits.end());
}

TEST(Sphere, BoundsAndIntersections)
{
    // The corners lie (2, 2, 2) either side of the middle (1, 2, 4), so the radius is half the
    // diagonal, the root of 12.
    const Sphere bound = BoundingSphereOfBox({-1.0f, 0.0f, 2.0f}, {3.0f, 4.0f, 6.0f});
    EXPECT_EQ(bound.position, (Vector3{1.0f, 2.0f, 4.0f}));
    EXPECT_FLOAT_EQ(bound.radius, Sqrt(12.0f));

    float distanceSquared = 0.0f;
    EXPECT_TRUE(SpheresIntersect(Sphere({0.0f, 0.0f, 0.0f}, 1.0f), Sphere({3.0f, 0.0f, 0.0f}, 2.0f), distanceSquared));
    EXPECT_EQ(distanceSquared, 9.0f); // touching counts
    // The squared distance is written on a miss too: 3.5 squared is 12.25, against 9 for the
    // summed radii.
    EXPECT_FALSE(SpheresIntersect(Sphere({0.0f, 0.0f, 0.0f}, 1.0f), Sphere({0.0f, 3.5f, 0.0f}, 2.0f), distanceSquared));
    EXPECT_EQ(distanceSquared, 12.25f);

    // The last argument is the point. It lies on the segment's line but 2 past its end, so the
    // nearest place is held to the end; the endless line would give 0.
    EXPECT_FLOAT_EQ(DistanceToSegment({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {12.0f, 0.0f, 0.0f}), 2.0f);
}

TEST(Sphere, CapsuleTests)
{
    const Capsule capsule = {{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, 10.0f};
    EXPECT_TRUE(CapsuleIntersectsSphere(capsule, Sphere({1.0f, 5.0f, 0.0f}, 1.0f)));
    // Beside an end, within the capsule's radius but far outside the
    // segment's own bounding sphere.
    EXPECT_TRUE(CapsuleIntersectsSphere(capsule, Sphere({0.0f, 8.0f, 0.0f}, 1.0f)));
    // The sphere reaches the capsule when its centre is within 10 + 1 = 11 of the segment; 12 is
    // too far.
    EXPECT_FALSE(CapsuleIntersectsSphere(capsule, Sphere({0.0f, 12.0f, 0.0f}, 1.0f)));
    // This centre is on the segment's line, 11.5 from the nearer end, so it misses only because
    // the distance is measured to the segment and not to the line.
    EXPECT_FALSE(CapsuleIntersectsSphere(capsule, Sphere({-11.5f, 0.0f, 0.0f}, 1.0f)));
    // A capsule of zero length is a sphere.
    const Capsule ball = {{5.0f, 5.0f, 5.0f}, {5.0f, 5.0f, 5.0f}, 1.0f};
    // The radii sum to 2, so a centre 1.5 away meets the ball and one 2.5 away does not.
    EXPECT_TRUE(CapsuleIntersectsSphere(ball, Sphere({5.0f, 6.5f, 5.0f}, 1.0f)));
    EXPECT_FALSE(CapsuleIntersectsSphere(ball, Sphere({5.0f, 7.5f, 5.0f}, 1.0f)));
}

TEST(Sphere, ArchivesPositionThenRadius)
{
    Sphere sphere({1.0f, 2.0f, 3.0f}, 4.5f);
    TestKit::RecordingArchive archive;
    sphere.Write(archive);
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"Position 1 2 3", "Radius 4.5"}));
    Sphere loaded;
    loaded.Read(archive);
    // Reading must take back exactly what was written: a value left over would shift whatever is
    // read next from the same archive.
    EXPECT_TRUE(archive.AtEnd());
    EXPECT_EQ(loaded.position, sphere.position);
    EXPECT_EQ(loaded.radius, 4.5f);
}

TEST(Plane, FromNormalAndPoints)
{
    // The normal is given with length 2 and must be made unit before d is taken. A point x on the
    // plane satisfies Normal . x + d = 0, so a height of 3 gives d = -3.
    const Plane floor = PlaneFromNormalAndPoint({0.0f, 2.0f, 0.0f}, {5.0f, 3.0f, 1.0f});
    EXPECT_EQ(floor.Normal(), (Vector3{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(floor.d, -3.0f);
    // The normal is (p2 - p0) x (p1 - p0).
    const Plane wall = PlaneFromPoints({0.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 2.0f}, {0.0f, 1.0f, 2.0f});
    EXPECT_EQ(wall.Normal(), (Vector3{0.0f, 0.0f, -1.0f}));
    EXPECT_EQ(wall.d, 2.0f);
}

TEST(Ray, SphereHits)
{
    const Sphere sphere({10.0f, 0.0f, 0.0f}, 2.0f);
    Hits hits;
    EXPECT_TRUE(RayIntersectsSphere(Ray{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, sphere, hits));
    EXPECT_EQ(Distances(hits), (std::vector<float>{8.0f, 12.0f}));

    // Distances are in multiples of the direction.
    hits.Clear();
    RayIntersectsSphere(Ray{{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}, sphere, hits);
    EXPECT_EQ(Distances(hits), (std::vector<float>{4.0f, 6.0f}));

    // From inside only the exit.
    hits.Clear();
    // The entry would be at -2, behind the origin, and is left out.
    RayIntersectsSphere(Ray{{10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, sphere, hits);
    EXPECT_EQ(Distances(hits), (std::vector<float>{2.0f}));

    // Tangent: one touch; behind the origin or beside the sphere: none.
    hits.Clear();
    // The line passes 2 from the centre, exactly the radius, so the two roots fall together at 10
    // and are listed once.
    RayIntersectsSphere(Ray{{0.0f, 2.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, sphere, hits);
    EXPECT_EQ(Distances(hits), (std::vector<float>{10.0f}));
    hits.Clear();
    EXPECT_FALSE(RayIntersectsSphere(Ray{{20.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, sphere, hits));
    EXPECT_FALSE(RayIntersectsSphere(Ray{{0.0f, 3.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, sphere, hits));
    EXPECT_TRUE(hits.IsEmpty());

    // A full list takes no more.
    FixedVector<float, 1> one;
    // The nearer hit is stored first, so with room for one it is 8 that stays and 12 that is
    // dropped; the answer is still true.
    EXPECT_TRUE(RayIntersectsSphere(Ray{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, sphere, one));
    EXPECT_EQ(one.Count(), 1);
    EXPECT_EQ(one[0], 8.0f);
}

TEST(Ray, PlaneAndTriangleHitsGatherInOneList)
{
    const Plane plane = PlaneFromNormalAndPoint({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 5.0f});
    Hits hits;
    EXPECT_FALSE(RayIntersectsPlane(Ray{{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}, plane, hits)); // parallel
    // Unlike the sphere and the triangle, the plane keeps a hit behind the origin, as a negative
    // distance.
    EXPECT_TRUE(RayIntersectsPlane(Ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}}, plane, hits)); // behind
    EXPECT_EQ(Distances(hits), (std::vector<float>{-5.0f}));

    const Triangle triangle = {{-1.0f, -1.0f, 5.0f}, {3.0f, -1.0f, 5.0f}, {-1.0f, 3.0f, 5.0f}};
    const Vector3 up = {0.0f, 0.0f, 1.0f};
    // The list is not cleared here, so the triangle's 4 (from z = 1 up to z = 5) must follow the
    // plane's -5.
    EXPECT_TRUE(RayIntersectsTriangle(triangle, Ray{{0.0f, 0.0f, 1.0f}, up}, hits));
    EXPECT_EQ(Distances(hits), (std::vector<float>{-5.0f, 4.0f}));

    Hits none;
    // The hypotenuse is the line x + y = 2, and this ray passes at x + y = 5.
    EXPECT_FALSE(RayIntersectsTriangle(triangle, Ray{{2.5f, 2.5f, 1.0f}, up}, none));   // beyond the hypotenuse
    EXPECT_FALSE(RayIntersectsTriangle(triangle, Ray{{-2.0f, 0.0f, 1.0f}, up}, none));  // left of it
    EXPECT_FALSE(RayIntersectsTriangle(triangle, Ray{{0.0f, 0.0f, 9.0f}, up}, none));   // behind the origin
    EXPECT_FALSE(RayIntersectsTriangle(triangle, Ray{{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.001f}}, none)); // parallel
    EXPECT_TRUE(none.IsEmpty());
}

OrientedBox AxisBox(const Vector3& centre, float hx, float hy, float hz)
{
    OrientedBox box;
    box.centre = centre;
    box.halfExtent[0] = hx;
    box.halfExtent[1] = hy;
    box.halfExtent[2] = hz;
    box.axis[0] = {1.0f, 0.0f, 0.0f};
    box.axis[1] = {0.0f, 1.0f, 0.0f};
    box.axis[2] = {0.0f, 0.0f, 1.0f};
    return box;
}

// Centres 0.5 apart are too close to give a direction, so the draw picks a's first axis or its
// opposite, and the depth is the larger first half extent, 3. Comparing the streams proves exactly
// one number was drawn.
TEST(OrientedBox, SameCentreUsesOneSimulationDraw)
{
    const OrientedBox a = AxisBox({0.0f, 0.0f, 0.0f}, 2.0f, 1.0f, 1.0f);
    const OrientedBox b = AxisBox({0.5f, 0.0f, 0.0f}, 3.0f, 1.0f, 1.0f);
    for (int32_t seed = 1; seed < 6; ++seed) {
        RandomStream stream(seed);
        RandomStream expected(seed);
        const float draw = expected.NextFloat();
        Vector3 direction;
        float depth = 0.0f;
        EXPECT_TRUE(BoxesIntersect(a, b, stream, direction, depth));
        EXPECT_EQ(stream, expected);
        EXPECT_EQ(depth, 3.0f);
        EXPECT_EQ(direction, draw > 0.5f ? a.axis[0] : -a.axis[0]);
    }
}

TEST(OrientedBox, SeparatingAxes)
{
    RandomStream stream(1);
    const RandomStream untouched = stream;
    Vector3 direction;
    float depth = 0.0f;

    const OrientedBox a = AxisBox({0.0f, 0.0f, 0.0f}, 2.0f, 2.0f, 2.0f);
    EXPECT_TRUE(BoxesIntersect(AxisBox({3.0f, 0.0f, 0.0f}, 2.0f, 2.0f, 2.0f), a, stream, direction, depth));
    // The half extents reach 2 + 2 = 4 along x and the centres are 3 apart, which leaves 1.
    EXPECT_EQ(depth, 1.0f);
    EXPECT_EQ(direction, (Vector3{1.0f, 0.0f, 0.0f}));
    // Touching faces do not count as overlap, unlike touching spheres.
    EXPECT_FALSE(BoxesIntersect(AxisBox({4.0f, 0.0f, 0.0f}, 2.0f, 2.0f, 2.0f), a, stream, direction, depth));

    // Turned 45 degrees about z: its corner reaches sqrt(2) toward a.
    OrientedBox turned = AxisBox({2.0f + Sqrt(2.0f) - 0.3f, 0.0f, 0.0f}, 1.0f, 1.0f, 1.0f);
    Matrix3 turn;
    MakeRotationZ(turn, kPi / 4.0f);
    for (int32_t i = 0; i < 3; ++i)
        turned.axis[i] = turn.Row(i);
    EXPECT_TRUE(BoxesIntersect(turned, a, stream, direction, depth));
    EXPECT_NEAR(depth, 0.3f, 1e-5f);
    // Overlapping along x and y; only the turned box's own axis separates.
    turned.centre = {3.2f, 3.2f, 0.0f};
    // Along x the reach is 2 + sqrt(2), about 3.41, more than 3.2. Along the turned box's diagonal
    // axis the centres are about 4.53 apart and the reach is only 1 + 2 * sqrt(2), about 3.83.
    EXPECT_FALSE(BoxesIntersect(turned, a, stream, direction, depth));
    // With the centres more than one unit apart, neither a hit nor a miss may draw from the
    // stream.
    EXPECT_EQ(stream, untouched);
}

} // namespace
} // namespace Tarv
