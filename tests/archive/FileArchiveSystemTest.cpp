/*
 * Tests how archive files are recognised, opened and closed: the encoding comes from the start of
 * the file, the header is skipped before the first value, and closing tells how the read or write
 * went. Most tests put raw bytes into a scratch folder, open them through the shared
 * FileArchiveSystem, and compare values, captured reports and outcomes. An archive once opened has
 * to go back through Close or CloseRead, as several tests count the files or archives still open.
 */
#include "archive/ArchiveTesting.h"
#include "archive/CountedArrayField.h"
#include "files/OpenedFile.h"
#include "support/ArchiveSamples.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

// Four header bytes are asked for, so a shorter file is reported even where its kind is clear:
// "BIN" is binary, with 3 of 4 bytes read. In these cases "TXT" counts after a byte order mark or
// other words of the first line, but not on the second line and not in lower case.
TEST(FileArchiveSystem, DetectsTheEncodingFromTheStartOfTheFile)
{
    const struct {
        std::string bytes;
        int32_t kind;
        const char* shortHeader; // the one report of a header cut short
    } cases[] = {
        {"", kArchiveUndetected, "desired read bytes = 4, actual read bytes = 0."},
        {"TXT\r\nvalue 1\r\n", kArchiveText, nullptr},
        {"\xEF\xBB\xBFTXT\r\n", kArchiveText, nullptr},
        {"# a TXT file\r\n", kArchiveText, nullptr},
        {"BIN", kArchiveBinary, "desired read bytes = 4, actual read bytes = 3."}, // only three bytes are examined
        {"BINARY", kArchiveBinary, nullptr},
        {"BIX\nTXT\n", kArchiveUndetected, nullptr},
        {"txt\n", kArchiveUndetected, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        TestKit::ScratchFolder folder;
        TestKit::WriteFileBytes(folder.File("f"), c.bytes);
        TestKit::ReportCapture capture;
        EXPECT_EQ(GetFileArchiveSystem().DetectFormat(folder.WideFile("f")), c.kind);
        size_t reported = 0;
        // The comparison adds 0 or 1 for each message, so a report given twice fails as surely as
        // one left out.
        for (const std::u16string& message : capture.Messages())
            reported += message.find(u"Failed to Read File") != std::u16string::npos;
        EXPECT_EQ(reported, c.shortHeader ? 1u : 0u);
        if (c.shortHeader) {
            EXPECT_TRUE(capture.Contains(c.shortHeader)) << capture.Text();
        }
    }
}

TEST(FileArchiveSystem, OpenForReadRefusesMissingAndUnknownFiles)
{
    TestKit::ScratchFolder folder;
    TestKit::ReportCapture capture;
    EXPECT_EQ(GetFileArchiveSystem().OpenForRead(folder.WideFile("missing"), false), nullptr);
    const std::string path = folder.File("missing");
    EXPECT_EQ(capture.Text(),
              "Failed to Open File: '" + path + "'\nCould not detect if Archive File is Binary or Text: " + path);

    TestKit::WriteFileBytes(folder.File("empty"), "");
    capture.Clear();
    EXPECT_EQ(GetFileArchiveSystem().OpenForRead(folder.WideFile("empty"), false), nullptr);
    // Contains rather than the exact text, because an empty file also brings the report of a short
    // header, 0 bytes of 4.
    EXPECT_TRUE(capture.Contains("Could not detect if Archive File is Binary or Text: " + folder.File("empty")));
    EXPECT_EQ(OpenFileCount(), 0);
    EXPECT_EQ(GetFileArchiveSystem().OpenArchiveCount(), 0);
}

// OpenForRead opens a file once where it can; what it gives is what
// detecting the encoding and then opening the file in it gives: the same
// kind, the same reports (once for each look at the header, as before), the
// same first value after the header. Headers of a few bytes, or longer than
// the read buffer, take the two steps.
TEST(FileArchiveSystem, OneOpenReadsAsDetectingAndThenOpening)
{
    // Used once after the "TXT" and once before it, so the marker stands at the near end of a very
    // long first line in one case and at its far end in the other.
    const std::string longLine(70000, '-');
    const std::string cases[] = {
        "TXT\r\nvalue 3\r\n",
        "\xEF\xBB\xBFTXT\nvalue 3\n",
        "BIN\n\x03\x00\x00\x00",
        "BINARY\x03\x00",
        "TXT",
        "BI",
        "txt\r\nvalue 3\r\n",
        "TXT " + longLine + "\r\nvalue 3\r\n",
        "# " + longLine + " TXT\r\nvalue 3\r\n",
        "TXT \xFF\xFE\r\nvalue 3\r\n",
        "TXT\r\nvalue 3", // its value line without its end
    };
    TestKit::ScratchFolder folder;
    FileArchiveSystem& system = GetFileArchiveSystem();
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 12));
        TestKit::WriteFileBytes(folder.File("f"), bytes);
        // Accepts a null archive as well, giving kArchiveUndetected and 0, so a refused file is
        // compared in the same way as an opened one. Closing happens in here, while the capture is
        // running, so reports made on closing are compared too.
        const auto readFirst = [&system](FileArchive* archive, int32_t& kind) {
            int32_t value = 0;
            kind = archive ? (archive->IsBinary() ? kArchiveBinary : kArchiveText) : kArchiveUndetected;
            if (archive)
                archive->ReadInt(u"value", value);
            system.CloseRead(archive);
            return value;
        };
        TestKit::ReportCapture capture;
        const int32_t detected = system.DetectFormat(folder.WideFile("f"));
        FileArchive* twoSteps = nullptr;
        if (detected != kArchiveUndetected) {
            OpenedFile* file = OpenFile(folder.WideFile("f"), FileAccess::Read,
                                        detected == kArchiveBinary ? FileMode::Binary : FileMode::Text);
            // Has to come before the first read, which would otherwise find the header line where
            // it expects "value".
            system.SkipHeader(file);
            twoSteps = system.CreateArchive(detected, file, false);
        } else {
            // OpenForRead gives this message itself; the two steps have to add it for the captured
            // texts to be equal.
            PrintMessage(u"Could not detect if Archive File is Binary or Text: %s", folder.WideFile("f"));
        }
        int32_t twoStepsKind = 0;
        const int32_t twoStepsValue = readFirst(twoSteps, twoStepsKind);
        const std::string twoStepsReports = capture.Text();
        capture.Clear();
        int32_t oneOpenKind = 0;
        EXPECT_EQ(readFirst(system.OpenForRead(folder.WideFile("f"), false), oneOpenKind), twoStepsValue);
        EXPECT_EQ(oneOpenKind, twoStepsKind);
        EXPECT_EQ(capture.Text(), twoStepsReports);
        EXPECT_EQ(OpenFileCount(), 0);
    }
}

TEST(FileArchiveSystem, TheHeaderLineIsSkippedWhateverItHolds)
{
    TestKit::ScratchFolder folder;
    // The header is the whole first line: the 400 characters after the marker go with it, and
    // reading starts at "value 3".
    TestKit::WriteFileBytes(folder.File("t"), "TXT " + std::string(400, '-') + "\r\nvalue 3\r\n");
    FileArchive* archive = GetFileArchiveSystem().OpenForRead(folder.WideFile("t"), false);
    ASSERT_NE(archive, nullptr);
    int32_t value = 0;
    EXPECT_TRUE(archive->ReadInt(u"value", value));
    EXPECT_EQ(value, 3);
    EXPECT_TRUE(GetFileArchiveSystem().Close(archive));
}

TEST(FileArchiveSystem, CreateArchiveKnowsTwoKinds)
{
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("f"), "BIN\n");
    OpenedFile* file = OpenFile(folder.WideFile("f"), FileAccess::Read, FileMode::Binary);
    ASSERT_NE(file, nullptr);
    // A system of its own, so its count of open archives starts at 0 whatever the shared one
    // holds.
    FileArchiveSystem system;
    // 2 is neither known kind. The refused call leaves the file open and usable, as the same file
    // is given to CreateArchive again below.
    EXPECT_EQ(system.CreateArchive(2, file, false), nullptr);
    EXPECT_EQ(system.OpenArchiveCount(), 0);
    system.SkipHeader(file);
    FileArchive* archive = system.CreateArchive(kArchiveBinary, file, true);
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(system.OpenArchiveCount(), 1);
    EXPECT_TRUE(archive->ExactFloats());
    // The file holds nothing but its four header bytes, so once they are skipped the archive is
    // already at its end.
    EXPECT_TRUE(archive->AtEnd());
    EXPECT_TRUE(system.Close(archive));
    EXPECT_EQ(system.OpenArchiveCount(), 0);
    EXPECT_FALSE(system.Close(nullptr));
}

// A failed write leaves the destination as it was: an old file stays, and
// no new one appears.
TEST(FileArchiveSystem, CloseAbandonsAWriterThatFailed)
{
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("keep.txt"), "old contents");
    for (const char* name : {"keep.txt", "new.txt"}) {
        SCOPED_TRACE(name);
        TestKit::ReportCapture capture;
        FileArchive* archive = GetFileArchiveSystem().OpenForWrite(folder.WideFile(name), false, false);
        ASSERT_NE(archive, nullptr);
        archive->WriteInt(u"fine", 1);
        // The quotes inside the text are what this text writer cannot store. A good field follows,
        // so the failure has to be remembered until Close.
        archive->WriteString(u"quoted", u"a \"quote\"", 32);
        archive->WriteInt(u"later", 2);
        EXPECT_FALSE(GetFileArchiveSystem().Close(archive));
    }
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("keep.txt")), "old contents");
    EXPECT_FALSE(TestKit::PathExists(folder.File("new.txt")));
    EXPECT_EQ(OpenFileCount(), 0);
}

TEST(FileArchiveSystem, WritersStartWithTheirHeader)
{
    TestKit::ScratchFolder folder;
    // Both rounds use the same path, so the binary writer also has to replace the text file left
    // by the first round.
    for (const bool binary : {false, true}) {
        FileArchive* archive = GetFileArchiveSystem().OpenForWrite(folder.WideFile("h"), false, binary);
        ASSERT_NE(archive, nullptr);
        EXPECT_EQ(archive->IsBinary(), binary);
        EXPECT_TRUE(GetFileArchiveSystem().Close(archive));
        EXPECT_EQ(TestKit::ReadFileBytes(folder.File("h")), binary ? "BIN\n" : "\xEF\xBB\xBFTXT\r\n");
        EXPECT_EQ(GetFileArchiveSystem().DetectFormat(folder.WideFile("h")), binary ? kArchiveBinary : kArchiveText);
    }
    TestKit::ReportCapture capture;
    EXPECT_EQ(GetFileArchiveSystem().OpenForWrite(folder.WideFile("no/such/folder/x"), false, true), nullptr);
    EXPECT_TRUE(capture.Contains("Failed to Open File: '"));
}

// The one account of a finished read: what went wrong, and whether
// anything was left over. Blank lines at the end hold nothing.
TEST(FileArchiveSystem, CloseReadTellsWhatTheReadFound)
{
    struct Case {
        const char* name;
        std::string text;
        int32_t damageKind; // -1: none
        bool atEnd;
    };
    // A missing label does not use up the line it looked at: asked for "a", the read finds "count
    // 2", and the next read still gets that 2. This is why the case counts one damage and not two,
    // and ends at the end of the data.
    const Case cases[] = {
        {"every field", "TXT\r\na 1\r\ncount 2\r\n", -1, true},
        {"blank lines after", "TXT\r\na 1\r\ncount 2\r\n\r\n\t \r\n", -1, true},
        {"a missing label", "TXT\r\ncount 2\r\n", ReadDamage::MissingLabel, true},
        {"a negative count", "TXT\r\na 1\r\ncount -2\r\n", ReadDamage::UnreadableValue, true},
        {"an unreadable value", "TXT\r\na x\r\ncount 2\r\n", ReadDamage::UnreadableValue, true},
        {"a last line without its end", "TXT\r\na 1\r\ncount 2", -1, true}, // as many editors save it
        {"a value left over", "TXT\r\na 1\r\ncount 2\r\n\r\nb 3\r\n", -1, false},
    };
    TestKit::ScratchFolder folder;
    FileArchiveSystem& system = GetFileArchiveSystem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestKit::WriteFileBytes(folder.File("f"), c.text);
        TestKit::ReportCapture capture;
        FileArchive* archive = system.OpenForRead(folder.WideFile("f"), false);
        ASSERT_NE(archive, nullptr);
        int32_t a = 0;
        int32_t count = 0;
        archive->ReadInt(u"a", a);
        archive->ReadInt(u"count", count);
        // ReadInt takes -2 as a proper number; it is this check that records a negative count as
        // UnreadableValue.
        CheckArchivedCount(*archive, u"count", count, 10);
        const FileReadOutcome outcome = system.CloseRead(archive);
        EXPECT_TRUE(outcome.opened);
        // Damage in the data is counted apart from failure, so this stays false even for the
        // damaged cases.
        EXPECT_FALSE(outcome.failed);
        // Just one damage of the expected kind and none of the others; a damageKind of -1 matches
        // no kind, so all counts must be 0.
        for (int32_t kind = 0; kind < ReadDamage::kKindCount; ++kind)
            EXPECT_EQ(outcome.damage.Count(static_cast<ReadDamage::Kind>(kind)), kind == c.damageKind ? 1 : 0) << kind;
        EXPECT_EQ(outcome.atEnd, c.atEnd);
        // Needs both halves: the case with "b 3" left over has no damage, yet it is not whole.
        EXPECT_EQ(outcome.CleanAndWhole(), c.damageKind < 0 && c.atEnd);
    }
    EXPECT_FALSE(system.CloseRead(nullptr).opened);
}

} // namespace
} // namespace Tarv
