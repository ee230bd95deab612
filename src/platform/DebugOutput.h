#pragma once
// The debugger output of this build: standard error, UTF-8, each report as
// it stands but for control characters other than line feeds and tabs,
// which are shown as text (\r, \x1B, \u009B) so that a file quoted in a
// report cannot steer the terminal. Also the console's standard output.

#include <string_view>

namespace Tarv::Platform {

void WriteDebugOutput(std::u16string_view text);
void WriteStandardOutput(std::string_view utf8);
void WriteStandardError(std::string_view utf8);

} // namespace Tarv::Platform
