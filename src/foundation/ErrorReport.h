#pragma once
// Nothing in the system throws. An operation that fails returns its failure
// and reports what went wrong, in words, through ReportError. Reports are
// diagnostic only and go to standard error, cut to 1999 characters, each
// ending its own line there.

#include "foundation/text/Format.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

constexpr int32_t kErrorMessageCapacity = 2000;

// Receives reports instead of standard error while installed (tests, and
// the in-game console).
class ErrorReportCallback {
public:
    virtual void OnErrorReport(std::u16string_view message) = 0;
    // A receiver that only counts reports is handed each one empty, so no
    // report is formatted for it.
    virtual bool WantsText() const { return true; }

protected:
    ~ErrorReportCallback() = default;
};

// Installs a receiver and returns the previous one (null: standard error).
ErrorReportCallback* SetErrorReportCallback(ErrorReportCallback* callback);

// Writes the report as it stands; it is never used as a format.
int32_t ReportText(std::u16string_view message);
// Whether a report's text is read (false while the receiver only counts).
bool ReportTextWanted();

int32_t ReportErrorV(std::u16string_view format, std::span<const FormatArg> args);

template <class... Args>
int32_t ReportError(std::u16string_view format, const Args&... args)
{
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    return ReportErrorV(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

// Formats the message, then reports the result as text: "%" characters in
// file names and labels arrive unchanged.
template <class... Args>
int32_t PrintMessage(std::u16string_view format, const Args&... args)
{
    if (!ReportTextWanted())
        return ReportText({});
    char16_t message[kErrorMessageCapacity];
    FormatText(TextBuffer{message, kErrorMessageCapacity}, format, args...);
    return ReportText(View(message));
}

} // namespace Tarv
