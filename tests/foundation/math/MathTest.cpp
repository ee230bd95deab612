/*
 * Checks the scalar, vector, matrix, quaternion, rectangle and screen vertex helpers against
 * values worked out by hand. Results that go through roots or trigonometry are compared with a
 * tolerance, while exact comparison marks results that must come out without rounding error or be
 * left unchanged. Vectors are rows multiplied from the left, so the rows of a basis are its right,
 * up and forward axes, and row 3 of a 4x4 matrix is the translation. Many cases sit at edges: zero
 * lengths, parallel vectors, half turns, NaN and integer limits.
 */
#include "foundation/math/FloatMath.h"
#include "foundation/math/IntRect.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Matrix4.h"
#include "foundation/math/Quaternion.h"
#include "foundation/math/SameBits.h"
#include "foundation/math/ScreenVertex.h"
#include "foundation/math/Vector3.h"
#include "support/MathPrinters.h"

#include <cmath>
#include <limits>
#include <vector>
#include <gtest/gtest.h>

namespace Tarv {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const Matrix3& actual, const Matrix3& expected, float tolerance = 1e-5f)
{
    for (int32_t i = 0; i < 3; ++i)
        ExpectNear(actual.Row(i), expected.Row(i), tolerance);
}

// Checks that the rows have length 1 and that the pairs 0-1, 1-2 and 2-0 are perpendicular. The
// cross product is needed as well, because a mirrored basis would pass the first two checks.
void ExpectOrthonormal(const Matrix3& m)
{
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(Vector3Length(m.Row(i)), 1.0f, 1e-5f) << "row " << i;
        EXPECT_NEAR(Dot(m.Row(i), m.Row((i + 1) % 3)), 0.0f, 1e-5f) << "rows " << i;
    }
    // Right-handed: right x up = forward.
    ExpectNear(Cross(m.Row(0), m.Row(1)), m.Row(2));
}

// Returns the matrix that MakeAxisAngleMatrix fills through its argument, so that it can be used
// inside expressions and tables.
Matrix3 AxisAngle(const Vector3& axis, float angle)
{
    Matrix3 m;
    MakeAxisAngleMatrix(m, axis, angle);
    return m;
}

TEST(FloatMath, Scalars)
{
    // Sign goes by the sign bit and does not return 0: even the two zeros give -1 and 1.
    EXPECT_EQ(Sign(-0.0f), -1.0f);
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(Sign(-3.0f), -1.0f);
    // Rounds down, not towards zero, which would give -1.
    EXPECT_EQ(FloorToInt(-1.5f), -2);
    EXPECT_EQ(FloorToInt(2.99f), 2);
    // NaN and values that do not fit give INT32_MIN, where a plain cast would be undefined. The
    // last two cases do fit: cutting off the fraction brings them onto the limits.
    EXPECT_EQ(TruncateToInt(std::nan("")), INT32_MIN);
    EXPECT_EQ(TruncateToInt(3e9), INT32_MIN);
    EXPECT_EQ(TruncateToInt(-2147483648.5), INT32_MIN);
    EXPECT_EQ(TruncateToInt(2147483647.9), INT32_MAX);
    EXPECT_EQ(Clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(Clamp(-5, 0, 1), 0);
    EXPECT_EQ(Min(2.0f, 1.0f), 1.0f);
    EXPECT_TRUE(IsOdd(-3));
    EXPECT_FALSE(IsOdd(-4));
    EXPECT_TRUE(NearlyEqual(1.0f, 1.05f, 0.1f));
    // As floats, 1.1 - 1.0 is about 0.10000002, just above the tolerance.
    EXPECT_FALSE(NearlyEqual(1.0f, 1.1f, 0.1f));
    // Plain signed addition would be undefined on this overflow; here it wraps round.
    EXPECT_EQ(WrappingAdd(INT32_MAX, 1), INT32_MIN);
}

TEST(FloatMath, WrapIntoRangeStepsByWholeWidths)
{
    struct Case {
        int32_t value, max, min, expected;
    };
    // Both ends belong to the range, so 0..9 is 10 wide: 25 drops by 20 to 5, and -25 rises by 30
    // to 5. A range of one value maps everything to that value. The range from INT32_MIN to
    // INT32_MAX is 2^32 wide, which does not fit in 32 bits.
    const Case cases[] = {
        {5, 9, 0, 5},   {10, 9, 0, 0},         {-1, 9, 0, 9},          {25, 9, 0, 5},
        {-25, 9, 0, 5}, {7, 7, 7, 7},          {3, 7, 7, 7},           {INT32_MAX, 2, -2, 2},
        {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MIN}, {4, 1, 3, 4}, // max < min: no width, no change
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapIntoRange(c.value, c.max, c.min), c.expected) << c.value << " in " << c.min << ".." << c.max;
}

TEST(FloatMath, ChordLength)
{
    // The length is 2 * sqrt(radius^2 - offset^2), so radius 5 at offset 3 gives 2 * 4 = 8. A
    // radius of zero or less gives 0, and so does an offset beyond the radius, where the root
    // would be of a negative number.
    EXPECT_EQ(ChordLength(0.0f, 1.0f), 0.0f);
    EXPECT_EQ(ChordLength(-1.0f, 0.0f), 0.0f);
    EXPECT_NEAR(ChordLength(2.0f, 0.0f), 4.0f, 1e-6f);
    EXPECT_NEAR(ChordLength(5.0f, 3.0f), 8.0f, 1e-5f);
    EXPECT_NEAR(ChordLength(5.0f, -7.0f), 0.0f, 1e-5f);
}

TEST(Vector3Math, NormalizeLengthAndClamp)
{
    // A vector this short becomes zero instead of being scaled up to length 1, so callers cannot
    // count on a unit result.
    Vector3 tiny = {0.005f, 0.0f, 0.0f};
    NormalizeVector3(tiny);
    EXPECT_EQ(tiny, Vector3());
    EXPECT_EQ(NormalizedVector3({3.0f, 0.0f, 4.0f}), (Vector3{0.6f, 0.0f, 0.8f}));
    // The tolerance is wide: a length of about 1.04 still passes, 1.12 does not.
    EXPECT_TRUE(IsUnitLength({1.0f, 0.3f, 0.0f}));
    EXPECT_FALSE(IsUnitLength({1.0f, 0.5f, 0.0f}));
    Vector3 longer = {0.0f, 6.0f, 8.0f};
    // Length 10 is scaled by 0.5 to reach 5. The limit is an upper one, so the shorter vector
    // below keeps its length.
    ClampLength(longer, 5.0f);
    ExpectNear(longer, {0.0f, 3.0f, 4.0f});
    Vector3 shorter = {1.0f, 0.0f, 0.0f};
    ClampLength(shorter, 5.0f);
    EXPECT_EQ(shorter, (Vector3{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Length2(3.0f, 4.0f), 5.0f);
    EXPECT_EQ(Lerp({0.0f, 2.0f, 4.0f}, {2.0f, 4.0f, 8.0f}, 0.5f), (Vector3{1.0f, 3.0f, 6.0f}));
}

TEST(Vector3Math, CrossPerpendicularAndAngles)
{
    EXPECT_EQ(Cross({1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}), (Vector3{0.0f, 0.0f, 1.0f}));
    // The result is the cross product with the x axis, (0, z, -y), and is not normalized. That is
    // zero for a vector along x, hence the second choice.
    EXPECT_EQ(PerpendicularVector3({0.0f, 2.0f, 3.0f}), (Vector3{0.0f, 3.0f, -2.0f}));
    // Along x the first choice vanishes; the y-based one is used.
    EXPECT_EQ(PerpendicularVector3({2.0f, 0.0f, 0.0f}), (Vector3{-0.0f, 0.0f, 2.0f}));

    const Vector3 x = {1.0f, 0.0f, 0.0f};
    const Vector3 y = {0.0f, 1.0f, 0.0f};
    const Vector3 z = {0.0f, 0.0f, 1.0f};
    // The two functions differ in range: for the same quarter turn backwards,
    // SignedAngleAroundAxis gives 3/2 pi and SignedAngle gives -pi/2.
    EXPECT_NEAR(SignedAngleAroundAxis(x, y, z), kPi / 2.0f, 1e-6f);
    EXPECT_NEAR(SignedAngleAroundAxis(y, x, z), 3.0f * kPi / 2.0f, 1e-6f);
    EXPECT_NEAR(SignedAngle(x, y, z), kPi / 2.0f, 1e-6f);
    EXPECT_NEAR(SignedAngle(y, x, z), -kPi / 2.0f, 1e-6f);
    // A zero cross product gives the negative angle.
    EXPECT_NEAR(SignedAngle(x, -x, z), -kPi, 1e-6f);
}

TEST(Vector3Math, SegmentsAndSplines)
{
    const Vector3 a = {0.0f, 0.0f, 0.0f};
    const Vector3 b = {10.0f, 0.0f, 0.0f};
    EXPECT_EQ(ClosestPointOnSegment({5.0f, 3.0f, 0.0f}, a, b), (Vector3{5.0f, 0.0f, 0.0f}));
    EXPECT_EQ(ClosestPointOnSegment({-5.0f, 3.0f, 0.0f}, a, b), a);
    EXPECT_EQ(ClosestPointOnSegment({15.0f, 3.0f, 0.0f}, a, b), b);
    // A segment of no length returns its single point, where projecting onto it would divide by
    // zero.
    EXPECT_EQ(ClosestPointOnSegment({15.0f, 3.0f, 0.0f}, b, b), b);

    const Vector3 p0 = {-1.0f, 3.0f, 0.5f};
    const Vector3 p1 = {0.1f, 0.2f, 0.3f};
    const Vector3 p2 = {7.0f, -2.0f, 1.25f};
    const Vector3 p3 = {9.0f, 4.0f, -3.0f};
    // The curve has to pass exactly through the inner two points, so these compare without a
    // tolerance even for uneven coordinates.
    EXPECT_EQ(CatmullRom(p0, p1, p2, p3, 0.0f), p1);
    EXPECT_EQ(CatmullRom(p0, p1, p2, p3, 1.0f), p2);
    // With doubled end points the middle is (9 * 10 - 10) / 16 = 5.
    ExpectNear(CatmullRom(a, a, b, b, 0.5f), {5.0f, 0.0f, 0.0f});
}

TEST(MatrixMath, RowVectorsAndProducts)
{
    Matrix3 turn;
    MakeRotationZ(turn, kPi / 2.0f);
    ExpectNear(RotateVector3({1.0f, 0.0f, 0.0f}, turn), {0.0f, 1.0f, 0.0f});
    // The axis has length 5, yet the result equals a plain turn about z: the axis length does not
    // affect the angle.
    ExpectNear(AxisAngle({0.0f, 0.0f, 5.0f}, 0.4f), [] {
        Matrix3 m;
        MakeRotationZ(m, 0.4f);
        return m;
    }());

    Matrix4 transform;
    MakeRotationZ(transform, kPi / 2.0f);
    EXPECT_EQ(transform.m[3][3], 1.0f);
    transform.m[3][0] = 10.0f;
    // The rotation comes first and the translation after it: (1, 0, 0) turns to (0, 1, 0), then
    // moves by 10 along x.
    ExpectNear(TransformPoint({1.0f, 0.0f, 0.0f}, transform), {10.0f, 1.0f, 0.0f});

    // a = a x b applies a first, then b.
    Matrix4 scaleThenMove = IdentityMatrix4();
    scaleThenMove.m[0][0] = 2.0f;
    Matrix4 move = IdentityMatrix4();
    move.m[3][1] = 3.0f;
    MultiplyMatrix4(scaleThenMove, move);
    EXPECT_EQ(TransformPoint({1.0f, 1.0f, 1.0f}, scaleThenMove), (Vector3{2.0f, 4.0f, 1.0f}));

    Matrix3 product = AxisAngle({1.0f, 2.0f, 3.0f}, 0.3f);
    MultiplyMatrix3InPlace(product, AxisAngle({1.0f, 2.0f, 3.0f}, 0.5f));
    // Turns about the same axis add up: 0.3 + 0.5 = 0.8.
    ExpectNear(product, AxisAngle({1.0f, 2.0f, 3.0f}, 0.8f));

    // Not a rotation: its determinant is 25, so a transpose would not do as the inverse.
    Matrix3 skew;
    skew.SetRow(0, {2.0f, 1.0f, 0.0f});
    skew.SetRow(1, {0.0f, 3.0f, 1.0f});
    skew.SetRow(2, {1.0f, 0.0f, 4.0f});
    Matrix3 identity = skew;
    MultiplyMatrix3InPlace(identity, InvertMatrix3(skew));
    ExpectNear(identity, IdentityMatrix3());
    EXPECT_EQ(TransposeMatrix3(skew).Row(0), (Vector3{2.0f, 0.0f, 1.0f}));
}

TEST(MatrixMath, ProductsWithATransposeMatchTheCopiedTransposeToTheBit)
{
    // Every pair of a table of matrices, whose entries take -0, NaN,
    // infinities, tiny, huge and ordinary values in turn.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float values[] = {-0.0f, 0.0f, 1.0f, -1.0f, 0.70710677f, 1e-30f, -1e-45f, 3e38f, -3e38f, inf, -inf, nan,
                            0.3f, -2.5f};
    constexpr int32_t kCount = sizeof(values) / sizeof(values[0]);
    std::vector<Matrix3> table = {AxisAngle({1.0f, 2.0f, 3.0f}, 0.3f), IdentityMatrix3()};
    // The step of 5 shares no factor with the 14 values, so the nine entries of a matrix come from
    // nine different places in the list. Moving the start lets each value visit each entry.
    for (int32_t start = 0; start < kCount; ++start) {
        Matrix3 m;
        for (int32_t k = 0; k < 9; ++k)
            m.m[k / 3][k % 3] = values[(start + k * 5) % kCount];
        table.push_back(m);
    }
    for (const Matrix3& a : table) {
        for (const Matrix3& b : table) {
            // SameBits is needed because == calls two NaNs different and the two zeros equal. To
            // match, the direct product must multiply and add in the same order as the one with
            // the copied transpose.
            EXPECT_TRUE(SameBits(TransposedTimes(a, b), Matrix3Product(TransposeMatrix3(a), b)));
            EXPECT_TRUE(SameBits(TimesTransposed(a, b), Matrix3Product(a, TransposeMatrix3(b))));
        }
    }
}

TEST(MatrixMath, BasesStayOrthonormal)
{
    // The third direction is parallel to the up vector used below, so it needs the fallback in the
    // first call already.
    const Vector3 forwards[] = {{0.0f, 0.0f, 1.0f}, {3.0f, -1.0f, 2.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, -1.0f}};
    for (const Vector3& forward : forwards) {
        SCOPED_TRACE(::testing::Message() << forward.x << "," << forward.y << "," << forward.z);
        const Matrix3 basis = MakeBasisFromForwardUp(forward, {0.0f, 1.0f, 0.0f});
        ExpectOrthonormal(basis);
        // Forward keeps its direction and up gives way when the two are not perpendicular.
        ExpectNear(basis.Row(2), NormalizedVector3(forward));
        // Up parallel to forward still gives a basis.
        const Matrix3 parallel = MakeBasisFromForwardUp(forward, forward * -2.0f);
        ExpectOrthonormal(parallel);
        ExpectNear(parallel.Row(2), NormalizedVector3(forward));
    }
    const Matrix3 plain = MakeBasisFromForwardUp({0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(plain, IdentityMatrix3());

    // Starts from a true rotation and spoils both the angles and the lengths of its rows, as
    // accumulated rounding would on a smaller scale.
    Matrix3 drifted = AxisAngle({0.3f, 1.0f, 0.2f}, 1.1f);
    drifted.m[0][1] += 0.01f;
    drifted.m[2][2] *= 1.02f;
    OrthonormalizeBasis(drifted);
    ExpectOrthonormal(drifted);
}

TEST(MatrixMath, RotationVectors)
{
    EXPECT_EQ(RotationVectorFromMatrix(IdentityMatrix3()), Vector3());
    ExpectNear(RotationVectorFromMatrix(AxisAngle({0.0f, 1.0f, 0.0f}, 0.7f)), {0.0f, 0.7f, 0.0f});
    // The vector is the unit axis times the angle, so the axis length of 3 drops out and the
    // result has length 2.
    ExpectNear(RotationVectorFromMatrix(AxisAngle({1.0f, 2.0f, 2.0f}, 2.0f)),
               NormalizedVector3({1.0f, 2.0f, 2.0f}) * 2.0f);
    // Half turns: the axis comes from the diagonal, the angle is pi.
    const Vector3 axes[] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f}};
    for (const Vector3& axis : axes) {
        Matrix3 halfTurn = AxisAngle(axis, kPi);
        // kPi is not exactly pi, so tiny unequal terms remain off the diagonal. Rounding to five
        // decimals removes them, and the matrix then equals its transpose, as in a true half turn.
        for (auto& row : halfTurn.m) {
            for (float& value : row)
                value = std::round(value * 1e5f) / 1e5f; // exactly symmetric
        }
        const Vector3 rotation = RotationVectorFromMatrix(halfTurn);
        EXPECT_NEAR(Vector3Length(rotation), kPi, 1e-5f);
        // The absolute value is taken because a half turn about an axis equals one about its
        // opposite, so either sign is correct.
        EXPECT_NEAR(AbsFloat(Dot(NormalizedVector3(rotation), NormalizedVector3(axis))), 1.0f, 1e-5f);
    }
}

TEST(MatrixMath, BoxDirections)
{
    const Matrix3 basis = AxisAngle({0.0f, 1.0f, 0.0f}, 0.5f);
    EXPECT_EQ(ClosestDirection(basis, basis.Row(2)), kBoxFront);
    EXPECT_EQ(ClosestDirection(basis, -basis.Row(0)), kBoxLeft);
    EXPECT_EQ(ClosestDirection(basis, -basis.Row(1)), kBoxDown);
    // Halfway between up and right: the lower index wins.
    EXPECT_EQ(ClosestDirection(IdentityMatrix3(), NormalizedVector3({1.0f, 1.0f, 0.0f})), kBoxUp);
    // Comparisons with NaN are false, so no direction wins and the result is -1. Callers must
    // check for that before using it as an index.
    EXPECT_EQ(ClosestDirection(IdentityMatrix3(), {std::nanf(""), 0.0f, 0.0f}), -1);
    EXPECT_NEAR(AngleToDirection({0.0f, 0.0f, 1.0f}, kBoxBack, IdentityMatrix3()), kPi, 1e-6f);
    EXPECT_EQ(DistanceAlongDirection({1.0f, 2.0f, 3.0f}, kBoxLeft, 10.0f), 7.0f);
    EXPECT_EQ(DistanceAlongDirection({1.0f, 2.0f, 3.0f}, kBoxBack, -1.0f), 2.0f);
    // 6 matches none of the directions and gives 0, not -1 as above.
    EXPECT_EQ(DistanceAlongDirection({1.0f, 2.0f, 3.0f}, 6, 10.0f), 0.0f);
}

TEST(QuaternionMath, MatrixRoundTrips)
{
    // The trace is 1 + 2 * cos(angle), so it is about 2.4 at 0.8 radians but -0.98 at 3. The three
    // turns by 3 radians each make a different one of x, y and z the largest component.
    const Matrix3 rotations[] = {
        IdentityMatrix3(),
        AxisAngle({0.0f, 0.0f, 1.0f}, 0.8f),
        AxisAngle({1.0f, 0.0f, 0.0f}, 3.0f), // negative trace, x largest
        AxisAngle({0.0f, 1.0f, 0.0f}, 3.0f),
        AxisAngle({0.0f, 0.0f, 1.0f}, 3.0f),
        AxisAngle({1.0f, 2.0f, 3.0f}, 2.5f),
    };
    for (const Matrix3& rotation : rotations) {
        const Quaternion q = QuaternionFromMatrix3(rotation);
        EXPECT_NEAR(Dot(q, q), 1.0f, 1e-5f);
        // Compares matrices because q and -q stand for the same rotation.
        ExpectNear(MatrixFromQuaternion(q), rotation);
    }
    // With a length of about 0.005 it becomes all zero, not the identity, whose w would be 1.
    Quaternion small = {0.001f, 0.0f, 0.0f, 0.005f};
    NormalizeQuaternion(small);
    EXPECT_EQ(small.w, 0.0f);
    // The active rotation of v: about z by 90 degrees takes x to y.
    const float half = Sin(kPi / 4.0f);
    ExpectNear(RotateByQuaternion({1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, half, half}), {0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(NearlyEqualQuaternion({0.0f, 0.0f, 0.0f, 1.0f}, {0.001f, 0.0f, 0.0f, 1.0f}));
    EXPECT_FALSE(NearlyEqualQuaternion({0.0f, 0.0f, 0.0f, 1.0f}, {0.01f, 0.0f, 0.0f, 1.0f}));
}

TEST(QuaternionMath, SlerpChoosesItsFormulaByTheDotProduct)
{
    const Quaternion from = {0.0f, 0.0f, 0.0f, 1.0f};
    // The identity has w = 1 and zeros elsewhere, so its dot product with this unit quaternion is
    // just c.
    const auto withDot = [](float c) { return Quaternion{Sqrt(1.0f - c * c), 0.0f, 0.0f, c}; };

    const Quaternion close = withDot(0.96f);
    const Quaternion linear = NlerpQuaternion(from, close, 0.3f);
    const Quaternion blended = Slerp(from, close, 0.3f);
    // Above the switch, which lies between 0.94 and 0.96, both calls must take the same linear
    // path, hence the exact comparison.
    EXPECT_EQ(blended.x, linear.x);
    EXPECT_EQ(blended.w, linear.w);

    const Quaternion apart = withDot(0.94f);
    const float angle = Acos(0.94f);
    const Quaternion spherical = Slerp(from, apart, 0.3f);
    EXPECT_FLOAT_EQ(spherical.w, (Sin(0.7f * angle) + apart.w * Sin(0.3f * angle)) / Sin(angle));
    EXPECT_FLOAT_EQ(spherical.x, apart.x * Sin(0.3f * angle) / Sin(angle));

    // A negative dot product heads for the negated target.
    const Quaternion opposite = {-apart.x, 0.0f, 0.0f, -apart.w};
    // The negated quaternion is the same rotation, so the blend must take the short way and match
    // the one above.
    const Quaternion shorter = Slerp(from, opposite, 0.3f);
    EXPECT_FLOAT_EQ(shorter.x, spherical.x);
    EXPECT_FLOAT_EQ(shorter.w, spherical.w);
}

TEST(QuaternionMath, RotateBasisTowardsStepsByAtMostTheAngle)
{
    const Matrix3 target = AxisAngle({0.0f, 0.0f, 1.0f}, 1.0f);
    Matrix3 current = IdentityMatrix3();
    // The angle is between the quaternions: half the turn.
    EXPECT_FALSE(RotateBasisTowards(target, current, 0.1f));
    // The quaternions are 0.5 apart, so a step of 0.1 covers a fifth of the way: 0.2 of the 1
    // radian turn.
    ExpectNear(RotationVectorFromMatrix(current), {0.0f, 0.0f, 0.2f});

    EXPECT_TRUE(RotateBasisTowards(target, current, 1.0f));
    // A step longer than the remaining angle copies the target exactly instead of overshooting.
    // Once there, even a step of 0 reports arrival.
    EXPECT_EQ(current, target);
    EXPECT_TRUE(RotateBasisTowards(target, current, 0.0f));
}

TEST(IntRectMath, Helpers)
{
    const IntRect r = {0, 0, 5, 5};
    EXPECT_EQ(RectCenter(r), (Point{2, 2}));
    // Halves round down, not towards zero: -2.5 becomes -3, so the centre does not shift when a
    // rectangle crosses the origin.
    EXPECT_EQ(RectCenter({-5, -5, 0, 0}), (Point{-3, -3}));
    EXPECT_EQ(RectSize({10, 20, 15, 40}), (IntSize{5, 20}));
    // The true width, 2^32 - 1, does not fit in 32 bits and wraps to -1.
    EXPECT_EQ(RectSize({INT32_MIN, 0, INT32_MAX, 0}).width, -1);
    EXPECT_EQ(RectTopRight(r), (Point{5, 0}));
    EXPECT_EQ(RectBottomRight(r), (Point{5, 5}));
    EXPECT_EQ(RectBottomLeft(r), (Point{0, 5}));
    EXPECT_EQ(OffsetRect(r, {3, -1}), (IntRect{3, -1, 8, 4}));
}

TEST(IntRectMath, OverlapCountsSharedEdges)
{
    struct Case {
        IntRect a, b;
        bool overlap;
    };
    // Edges count as part of both rectangles, so touching at 10 overlaps and starting at 11 does
    // not. The separated pairs also appear with the arguments swapped, since the answer must not
    // depend on the order.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true},   {{0, 0, 10, 10}, {10, 0, 20, 10}, true}, // shared edge
        {{0, 0, 10, 10}, {0, 10, 10, 20}, true},  {{0, 0, 10, 10}, {11, 0, 20, 10}, false},
        {{11, 0, 20, 10}, {0, 0, 10, 10}, false}, {{0, 0, 10, 10}, {0, 11, 10, 20}, false},
        {{0, 11, 10, 20}, {0, 0, 10, 10}, false}, {{2, 2, 3, 3}, {0, 0, 10, 10}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectsOverlap(c.a, c.b), c.overlap) << c.a.left << "," << c.a.top << " / " << c.b.left << "," << c.b.top;
}

TEST(ScreenVertexMath, MovesHalfAPixel)
{
    const ScreenVertex vertex = MakeScreenVertex(10, 20, 0.5f, Color{1.0f, 0.0f, 0.0f, 1.0f}, 0.25f, 0.75f);
    EXPECT_EQ(vertex.x, 9.5f);
    EXPECT_EQ(vertex.y, 19.5f);
    EXPECT_EQ(vertex.rhw, 1.0f);
    // Alpha takes the highest byte, then red, green and blue, as in the packed form of Color.
    EXPECT_EQ(vertex.color, 0xffff0000u);
    EXPECT_EQ(vertex.v, 0.75f);
}

} // namespace
} // namespace Tarv
