// The box test reads each box's own radii taken beforehand and each cosine
// between the two boxes' axes once, and can take the offset between the
// centres instead of reading them; its answer must be that of the test
// that worked every projection out afresh, to the bit: the result, the
// direction, the depth and the draw from the stream. The reference here is
// that test, kept as it was. The cases touch, turn, straddle the distance
// where the answer changes (found by halving, then stepped a few floats
// either way), share their centre, have nearly parallel edges on either
// side of the bound past which a cross axis is skipped, have no extent at
// all, carry negative zeros, and have extents or axes that are not
// numbers.
#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/OrientedBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Tarv {
namespace {

// The test before its radii were kept.
namespace Reference {

float ProjectedRadius(const OrientedBox& box, const Vector3& axis)
{
    return AbsFloat(Dot(box.axis[0], axis)) * box.halfExtent[0] + AbsFloat(Dot(box.axis[1], axis)) * box.halfExtent[1] +
           AbsFloat(Dot(box.axis[2], axis)) * box.halfExtent[2];
}

bool OverlapAlong(const OrientedBox& a, const OrientedBox& b, const Vector3& offset, const Vector3& axis,
                  float& smallest)
{
    const float gap = AbsFloat(Dot(offset, axis)) - (ProjectedRadius(a, axis) + ProjectedRadius(b, axis));
    if (gap >= 0.0f)
        return false;
    smallest = Min(smallest, AbsFloat(gap));
    return true;
}

bool BoxesIntersect(const OrientedBox& a, const OrientedBox& b, RandomStream& simulationStream, Vector3& direction,
                    float& depth)
{
    const Vector3 offset = a.centre - b.centre;
    if (Vector3Length(offset) <= 1.0f) {
        direction = simulationStream.NextFloat() > 0.5f ? a.axis[0] : -a.axis[0];
        depth = std::max(b.halfExtent[0], a.halfExtent[0]);
        return true;
    }
    float smallest = kLargestFloat;
    for (const Vector3& axis : b.axis) {
        if (!OverlapAlong(a, b, offset, axis, smallest))
            return false;
    }
    for (const Vector3& axis : a.axis) {
        if (!OverlapAlong(a, b, offset, axis, smallest))
            return false;
    }
    for (const Vector3& bAxis : b.axis) {
        for (const Vector3& aAxis : a.axis) {
            const Vector3 axis = Cross(bAxis, aAxis);
            if (!(AbsFloat(LengthSquared(axis) - 1.0f) < 0.1f))
                continue;
            if (!OverlapAlong(a, b, offset, axis, smallest))
                return false;
        }
    }
    depth = smallest;
    direction = NormalizedVector3(offset) * smallest;
    return true;
}

} // namespace Reference

OrientedBox Box(const Vector3& centre, const Vector3& halfExtents, const Matrix3& axes)
{
    OrientedBox box;
    box.centre = centre;
    box.halfExtent[0] = halfExtents.x;
    box.halfExtent[1] = halfExtents.y;
    box.halfExtent[2] = halfExtents.z;
    for (int32_t i = 0; i < 3; ++i)
        box.axis[i] = axes.Row(i);
    return box;
}

Matrix3 TurnedAbout(const Vector3& axis, float angle)
{
    Matrix3 turn;
    MakeAxisAngleMatrix(turn, NormalizedVector3(axis), angle);
    return turn;
}

struct Case {
    std::string name;
    OrientedBox a;
    OrientedBox b;
};

// What a test leaves: its answer, the bits of its direction and depth
// (written over values no answer gives) and the stream.
std::vector<uint32_t> Outcome(bool overlap, const Vector3& direction, float depth, const RandomStream& stream)
{
    return {static_cast<uint32_t>(overlap), std::bit_cast<uint32_t>(direction.x), std::bit_cast<uint32_t>(direction.y),
            std::bit_cast<uint32_t>(direction.z), std::bit_cast<uint32_t>(depth),
            static_cast<uint32_t>(stream.State())};
}

template <class Test>
std::vector<uint32_t> Answer(const OrientedBox& a, const OrientedBox& b, int32_t seed, Test test)
{
    RandomStream stream(seed);
    Vector3 direction{-7.0f, -7.0f, -7.0f};
    float depth = -7.0f;
    const bool overlap = test(a, b, stream, direction, depth);
    return Outcome(overlap, direction, depth, stream);
}

bool ReferenceTest(const OrientedBox& a, const OrientedBox& b, RandomStream& stream, Vector3& direction, float& depth)
{
    return Reference::BoxesIntersect(a, b, stream, direction, depth);
}

bool PlainTest(const OrientedBox& a, const OrientedBox& b, RandomStream& stream, Vector3& direction, float& depth)
{
    return BoxesIntersect(a, b, stream, direction, depth);
}

// As the collision pass asks: the radii taken once, apart from the test.
bool KeptRadiiTest(const OrientedBox& a, const OrientedBox& b, RandomStream& stream, Vector3& direction, float& depth)
{
    const BoxOwnRadii aRadii = OwnRadiiOf(a);
    const BoxOwnRadii bRadii = OwnRadiiOf(b);
    return BoxesIntersect(a, aRadii, b, bRadii, stream, direction, depth);
}

// As the collision pass places kept boxes: the offset between the centres
// given, the boxes themselves kept about other centres.
bool OffsetTest(const OrientedBox& a, const OrientedBox& b, RandomStream& stream, Vector3& direction, float& depth)
{
    OrientedBox keptA = a;
    OrientedBox keptB = b;
    keptA.centre = {123.0f, -7.0f, 0.5f};
    keptB.centre = {};
    return BoxesIntersectAt(a.centre - b.centre, keptA, OwnRadiiOf(a), keptB, OwnRadiiOf(b), stream, direction, depth);
}

bool ReferenceOverlaps(const OrientedBox& a, const OrientedBox& b)
{
    return Answer(a, b, 1, ReferenceTest)[0] != 0;
}

// The boxes with a moved along the unit direction by the distance where
// the reference's answer changes, found by halving, then stepped the given
// number of floats beyond it (negative: short of it).
OrientedBox AtTheMargin(OrientedBox a, const OrientedBox& b, const Vector3& direction, int32_t steps)
{
    float inside = 0.0f;
    float outside = 1000.0f;
    const auto placed = [&a, &b, &direction](float distance) {
        OrientedBox moved = a;
        moved.centre = b.centre + direction * distance;
        return moved;
    };
    for (int32_t i = 0; i < 200 && std::nextafter(inside, outside) < outside; ++i) {
        const float middle = inside + (outside - inside) / 2.0f;
        (ReferenceOverlaps(placed(middle), b) ? inside : outside) = middle;
    }
    float distance = outside;
    for (int32_t i = 0; i < std::abs(steps); ++i)
        distance = std::nextafter(distance, steps < 0 ? 0.0f : kLargestFloat);
    return placed(distance);
}

std::vector<Case> CraftedCases()
{
    const Matrix3 same = IdentityMatrix3();
    const Matrix3 quarter = TurnedAbout({0.0f, 0.0f, 1.0f}, kPi / 4.0f);
    const Matrix3 tilted = TurnedAbout({1.0f, 1.0f, 0.0f}, 0.7f);
    const Vector3 cube{2.0f, 2.0f, 2.0f};
    const OrientedBox origin = Box({}, cube, same);
    // |sin|^2 of the angle between two edges against the bound of 0.1 about
    // 1 past which their cross axis is skipped.
    const float parallelBound = Asin(Sqrt(0.9f));
    std::vector<Case> cases = {
        {"same centre", Box({}, {2.0f, 1.0f, 1.0f}, quarter), Box({}, {3.0f, 1.0f, 1.0f}, same)},
        {"centres one unit apart", Box({1.0f, 0.0f, 0.0f}, cube, tilted), origin},
        {"centres a float beyond one unit", Box({std::nextafter(1.0f, 2.0f), 0.0f, 0.0f}, cube, tilted), origin},
        {"faces touching", Box({4.0f, 0.0f, 0.0f}, cube, same), origin},
        {"faces a float inside", Box({std::nextafter(4.0f, 0.0f), 0.0f, 0.0f}, cube, same), origin},
        {"faces overlapping", Box({3.0f, 0.5f, -0.25f}, cube, same), origin},
        {"corner turned into a face", Box({2.0f + Sqrt(2.0f) - 0.3f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, quarter),
         origin},
        {"turned, apart only along its own axis", Box({3.2f, 3.2f, 0.0f}, {1.0f, 1.0f, 1.0f}, quarter), origin},
        {"edges crossed", Box({2.5f, 2.5f, 0.0f}, {1.0f, 1.0f, 3.0f}, TurnedAbout({1.0f, 0.0f, 0.0f}, kPi / 4.0f)),
         Box({}, {1.0f, 1.0f, 3.0f}, TurnedAbout({0.0f, 1.0f, 0.0f}, kPi / 4.0f))},
        {"no extent at all", OrientedBox{}, origin},
        {"both without extent", OrientedBox{{3.0f, 0.0f, 0.0f}, {}, {}}, OrientedBox{}},
        {"a long path box", Box({0.0f, 3.5f, 40.0f}, {1.0f, 1.0f, 60.0f}, tilted), Box({}, cube, quarter)},
    };
    // Negative zeros in the axes, extents and offset, where a magnitude
    // taken by clearing the sign differs from AbsFloat's; and extents and
    // axes that are not numbers or infinite, whose gaps compare false.
    const float nz = -0.0f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const OrientedBox signedZeros{{4.0f, nz, nz}, {2.0f, 2.0f, 2.0f}, {{1.0f, nz, nz}, {nz, 1.0f, nz}, {nz, nz, 1.0f}}};
    OrientedBox flatSigned = signedZeros;
    flatSigned.halfExtent[1] = nz;
    flatSigned.halfExtent[2] = nz;
    OrientedBox touchingFlat = flatSigned;
    touchingFlat.centre = {2.0f, nz, nz};
    OrientedBox unmeasured = Box({3.0f, 1.0f, 0.0f}, cube, tilted);
    unmeasured.halfExtent[1] = nan;
    OrientedBox endless = Box({30.0f, 1.0f, 0.0f}, cube, quarter);
    endless.halfExtent[2] = inf;
    OrientedBox pointless = Box({3.0f, 0.0f, 1.0f}, cube, same);
    pointless.axis[1] = {nan, nz, nan};
    const std::vector<Case> unusual = {
        {"negative zeros, faces touching", signedZeros, origin},
        {"negative zeros, a flat box touching", touchingFlat, origin},
        {"negative zeros, a flat box inside", flatSigned, Box({3.0f, 0.0f, 0.0f}, cube, same)},
        {"negative zeros, a flat box on a flat one", touchingFlat, flatSigned},
        {"an extent that is not a number", unmeasured, origin},
        {"an infinite extent", endless, Box({}, cube, tilted)},
        {"an axis that is not a number", pointless, origin},
    };
    cases.insert(cases.end(), unusual.begin(), unusual.end());
    for (const float angle : {parallelBound, std::nextafter(parallelBound, 0.0f), std::nextafter(parallelBound, 2.0f),
                              parallelBound - 0.001f, parallelBound + 0.001f}) {
        const Matrix3 turn = TurnedAbout({0.0f, 0.0f, 1.0f}, angle);
        for (const int32_t steps : {-2, 0, 2}) {
            const Vector3 direction = NormalizedVector3({1.0f, 0.3f, 0.2f});
            cases.push_back({"edges near the parallel bound, " + std::to_string(steps) + " floats from the margin",
                             AtTheMargin(Box({}, {1.0f, 2.0f, 0.5f}, turn), origin, direction, steps), origin});
        }
    }
    return cases;
}

// Boxes turned and sized at random, a straddling the margin along a
// random direction.
std::vector<Case> MarginCases()
{
    RandomStream stream(11);
    std::vector<Case> cases;
    for (int32_t pair = 0; pair < 60; ++pair) {
        OrientedBox boxes[2];
        for (OrientedBox& box : boxes) {
            const Vector3 extents{stream.NextFloatInRange(0.5f, 40.0f), stream.NextFloatInRange(0.5f, 40.0f),
                                  stream.NextFloatInRange(0.5f, 200.0f)};
            box = Box({}, extents, MakeBasisFromForwardUp(stream.GetRandomUnitVector(), stream.GetRandomUnitVector()));
        }
        boxes[1].centre = {stream.NextFloatInRange(-5000.0f, 5000.0f), stream.NextFloatInRange(-100.0f, 100.0f),
                           stream.NextFloatInRange(-5000.0f, 5000.0f)};
        const Vector3 direction = stream.GetRandomUnitVector();
        for (const int32_t steps : {-3, -1, 0, 1, 3, 40000}) {
            cases.push_back({"random pair " + std::to_string(pair) + ", " + std::to_string(steps) +
                                 " floats from the margin",
                             AtTheMargin(boxes[0], boxes[1], direction, steps), boxes[1]});
        }
    }
    return cases;
}

TEST(OrientedBox, KeptRadiiAnswerAsEveryProjectionWorkedOutAfresh)
{
    std::vector<Case> cases = CraftedCases();
    const std::vector<Case> margins = MarginCases();
    cases.insert(cases.end(), margins.begin(), margins.end());
    int32_t overlapping = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool swapped : {false, true}) {
            const OrientedBox& a = swapped ? c.b : c.a;
            const OrientedBox& b = swapped ? c.a : c.b;
            for (const int32_t seed : {1, 4}) {
                const std::vector<uint32_t> expected = Answer(a, b, seed, ReferenceTest);
                EXPECT_EQ(Answer(a, b, seed, PlainTest), expected) << (swapped ? "swapped" : "in order");
                EXPECT_EQ(Answer(a, b, seed, KeptRadiiTest), expected) << (swapped ? "swapped" : "in order");
                EXPECT_EQ(Answer(a, b, seed, OffsetTest), expected) << (swapped ? "swapped" : "in order");
                overlapping += static_cast<int32_t>(expected[0]);
            }
        }
    }
    // Both answers are met, so the table straddles the margin.
    const auto asked = static_cast<int32_t>(4 * cases.size());
    EXPECT_GT(overlapping, asked / 4);
    EXPECT_LT(overlapping, asked * 3 / 4);
}

} // namespace
} // namespace Tarv
