/*
 * Produces a repeatable sequence of random values from a seed. Seed fills the table, Step advances
 * the state, and NextFloat hands out table entries and refills them. The other draws are all built
 * on NextFloat, so changing how many values one takes, or in what order, shifts everything drawn
 * after it.
 */
#include "foundation/RandomStream.h"

#include "archive/Archive.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/Matrix3.h"
#include "foundation/text/FixedString.h"
#include "foundation/text/Format.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(RandomStream)

namespace {

constexpr int32_t kModulus = 2147483647;
constexpr int32_t kMultiplier = 16807;
constexpr int32_t kQuotient = 127773;
// 2^26: a table index from the top five bits of a value below 2^31.
constexpr double kTableDivisor = 67108864.0;
// 2^-31.
constexpr float kScale = 4.656612873077393e-10f;

} // namespace

FixedString<8> RandomStream::TableLabel(int32_t index)
{
    FixedString<8> label;
    FormatText(label.Buffer(), u"IV%d", index);
    return label;
}

bool RandomStream::operator==(const RandomStream& other) const
{
    // The table counts too: streams with equal state but different tables would draw differently.
    return state_ == other.state_ && last_ == other.last_ && std::equal(table_, table_ + kTableSize, other.table_);
}

void RandomStream::Step()
{
    // 16807 * s mod (2^31 - 1) without a 64-bit product; the terms wrap in
    // 32 bits, which only seeds outside the generator's range reach.
    const int32_t k = state_ / kQuotient;
    const uint32_t product = static_cast<uint32_t>(kMultiplier) * static_cast<uint32_t>(state_) -
                             static_cast<uint32_t>(k) * static_cast<uint32_t>(kModulus);
    state_ = static_cast<int32_t>(product);
    // State 127773 gives k = 1 and 2147480811 - 2147483647 = -2836; adding the modulus brings it
    // back to 2147480811.
    if (state_ < 0)
        state_ += kModulus;
}

void RandomStream::Seed(int32_t seed)
{
    state_ = seed;
    // Takes 40 steps: the first 8 results are dropped, then the table fills from entry 31 down to
    // 0.
    for (int32_t j = kTableSize + 7; j >= 0; --j) {
        Step();
        if (j < kTableSize)
            table_[j] = state_;
    }
    last_ = table_[0];
}

float RandomStream::NextFloat()
{
    Step();
    // The previous output picks the entry: 200000000 / 2^26 is about 2.98, so entry 2 is handed
    // out and refilled with the new state.
    const auto quotient = static_cast<float>(static_cast<double>(last_) / kTableDivisor);
    // A quotient that rounds up to 32, or a value loaded from a damaged
    // save, still lands inside the table.
    const int32_t j = std::clamp(TruncateToInt(quotient), 0, kTableSize - 1);
    last_ = table_[j];
    table_[j] = state_;
    const float value = static_cast<float>(last_) * kScale;
    // Values close to 2^31 become exactly 1.0 in single precision, hence the cap.
    return value > kLargestDraw ? kLargestDraw : value;
}

float RandomStream::NextFloatInRange(float min, float max)
{
    const double draw = NextFloat();
    return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - static_cast<double>(min)) * draw);
}

int32_t RandomStream::RandomIndex(int32_t n)
{
    const auto scaled = static_cast<float>(static_cast<double>(NextFloat()) * n);
    // With n = 10 a draw of 0.37 gives 3. n must be at least 1, since 0 would give -1; n = 1 still
    // uses up a draw.
    return std::min(TruncateToInt(scaled), n - 1);
}

float RandomStream::NextGaussian()
{
    // Separate statements fix the order of the two draws: the angle first, then the radius.
    const double u1 = NextFloatInRange(0.0f, 1.0f);
    const double u2 = NextFloatInRange(0.0f, 1.0f);
    return static_cast<float>(std::sqrt(-2.0 * std::log(u2)) * std::cos(6.2831854820251465 * u1));
}

Vector3 RandomStream::GetRandomUnitVector()
{
    Vector3 v;
    v.z = 2.0f * NextFloat() - 1.0f;
    v.y = 2.0f * NextFloat() - 1.0f;
    v.x = 2.0f * NextFloat() - 1.0f;
    NormalizeVector3(v);
    return v;
}

Vector3 RandomStream::GetRandomDirectionInCone(const Vector3& direction, float maxAngle)
{
    const Vector3 first = NormalizedVector3(PerpendicularVector3(direction));
    const Vector3 second = NormalizedVector3(Cross(direction, first));
    Matrix3 firstTurn;
    // maxAngle limits each turn, not their sum: 10 degrees about both axes ends about 14 degrees
    // from the direction.
    MakeAxisAngleMatrix(firstTurn, first, NextFloatInRange(-maxAngle, maxAngle));
    Matrix3 secondTurn;
    MakeAxisAngleMatrix(secondTurn, second, NextFloatInRange(-maxAngle, maxAngle));
    return NormalizedVector3(RotateVector3(RotateVector3(direction, firstTurn), secondTurn));
}

Vector3 RandomStream::GetRandomDirectionAroundAxis(const Vector3& direction, const Vector3& axis, float maxAngle)
{
    Matrix3 turn;
    MakeAxisAngleMatrix(turn, axis, NextFloatInRange(-maxAngle, maxAngle));
    return NormalizedVector3(RotateVector3(direction, turn));
}

} // namespace Tarv
