/*
 * Reduces memory or text to a 32-bit number, either by two running sums over 16-bit halves or by
 * adding code units.
 */
#include "foundation/CheckSum.h"

#include <algorithm>
#include <cstring>

namespace Tarv {

namespace {

// Keeps sum2 within 32 bits: 360 halves of 0xffff bring it to 65535 * 65341 = 4282122435, and one
// more would pass 2^32.
constexpr uint32_t kBlockHalves = 360;

uint32_t Fold(uint32_t sum)
{
    return (sum & 0xffff) + (sum >> 16);
}

} // namespace

int32_t ComputeFletcherCheckSum(const void* words, int32_t wordCount)
{
    const auto* bytes = static_cast<const unsigned char*>(words);
    uint32_t sum1 = 0xffff;
    uint32_t sum2 = 0xffff;
    uint32_t remaining = wordCount > 0 ? static_cast<uint32_t>(wordCount) * 2 : 0;
    while (remaining > 0) {
        const uint32_t block = std::min(remaining, kBlockHalves);
        for (uint32_t i = 0; i < block; ++i, bytes += 2) {
            sum1 += static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8;
            sum2 += sum1;
        }
        sum1 = Fold(sum1);
        sum2 = Fold(sum2);
        remaining -= block;
    }
    // The second fold brings each sum to 16 bits (0x1fffe gives 0xffff), so the halves cannot
    // overlap.
    return static_cast<int32_t>(Fold(sum2) << 16 | Fold(sum1));
}

int32_t DoubleCheckSum(double value)
{
    return ComputeFletcherCheckSum(&value, 2);
}

int32_t StringCodeUnitSum(const char16_t* text)
{
    uint32_t sum = 0;
    for (; text && *text; ++text)
        sum += *text;
    return static_cast<int32_t>(sum);
}

} // namespace Tarv
