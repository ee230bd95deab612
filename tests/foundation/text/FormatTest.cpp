/*
 * Checks a printf-style formatter for 16-bit text whose arguments carry their own type, so a
 * format that asks for the wrong kind still prints the value it was given. The same conversions go
 * into a returned string, a caller's bounded buffer or one shared static buffer. For formats that
 * come from data, FormatFits compares the conversions with the arguments, and FormatStringChecked
 * falls back to a second format when they do not match.
 */
#include "foundation/text/Format.h"
#include "foundation/text/FixedString.h"
#include "support/TestSupport.h"

#include <clocale>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace Tarv {
namespace {

using TestKit::Narrow;

TEST(Format, ValueFormsOfTheArchivesAndMessages)
{
    // Some expectations hide a rule. Ties round to even, so 2.5 gives 2 and 2.25 to one decimal
    // gives 2.2. The %lld value is one beyond 2 to the power 53 and would lose its last digit if
    // it passed through a double. %d and %u reread the same 32 bits, so 0xffffffff prints as -1. A
    // sign counts towards the width, as in -0042, and a negative NaN prints without one.
    struct Case {
        std::u16string got;
        const char* expected;
    } cases[] = {
        {FormatString(u"%s %d", u"count", 5), "count 5"},
        {FormatString(u"%s \"%s\"", u"name", u"Laser"), "name \"Laser\""},
        {FormatString(u" %f", 100.0f), " 100.000000"},
        {FormatString(u" %.2f Bits=%d", 0.123f, 1039918957), " 0.12 Bits=1039918957"},
        {FormatString(u"%f", -0.0), "-0.000000"},
        {FormatString(u"%.0f", 2.5), "2"},
        {FormatString(u"%lld", int64_t{-9007199254740993}), "-9007199254740993"},
        {FormatString(u"%I64d", int64_t{1} << 40), "1099511627776"},
        {FormatString(u"%x", 0xff00ff00u), "ff00ff00"},
        {FormatString(u"%X", 255), "FF"},
        {FormatString(u"%08x", 0x1234), "00001234"},
        {FormatString(u"%#x", 255), "0xff"},
        {FormatString(u"%u", -1), "4294967295"},
        {FormatString(u"%d", 0xffffffffu), "-1"},
        {FormatString(u"%5d|%-5d|%05d", 42, 42, -42), "   42|42   |-0042"},
        {FormatString(u"%+d % d", 3, 3), "+3  3"},
        {FormatString(u"%.3d", 7), "007"},
        {FormatString(u"%c%c", u'A', 0x263A), "A\u263A"},
        // Literal units holding the byte of a '%' are no conversions.
        {FormatString(u"\u2525%d\u2500\u2525", 5), "\u25255\u2500\u2525"},
        {FormatString(u"%10s|%-4s|%.2s", u"right", u"l", u"cut"), "     right|l   |cu"},
        {FormatString(u"%g %g %g", 0.0001, 1e10, 100.0), "0.0001 1e+10 100"},
        {FormatString(u"%e", 12345.678), "1.234568e+04"},
        {FormatString(u"%+-.0f%%", 25.0), "+25%"},
        {FormatString(u"%01.0f:%02.0f:%02.0f", 1.0f, 2.0f, 5.0f), "1:02:05"},
        {FormatString(u"%*d|%.*f", 4, 7, 1, 2.25), "   7|2.2"},
        {FormatString(u"100%%"), "100%"},
        {FormatString(u"%s", FixedString<8>(u"fixed")), "fixed"},
        {FormatString(u"%s", "narrow \xc3\xa9"), "narrow \xc3\xa9"},
        {FormatString(u"%f %f", std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::quiet_NaN()),
         "inf nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(c.got), c.expected);
}

TEST(Format, MismatchedOrMissingArgumentsPrintHarmlessly)
{
    // A format from data may ask for more, or other, than it was given.
    EXPECT_EQ(Narrow(FormatString(u"%s and %s and %d", u"one")), "one and  and ");
    // The argument's own type decides the output here, not the letter of the conversion.
    EXPECT_EQ(Narrow(FormatString(u"%s", 42)), "42");
    EXPECT_EQ(Narrow(FormatString(u"%d", u"text")), "text");
    EXPECT_EQ(Narrow(FormatString(u"%d", 2.5)), "2.5");
    // %n uses up the argument 1 and prints nothing, which is why %s then meets the x.
    EXPECT_EQ(Narrow(FormatString(u"%n%s", 1, u"x")), "x");
    EXPECT_EQ(Narrow(FormatString(u"%s", static_cast<const char16_t*>(nullptr))), "(null)");
    // An unknown conversion and a lone % at the end are copied as they stand.
    EXPECT_EQ(Narrow(FormatString(u"%q %", 1)), "%q %");
    // Absurd widths and precisions are bounded.
    const std::u16string huge = FormatString(u"%999999999d", 1);
    // The width is capped at 65536 characters.
    EXPECT_EQ(huge.size(), size_t{1} << 16);
    // The precision is capped at 400 digits, plus the leading 1 and the point.
    EXPECT_EQ(Narrow(FormatString(u"%.999999f", 1.0)).size(), size_t{402});
}

TEST(Format, BufferedOutputIsCutAndTerminated)
{
    char16_t buffer[6];
    // The filler makes a missing terminator visible, as it would show up in the compared text.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // The full text has ten characters. The result counts the five that were stored, not the
    // length that was wanted as snprintf does.
    EXPECT_EQ(FormatText(TextBuffer{buffer, 6}, u"%s-%d", u"abcd", 12345), 5);
    EXPECT_EQ(Narrow(buffer), "abcd-");
    // A capacity of 0 writes nothing at all.
    buffer[0] = u'#';
    EXPECT_EQ(FormatText(TextBuffer{buffer, 0}, u"%s", u"x"), 0);
    EXPECT_EQ(buffer[0], u'#');
}

TEST(Format, StaticBufferHolds2400Characters)
{
    const std::u16string long_(3000, u'x');
    const char16_t* result = FormatToStaticBuffer(u"%s", long_);
    // The capacity of 2400 includes the terminator.
    EXPECT_EQ(TextLength(result), 2399);
    // The pointer is the same, so the earlier text is gone; a caller who needs it must copy it
    // before the next call.
    EXPECT_EQ(FormatToStaticBuffer(u"%d", 1), result); // the next call reuses it
}

TEST(Format, DataTextsAreUsedAsFormatsOnlyWhenTheyFitTheirArguments)
{
    // An unknown conversion takes no argument: in the %y case, %s still meets the text and not the
    // number. A star wants a number for the width, but the first argument is text. %n and %p are
    // refused here although FormatString prints %n as nothing.
    struct Case {
        std::u16string_view text;
        bool fits;
    };
    // Checked against one text and one number, in that order.
    const Case cases[] = {
        {u"Saved: %s (%d)", true},
        {u"Saved: %ls, %5.1f%%", true},  // a number fits a float conversion
        {u"Saved.", true},                // arguments may be left out
        {u"100%% %y %s", true},           // an unknown conversion prints as it stands
        {u"%d %s", false},                // the kinds swapped
        {u"%s %d %s", false},             // more conversions than arguments
        {u"%s %n", false},
        {u"%*s", false},
        {u"%s %p", false},
        {u"%s %c", true},
        {u"%s %", false},                 // cut short
    };
    const FormatArg args[] = {FormatArg(u"a.bmp"), FormatArg(3)};
    for (const Case& c : cases)
        EXPECT_EQ(FormatFits(c.text, args), c.fits) << Narrow(c.text);

    EXPECT_EQ(Narrow(FormatStringChecked(u"Saved %s", u"Fallback %s", u"a.bmp")), "Saved a.bmp");
    EXPECT_EQ(Narrow(FormatStringChecked(u"Saved %d", u"Fallback %s", u"a.bmp")), "Fallback a.bmp");
}

TEST(Format, NumbersIgnoreTheMachineLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The name is copied because a later setlocale call may overwrite the string behind the
    // returned pointer.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    // EXPECT lets the test go on after a failure, so the locale is still restored below. An ASSERT
    // would leave the decimal comma set for later tests.
    EXPECT_EQ(Narrow(FormatString(u"%f %.2f %g", 1.5, 2.25, 0.5)), "1.500000 2.25 0.5");
    std::setlocale(LC_ALL, saved.c_str());
}

} // namespace
} // namespace Tarv
