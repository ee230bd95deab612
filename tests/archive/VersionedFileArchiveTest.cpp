/*
 * Checks how a versioned archive file loads, by running small subclasses against real files in a
 * scratch folder. Load compares the version stored in the file with the one given to the
 * constructor, and from that comes one of three results: the body is read, the file is first
 * rewritten from memory and then read, or the file is left alone and Load returns false. The tests
 * look at both ends, the bytes on disk and the values in memory, because a wrong rewrite could
 * leave either of them looking right.
 */
#include "archive/VersionedFileArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReadFileBytes;
using TestKit::ReportCapture;
using TestKit::ScratchFolder;
using TestKit::WriteFileBytes;

// A versioned file of one value, remembering the versions its body was
// read at.
class OneValueFile final : public VersionedFileArchive {
public:
    OneValueFile(std::u16string_view path, bool binary, int32_t version) : VersionedFileArchive(path, binary, version)
    {
    }

    // A starting value that no file in these tests holds unless it was written from memory, so
    // finding 42 after a refused load shows that nothing was read into it.
    int32_t value = 42;
    std::vector<int32_t> readVersions;

private:
    void ReadBody(Archive& archive, int32_t storedVersion) override
    {
        // One entry is added per call, so comparing with {6} proves both the version passed and
        // that the body was read exactly once.
        readVersions.push_back(storedVersion);
        archive.ReadInt(u"Value", value);
    }
    void WriteBody(Archive& archive) override { archive.WriteInt(u"Value", value); }
};

std::string TextFile(const std::string& body)
{
    return "\xEF\xBB\xBFTXT\r\n" + body;
}

TEST(VersionedFileArchive, AMissingFileIsWrittenFromMemoryThenRead)
{
    ScratchFolder folder;
    OneValueFile file(folder.WideFile("v.setting"), false, 6);
    EXPECT_TRUE(file.Load());
    EXPECT_EQ(ReadFileBytes(folder.File("v.setting")), TextFile("Version 6\r\nValue 42\r\n"));
    EXPECT_EQ(file.value, 42);
    EXPECT_EQ(file.readVersions, std::vector<int32_t>{6});
}

TEST(VersionedFileArchive, ACurrentFileIsReadAsItStands)
{
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        ScratchFolder folder;
        OneValueFile writer(folder.WideFile("v"), binary, 6);
        // Differs from the reader's initial 42, so the 7 found below can only have come from the
        // file.
        writer.value = 7;
        ASSERT_TRUE(writer.WriteDefaults());

        OneValueFile file(folder.WideFile("v"), binary, 6);
        EXPECT_TRUE(file.Load());
        EXPECT_EQ(file.value, 7);
        EXPECT_EQ(file.readVersions, std::vector<int32_t>{6});
    }
}

TEST(VersionedFileArchive, RefusedFilesAreRewrittenFromMemory)
{
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"older version", TextFile("Version 5\r\nValue 9\r\n")},
        {"no version label", TextFile("Value 9\r\n")},
        {"unknown encoding", "garbage"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        WriteFileBytes(folder.File("v"), c.bytes);
        ReportCapture capture;
        OneValueFile file(folder.WideFile("v"), false, 6);
        // Neither the 9 in the stored files nor the default 42, so a 1 on disk shows that the
        // rewrite took the value in memory.
        file.value = 1;
        EXPECT_TRUE(file.Load());
        EXPECT_EQ(ReadFileBytes(folder.File("v")), TextFile("Version 6\r\nValue 1\r\n"));
        EXPECT_EQ(file.value, 1);
        // A single 6 shows that the body of the refused file was never read: for the older file, a
        // 5 would come first.
        EXPECT_EQ(file.readVersions, std::vector<int32_t>{6});
    }
}

TEST(VersionedFileArchive, ANewerFileIsLeftAloneAndTheValuesInMemoryStay)
{
    ScratchFolder folder;
    // The extra key stands for data this version would lose, which the byte comparison below would
    // catch.
    const std::string newer = TextFile("Version 7\r\nValue 9\r\nAddedLater 1\r\n");
    WriteFileBytes(folder.File("v"), newer);
    ReportCapture capture;
    OneValueFile file(folder.WideFile("v"), false, 6);
    EXPECT_FALSE(file.Load());
    EXPECT_EQ(ReadFileBytes(folder.File("v")), newer);
    EXPECT_EQ(file.value, 42);
    EXPECT_TRUE(file.readVersions.empty());
    const std::string path = folder.File("v");
    EXPECT_EQ(capture.Text(), std::string("'").append(path).append("' holds version 7, newer than this program's 6: "
                                                                   "it is left as it is and the defaults are used.\n"));
}

TEST(VersionedFileArchive, AnUnwritableLocationReadsNothing)
{
    ScratchFolder folder;
    // The parent folder is never created, so the file can be neither opened nor written.
    const std::string path = folder.File("missing-folder/v");
    ReportCapture capture;
    OneValueFile file(TestKit::Wide(path), false, 6);
    file.value = 3;
    EXPECT_FALSE(file.Load());
    EXPECT_EQ(file.value, 3);
    EXPECT_TRUE(file.readVersions.empty());
    EXPECT_TRUE(capture.Contains("Failed to Open File: '" + path + "'"));
    EXPECT_FALSE(TestKit::PathExists(path));
}

TEST(VersionedFileArchive, ASubclassMayAcceptOtherVersions)
{
    class AnyVersionFile final : public VersionedFileArchive {
    public:
        explicit AnyVersionFile(std::u16string_view path) : VersionedFileArchive(path, false, 6) {}
        int32_t stored = 0;

    private:
        // Accepts the stored 2 although the program's version is 6; a rewrite would put Version 6
        // in the file and fail the last check.
        bool ShouldRewrite(int32_t storedVersion) override { return storedVersion < 0; }
        void ReadBody(Archive&, int32_t storedVersion) override { stored = storedVersion; }
        void WriteBody(Archive&) override {}
    };
    ScratchFolder folder;
    const std::string old = TextFile("Version 2\r\n");
    WriteFileBytes(folder.File("v"), old);
    AnyVersionFile file(folder.WideFile("v"));
    EXPECT_TRUE(file.Load());
    EXPECT_EQ(file.stored, 2);
    EXPECT_EQ(ReadFileBytes(folder.File("v")), old);
}

} // namespace
} // namespace Tarv
