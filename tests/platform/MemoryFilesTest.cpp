// Memory files stand in for the disk as a whole: the file layer and the
// archives read and write them by the same calls, and while they are in use
// nothing on disk is read, written, found or listed.
#include "archive/FileArchiveSystem.h"
#include "files/OpenedFile.h"
#include "platform/MemoryFiles.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Tarv {
namespace {

using Platform::MemoryFiles;

std::string Text(const std::vector<uint8_t>* bytes)
{
    return bytes ? std::string(bytes->begin(), bytes->end()) : "(none)";
}

std::vector<uint8_t> Bytes(std::string_view text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(MemoryFiles, TheFileLayerAndTheArchivesReadAndWriteThem)
{
    MemoryFiles memory;
    memory.Put("Data/Ship.txt", Bytes("\xEF\xBB\xBFTXT\r\nspeed 12\r\n"));

    FileArchiveSystem& archives = GetFileArchiveSystem();
    FileArchive* reader = archives.OpenForRead(u"Data\\Ship.txt", false);
    ASSERT_NE(reader, nullptr);
    int32_t speed = 0;
    EXPECT_TRUE(reader->ReadInt(u"speed", speed));
    EXPECT_EQ(speed, 12);
    EXPECT_TRUE(archives.CloseRead(reader).ReadCleanly());

    FileArchive* writer = archives.OpenForWrite(u"Out/ship.bin", false, true);
    ASSERT_NE(writer, nullptr);
    writer->WriteInt(u"speed", speed);
    EXPECT_TRUE(archives.Close(writer));
    EXPECT_EQ(Text(memory.Find("Out/ship.bin")), std::string("BIN\n\x0C\0\0\0", 8));
    EXPECT_TRUE(FileExists(u"./Out/ship.bin"));
    EXPECT_EQ(GetFileSize(u"Out/ship.bin"), 8u);
    EXPECT_TRUE(FolderExists(u"Out"));

    // A writer that fails leaves the file it would replace as it was.
    OpenedFile* failed = OpenFile(u"Out/ship.bin", FileAccess::Write, FileMode::Binary);
    ASSERT_NE(failed, nullptr);
    WriteBytes(failed, "new", 3);
    AbandonFile(failed);
    TestKit::ReportCapture capture;
    EXPECT_FALSE(CloseFile(failed));
    EXPECT_EQ(GetFileSize(u"Out/ship.bin"), 8u);

    std::vector<FileInfo> listed;
    ListFiles(listed, u".", u"", false, true, true);
    std::vector<std::string> names;
    for (const FileInfo& info : listed)
        names.push_back(TestKit::Narrow(info.path.View()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"./Data/Ship.txt", "./Out/ship.bin"}));
}

TEST(MemoryFiles, TheDiskIsLeftAloneWhileTheyAreInUse)
{
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("disk.txt"), "on disk");
    {
        MemoryFiles memory;
        memory.Put(folder.File("Ship.txt"), Bytes("in memory"));
        TestKit::ReportCapture capture;
        EXPECT_FALSE(FileExists(folder.WideFile("disk.txt")));
        EXPECT_EQ(OpenFile(folder.WideFile("disk.txt"), FileAccess::Read, FileMode::Binary), nullptr);
        // Names are taken exactly: no folder is searched for another case.
        EXPECT_TRUE(FileExists(folder.WideFile("Ship.txt")));
        EXPECT_FALSE(FileExists(folder.WideFile("ship.txt")));

        OpenedFile* file = OpenFile(folder.WideFile("new.txt"), FileAccess::Write, FileMode::Binary);
        ASSERT_NE(file, nullptr);
        WriteBytes(file, "abc", 3);
        EXPECT_TRUE(CloseFile(file));
        EXPECT_EQ(Text(memory.Find(folder.File("new.txt"))), "abc");
    }
    EXPECT_FALSE(TestKit::PathExists(folder.File("new.txt")));
    EXPECT_FALSE(TestKit::PathExists(folder.File("Ship.txt")));
    EXPECT_TRUE(FileExists(folder.WideFile("disk.txt")));
}

} // namespace
} // namespace Tarv
