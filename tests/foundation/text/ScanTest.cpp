/*
 * Checks a scanf-style reader for 16-bit text. ScanText walks text and format together, stores
 * each converted value through its pointer and returns how many it stored, or -1 when the text
 * ends before the first conversion. It stops at the first mismatch and leaves later targets
 * untouched.
 */
#include "foundation/text/Scan.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

TEST(Scan, ArchiveValueForms)
{
    int32_t a = -1, b = -1, c = -1, d = -1;
    EXPECT_EQ(ScanText(u"[ 10 , 20 , 100 , 50 ]\n", u"[ %d , %d , %d , %d ]", &a, &b, &c, &d), 4);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(d, 50);

    float x = 0, y = 0, z = 0;
    EXPECT_EQ(ScanText(u" [ 1.500000 -2.000000 3e2 ]", u" [ %f %f %f ]", &x, &y, &z), 3);
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(y, -2.0f);
    EXPECT_EQ(z, 300.0f);

    float value = 0;
    int32_t bits = 0;
    EXPECT_EQ(ScanText(u"0.12 Bits=1039918957", u"%f Bits=%d", &value, &bits), 2);
    EXPECT_EQ(bits, 1039918957);

    int64_t wide = 0;
    double scratch = 0;
    // The number is the bit pattern of the double 1.0, so the target must be 64 bits wide.
    EXPECT_EQ(ScanText(u"1.00 Bits=4607182418800017408", u"%f Bits=%lld", &scratch, &wide), 2);
    EXPECT_EQ(wide, 4607182418800017408);

    uint32_t colour = 0;
    EXPECT_EQ(ScanText(u"ff00ff00", u"%x", &colour), 1);
    EXPECT_EQ(colour, 0xff00ff00u);
    EXPECT_EQ(ScanText(u"0x1A", u"%x", &colour), 1);
    EXPECT_EQ(colour, 0x1Au);
}

TEST(Scan, FailuresLeaveTargetsAlone)
{
    int32_t value = 7;
    EXPECT_EQ(ScanText(u"abc", u"%d", &value), 0);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(ScanText(u"", u"%d", &value), -1);
    EXPECT_EQ(ScanText(u"   ", u"%d", &value), -1);
    int32_t second = 9;
    // The 4 is stored before the semicolon fails to match the comma.
    EXPECT_EQ(ScanText(u"[ 4 ; 5 ]", u"[ %d , %d ]", &value, &second), 1);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(second, 9);
    // A 32-bit target wraps like the C scanners; text is locale-free.
    EXPECT_EQ(ScanText(u"4294967295", u"%d", &value), 1);
    EXPECT_EQ(value, -1);
    float f = 3;
    // The comma ends the number, so 1 is read.
    EXPECT_EQ(ScanText(u"1,5", u"%f", &f), 1);
    EXPECT_EQ(f, 1.0f);
}

TEST(Scan, TextAndSpecialFloats)
{
    char16_t word[4];
    // The capacity of 4 includes the terminator.
    EXPECT_EQ(ScanText(u"  longword rest", u"%s", TextBuffer{word, 4}), 1);
    EXPECT_EQ(std::u16string_view(word), u"lon");
    double d = 0;
    EXPECT_EQ(ScanText(u"-inf", u"%f", &d), 1);
    // Infinity times 0 is NaN, which differs from 0; a finite value would give 0.
    EXPECT_TRUE(d < 0 && d * 0 != 0);
    EXPECT_EQ(ScanText(u"1e999", u"%f", &d), 1);
    EXPECT_GT(d, 1e308);
    std::u16string_view text = u"  12abc";
    int64_t n = 0;
    EXPECT_TRUE(ParseInteger(text, 10, n));
    EXPECT_EQ(n, 12);
    // ParseInteger moves the view past the blanks and digits it used.
    EXPECT_EQ(text, u"abc");
}

} // namespace
} // namespace Tarv
