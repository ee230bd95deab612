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

} // namespace
} // namespace Tarv
