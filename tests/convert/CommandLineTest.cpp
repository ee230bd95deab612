/*
 * Runs the dravix converter as a separate process in a scratch folder and checks what a caller
 * sees: exit code, standard output, standard error and the files left behind. Mistakes in the
 * arguments themselves exit with 255 and are explained on standard output, while a conversion that
 * was started and failed exits with 1 and gives its reason in the last line of standard error.
 */
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Tarv {
namespace {

const std::string kUsage = "Usage: dravix type src dest [format]\n"
                           "\t-type can be mesh, particle, brushes, entity\n"
                           "\t-format can be txt, bin. defaults to bin\n";

TEST(CommandLine, TooFewArgumentsPrintTheUsage)
{
    // The last case has an unknown type but still gets the usage text, so the number of arguments
    // is checked before the type.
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
    // Mixed case is refused here, although the all-capitals "MESH" is accepted as a type in the
    // next test. The last name holds a two-byte UTF-8 character, which must come back unchanged.
    for (const std::string type : {"Mesh", "Particle", "sound", "caf\xC3\xA9"}) {
        TestKit::ScratchFolder folder;
        const TestKit::ProcessResult result = TestKit::RunDravix({type, "a", "b"}, folder.Path());
        EXPECT_EQ(result.exitCode, 255);
        EXPECT_EQ(result.out, type + " is an unknown convert type\n");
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
        // Only the last line is compared, which leaves room for other reports before it.
        EXPECT_EQ(TestKit::LastLine(result.err), "'missing.src' was not converted: it does not exist.") << type;
        EXPECT_FALSE(TestKit::PathExists(folder.File("out.dst")));
    }
}

// The last line says why a source could not be read, or a destination
// written, in the system's words where it has them.
TEST(CommandLine, TheLastLineGivesTheReason)
{
    const std::string fleet = std::string(TEST_DATA_DIR) + "/entity/Fleet.entity";
    TestKit::ScratchFolder folder;
    std::filesystem::create_directory(folder.File("folder"));
    TestKit::WriteFileBytes(folder.File("file"), "plain");
    // A copy of a source that converts, so that its permissions alone can make it fail.
    TestKit::WriteFileBytes(folder.File("locked.entity"), TestKit::ReadFileBytes(fleet));
    std::filesystem::create_directory(folder.File("locked"));
    // Each path breaks in a different place: a folder as source, a missing parent folder, a folder
    // as destination, and a plain file used as a parent. Not const, because the permission cases
    // are appended below.
    std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"entity", "folder", "out"}, "'folder' was not converted: it is not a regular file."},
        {{"entity", fleet, "nowhere/out"},
         "'" + fleet + "' was not converted: 'nowhere/out' could not be written: No such file or directory."},
        {{"entity", fleet, "folder"}, "'" + fleet + "' was not converted: 'folder' could not be written: Is a directory."},
        {{"entity", fleet, "file/out"},
         "'" + fleet + "' was not converted: 'file/out' could not be written: Not a directory."},
    };
    // Permissions hold only for a user other than root.
    if (::geteuid() != 0) {
        ::chmod(folder.File("locked.entity").c_str(), 0);
        ::chmod(folder.File("locked").c_str(), 0500);
        cases.push_back({{"entity", "locked.entity", "out"},
                         "'locked.entity' was not converted: it could not be opened: Permission denied."});
        // Mode 0500 lets the owner list and enter the folder but not create a file in it.
        cases.push_back({{"entity", fleet, "locked/out"},
                         "'" + fleet + "' was not converted: 'locked/out' could not be written: Permission denied."});
    }
    // EXPECT lets the loop run on after a mismatch, so the folder's mode is still restored
    // afterwards.
    for (const auto& [arguments, last] : cases) {
        SCOPED_TRACE(arguments[2]);
        const TestKit::ProcessResult result = TestKit::RunDravix(arguments, folder.Path());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(TestKit::LastLine(result.err), last);
    }
    ::chmod(folder.File("locked").c_str(), 0700);
}

// A report that quotes a line of the source shows its control characters
// as text: a crafted file cannot send the terminal escape sequences.
TEST(CommandLine, ReportsShowControlCharactersAsText)
{
    TestKit::ScratchFolder folder;
    const std::string fleet = TestKit::ReadFileBytes(std::string(TEST_DATA_DIR) + "/entity/Fleet.entity");
    // The literal is split after \x9B because a hex escape takes every hex digit that follows, and
    // the 2 would otherwise become part of it.
    const std::string crafted = "\x1B]0;title\x07\rdefault\xC2\x9B" "2J"; // OSC, BEL, CR and CSI (U+009B)
    // Spoiling a label makes the reader report the line where it expected that label, which brings
    // the crafted bytes into the error text.
    TestKit::WriteFileBytes(folder.File("crafted.entity"), TestKit::Replaced(fleet, "defaultCohesionRange", crafted));
    const TestKit::ProcessResult result = TestKit::RunDravix({"entity", "crafted.entity", "out"}, folder.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Line Contents:\\x1B]0;title\\x07\\rdefault\\u009B2J \"Far\"\n"), std::string::npos)
        << result.err;
    // Finding the escaped form does not rule out a raw copy elsewhere in the output, so each
    // control character is searched for as well. Line feed is not in the list, since the reports
    // end their own lines with it.
    for (const char control : {'\x1B', '\x07', '\r'})
        EXPECT_EQ(result.err.find(control), std::string::npos) << static_cast<int>(control);
    EXPECT_EQ(result.err.find("\xC2\x9B"), std::string::npos);
}

} // namespace
} // namespace Tarv
