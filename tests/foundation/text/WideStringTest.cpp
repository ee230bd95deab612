/*
 * Checks the 16-bit string helpers: bounded copies, case folding, the fixed and growing string
 * classes, number and clock formatting, and clipboard text. Capacities count the terminator, and
 * text that does not fit is cut to leave room for it. Folding works letter by letter and keeps
 * lengths equal. The number formatter keeps its last result between calls, which one case below
 * relies on.
 */
#include "foundation/ClipboardText.h"
#include "foundation/text/DynamicString.h"
#include "foundation/text/FixedString.h"
#include "foundation/text/NumberFormat.h"
#include "foundation/text/WideString.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

using TestKit::Narrow;

TEST(WideString, BoundedCopyAndAppendCutAndTerminate)
{
    FixedString<4> small(u"abcdef");
    EXPECT_EQ(small.View(), u"abc");
    small = u"xy";
    // Only one unit is free beside the terminator, so a single z is appended.
    small.Append(u"zzz");
    EXPECT_EQ(small.View(), u"xyz");

    char16_t guard[4] = {u'#', u'#', u'#', u'#'};
    // Capacity 0 must not even write a terminator, while capacity 1 leaves room for nothing else.
    CopyText(u"abc", 0, guard);
    EXPECT_EQ(guard[0], u'#');
    CopyText(u"abc", 1, guard);
    EXPECT_EQ(guard[0], 0);

    // Self-assignment keeps the text.
    FixedString<8> self(u"same");
    self = self.c_str();
    EXPECT_EQ(self.View(), u"same");
}

TEST(WideString, ComparisonsAndCase)
{
    EXPECT_TRUE(EqualsNoCase(u"Laser", u"LASER"));
    EXPECT_TRUE(EqualsNoCase(u"a1", u"A1"));
    EXPECT_TRUE(EqualsNoCase(u"\u00e9t\u00e9", u"\u00c9T\u00c9"));
    EXPECT_FALSE(EqualsNoCase(u"Laser", u"Lasers"));
    // These two differ by 0x20 just like a letter and its capital, so folding by that bit alone
    // would wrongly match them.
    EXPECT_FALSE(EqualsNoCase(u"[", u"{")); // only letters fold
    EXPECT_EQ(Compare(u"a", u"b"), -1);
    EXPECT_EQ(Compare(u"b", u"a"), 1);
    // Compare respects case and goes by code value: B is 0x42 and a is 0x61.
    EXPECT_EQ(Compare(u"B", u"a"), -1);
    EXPECT_EQ(Compare(u"same", u"same"), 0);
    EXPECT_TRUE(IsBlank(u" \t\n"));
    EXPECT_TRUE(IsBlank(u""));
    EXPECT_FALSE(IsBlank(u" x "));
    char16_t text[] = u"MiXeD \u00c9";
    ToLower(text);
    EXPECT_EQ(std::u16string_view(text), u"mixed \u00e9");
    // Two letters are replaced and one is added, with case ignored.
    EXPECT_EQ(NameDistanceNoCase(u"Kitten", u"SITTING"), 3);
    EXPECT_EQ(NameDistanceNoCase(u"same", u"SAME"), 0);
}

// Letters fold in every script of the Basic Multilingual Plane, by their
// own case pairs: Latin Extended pairs lie one apart, Armenian 48, Georgian
// and Cherokee further; letters without a one-to-one partner stay.
TEST(WideString, CaseFoldsEveryScript)
{
    const struct {
        const char16_t* upper;
        const char16_t* lower;
    } pairs[] = {
        {u"\u0416\u0401", u"\u0436\u0451"},             // Cyrillic ZHE, IO
        {u"\u03a3\u0391", u"\u03c3\u03b1"},             // Greek SIGMA, ALPHA
        {u"\u0100\u017d", u"\u0101\u017e"},             // Latin A and Z with marks
        {u"\u0531", u"\u0561"},                         // Armenian AYB
        {u"\u10a0", u"\u2d00"},                         // Georgian AN
        {u"\u13a0", u"\uab70"},                         // Cherokee A
        {u"\uff21", u"\uff41"},                         // fullwidth A
        {u"\u0178", u"\u00ff"},                         // Y with diaeresis
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(TestKit::Narrow(pair.lower));
        EXPECT_TRUE(EqualsNoCase(pair.upper, pair.lower));
        std::u16string text = pair.upper;
        // ToLower works in place, so it needs writable text, and a letter's partner must take the
        // same number of units.
        ToLower(text.data());
        EXPECT_EQ(text, pair.lower);
    }
    // Capital sigma lowers to the ordinary sigma, as in the table, so comparing lowered texts
    // would keep the final form apart. The long s needs the same care.
    EXPECT_TRUE(EqualsNoCase(u"\u03c2", u"\u03a3"));   // final sigma folds too
    EXPECT_TRUE(EqualsNoCase(u"\u017f", u"S"));         // long s
    EXPECT_FALSE(EqualsNoCase(u"\u00df", u"SS"));       // sharp s has no one-letter partner
    EXPECT_EQ(ToUpperChar(u'\xdf'), u'\xdf');
    EXPECT_EQ(ToLowerChar(0xD800), 0xD800);            // surrogates stay
    EXPECT_EQ(NameDistanceNoCase(u"\u0416\u0443\u043a", u"\u0436\u0423\u041a"), 0);
}

TEST(WideString, ReplaceAllAndAppendRepeatedStayInTheirBuffers)
{
    char16_t buffer[16] = u"a-b-c";
    ReplaceAll(TextBuffer{buffer, 16}, u"-", u"<>");
    EXPECT_EQ(std::u16string_view(buffer), u"a<>b<>c");
    // The stated capacity of 8 counts, not the 16 units of the array: a[long] is seven characters
    // and the terminator fills the eighth.
    ReplaceAll(TextBuffer{buffer, 8}, u"<>", u"[long]");
    EXPECT_EQ(std::u16string_view(buffer), u"a[long]");

    char16_t dots[6] = u"";
    // The cut may fall inside a repeated piece: five dots are two whole pairs and half of a third.
    AppendRepeated(10, u"..", TextBuffer{dots, 6});
    EXPECT_EQ(std::u16string_view(dots), u".....");
}

TEST(DynamicString, GrowsExactly)
{
    DynamicString text;
    EXPECT_TRUE(text.IsNull());
    EXPECT_EQ(text.Capacity(), 0);
    text.Append(u"ab");
    // Capacity is the length plus the terminator with no slack, so even a one-letter append needs
    // a larger buffer.
    EXPECT_EQ(text.Capacity(), 3);
    text.Append(u"c");
    EXPECT_EQ(text.Capacity(), 4);
    EXPECT_EQ(text.View(), u"abc");
    // The argument points into the string's own buffer, which this append outgrows. The old text
    // must stay readable until it has been copied.
    text.Append(text.View()); // a part of itself
    EXPECT_EQ(text.View(), u"abcabc");

    DynamicString copy = text;
    // The copy has to own its text, or destroying the source would take it away.
    text.Destroy();
    EXPECT_EQ(copy.View(), u"abcabc");
    EXPECT_EQ(text.Capacity(), 0);
}

TEST(DynamicString, UnescapeLineBreaks)
{
    DynamicString text(u"a\\nb\\n");
    text.UnescapeLineBreaks();
    EXPECT_EQ(text.View(), u"a\nb\n");
    // Only a backslash followed by n is replaced; another letter or a backslash at the very end
    // stays.
    DynamicString other(u"\\x\\");
    other.UnescapeLineBreaks();
    EXPECT_EQ(other.View(), u"\\x\\");
}

TEST(NumberFormat, Styles)
{
    // Style 0 rounds down, so -0.5 gives -1, while style 1 rounds ties to even. Styles 5 to 8
    // multiply by 100 first, and 6 and 8 also print a plus sign.
    struct Case {
        int32_t style;
        double value;
        const char* expected;
    } cases[] = {
        {0, 2.7, "2"},       {0, -0.5, "-1"},       {1, 2.5, "2"},         {1, 3.5, "4"},
        {2, 2.4, "2"},       {3, 2.25, "2.2"},      {4, 3.14159, "3.14"},  {5, 0.25, "25%"},
        {6, 0.25, "+25%"},   {6, -0.25, "-25%"},    {7, 0.1234, "12.34%"}, {8, 0.1234, "+12.34%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(FormatNumber(c.style, c.value)), c.expected) << "style " << c.style;
    // Puts a known 1.00 in place, since the unknown style below returns whatever the previous call
    // left.
    FormatNumber(4, 1.0);
    EXPECT_EQ(Narrow(FormatNumber(99, 5.0)), "1.00"); // unknown style: as left
    // Display types are numbered apart from the styles: type 2 is a percentage, style 2 a whole
    // number.
    EXPECT_EQ(Narrow(FormatValueByDisplayType(2, 0.5)), "50%");
    EXPECT_EQ(Narrow(FormatValueByDisplayType(0, 7.9)), "7");
    EXPECT_EQ(Narrow(FormatInt(-12)), "-12");
}

TEST(NumberFormat, Clock)
{
    // 3725 is 3600 + 2 * 60 + 5.
    const ClockTime clock = SplitClockTime(3725.0f);
    EXPECT_EQ(clock.hours, 1.0f);
    EXPECT_EQ(clock.minutes, 2.0f);
    EXPECT_EQ(clock.seconds, 5.0f);
    EXPECT_EQ(Narrow(FormatClock(clock)), "1:02:05");
    // Beyond one day the whole day is dropped: 90000 - 86400 = 3600. Exactly 86400 still shows as
    // 24 hours.
    EXPECT_EQ(Narrow(FormatClock(SplitClockTime(90000.0f))), "1:00:00");
    EXPECT_EQ(SplitClockTime(86400.0f).hours, 24.0f); // exactly one day stays
    const LocalTime now = GetLocalTime();
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
}

TEST(Clipboard, HoldsUnicodeText)
{
    EXPECT_TRUE(SetClipboardText(u"copied \u263a"));
    char16_t buffer[32] = u"";
    GetClipboardText(buffer, 32);
    EXPECT_EQ(std::u16string_view(buffer), u"copied \u263a");
    char16_t small[4];
    GetClipboardText(small, 4);
    EXPECT_EQ(std::u16string_view(small), u"cop");

    EXPECT_TRUE(SetClipboardText(u""));
    char16_t kept[8] = u"kept";
    // After an empty text was set, the read leaves the buffer alone, so callers should initialise
    // it beforehand.
    GetClipboardText(kept, 8);
    EXPECT_EQ(std::u16string_view(kept), u"kept");
}

} // namespace
} // namespace Tarv
