// Feeds arbitrary file contents to one of the converter's roads, through
// the converter's own entry, as `dravix <type> source destination` would:
// whatever the bytes, the road must read within its buffers, decide on
// what it read, and either write nothing or write a file that converts
// again exactly. A source read whole is written in both encodings; then
//   the binary file, converted to binary again, gives the same bytes;
//   the binary file, converted to text, gives the text written first;
//   the text file converted to text gives a text that converts to itself.
// The files are memory files: nothing touches the disk.
//
// Compiled once for every road; each road's target names its type
// (ConverterRoadName.cpp).

#include "FuzzSupport.h"
#include "convert/Converter.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace Tarv::Fuzz {
extern const char16_t kConverterRoad[];
}

namespace {

using namespace Tarv;

bool Convert(std::u16string_view source, std::u16string_view destination, bool binary)
{
    const std::vector<std::u16string> arguments = {u"dravix", Fuzz::kConverterRoad, std::u16string(source),
                                                   std::u16string(destination), binary ? u"bin" : u"txt"};
    return RunConverter(arguments) == kConvertWritten;
}

std::vector<uint8_t> Bytes(const char* name)
{
    const std::vector<uint8_t>* file = Fuzz::MemoryFilesOnly().Find(name);
    if (!file)
        std::abort(); // a conversion that succeeded must have written its file
    return *file;
}

// Converts `source` and requires the bytes of `expected`.
void CheckConvertsTo(const char16_t* source, const char* expected, bool binary)
{
    Fuzz::MemoryFilesOnly().Remove("Again");
    if (!Convert(source, u"Again", binary) || Bytes("Again") != Bytes(expected))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::SilenceReports();
    Platform::MemoryFiles& files = Fuzz::MemoryFilesOnly();
    files.Clear();
    files.Put("Fuzz.source", {data, size});

    // Most inputs are refused: the text is written only from one that is not.
    if (!Convert(u"Fuzz.source", u"Fuzz.bin", true))
        return 0;
    CheckConvertsTo(u"Fuzz.bin", "Fuzz.bin", true);
    // Only a string the text encoding cannot carry fails the text alone.
    if (Convert(u"Fuzz.source", u"Fuzz.txt", false)) {
        CheckConvertsTo(u"Fuzz.bin", "Fuzz.txt", false);
        // Text rounds floats, and what a road derives from them (a mesh's
        // cached lists) may change once: a text written from text is fixed.
        if (!Convert(u"Fuzz.txt", u"Fuzz.txt.txt", false))
            std::abort();
        CheckConvertsTo(u"Fuzz.txt.txt", "Fuzz.txt.txt", false);
    }
    return 0;
}
