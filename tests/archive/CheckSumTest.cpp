/*
 * Checks the Fletcher sum over 32-bit words and the sums for floats, doubles and strings. The word
 * sum is held against known results and against a plain modular version; the float and double sums
 * must agree with the word sum over the same bytes.
 */
#include "foundation/CheckSum.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <vector>

namespace Tarv {
namespace {

// Each word is taken low half first; the running sum ends up in the low half of the result and the
// sum of sums in the high half. For {1, 2, 3} the halves are 1, 0, 2, 0, 3, 0, so the sum is 6 and
// the sum of sums is 1+1+3+3+6+6 = 20, or 0x14.
TEST(CheckSum, KnownWords)
{
    const struct {
        std::vector<uint32_t> words;
        uint32_t expected;
    } cases[] = {
        {{}, 0xffffffffu},
        {{0}, 0xffffffffu},
        {{1}, 0x00020001u},
        {{0x3f800000u}, 0x3f803f80u}, // the float 1.0
        {{1, 2, 3}, 0x00140006u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<uint32_t>(ComputeFletcherCheckSum(c.words.data(), static_cast<int32_t>(c.words.size()))),
                  c.expected)
            << c.words.size() << " words";
    // With no words the result is the start value, all bits set, which reads as -1 in a signed
    // int.
    EXPECT_EQ(StateChecksum(nullptr, 0), -1);
    EXPECT_EQ(FloatCheckSum(1.0f), 0x3f803f80);
}

// Folding every 360 halves keeps each sum congruent to plain Fletcher
// sums modulo 65535; inputs across the block boundaries show it.
TEST(CheckSum, BlocksFoldLikeModularSums)
{
    // A word has two halves, so 180 words fill one block of 360 exactly, and 179 and 181 fall on
    // either side.
    for (const int32_t count : {179, 180, 181, 360, 1000, -1000}) {
        // Negative counts stand for the worst case: every half 0xffff.
        std::vector<uint32_t> words(static_cast<size_t>(std::abs(count)), 0xffffffffu);
        // A negative count skips this loop, so those words keep all their bits set.
        for (int32_t i = 0; i < count; ++i)
            words[static_cast<size_t>(i)] = 0xfedc1234u * static_cast<uint32_t>(i + 1) + 0x9e3779b9u;
        // The start value 0xffff is congruent to zero modulo 65535.
        uint64_t sum1 = 0xffff;
        uint64_t sum2 = 0xffff;
        for (const uint32_t word : words)
            for (const uint32_t half : {word & 0xffff, word >> 16}) {
                sum1 = (sum1 + half) % 65535;
                sum2 = (sum2 + sum1) % 65535;
            }
        const auto result =
            static_cast<uint32_t>(ComputeFletcherCheckSum(words.data(), static_cast<int32_t>(words.size())));
        // Reduced before comparing, because a folded sum can be 0xffff where the reference has 0.
        EXPECT_EQ((result & 0xffff) % 65535, sum1) << count << " words";
        EXPECT_EQ((result >> 16) % 65535, sum2) << count << " words";
    }
}

TEST(CheckSum, FloatTermsAreTheRoutineOverTheirBytes)
{
    uint32_t bits = 0x9e3779b9u;
    for (int i = 0; i < 10000; ++i) {
        // A fixed sequence of bit patterns, so a failure can be repeated.
        bits = bits * 1664525u + 1013904223u;
        const auto value = std::bit_cast<float>(bits);
        ASSERT_EQ(FloatCheckSum(value), ComputeFletcherCheckSum(&value, 1)) << bits;
    }
    for (const uint32_t edge : {0u, 0xffffffffu, 0x0000ffffu, 0xffff0000u, 0x7fc00000u})
        EXPECT_EQ(FloatCheckSum(std::bit_cast<float>(edge)), ComputeFletcherCheckSum(&edge, 1)) << edge;
}

TEST(CheckSum, StringCodeUnitSumWraps)
{
    EXPECT_EQ(StringCodeUnitSum(u""), 0);
    EXPECT_EQ(StringCodeUnitSum(nullptr), 0);
    EXPECT_EQ(StringCodeUnitSum(u"Hi"), 0x48 + 0x69);
    EXPECT_EQ(ComputeStringCheckSum(u"Hi"), 0x48 + 0x69);
    std::u16string many(70000, u'\xffff');
    // 70000 times 65535 is 4587450000, which is past 32 bits and leaves 292482704.
    EXPECT_EQ(static_cast<uint32_t>(StringCodeUnitSum(many.c_str())), static_cast<uint32_t>(70000ull * 0xffff));
    EXPECT_EQ(DoubleCheckSum(0.0), ComputeFletcherCheckSum(std::vector<uint32_t>{0, 0}.data(), 2));
}

} // namespace
} // namespace Tarv
