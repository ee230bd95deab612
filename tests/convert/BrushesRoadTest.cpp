#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <iterator>

namespace Tarv {
namespace {

using TestKit::ProcessResult;
using TestKit::ReadFileBytes;
using TestKit::RunDravix;
using TestKit::ScratchFolder;

std::string Fixture(std::string_view name)
{
    return std::string(TEST_DATA_DIR) + "/media/" + std::string(name);
}

// Copies a file into the scratch folder, where dravix runs.
void CopyInto(const ScratchFolder& folder, const std::string& from, std::string_view name)
{
    std::filesystem::copy_file(from, folder.File(name));
}

std::vector<std::string> FolderEntries(const ScratchFolder& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Little-endian binary brushes files, built field by field.
class BinaryBytes {
public:
    BinaryBytes() : bytes_("BIN\n") {}
    BinaryBytes& Bool(bool value)
    {
        bytes_ += static_cast<char>(value ? 1 : 0);
        return *this;
    }
    BinaryBytes& Int(int32_t value)
    {
        const auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            bytes_ += static_cast<char>((bits >> shift) & 0xFF);
        return *this;
    }
    BinaryBytes& String(std::u16string_view text)
    {
        Int(static_cast<int32_t>(text.size()));
        for (const char16_t unit : text) {
            bytes_ += static_cast<char>(unit & 0xFF);
            bytes_ += static_cast<char>(unit >> 8);
        }
        return *this;
    }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// The canonical text of a brushes file survives every road through the
// converter byte for byte: text -> binary -> text, text -> text and
// binary -> binary.
TEST(BrushesRoad, CanonicalFilesRoundTripExactly)
{
    const std::string sources[] = {Fixture("AllKinds.brushes"), Fixture("Empty.brushes"),
                                   std::string(EXAMPLES_DIR) + "/Interface.brushes"};
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        ScratchFolder folder;
        CopyInto(folder, source, "source.brushes");
        const std::string original = ReadFileBytes(source);
        const std::vector<std::vector<std::string>> steps = {
            {"brushes", "source.brushes", "first.bin"},
            {"brushes", "first.bin", "back.brushes", "txt"},
            {"brushes", "source.brushes", "text.brushes", "txt"},
            {"brushes", "first.bin", "second.bin", "bin"},
        };
        for (const auto& step : steps) {
            const ProcessResult result = RunDravix(step, folder.Path());
            EXPECT_EQ(result.exitCode, 0) << step[2];
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, "");
        }
        EXPECT_EQ(ReadFileBytes(folder.File("back.brushes")), original);
        EXPECT_EQ(ReadFileBytes(folder.File("text.brushes")), original);
        EXPECT_EQ(ReadFileBytes(folder.File("second.bin")), ReadFileBytes(folder.File("first.bin")));
    }
}

// The content kind is derived from the data on writing: equal states
// collapse to one image, zero margins are left out, "Invalid" and unknown
// names read as one shared image (only the unknown one is reported).
TEST(BrushesRoad, ContentIsWrittenInTheFormItsDataNeeds)
{
    ScratchFolder folder;
    CopyInto(folder, Fixture("Rederived.brushes"), "source.brushes");
    const ProcessResult result = RunDravix({"brushes", "source.brushes", "out.brushes", "txt"}, folder.Path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "Failed to convert 'Fancy' to an enum value.\n");
    EXPECT_EQ(ReadFileBytes(folder.File("out.brushes")), ReadFileBytes(Fixture("Rederived.expected.brushes")));
}

TEST(BrushesRoad, BinaryHoldsTheFieldsInOrder)
{
    ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("small.brushes"), "\xEF\xBB\xBFTXT\r\n"
                                                          "onlyLoadOnDemand TRUE\r\n"
                                                          "brushCount 1\r\n"
                                                          "brush\r\n"
                                                          "\tname \"A\"\r\n"
                                                          "\tcontent \"Simple\"\r\n"
                                                          "\tfileName \"t.tga\"\r\n"
                                                          "\tpixelBox [ 1 , 2 , 3 , 4 ]\r\n");
    const ProcessResult result = RunDravix({"brushes", "small.brushes", "small.bin"}, folder.Path());
    EXPECT_EQ(result.exitCode, 0);
    const std::string expected = BinaryBytes()
                                     .Bool(true) // onlyLoadOnDemand
                                     .Int(1)     // brushCount
                                     .String(u"A")
                                     .String(u"Simple")
                                     .String(u"t.tga")
                                     .Int(1) // pixelBox: left, top, right, bottom
                                     .Int(2)
                                     .Int(4)
                                     .Int(6)
                                     .Bytes();
    EXPECT_EQ(ReadFileBytes(folder.File("small.bin")), expected);
}

// A source that cannot be read whole is not converted: exit status 1, the
// reason on standard error, and an existing destination left as it was.
TEST(BrushesRoad, DamagedOrMissingSourcesWriteNothing)
{
    ScratchFolder binaries;
    ASSERT_EQ(RunDravix({"brushes", Fixture("AllKinds.brushes"), binaries.File("all.bin")}).exitCode, 0);
    const std::string whole = ReadFileBytes(binaries.File("all.bin"));

    struct Case {
        std::string name;
        std::string bytes; // empty: no source file at all
        std::string report;
    };
    const Case cases[] = {
        {"missing", "", "Failed to Open File: 'source'"},
        {"no header", "hello\r\n", "Could not detect if Archive File is Binary or Text: source"},
        {"fewer blocks than the count", ReadFileBytes(Fixture("FewerBlocks.brushes")),
         "brushCount is 3 but only 2 could be read.\n"},
        {"a block cut short", ReadFileBytes(Fixture("CutInBlock.brushes")), "Label: pixelBox"},
        {"fields that do not fit the content", ReadFileBytes(Fixture("WrongFields.brushes")), "Label: fileName"},
        {"a negative count", ReadFileBytes(Fixture("NegativeCount.brushes")), "brushCount is negative"},
        {"binary cut in half", whole.substr(0, whole.size() / 2), "Failed to Read File 'source'"},
        {"binary without its last byte", whole.substr(0, whole.size() - 1), "Failed to Read File 'source'"},
        {"binary with a count it does not hold", BinaryBytes().Bool(false).Int(0x7FFFFFFF).Bytes(),
         "brushCount is 2147483647 but only 0 could be read.\n"},
    };
    // The source is read in full before the format is looked at: the cases
    // ask for each encoding in turn.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        if (!c.bytes.empty())
            TestKit::WriteFileBytes(folder.File("source"), c.bytes);
        TestKit::WriteFileBytes(folder.File("dest"), "keep me");
        const std::vector<std::string> before = FolderEntries(folder);
        const ProcessResult result = RunDravix({"brushes", "source", "dest", i % 2 ? "bin" : "txt"}, folder.Path());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(c.report), std::string::npos) << result.err;
        EXPECT_EQ(TestKit::LastLine(result.err).rfind("'source' was not converted: ", 0), 0u) << result.err;
        EXPECT_EQ(ReadFileBytes(folder.File("dest")), "keep me");
        EXPECT_EQ(FolderEntries(folder), before);
    }
}

// What the text encoding cannot carry, or a destination that cannot be
// created, fails the conversion instead of writing a damaged file.
TEST(BrushesRoad, UnwritableDestinationsFail)
{
    ScratchFolder folder;
    const std::string quoted = BinaryBytes()
                                   .Bool(false)
                                   .Int(1)
                                   .String(u"say \"hi\"")
                                   .String(u"Simple")
                                   .String(u"t.tga")
                                   .Int(0)
                                   .Int(0)
                                   .Int(1)
                                   .Int(1)
                                   .Bytes();
    TestKit::WriteFileBytes(folder.File("quoted.bin"), quoted);
    ProcessResult result = RunDravix({"brushes", "quoted.bin", "quoted.brushes", "txt"}, folder.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("cannot write a string holding a double quote"), std::string::npos) << result.err;
    EXPECT_FALSE(TestKit::PathExists(folder.File("quoted.brushes")));

    // The same file converts to binary, which carries any text.
    result = RunDravix({"brushes", "quoted.bin", "copy.bin"}, folder.Path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(ReadFileBytes(folder.File("copy.bin")), quoted);

    result = RunDravix({"brushes", "quoted.bin", "no/such/folder/out.bin"}, folder.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Failed to Open File: 'no/such/folder/out.bin'"), std::string::npos) << result.err;
}

// A source path that does not fit the brush set's path is refused rather
// than cut to the name of some other file.
TEST(BrushesRoad, OverlongSourcePathsAreRefused)
{
    ScratchFolder folder;
    const std::string level(100, 'd');
    const std::string relative = level + "/" + level + "/" + level + "/x.brushes";
    std::filesystem::create_directories(folder.File(level + "/" + level + "/" + level));
    CopyInto(folder, Fixture("AllKinds.brushes"), relative);
    const ProcessResult result = RunDravix({"brushes", relative, "out.bin"}, folder.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("The brushes file path is too long (312 characters, at most 255)"), std::string::npos)
        << result.err;
    EXPECT_FALSE(TestKit::PathExists(folder.File("out.bin")));
}

} // namespace
} // namespace Tarv
