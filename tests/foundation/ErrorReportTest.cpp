#include "foundation/ErrorReport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

TEST(ErrorReport, LongReportsAreCutTo1999Characters)
{
    TestKit::ReportCapture capture;
    const std::u16string message(3000, u'm');
    EXPECT_EQ(ReportError(u"%s", message), 0);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0], message.substr(0, 1999));
    EXPECT_EQ(PrintMessage(u"%s", message), 0);
    EXPECT_EQ(capture.Messages()[1].size(), 1999u);
}

TEST(ErrorReport, PathsWithPercentSignsArriveUnchanged)
{
    TestKit::ReportCapture capture;
    PrintMessage(u"Could not detect if Archive File is Binary or Text: %s", u"data/%d%s%n.mesh");
    ReportError(u"Failed to Open File: '%s'\n", u"100%.txt");
    ASSERT_EQ(capture.Messages().size(), 2u);
    EXPECT_EQ(capture.Messages()[0], u"Could not detect if Archive File is Binary or Text: data/%d%s%n.mesh");
    EXPECT_EQ(capture.Messages()[1], u"Failed to Open File: '100%.txt'\n");
}

} // namespace
} // namespace Tarv
