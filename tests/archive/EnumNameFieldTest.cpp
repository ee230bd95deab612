#include "archive/EnumNameField.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

constexpr std::u16string_view kNames[] = {u"Entity", u"Close", u"Far"};

TEST(EnumNameField, NamesConvertExactly)
{
    struct Case {
        std::u16string_view text;
        int32_t value;
        std::string report;
    };
    const Case cases[] = {
        {u"Entity", 0, ""},
        {u"Far", 2, ""},
        {u"Invalid", -1, ""},
        {u"far", -1, "Failed to convert 'far' to an enum value.\n"},
        {u"", -1, "Failed to convert '' to an enum value.\n"},
        {u"Far ", -1, "Failed to convert 'Far ' to an enum value.\n"},
    };
    for (const Case& c : cases) {
        TestKit::ReportCapture capture;
        EXPECT_EQ(EnumValueFromName(kNames, c.text), c.value);
        EXPECT_EQ(capture.Text(), c.report);
    }
    EXPECT_EQ(EnumNameOf(kNames, 1), u"Close");
    EXPECT_EQ(EnumNameOf(kNames, -1), u"Invalid");
    EXPECT_EQ(EnumNameOf(kNames, 3), u"Invalid");
}

TEST(EnumNameField, ValuesTravelAsTheirNames)
{
    TestKit::RecordingArchive archive;
    WriteEnumField(archive, u"type", kNames, 2);
    WriteEnumField(archive, u"type", kNames, 7);
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"type Far", "type Invalid"}));
    int32_t first = 0;
    int32_t second = 0;
    EXPECT_TRUE(ReadEnumField(archive, u"type", kNames, first));
    EXPECT_TRUE(ReadEnumField(archive, u"type", kNames, second));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, -1);
    // Nothing left to read: the value stays.
    int32_t untouched = 1;
    EXPECT_FALSE(ReadEnumField(archive, u"type", kNames, untouched));
    EXPECT_EQ(untouched, 1);
}

} // namespace
} // namespace Tarv
