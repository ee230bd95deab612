// Feeds arbitrary file contents to an archive reader through the detection
// step: whatever the bytes, a read must stay inside its buffers and never
// read past what the file holds. What was read is then written in both
// encodings and read back, which must give the same object again.
//
// Built twice: FUZZ_BINARY_ARCHIVE selects the reader the target exercises
// (inputs detected as the other encoding end after detection).

#include "FuzzSupport.h"
#include "archive/FileArchiveSystem.h"
#include "support/ArchiveSamples.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace Tarv;

using Fuzz::TightStrings;

struct Scratch {
    Scratch()
    {
        const std::string stem = (std::filesystem::temp_directory_path() /
                                  ("dravix-fuzz-" + std::to_string(::getpid())))
                                     .string();
        input = stem + ".in";
        copy = stem + ".copy";
    }
    ~Scratch()
    {
        std::remove(input.c_str());
        std::remove(copy.c_str());
    }
    std::string input;
    std::string copy;
};

std::u16string Wide(const std::string& path)
{
    return std::u16string(path.begin(), path.end()); // temporary paths are ASCII
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

// Writes the sample in an exact encoding and reads it back: what an
// archive writes, it must read back unchanged. Colours are kept to eight
// bits a channel by the text encoding, so they are compared in that form.
void CheckRoundTrip(const std::u16string& path, const TestKit::EveryValueSample& sample, bool binary)
{
    FileArchiveSystem& system = GetFileArchiveSystem();
    TestKit::EveryValueSample written = sample;
    FileArchive* writer = system.OpenForWrite(path, true, binary);
    if (!writer)
        std::abort();
    writer->WriteObject(u"Sample", written);
    if (!system.Close(writer))
        return; // a string the encoding cannot carry: refused, as it must be
    TestKit::EveryValueSample read;
    FileArchive* reader = system.OpenForRead(path, true);
    if (!reader || !reader->ReadObject(u"Sample", read) || !reader->AtEnd() || !system.Close(reader))
        std::abort();
    if (!binary) {
        written.color = Color::FromARGB(written.color.ToARGB());
        read.color = Color::FromARGB(read.color.ToARGB());
    }
    if (!(read == written))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::SilenceReports();
    static const Scratch scratch;

    WriteFile(scratch.input, data, size);
    FileArchiveSystem& system = GetFileArchiveSystem();
    // The input's length picks the float form, so both are exercised.
    const bool exactFloats = size % 2 == 1;
    FileArchive* archive = system.OpenForRead(Wide(scratch.input), exactFloats);
    if (!archive)
        return 0;
    if (archive->IsBinary() != static_cast<bool>(FUZZ_BINARY_ARCHIVE)) {
        system.Close(archive);
        return 0;
    }
    TestKit::EveryValueSample sample;
    TightStrings tight;
    for (int block = 0; block < 8 && !archive->AtEnd() && !archive->HasError(); ++block) {
        archive->ReadObject(u"Sample", sample);
        archive->ReadObject(u"Tight", tight);
    }
    (void)archive->Checksum();
    system.Close(archive);

    CheckRoundTrip(Wide(scratch.copy), sample, true);
    CheckRoundTrip(Wide(scratch.copy), sample, false);
    return 0;
}
