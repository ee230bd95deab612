#pragma once
// The converter's entry: `dravix type src dest [format]` reads one data file
// in either archive encoding and writes the same data in the encoding
// asked for.
//
// Exit statuses: 255 (-1) for the usage and unknown-type cases, 0 when the
// destination was written, 1 when the conversion could not be done. A
// failed conversion never creates or truncates the destination.

#include "archive/FileArchiveSystem.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace Tarv {

constexpr int32_t kConvertUsage = -1;
constexpr int32_t kConvertWritten = 0;
constexpr int32_t kConvertFailed = 1;

// `arguments` holds the program name first, as on the command line.
int32_t RunConverter(std::span<const std::u16string> arguments);
// The process's entry, with the system's arguments as they came. A source
// or destination name that is not valid UTF-8 cannot reach the file
// system byte for byte through the program's text: it is refused, never
// replaced by another name.
int32_t RunCommandLine(int argc, const char* const* argv);

// The four roads. Each reads `source`, writes `destination` in the chosen
// encoding and returns whether the destination was written.
bool ConvertMesh(std::u16string_view source, std::u16string_view destination, bool binary);
bool ConvertParticle(std::u16string_view source, std::u16string_view destination, bool binary);
bool ConvertBrushes(std::u16string_view source, std::u16string_view destination, bool binary);
bool ConvertEntity(std::u16string_view source, std::u16string_view destination, bool binary);

// The one rule of every road: the destination is written only from a
// source read cleanly and in full. The engine's loads read on past damage
// and keep what they can; written back, that would lose the rest without a
// word. Reports the engine makes on a readable file that only normalise it
// (an unknown enumeration name read as Invalid, items beyond a list's
// capacity dropped) are not damage and do not stop a conversion.
//
// False, with the line saying why, unless the read was clean and whole.
// `leftOver` says why for values left unread, where a road can say it
// better than "values after those read".
bool CheckSourceRead(std::u16string_view source, const FileReadOutcome& read,
                     std::u16string_view leftOver = {});
// The last line of every failed conversion: the source was not converted,
// and why (a sentence).
bool ReportNotConverted(std::u16string_view source, std::u16string_view why);
// Why a source that could not be opened as an archive was not converted:
// it does not exist, is not a regular file, or the system's reason. `read`
// is the file tried where that was not the source itself.
bool RefuseUnopened(std::u16string_view source, std::u16string_view read = {});
// Runs `write`, which writes the destination, and passes on whether it was
// written, saying why when it was not (with the system's reason when the
// file layer has one).
bool WriteDestination(std::u16string_view source, std::u16string_view destination,
                      const std::function<bool()>& write);

} // namespace Tarv
