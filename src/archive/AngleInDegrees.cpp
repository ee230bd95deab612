/*
 * Converts between degrees and radians, and keeps a snapshot from Read that lets Write choose
 * between the stored degrees and a fresh conversion.
 */
#include "archive/AngleInDegrees.h"

#include "foundation/math/FloatMath.h"

#include <bit>
#include <cstdint>

namespace Tarv {

float AngleInDegrees::DegreesToRadians(float degrees)
{
    return static_cast<float>(static_cast<double>(degrees) * kRadiansPerDegree);
}

float AngleInDegrees::RadiansToDegrees(float radians)
{
    return static_cast<float>(static_cast<double>(radians) * kDegreesPerRadian);
}

bool AngleInDegrees::Read(Archive& archive, std::u16string_view label)
{
    float degrees = 0.0f;
    // Leaving before any member changes keeps an earlier snapshot valid.
    if (!archive.ReadFloat(label, degrees))
        return false;
    radians = DegreesToRadians(degrees);
    degreesAsRead_ = degrees;
    radiansAsRead_ = radians;
    wasRead_ = true;
    return true;
}

void AngleInDegrees::Write(Archive& archive, std::u16string_view label) const
{
    // Compared by bits, so that a NaN read from a file is written back too.
    const bool unchanged =
        wasRead_ && std::bit_cast<uint32_t>(radians) == std::bit_cast<uint32_t>(radiansAsRead_);
    // Because radians is public, this comparison is the only notice of a change; replacing 0.0
    // with -0.0 counts as one, though == would call them equal.
    archive.WriteFloat(label, unchanged ? degreesAsRead_ : RadiansToDegrees(radians));
}

} // namespace Tarv
