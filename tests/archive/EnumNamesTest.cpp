/*
 * Checks the conversion of values to names and back, on its own and through a RecordingArchive.
 * Names match only exactly, and a value outside the table is written as "Invalid". The archive
 * test reads its lines in the order they were written, until none is left.
 */
#include "archive/EnumNames.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

constexpr std::u16string_view kNames[] = {u"Point", u"Sphere", u"Ring", u"Point"};

TEST(EnumNames, NamesReadBackByExactComparisonInValueOrder)
{
    struct Case {
        std::u16string_view text;
        int32_t value;
        const char* report; // empty: none
    };
    const Case cases[] = {
        {u"Point", 0, ""}, // the first equal name wins
        {u"Ring", 2, ""},
        {u"Invalid", -1, ""},
        {u"point", -1, "Failed to convert 'point' to an enum value.\n"},
        {u"Ring ", -1, "Failed to convert 'Ring ' to an enum value.\n"},
        {u"", -1, "Failed to convert '' to an enum value.\n"},
    };
    for (const Case& c : cases) {
        TestKit::ReportCapture capture;
        EXPECT_EQ(EnumValueFromName(kNames, c.text), c.value) << TestKit::Narrow(c.text);
        EXPECT_EQ(capture.Text(), c.report) << TestKit::Narrow(c.text);
    }
}

TEST(EnumNames, ValuesWithoutANameAreWrittenAsInvalid)
{
    EXPECT_EQ(EnumNameFromValue(kNames, 1), u"Sphere");
    EXPECT_EQ(EnumNameFromValue(kNames, -1), u"Invalid");
    // The table has four entries, so 4 is the first value past it; 3 would still name the second
    // "Point", which reads back as 0.
    EXPECT_EQ(EnumNameFromValue(kNames, 4), u"Invalid");
    EXPECT_EQ(EnumNameFromValue(kNames, -7), u"Invalid");
}

TEST(EnumNames, ReadAndWriteThroughAnArchive)
{
    TestKit::RecordingArchive archive;
    WriteEnumName(archive, u"Shape", kNames, 2);
    WriteEnumName(archive, u"Shape", kNames, 9);
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"Shape Ring", "Shape Invalid"}));

    int32_t first = 0;
    int32_t second = 0;
    int32_t missing = 5;
    EXPECT_TRUE(ReadEnumName(archive, u"Shape", kNames, first));
    EXPECT_TRUE(ReadEnumName(archive, u"Shape", kNames, second));
    // Started only now, so that it holds the reports of the failing read alone.
    TestKit::ReportCapture capture;
    // The call returns false and still overwrites the value, 5 becoming -1, whereas ReadEnumField
    // leaves its value as it was.
    EXPECT_FALSE(ReadEnumName(archive, u"Shape", kNames, missing));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, -1);
    EXPECT_EQ(missing, -1); // a name that cannot be read converts as the empty text
    EXPECT_TRUE(capture.Contains("Failed to convert '' to an enum value.\n"));
}

} // namespace
} // namespace Tarv
