/*
 * Exercises opening, reading, writing, finding and listing files, on real files in scratch
 * folders. Written bytes stay away from the destination until CloseFile, which puts them in place
 * or, after a failure, drops them, so written content is compared only after closing. Text mode
 * writes a byte order mark and CRLF, and reading takes both away again. Where a report matters, a
 * ReportCapture is made before the call that causes it.
 */
#include "files/OpenedFile.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace Tarv {
namespace {

using TestKit::Narrow;
using TestKit::ReadFileBytes;
using TestKit::WriteFileBytes;

TEST(OpenedFile, MissingFileIsReportedAndNotListed)
{
    TestKit::ReportCapture capture;
    const int32_t before = OpenFileCount();
    EXPECT_EQ(OpenFile(u"no/such/file.txt", FileAccess::Read, FileMode::Binary), nullptr);
    EXPECT_EQ(capture.Text(), "Failed to Open File: 'no/such/file.txt'\n");
    EXPECT_EQ(OpenFileCount(), before);
}

TEST(OpenedFile, TextWritingUsesAMarkAndCrLf)
{
    TestKit::ScratchFolder folder;
    OpenedFile* file = OpenFile(folder.WideFile("t.txt"), FileAccess::Write, FileMode::Text);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(OpenFileCount(), 1);
    FilePrintf(file, u"TXT\n%s\t%d\n", u"caf\u00e9", 5);
    // Has to come before the bytes are read back, as the destination gets its content only here.
    EXPECT_TRUE(CloseFile(file));
    EXPECT_EQ(OpenFileCount(), 0);
    EXPECT_EQ(ReadFileBytes(folder.File("t.txt")), "\xEF\xBB\xBFTXT\r\ncaf\xC3\xA9\t5\r\n");
}

TEST(OpenedFile, ReadLineHandlesMarksLineEndsAndShortBuffers)
{
    TestKit::ScratchFolder folder;
    WriteFileBytes(folder.File("r.txt"), "\xEF\xBB\xBFone\r\ntwo\nlonger line\r\nend");
    TestKit::ReportCapture capture;
    OpenedFile* file = OpenFile(folder.WideFile("r.txt"), FileAccess::Read, FileMode::Text);
    ASSERT_NE(file, nullptr);
    // Room for seven units and the closing null.
    char16_t line[8];
    const TextBuffer buffer{line, 8};
    // ReadLine answers true when nothing is left to read, so false means that the buffer holds a
    // line or a piece of one.
    ASSERT_FALSE(ReadLine(buffer, file));
    EXPECT_EQ(std::u16string_view(line), u"one\n");
    ASSERT_FALSE(ReadLine(buffer, file));
    EXPECT_EQ(std::u16string_view(line), u"two\n");
    EXPECT_TRUE(capture.Messages().empty());
    // A line longer than the buffer is read in pieces, each reported.
    ASSERT_FALSE(ReadLine(buffer, file));
    // Seven units fill the buffer, and the next call goes on from there with the remaining five,
    // "line\n".
    EXPECT_EQ(std::u16string_view(line), u"longer ");
    EXPECT_TRUE(capture.Contains("Missing \\n in "));
    ASSERT_FALSE(ReadLine(buffer, file));
    EXPECT_EQ(std::u16string_view(line), u"line\n");
    capture.Clear();
    // The last line has no line end: read, reported, then the end.
    ASSERT_FALSE(ReadLine(buffer, file));
    EXPECT_EQ(std::u16string_view(line), u"end");
    EXPECT_EQ(capture.Messages().size(), 1u);
    EXPECT_TRUE(capture.Contains("to fix - put a newline at the end of this file."));
    EXPECT_TRUE(ReadLine(buffer, file));
    // At the end of the file the buffer is left as it was, so the previous line is still in it.
    // Callers must go by the result, not by the text.
    EXPECT_EQ(std::u16string_view(line), u"end");
    CloseFile(file);
}

TEST(OpenedFile, ReadLineDecodesUtf8AndKeepsSurrogatePairsWhole)
{
    TestKit::ScratchFolder folder;
    WriteFileBytes(folder.File("u.txt"), "ab\xF0\x9F\x98\x80\n\xFFz\n");
    TestKit::ReportCapture capture;
    OpenedFile* file = OpenFile(folder.WideFile("u.txt"), FileAccess::Read, FileMode::Text);
    ASSERT_NE(file, nullptr);
    // Three units and the null. The emoji takes two units, so after "ab" it waits whole for the
    // next call, where it and the line end make exactly three.
    char16_t line[4];
    ASSERT_FALSE(ReadLine(TextBuffer{line, 4}, file));
    EXPECT_EQ(std::u16string_view(line), u"ab"); // the pair does not fit beside them
    ASSERT_FALSE(ReadLine(TextBuffer{line, 4}, file));
    EXPECT_EQ(std::u16string_view(line), u"\U0001F600\n");
    ASSERT_FALSE(ReadLine(TextBuffer{line, 4}, file));
    // The byte FF can begin no UTF-8 sequence; it becomes one replacement character and reading
    // goes on with the z.
    EXPECT_EQ(std::u16string_view(line), u"\uFFFDz\n");
    CloseFile(file);
}

TEST(OpenedFile, AFailedWriteLeavesTheDestinationAlone)
{
    TestKit::ScratchFolder folder;
    WriteFileBytes(folder.File("keep.bin"), "original");
    OpenedFile* file = OpenFile(folder.WideFile("keep.bin"), FileAccess::Write, FileMode::Binary);
    ASSERT_NE(file, nullptr);
    WriteBytes(file, "new", 3);
    // Marks the write as failed but does not release the file: CloseFile is still needed, and
    // answers false.
    AbandonFile(file);
    TestKit::ReportCapture capture;
    EXPECT_FALSE(CloseFile(file));
    EXPECT_EQ(ReadFileBytes(folder.File("keep.bin")), "original");
    // Only keep.bin is in the folder, so the dropped write left no second file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    // Until it is closed, a new file does not appear at its destination.
    file = OpenFile(folder.WideFile("fresh.bin"), FileAccess::Write, FileMode::Binary);
    WriteBytes(file, "abc", 3);
    EXPECT_FALSE(TestKit::PathExists(folder.File("fresh.bin")));
    EXPECT_TRUE(CloseFile(file));
    EXPECT_EQ(ReadFileBytes(folder.File("fresh.bin")), "abc");
}

// A writer limited in size takes up to the limit; one more byte, written
// at once or past a full write buffer, fails it, and the destination is
// left alone.
TEST(OpenedFile, AWriterLimitedInSizeKeepsNothingPastTheLimit)
{
    TestKit::ScratchFolder folder;
    const std::string big(200000, 'x');
    struct Case {
        const char* name;
        size_t size;
        bool kept;
    };
    const Case cases[] = {{"at the limit", 100, true}, {"one byte more", 101, false}, {"far more", big.size(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Put back for each case, since a case that is kept replaces the content.
        WriteFileBytes(folder.File("limited.bin"), "original");
        OpenedFile* file = OpenFile(folder.WideFile("limited.bin"), FileAccess::Write, FileMode::Binary);
        ASSERT_NE(file, nullptr);
        LimitFileSize(file, 100);
        // Pieces of at most 1000 bytes: 100 and 101 go out in one call, 200000 in 200 calls, so
        // the last case also keeps writing long after the limit is passed.
        for (size_t at = 0; at < c.size; at += 1000)
            WriteBytes(file, big.data() + at, std::min<size_t>(1000, c.size - at));
        TestKit::ReportCapture capture;
        EXPECT_EQ(CloseFile(file), c.kept);
        EXPECT_EQ(ReadFileBytes(folder.File("limited.bin")), c.kept ? big.substr(0, c.size) : "original");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
    }
}

TEST(OpenedFile, NamesAreFoundWhateverTheirCaseAndSeparators)
{
    TestKit::ScratchFolder folder;
    std::filesystem::create_directories(folder.File("Mesh/Sub"));
    WriteFileBytes(folder.File("Mesh/Sub/Ship.MESH"), "x");
    const std::u16string authored = TestKit::Wide(folder.Path()) + u"\\mesh\\sub\\ship.mesh";
    EXPECT_TRUE(FileExists(authored));
    EXPECT_EQ(GetFileSize(authored), 1u);
    EXPECT_NE(GetLastWriteTime(authored), 0);
    EXPECT_EQ(GetLastWriteTime(u"missing.file"), 0);
    // A missing file has size 0 just like an empty one; FileExists tells them apart.
    EXPECT_EQ(GetFileSize(u"missing.file"), 0u);
    EXPECT_FALSE(FileExists(TestKit::Wide(folder.File("Mesh")))); // a folder is not a file
    OpenedFile* file = OpenFile(authored, FileAccess::Read, FileMode::Binary);
    ASSERT_NE(file, nullptr);
    CloseFile(file);

    // Beyond Latin too: Cyrillic and Greek names fold by their own pairs.
    WriteFileBytes(folder.File("Mesh/\xD0\x9A\xD0\xBE\xD1\x80\xCE\xB1\xCF\x82.mesh"), "y"); // Кор, alpha, final sigma
    // Every letter is asked for in its other case. The capital sigma has to match the final form
    // on disk, not just the ordinary small one.
    EXPECT_TRUE(FileExists(TestKit::Wide(folder.Path()) + u"/MESH/\u043a\u041e\u0420\u0391\u03a3.MESH"));
}

// The folder is searched only for a name that is not there as written: a
// name that exists is taken, even when another case of it sorts first.
TEST(OpenedFile, AnExactNameIsTakenBeforeItsOtherCases)
{
    TestKit::ScratchFolder folder;
    // Each file holds its own name, so the bytes read show which one was opened. This needs a file
    // system that keeps the three names apart.
    for (const char* name : {"SHIP.mesh", "Ship.mesh", "ship.mesh"})
        WriteFileBytes(folder.File(name), name);
    for (const char* name : {"ship.mesh", "Ship.mesh", "SHIP.mesh"}) {
        OpenedFile* file = OpenFile(folder.WideFile(name), FileAccess::Read, FileMode::Binary);
        ASSERT_NE(file, nullptr) << name;
        // Zeroed, and read one byte short of its size, so the text stays null-terminated for the
        // comparison.
        char read[16] = {};
        ReadBytes(file, read, sizeof(read) - 1);
        EXPECT_STREQ(read, name);
        CloseFile(file);
    }
}

TEST(OpenedFile, PathPieces)
{
    // Only a dot after the last separator starts an extension; the one in the folder b.c stays.
    EXPECT_EQ(RemoveExtension(u"a/b.c/file.mesh").View(), u"a/b.c/file");
    EXPECT_EQ(RemoveExtension(u"a/b.c/file").View(), u"a/b.c/file");
    EXPECT_EQ(FileNameOf(u"Mesh\\Ships\\Frigate.mesh").View(), u"Frigate.mesh");
    EXPECT_EQ(FileNameOf(u"plain").View(), u"plain");
}

TEST(OpenedFile, ListFilesWalksSubFoldersAndFiltersByExtension)
{
    TestKit::ScratchFolder folder;
    std::filesystem::create_directories(folder.File("deep/er"));
    WriteFileBytes(folder.File("a.save"), "12");
    WriteFileBytes(folder.File("deep/er/B.Save"), "345");
    WriteFileBytes(folder.File("deep/c.txt"), "6");
    WriteFileBytes(folder.File(".hidden"), "78");

    std::vector<FileInfo> saves;
    ListFiles(saves, TestKit::Wide(folder.Path()), u".SAVE", true, false, false);
    std::vector<std::string> names;
    for (const FileInfo& info : saves)
        names.push_back(Narrow(info.path.View()));
    // Sorted so that the order of the walk does not matter; "B" comes before "a" by byte value.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B", "a"}));

    std::vector<FileInfo> all;
    // An empty extension takes files of any kind, yet .hidden is still passed over. With these
    // flags the paths come back whole, folder and extension included.
    ListFiles(all, TestKit::Wide(folder.Path()), u"", false, true, true);
    names.clear();
    for (const FileInfo& info : all)
        names.push_back(Narrow(info.path.View()));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{folder.Path() + "/a.save", folder.Path() + "/deep/c.txt",
                                               folder.Path() + "/deep/er/B.Save"}));
    // One for each of the three listed files plus their 2, 3 and 1 bytes, 9 in all; the two bytes
    // of .hidden are not counted.
    EXPECT_EQ(FolderSizeSum(TestKit::Wide(folder.Path())), 3 + 2 + 3 + 1);
}

TEST(OpenedFile, PlayerEconomyFileNameShape)
{
    const std::string name = Narrow(PlayerEconomyFileName().View());
    // Checked first, because substr(22) throws on a shorter name. The 28 characters are 14 of
    // prefix, eight digits and six of extension.
    ASSERT_EQ(name.size(), std::string("PlayerEconomy-03031405.stats").size());
    EXPECT_EQ(name.substr(0, 14), "PlayerEconomy-");
    EXPECT_EQ(name.substr(22), ".stats");
    EXPECT_TRUE(std::all_of(name.begin() + 14, name.begin() + 22, [](char c) { return c >= '0' && c <= '9'; }));
}

} // namespace
} // namespace Tarv
