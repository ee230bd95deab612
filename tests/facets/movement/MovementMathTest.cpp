// The steering's shortcuts over the movement arithmetic give the bits the
// long road gives: a sine taken once for the capped angle and the plain
// one, a length taken once for a normalising, one cosine and sine for two
// rotations by the same angle.
#include "facets/movement/MovementMath.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/Vector3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Tarv {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

uint32_t Bits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

void ExpectSameBits(const Vector3& shortcut, const Vector3& longRoad)
{
    EXPECT_EQ(Bits(shortcut.x), Bits(longRoad.x));
    EXPECT_EQ(Bits(shortcut.y), Bits(longRoad.y));
    EXPECT_EQ(Bits(shortcut.z), Bits(longRoad.z));
}

void ExpectSameBits(const Matrix3& shortcut, const Matrix3& longRoad)
{
    for (int32_t row = 0; row < 3; ++row)
        ExpectSameBits(shortcut.Row(row), longRoad.Row(row));
}

// Angles about the right angle, where the cap starts, and those that are
// no number or no finite one.
const float kAngles[] = {0.0f,
                         -0.0f,
                         1e-30f,
                         0.5f,
                         -1.0f,
                         std::nextafter(kHalfPi, 0.0f),
                         kHalfPi,
                         std::nextafter(kHalfPi, 4.0f),
                         2.0f,
                         kPi,
                         1e30f,
                         kInfinity,
                         -kInfinity,
                         kNaN};

TEST(MovementMath, TheCappedSineFromThePlainOneIsTheSineOfTheCappedAngle)
{
    for (const float angle : kAngles) {
        SCOPED_TRACE(angle);
        EXPECT_EQ(Bits(SinUpToHalfPi(angle, Sin(angle))), Bits(Sin(std::min(angle, kHalfPi))));
    }
}

TEST(MovementMath, NormalisingWithTheLengthTakenIsNormalising)
{
    // About the 0.01 below which the result is zero, and past the range
    // of a float's square.
    const float edge = 0.01f;
    const Vector3 vectors[] = {{},
                               {-0.0f, 0.0f, -0.0f},
                               {edge, 0.0f, 0.0f},
                               {0.0f, std::nextafter(edge, 1.0f), 0.0f},
                               {0.0f, 0.0f, std::nextafter(edge, 0.0f)},
                               {0.006f, 0.006f, 0.006f},
                               {3.0f, -4.0f, 12.0f},
                               {1e-3f, 2e5f, -7.5f},
                               {1e20f, 1e20f, 0.0f},
                               {kInfinity, 0.0f, 1.0f},
                               {kNaN, 1.0f, 2.0f}};
    for (const Vector3& v : vectors) {
        SCOPED_TRACE(testing::Message() << v.x << ' ' << v.y << ' ' << v.z);
        ExpectSameBits(NormalizedVector3(v, Vector3Length(v)), NormalizedVector3(v));
    }
}

TEST(MovementMath, ARotationFromTheAnglesCosineAndSineIsTheRotationByTheAngle)
{
    const Vector3 axes[] = {{0.0f, 0.0f, 1.0f}, {0.3f, -0.8f, 0.52f}, {5.0f, 1.0f, -2.0f}, {}};
    for (const float angle : kAngles) {
        for (const Vector3& axis : axes) {
            SCOPED_TRACE(testing::Message() << angle << " about " << axis.x << ' ' << axis.y << ' ' << axis.z);
            ExpectSameBits(AxisRotation(axis, Cos(angle), Sin(angle)), AxisRotation(axis, angle));
        }
    }
}

} // namespace
} // namespace Tarv
