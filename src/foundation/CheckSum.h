#pragma once
// The state checksum: one Fletcher-32 style routine used for every sync
// check, entity checksum and archive checksum, so that two peers holding the
// same state compute the same number. The data are 32-bit words taken as
// 16-bit halves, low half first; both sums start at 0xffff and fold after
// every block of 360 halves.

#include <cstdint>

namespace Tarv {

// Checksum of `wordCount` 32-bit words; 0 words give 0xffffffff.
int32_t ComputeFletcherCheckSum(const void* words, int32_t wordCount);

// The name the archives and entities use for the same routine.
inline int32_t StateChecksum(const void* data, int32_t wordCount)
{
    return ComputeFletcherCheckSum(data, wordCount);
}

// The term a float or a double adds to a checksum: the routine over its bytes.
int32_t FloatCheckSum(float value);
int32_t DoubleCheckSum(double value);

// The sum of the UTF-16 code units of a terminated string, wrapping at 32
// bits; 0 for an empty or null string.
int32_t StringCodeUnitSum(const char16_t* text);

inline int32_t ComputeStringCheckSum(const char16_t* text)
{
    return StringCodeUnitSum(text);
}

} // namespace Tarv
