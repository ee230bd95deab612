#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace Tarv {
namespace {

const std::string kFixtures = std::string(TEST_DATA_DIR) + "/particles/";
const std::string kExample = std::string(EXAMPLES_DIR) + "/ShipExplosion.particle";

class ParticleRoad : public testing::Test {
protected:
    // Converts source into the scratch file `destination`; the process's result.
    TestKit::ProcessResult Convert(const std::string& source, const std::string& destination,
                                   const std::string& format = "")
    {
        std::vector<std::string> arguments = {"particle", source, Scratch(destination)};
        if (!format.empty())
            arguments.push_back(format);
        return TestKit::RunDravix(arguments, folder_.Path());
    }
    std::string Output(const std::string& name) const { return TestKit::ReadFileBytes(folder_.File(name)); }
    // The path of a scratch file as the converter, run in the scratch folder, sees it.
    std::string Scratch(const std::string& name) const { return std::filesystem::absolute(folder_.File(name)); }

    TestKit::ScratchFolder folder_;
};

// Canonical text survives text -> binary -> text byte for byte; binary ->
// binary is identical, and binary is the default format.
TEST_F(ParticleRoad, CanonicalFilesRoundTripExactly)
{
    for (const std::string& source :
         {kFixtures + "Defaults.particle", kFixtures + "UnknownTypes.expected.particle",
          kFixtures + "MissingLines.expected.particle", kExample}) {
        SCOPED_TRACE(source);
        const std::string text = TestKit::ReadFileBytes(source);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(Convert(source, "same.txt", "txt").exitCode, 0);
        EXPECT_EQ(Output("same.txt"), text);

        const TestKit::ProcessResult toBinary = Convert(source, "a.bin", "bin");
        EXPECT_EQ(toBinary.exitCode, 0);
        EXPECT_EQ(toBinary.err, "");
        EXPECT_EQ(Output("a.bin").substr(0, 4), "BIN\n");
        EXPECT_EQ(Convert(Scratch("a.bin"), "back.txt", "txt").exitCode, 0);
        EXPECT_EQ(Output("back.txt"), text);
        EXPECT_EQ(Convert(Scratch("a.bin"), "b.bin").exitCode, 0);
        EXPECT_EQ(Output("b.bin"), Output("a.bin"));
    }
}

// The binary of Defaults.particle with its first type name, "Sphere",
// changed to a name no class has.
std::string BinaryWithUnknownEmitterType(const std::string& binary)
{
    const std::string sphere("S\0p\0h\0e\0r\0e\0", 12);
    std::string patched = binary;
    const size_t at = patched.find(sphere);
    if (at != std::string::npos)
        patched.replace(at, sphere.size(), std::string("S\0p\0h\0a\0r\0e\0", 12));
    return patched;
}

// Nothing is written, and a destination already there is left alone.
TEST_F(ParticleRoad, UnreadableSourcesWriteNothingAndExitOne)
{
    ASSERT_EQ(Convert(kFixtures + "Defaults.particle", "good.bin").exitCode, 0);
    const std::string binary = Output("good.bin");
    struct Case {
        const char* name;
        std::string bytes; // none: the source is missing
        std::string report;
    };
    const Case cases[] = {
        {"missing", "", "Failed to Open File"},
        {"undetectable", "hello\r\n", "Could not detect if Archive File is Binary or Text"},
        {"no block", "\xEF\xBB\xBFTXT\r\nMeshData\r\n", "Label: ParticleSimulation\n"},
        {"unreadable value",
         "\xEF\xBB\xBFTXT\r\nParticleSimulation\r\n\tHasInfiniteLifeTime TRUE\r\n\tTotalLifeTime x\r\n",
         "Text FileArchive could not read the value."},
        {"cut short", binary.substr(0, binary.size() / 2), "Failed to Read File"},
        {"unknown binary type", BinaryWithUnknownEmitterType(binary),
         "Particle simulation EmitterType \"Sphare\" (entry 1) has no class, and its EmitterContents block cannot be "
         "skipped in this encoding; the file is not read further.\n"},
        // The engine reads these on (see the definition's tests); written
        // back, they would lose what is missing or skipped.
        {"missing lines", TestKit::ReadFileBytes(kFixtures + "MissingLines.particle"), "Label: BillboardAnchor\n"},
        {"unknown text types", TestKit::ReadFileBytes(kFixtures + "UnknownTypes.particle"),
         "' was not converted: reading it found 5 blocks of an unknown kind.\n"},
    };
    // The source is read in full before the format is looked at: the cases
    // ask for each encoding in turn.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string source = Scratch("source");
        std::filesystem::remove(source);
        if (!c.bytes.empty())
            TestKit::WriteFileBytes(source, c.bytes);
        TestKit::WriteFileBytes(folder_.File("out"), "keep");
        const TestKit::ProcessResult result = Convert(source, "out", i % 2 ? "bin" : "txt");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.report), std::string::npos) << result.err;
        EXPECT_EQ(TestKit::LastLine(result.err).rfind("'" + source + "' was not converted: ", 0), 0u) << result.err;
        EXPECT_EQ(Output("out"), "keep");
    }
}

} // namespace
} // namespace Tarv
