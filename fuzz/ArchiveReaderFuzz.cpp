// Feeds arbitrary file contents to an archive reader through the detection
// step: whatever the bytes, a read must stay inside its buffers and never
// read past what the file holds. What was read is then written in both
// encodings and read back, which must give the same object again. The
// files are memory files: nothing touches the disk.
//
// Compiled once for both targets; each picks the reader it exercises
// (ArchiveEncodingChoice.cpp; inputs detected as the other encoding end
// after detection).

#include "FuzzSupport.h"
#include "archive/FileArchiveSystem.h"
#include "support/ArchiveSamples.h"

#include <cstdlib>

namespace Tarv::Fuzz {
extern const bool kBinaryArchive;
}

namespace {

using namespace Tarv;

using Fuzz::TightStrings;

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
    Fuzz::MemoryFilesOnly().Clear();
    Fuzz::MemoryFilesOnly().Put("input", {data, size});

    FileArchiveSystem& system = GetFileArchiveSystem();
    // The input's length picks the float form, so both are exercised.
    const bool exactFloats = size % 2 == 1;
    FileArchive* archive = system.OpenForRead(u"input", exactFloats);
    if (!archive)
        return 0;
    if (archive->IsBinary() != Fuzz::kBinaryArchive) {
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

    CheckRoundTrip(u"copy", sample, true);
    CheckRoundTrip(u"copy", sample, false);
    return 0;
}
