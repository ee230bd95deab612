#pragma once
// The state checksum: one Fletcher-32 style routine used for every sync
// check, entity checksum and archive checksum, so that two peers holding the
// same state compute the same number. The data are 32-bit words taken as
// 16-bit halves, low half first; both sums start at 0xffff and fold after
// every block of 360 halves.

#include <bit>
#include <cstdint>

namespace Tarv {

// Checksum of `wordCount` 32-bit words; 0 words give 0xffffffff.
int32_t ComputeFletcherCheckSum(const void* words, int32_t wordCount);

// The name the archives and entities use for the same routine.
inline int32_t StateChecksum(const void* data, int32_t wordCount)
{
    return ComputeFletcherCheckSum(data, wordCount);
}

// The term a float or a double adds to a checksum: the routine over its
// bytes. The float's, one block of two halves, is worked out in place: the
// archives add one for every float they read.
inline int32_t FloatCheckSum(float value)
{
    const auto fold = [](uint32_t sum) { return (sum & 0xffff) + (sum >> 16); };
    const auto bits = std::bit_cast<uint32_t>(value);
    uint32_t sum1 = 0xffff + (bits & 0xffff);
    uint32_t sum2 = 0xffff + sum1;
    sum1 += bits >> 16;
    sum2 += sum1;
    return static_cast<int32_t>(fold(fold(sum2)) << 16 | fold(fold(sum1)));
}
int32_t DoubleCheckSum(double value);

// The sum of the UTF-16 code units of a terminated string, wrapping at 32
// bits; 0 for an empty or null string.
int32_t StringCodeUnitSum(const char16_t* text);

inline int32_t ComputeStringCheckSum(const char16_t* text)
{
    return StringCodeUnitSum(text);
}

// A sync checksum built term by term in the order of the state it sums:
// each term adds with wrap-around at 32 bits. A float enters through the
// routine over its one word; Words sums several values as one block, as a
// vector or a matrix enters when its state is summed whole.
class CheckSumTotal {
public:
    CheckSumTotal& Add(int32_t term)
    {
        sum_ += static_cast<uint32_t>(term);
        return *this;
    }
    CheckSumTotal& AddFloat(float value) { return Add(FloatCheckSum(value)); }
    template <class T>
    CheckSumTotal& AddWords(const T& value)
    {
        static_assert(sizeof(T) % 4 == 0);
        return Add(ComputeFletcherCheckSum(&value, static_cast<int32_t>(sizeof(T) / 4)));
    }
    int32_t Value() const { return static_cast<int32_t>(sum_); }

private:
    uint32_t sum_ = 0;
};

} // namespace Tarv
