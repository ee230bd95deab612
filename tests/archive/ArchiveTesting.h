#pragma once
// Writing and reading whole archive files in the archive tests.

#include "archive/FileArchiveSystem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>

namespace Tarv::TestKit {

struct Encoding {
    bool binary = false;
    bool exactFloats = false;
};

inline std::string EncodingName(const Encoding& encoding)
{
    return std::string(encoding.binary ? "Binary" : "Text") + (encoding.exactFloats ? "Exact" : "");
}

inline void PrintTo(const Encoding& encoding, std::ostream* out)
{
    *out << EncodingName(encoding);
}

// Writes the object as the block `label`; Close's answer.
inline bool WriteArchiveFile(const std::u16string& path, Archivable& object, Encoding encoding,
                             std::u16string_view label = u"Sample")
{
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* archive = system.OpenForWrite(path, encoding.exactFloats, encoding.binary);
    if (!archive)
        return false;
    archive->WriteObject(label, object);
    return system.Close(archive);
}

struct ReadOutcome {
    bool opened = false;
    bool found = false;  // the block's label was there
    bool atEnd = false;  // every stored value was read
    bool closed = false; // read and closed without the stream failing
    int32_t checksum = 0;
};

inline ReadOutcome ReadArchiveFile(const std::u16string& path, Archivable& object, bool exactFloats = false,
                                   std::u16string_view label = u"Sample")
{
    ReadOutcome outcome;
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* archive = system.OpenForRead(path, exactFloats);
    if (!archive)
        return outcome;
    outcome.opened = true;
    outcome.found = archive->ReadObject(label, object);
    outcome.checksum = archive->Checksum();
    const FileReadOutcome read = system.CloseRead(archive);
    outcome.atEnd = read.atEnd;
    outcome.closed = !read.failed;
    return outcome;
}

// Writes `written` as a file in the encoding, reads the file into `fresh`
// (found, every value read, nothing reported) and writes that again: the
// two files hold the same bytes.
inline void ExpectSameBytesAfterReading(Archivable& written, Archivable& fresh, Encoding encoding)
{
    SCOPED_TRACE(EncodingName(encoding));
    ScratchFolder folder;
    ASSERT_TRUE(WriteArchiveFile(folder.WideFile("first"), written, encoding));
    ReportCapture capture;
    const ReadOutcome outcome = ReadArchiveFile(folder.WideFile("first"), fresh, encoding.exactFloats);
    EXPECT_TRUE(outcome.found);
    EXPECT_TRUE(outcome.atEnd);
    EXPECT_TRUE(outcome.closed);
    EXPECT_TRUE(capture.Messages().empty()) << capture.Text();
    ASSERT_TRUE(WriteArchiveFile(folder.WideFile("second"), fresh, encoding));
    EXPECT_EQ(ReadFileBytes(folder.File("second")), ReadFileBytes(folder.File("first")));
}

// An archive over the given file bytes, opened for reading in a test and
// closed after it.
class ArchiveReading : public testing::Test {
protected:
    FileArchive& OpenBytes(const std::string& bytes, bool exactFloats)
    {
        WriteFileBytes(folder_.File("in"), bytes);
        archive_ = GetFileArchiveSystem().OpenForRead(folder_.WideFile("in"), exactFloats);
        if (!archive_)
            throw std::runtime_error("the test file could not be opened");
        return *archive_;
    }
    std::string Path() const { return folder_.File("in"); }
    void TearDown() override
    {
        if (archive_)
            GetFileArchiveSystem().Close(archive_);
    }

    ScratchFolder folder_;
    FileArchive* archive_ = nullptr;
};

} // namespace Tarv::TestKit
