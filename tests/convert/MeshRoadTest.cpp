// `dravix mesh` from the outside: whole output files compared byte for byte.
//
// Fixtures (tests/data/media):
//   wedge-source.mesh  hand-written text: vertex colours, loose number forms,
//                      and cached lists that do not match the vertices
//   wedge.mesh         its canonical text: colours written as 0, six decimals,
//                      the cached lists rebuilt (one normal 60 degrees from
//                      BACK is in that list, one 70 degrees from UP is not)
//   wedge.bin.mesh     the same mesh in the binary encoding

#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace Tarv {
namespace {

using TestKit::ProcessResult;
using TestKit::Replaced;
using TestKit::RunDravix;
using TestKit::ScratchFolder;

std::string FixtureBytes(const std::string& name)
{
    return TestKit::ReadFileBytes(std::string(TEST_DATA_DIR) + "/media/" + name);
}

struct Conversion {
    std::string type;
    std::string source;
    std::vector<std::string> format;
    std::string expected;
};

TEST(MeshRoad, ConvertsBetweenTheEncodingsExactly)
{
    const std::vector<Conversion> cases = {
        {"mesh", "wedge-source.mesh", {"txt"}, "wedge.mesh"},
        {"mesh", "wedge.mesh", {"txt"}, "wedge.mesh"},
        {"mesh", "wedge.mesh", {"bin"}, "wedge.bin.mesh"},
        {"mesh", "wedge.bin.mesh", {"txt"}, "wedge.mesh"},
        {"mesh", "wedge.bin.mesh", {}, "wedge.bin.mesh"},
        {"MESH", "wedge.mesh", {"txt"}, "wedge.mesh"},
        // The format is compared exactly: these give binary.
        {"mesh", "wedge.mesh", {"TXT"}, "wedge.bin.mesh"},
        {"mesh", "wedge.bin.mesh", {"text"}, "wedge.bin.mesh"},
    };
    for (const Conversion& conversion : cases) {
        SCOPED_TRACE(conversion.type + " " + conversion.source + " -> " + conversion.expected);
        ScratchFolder folder;
        TestKit::WriteFileBytes(folder.File("in.mesh"), FixtureBytes(conversion.source));
        std::vector<std::string> arguments = {conversion.type, "in.mesh", "out.mesh"};
        arguments.insert(arguments.end(), conversion.format.begin(), conversion.format.end());
        const ProcessResult result = RunDravix(arguments, folder.Path());
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(TestKit::ReadFileBytes(folder.File("out.mesh")), FixtureBytes(conversion.expected));
    }
}

TEST(MeshRoad, TheExampleSurvivesTheRoundTrip)
{
    ScratchFolder folder;
    const std::string example = std::string(EXAMPLES_DIR) + "/cube.mesh";
    const std::string binary = std::filesystem::absolute(folder.File("cube.bin")).string();
    const std::string text = std::filesystem::absolute(folder.File("cube.txt")).string();
    ASSERT_EQ(RunDravix({"mesh", example, binary}).exitCode, 0);
    ASSERT_EQ(RunDravix({"mesh", binary, text, "txt"}).exitCode, 0);
    EXPECT_EQ(TestKit::ReadFileBytes(text), TestKit::ReadFileBytes(example));
    ASSERT_EQ(RunDravix({"mesh", binary, binary + "2"}).exitCode, 0);
    EXPECT_EQ(TestKit::ReadFileBytes(binary + "2"), TestKit::ReadFileBytes(binary));
}

TEST(MeshRoad, ANameThatIsNoFileIsLookedUpInTheMeshFolder)
{
    // The base name with ".mesh", whatever folder and extension were given;
    // the one line on standard error names the file converted.
    for (const std::string name : {"ship", "ship.mesh", "elsewhere/ship.bin", "elsewhere\\ship"}) {
        SCOPED_TRACE(name);
        ScratchFolder folder;
        std::filesystem::create_directory(folder.File("Mesh"));
        TestKit::WriteFileBytes(folder.File("Mesh/ship.mesh"), FixtureBytes("wedge.bin.mesh"));
        const ProcessResult result = RunDravix({"mesh", name, "out.mesh", "txt"}, folder.Path());
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.err,
                  "'" + name + "' does not exist: the data folder's mesh './Mesh/ship.mesh' is converted instead.\n");
        EXPECT_EQ(TestKit::ReadFileBytes(folder.File("out.mesh")), FixtureBytes("wedge.mesh"));
    }
}

struct BadSource {
    std::string name;
    std::string bytes;
    std::string report; // a part of what is reported
};

std::string Cut(const std::string& bytes, size_t length)
{
    return bytes.substr(0, length);
}

// The text up to and including the line that holds `part` (its line end too).
std::string TextThrough(const std::string& text, const std::string& part)
{
    return text.substr(0, text.find("\r\n", text.find(part)) + 2);
}

TEST(MeshRoad, ASourceThatCannotBeReadInFullWritesNothing)
{
    const std::string binary = FixtureBytes("wedge.bin.mesh");
    const std::string text = FixtureBytes("wedge.mesh");
    const std::string notConverted = "'in.mesh' was not converted: ";
    std::vector<BadSource> cases = {
        {"not an archive", "hello\n", "Could not detect if Archive File is Binary or Text: in.mesh"},
        {"empty", "", "Could not detect if Archive File is Binary or Text: in.mesh"},
        {"no mesh block", "\xEF\xBB\xBFTXT\r\nParticleSimulation\r\n", notConverted},
        // A count far beyond the data stops at the data's end.
        {"huge count",
         std::string("BIN\n\x01", 5) + std::string(28, '\0') + std::string("\0\0\0\0\0\0\0\0\xff\xff\xff\x7f", 12),
         "NumVertices is 2147483647 but only 0 could be read.\n"},
        {"negative count", Replaced(text, "NumTriangles 6", "NumTriangles -6"), "NumTriangles is negative"},
        {"text cut inside the vertices", TextThrough(text, "V1 -0.125"), "NumVertices is 6 but only 1 could be read.\n"},
        {"text cut after the triangle count", TextThrough(text, "NumTriangles"), "NumTriangles is 6 but only 0"},
        {"text cut inside a value", Cut(text, text.find("iMaterial 0") + 9), notConverted},
        {"text cut inside the cached lists", TextThrough(text, "DOWN"), notConverted},
        {"text without its last line", TextThrough(text, "FRONT 1"), notConverted},
    };
    // A binary file cut anywhere: in the header, a string, a vertex, a
    // triangle, the cached lists, or one byte short.
    for (const size_t length : {size_t{2}, size_t{4}, size_t{40}, size_t{100}, size_t{300}, size_t{600},
                                binary.size() - 30, binary.size() - 1}) {
        cases.push_back({"binary cut at " + std::to_string(length), Cut(binary, length), notConverted});
    }
    // The source is read in full before the format is looked at: the cases
    // ask for text and for the binary encoding (no format) in turn.
    for (size_t i = 0; i < cases.size(); ++i) {
        const BadSource& source = cases[i];
        SCOPED_TRACE(source.name);
        ScratchFolder folder;
        TestKit::WriteFileBytes(folder.File("in.mesh"), source.bytes);
        std::vector<std::string> arguments = {"mesh", "in.mesh", "out.mesh"};
        if (i % 2 == 1)
            arguments.push_back("txt");
        const ProcessResult result = RunDravix(arguments, folder.Path());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(source.report), std::string::npos) << result.err;
        EXPECT_EQ(TestKit::LastLine(result.err).rfind("'in.mesh' was not converted: ", 0), 0u) << result.err;
        EXPECT_FALSE(TestKit::PathExists(folder.File("out.mesh")));
    }
}

TEST(MeshRoad, AMissingSourceIsNamedAndLeavesTheDestinationAlone)
{
    ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("out.mesh"), "keep");
    const ProcessResult result = RunDravix({"mesh", "missing.mesh", "out.mesh"}, folder.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Failed to find data file 'missing.mesh'. (SubPath = Mesh)\n"
                          "Could not find Mesh: missing.mesh\n"
                          "'missing.mesh' was not converted: it does not exist.\n");
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("out.mesh")), "keep");
}

// What bears the name is what is read: a folder or a pipe is refused as on
// every road, even where the data folder holds a mesh of that name.
TEST(MeshRoad, ASourceThatIsNoRegularFileIsRefused)
{
    ScratchFolder folder;
    std::filesystem::create_directory(folder.File("Mesh"));
    TestKit::WriteFileBytes(folder.File("Mesh/ship.mesh"), FixtureBytes("wedge.bin.mesh"));
    std::filesystem::create_directory(folder.File("ship.mesh"));
    ASSERT_EQ(::mkfifo(folder.File("pipe.mesh").c_str(), 0600), 0);
    for (const std::string name : {"ship.mesh", "pipe.mesh"}) {
        SCOPED_TRACE(name);
        const ProcessResult result = RunDravix({"mesh", name, "out.mesh"}, folder.Path());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "Failed to Open File: '" + name + "' is not a regular file.\n"
                              "Could not detect if Archive File is Binary or Text: " + name + "\n"
                              "'" + name + "' was not converted: it is not a regular file.\n");
        EXPECT_FALSE(TestKit::PathExists(folder.File("out.mesh")));
    }
}

TEST(MeshRoad, AnUnwritableDestinationFails)
{
    ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("in.mesh"), FixtureBytes("wedge.mesh"));
    const ProcessResult result = RunDravix({"mesh", "in.mesh", "no-such-folder/out.mesh"}, folder.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Failed to Open File: 'no-such-folder/out.mesh'"), std::string::npos) << result.err;
    EXPECT_EQ(TestKit::LastLine(result.err),
              "'in.mesh' was not converted: 'no-such-folder/out.mesh' could not be written: No such file or "
              "directory.");
}

} // namespace
} // namespace Tarv
