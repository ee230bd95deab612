// What the converter does to the files it is given, through the dravix
// binary: it writes exactly the destination named, replaces what that name
// points at (following a symbolic link, writing into a pipe), reads only
// regular files, and leaves no temporary file behind whatever the name's
// length.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Tarv {
namespace {

namespace fs = std::filesystem;

using TestKit::ReadFileBytes;
using TestKit::RunDravix;
using TestKit::ScratchFolder;
using TestKit::WriteFileBytes;

const std::string kFleetSource = std::string(TEST_DATA_DIR) + "/entity/Fleet.entity";
const std::string kFleetBinaryBytes = ReadFileBytes(std::string(TEST_DATA_DIR) + "/entity/Fleet.bin");

std::vector<std::string> SortedEntries(const ScratchFolder& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A name that differs only in case is another file: the source and a
// neighbour stay as they are.
TEST(FileSafety, TheDestinationIsTheNameGivenExactly)
{
    ScratchFolder folder;
    WriteFileBytes(folder.File("fleet.entity"), ReadFileBytes(kFleetSource));
    WriteFileBytes(folder.File("other.bin"), "neighbour");
    for (const char* destination : {"FLEET.ENTITY", "OTHER.BIN"}) {
        SCOPED_TRACE(destination);
        const TestKit::ProcessResult result = RunDravix({"entity", "fleet.entity", destination}, folder.Path());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(ReadFileBytes(folder.File(destination)), kFleetBinaryBytes);
    }
    EXPECT_EQ(ReadFileBytes(folder.File("fleet.entity")), ReadFileBytes(kFleetSource));
    EXPECT_EQ(ReadFileBytes(folder.File("other.bin")), "neighbour");
    EXPECT_EQ(SortedEntries(folder), (std::vector<std::string>{"FLEET.ENTITY", "OTHER.BIN", "fleet.entity", "other.bin"}));
}

// A symbolic link stays a link and its target takes the output, whether or
// not the target exists yet.
TEST(FileSafety, ALinkedDestinationReplacesTheLinksTarget)
{
    ScratchFolder folder;
    fs::create_directory(folder.File("real"));
    WriteFileBytes(folder.File("real/old.bin"), "old");
    fs::create_symlink("real/old.bin", folder.File("link.bin"));
    fs::create_symlink("real/new.bin", folder.File("dangling.bin"));
    for (const char* link : {"link.bin", "dangling.bin"}) {
        SCOPED_TRACE(link);
        const TestKit::ProcessResult result = RunDravix({"entity", kFleetSource, link}, folder.Path());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_TRUE(fs::is_symlink(folder.File(link)));
        EXPECT_EQ(ReadFileBytes(folder.File(link)), kFleetBinaryBytes);
    }
    EXPECT_EQ(SortedEntries(folder), (std::vector<std::string>{"dangling.bin", "link.bin", "real"}));
    EXPECT_EQ(ReadFileBytes(folder.File("real/new.bin")), kFleetBinaryBytes);
}

// A destination that is not a regular file is written into, and stays
// what it is.
TEST(FileSafety, APipeDestinationIsWrittenInto)
{
    ScratchFolder folder;
    const std::string pipe = folder.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Open for reading first, so the converter's open does not wait and the
    // test cannot hang; the output is small enough to wait in the pipe.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const TestKit::ProcessResult result = RunDravix({"entity", kFleetSource, "pipe"}, folder.Path());
    std::string received(4096, '\0');
    const ssize_t got = ::read(reader, received.data(), received.size());
    ::close(reader);
    received.resize(got > 0 ? static_cast<size_t>(got) : 0);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(received, kFleetBinaryBytes);
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(SortedEntries(folder), std::vector<std::string>{"pipe"});
}

// A pipe as the source would hold the converter forever: it is refused at
// once, with the reason.
TEST(FileSafety, OnlyRegularFilesAreRead)
{
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("pipe.mesh").c_str(), 0600), 0);
    fs::create_directory(folder.File("folder.entity"));
    for (const auto& [type, source] : {std::pair{"mesh", "pipe.mesh"}, std::pair{"entity", "folder.entity"}}) {
        SCOPED_TRACE(source);
        const TestKit::ProcessResult result = RunDravix({type, source, "out"}, folder.Path());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("Failed to Open File: '" + std::string(source) + "' is not a regular file.\n"),
                  std::string::npos)
            << result.err;
        EXPECT_FALSE(TestKit::PathExists(folder.File("out")));
    }
}

// The temporary file is named after the destination, shortened so that it
// fits wherever the destination's name does.
TEST(FileSafety, TheLongestNamesCanBeWritten)
{
    ScratchFolder folder;
    for (const size_t length : {size_t{250}, size_t{255}}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        const TestKit::ProcessResult result = RunDravix({"entity", kFleetSource, name}, folder.Path());
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(ReadFileBytes(folder.File(name)), kFleetBinaryBytes);
    }
    EXPECT_EQ(SortedEntries(folder).size(), 2u);
}

} // namespace
} // namespace Tarv
