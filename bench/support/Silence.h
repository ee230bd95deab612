#pragma once
// Reports go nowhere while a benchmark runs: loading the test data reports
// what the data lacks, and the games report each missing file they ask
// for. Nothing is kept, so a report costs no allocation.

#include "foundation/ErrorReport.h"

#include <string_view>

namespace Tarv::Bench {

class Silence final : public ErrorReportCallback {
public:
    Silence() : previous_(SetErrorReportCallback(this)) {}
    ~Silence() { SetErrorReportCallback(previous_); }
    Silence(const Silence&) = delete;
    Silence& operator=(const Silence&) = delete;
    void OnErrorReport(std::u16string_view) override {}

private:
    ErrorReportCallback* previous_;
};

} // namespace Tarv::Bench
