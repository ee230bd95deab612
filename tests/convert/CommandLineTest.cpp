#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace Tarv {
namespace {

const std::string kUsage = "Usage: dravix type src dest [format]\n"
                           "\t-type can be mesh, particle, brushes, entity\n"
                           "\t-format can be txt, bin. defaults to bin\n";

TEST(CommandLine, TooFewArgumentsPrintTheUsage)
{
    const std::vector<std::vector<std::string>> cases = {{}, {"mesh"}, {"mesh", "a.mesh"}, {"bogus", "x"}};
    for (const auto& arguments : cases) {
        TestKit::ScratchFolder folder;
        const TestKit::ProcessResult result = TestKit::RunDravix(arguments, folder.Path());
        EXPECT_EQ(result.exitCode, 255);
        EXPECT_EQ(result.out, kUsage);
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    }
}

TEST(CommandLine, UnknownTypesAreNamed)
{
    for (const std::string type : {"Mesh", "Particle", "sound", "caf\xC3\xA9"}) {
        TestKit::ScratchFolder folder;
        const TestKit::ProcessResult result = TestKit::RunDravix({type, "a", "b"}, folder.Path());
        EXPECT_EQ(result.exitCode, 255);
        EXPECT_EQ(result.out, type + " is an unknown convert type");
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    }
}

TEST(CommandLine, AFailedConversionWritesNothingAndExitsOne)
{
    for (const std::string type : {"mesh", "MESH", "particle", "brushes", "entity"}) {
        TestKit::ScratchFolder folder;
        const TestKit::ProcessResult result = TestKit::RunDravix({type, "missing.src", "out.dst", "txt"}, folder.Path());
        EXPECT_EQ(result.exitCode, 1) << type;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err, "") << type;
        EXPECT_FALSE(TestKit::PathExists(folder.File("out.dst")));
    }
}

// A report that quotes a line of the source shows its control characters
// as text: a crafted file cannot send the terminal escape sequences.
TEST(CommandLine, ReportsShowControlCharactersAsText)
{
    TestKit::ScratchFolder folder;
    const std::string fleet = TestKit::ReadFileBytes(std::string(TEST_DATA_DIR) + "/entity/Fleet.entity");
    const std::string crafted = "\x1B]0;title\x07\rdefault\xC2\x9B" "2J"; // OSC, BEL, CR and CSI (U+009B)
    TestKit::WriteFileBytes(folder.File("crafted.entity"), TestKit::Replaced(fleet, "defaultCohesionRange", crafted));
    const TestKit::ProcessResult result = TestKit::RunDravix({"entity", "crafted.entity", "out"}, folder.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Line Contents:\\x1B]0;title\\x07\\rdefault\\u009B2J \"Far\"\n"), std::string::npos)
        << result.err;
    for (const char control : {'\x1B', '\x07', '\r'})
        EXPECT_EQ(result.err.find(control), std::string::npos) << static_cast<int>(control);
    EXPECT_EQ(result.err.find("\xC2\x9B"), std::string::npos);
}

} // namespace
} // namespace Tarv
