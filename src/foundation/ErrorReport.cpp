/*
 * Sends reports to the installed receiver, or to the platform's debug output without one.
 * ReportErrorV formats into a stack buffer and hands the result to ReportText, which cuts it and
 * picks the destination.
 */
#include "foundation/ErrorReport.h"

#include "platform/DebugOutput.h"

#include <atomic>
#include <string>

namespace Tarv {

namespace {

std::atomic<ErrorReportCallback*> g_callback{nullptr};

} // namespace

ErrorReportCallback* SetErrorReportCallback(ErrorReportCallback* callback)
{
    return g_callback.exchange(callback);
}

int32_t ReportText(std::u16string_view message)
{
    if (message.size() >= static_cast<size_t>(kErrorMessageCapacity))
        message = message.substr(0, kErrorMessageCapacity - 1);
    // Loaded once, so the null test and the call use the same pointer even if another thread swaps
    // the receiver in between.
    if (ErrorReportCallback* callback = g_callback.load()) {
        callback->OnErrorReport(message);
    } else if (!message.empty() && message.back() != u'\n') {
        // Each report ends its own line, so the next one is not run into it.
        Platform::WriteDebugOutput(std::u16string(message) + u'\n');
    } else {
        Platform::WriteDebugOutput(message);
    }
    return 0;
}

bool ReportTextWanted()
{
    const ErrorReportCallback* callback = g_callback.load();
    return !callback || callback->WantsText();
}

int32_t ReportErrorV(std::u16string_view format, std::span<const FormatArg> args)
{
    // The empty report still reaches the receiver, so a counting one misses nothing while the
    // formatting is saved.
    if (!ReportTextWanted())
        return ReportText({});
    char16_t message[kErrorMessageCapacity];
    const int32_t length = FormatTextV(TextBuffer{message, kErrorMessageCapacity}, format, args);
    return ReportText(std::u16string_view(message, static_cast<size_t>(length)));
}

} // namespace Tarv
