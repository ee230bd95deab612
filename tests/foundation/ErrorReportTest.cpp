/*
 * Checks how error reports are formatted, shortened and delivered to the installed receiver.
 * ReportError and PrintMessage take the same path and differ in purpose only to their callers
 * here. A receiver can decline the text through WantsText, in which case it still gets one call
 * per report.
 */
#include "foundation/ErrorReport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

TEST(ErrorReport, LongReportsAreCutTo1999Characters)
{
    TestKit::ReportCapture capture;
    // Longer than the limit, so the cut must fall after character 1999.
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
    // The percent signs sit in the argument, not in the format, and must not be read as
    // conversions.
    PrintMessage(u"Could not detect if Archive File is Binary or Text: %s", u"data/%d%s%n.mesh");
    ReportError(u"Failed to Open File: '%s'\n", u"100%.txt");
    ASSERT_EQ(capture.Messages().size(), 2u);
    EXPECT_EQ(capture.Messages()[0], u"Could not detect if Archive File is Binary or Text: data/%d%s%n.mesh");
    EXPECT_EQ(capture.Messages()[1], u"Failed to Open File: '100%.txt'\n");
}

// A receiver that only counts gets every report, each empty; the one it
// replaced, and standard error, get their text again once it is gone.
TEST(ErrorReport, ACountingReceiverGetsEveryReportUnformatted)
{
    class Counting final : public ErrorReportCallback {
    public:
        void OnErrorReport(std::u16string_view message) override { messages.emplace_back(message); }
        // Answering false spares the formatting work, so the view handed over is empty.
        bool WantsText() const override { return false; }
        std::vector<std::u16string> messages;
    };
    TestKit::ReportCapture capture;
    EXPECT_TRUE(ReportTextWanted());
    Counting counting;
    ErrorReportCallback* const previous = SetErrorReportCallback(&counting);
    EXPECT_FALSE(ReportTextWanted());
    ReportError(u"Line %d: %s\n", 12, u"missing Label");
    PrintMessage(u"%s is negative.", u"count");
    EXPECT_EQ(counting.messages, (std::vector<std::u16string>{u"", u""}));
    // Must happen before counting goes out of scope, or the reporter would keep a pointer to a
    // dead object.
    SetErrorReportCallback(previous);
    ReportError(u"Line %d\n", 3);
    // The two earlier reports went to the counting receiver alone, so the capture holds just this
    // one.
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0], u"Line 3\n");
}

} // namespace
} // namespace Tarv
