#pragma once
// The converter's entry: `dravix type src dest [format]` reads one data file
// in either archive encoding and writes the same data in the encoding
// asked for.
//
// Exit statuses: 255 (-1) for the usage and unknown-type cases, 0 when the
// destination was written, 1 when the conversion could not be done. A
// failed conversion never creates or truncates the destination.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Tarv {

constexpr int32_t kConvertUsage = -1;
constexpr int32_t kConvertWritten = 0;
constexpr int32_t kConvertFailed = 1;

// `arguments` holds the program name first, as on the command line.
int32_t RunConverter(std::span<const std::u16string> arguments);

// The four roads. Each reads `source`, writes `destination` in the chosen
// encoding and returns whether the destination was written.
bool ConvertMesh(std::u16string_view source, std::u16string_view destination, bool binary);
bool ConvertParticle(std::u16string_view source, std::u16string_view destination, bool binary);
bool ConvertBrushes(std::u16string_view source, std::u16string_view destination, bool binary);
bool ConvertEntity(std::u16string_view source, std::u16string_view destination, bool binary);

// What a road that is not part of this build says.
bool ReportRoadNotBuilt(std::u16string_view type);

} // namespace Tarv
