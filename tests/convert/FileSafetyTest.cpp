// What the converter does to the files it is given, through the dravix
// binary: it writes exactly the destination named, replaces what that name
// points at (following a symbolic link, writing into a pipe), reads only
// regular files, and leaves no temporary file behind whatever the name's
// length. Whatever stops the write (a pipe without a reader or whose reader
// goes away, the file-size limit, a hang-up or quit signal) ends in exit
// status 1 with the last line saying why, or in the signal itself, and
// never leaves a temporary file; the file is on the disk before it takes
// its name; and a stream named by /dev/stdout, /dev/stderr or /dev/fd/N is
// written into as it was opened.
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

namespace fs = std::filesystem;

using TestKit::ProcessResult;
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

// Names reach the file system byte for byte: one that is not UTF-8 cannot
// be held in the program's text, so it is refused rather than replaced by
// the name its U+FFFD replacement spells, and no name given as text finds a
// file whose name is not UTF-8.
TEST(FileSafety, NamesThatAreNotUtf8AreRefused)
{
    ScratchFolder folder;
    const std::string replacement = "a\xEF\xBF\xBD"; // "a" and U+FFFD
    WriteFileBytes(folder.File(replacement), "neighbour");
    WriteFileBytes(folder.File("fleet.entity"), ReadFileBytes(kFleetSource));
    WriteFileBytes(folder.File("b\xFE.entity"), ReadFileBytes(kFleetSource));
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"entity", "fleet.entity", "a\xFE"},
         "'fleet.entity' was not converted: the destination name 'a\\xFE' is not valid UTF-8, so nothing can be "
         "written by exactly that name."},
        {{"entity", "b\xFE.entity", "out"},
         "'b\\xFE.entity' was not converted: its name is not valid UTF-8, so it cannot be read by exactly that name."},
        {{"entity", "B\xEF\xBF\xBD.entity", "out"},
         "'B\xEF\xBF\xBD.entity' was not converted: it does not exist."},
    };
    for (const auto& [arguments, last] : cases) {
        const TestKit::ProcessResult result = RunDravix(arguments, folder.Path());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(TestKit::LastLine(result.err), last);
    }
    EXPECT_EQ(ReadFileBytes(folder.File(replacement)), "neighbour");
    EXPECT_EQ(SortedEntries(folder), (std::vector<std::string>{replacement, "b\xFE.entity", "fleet.entity"}));

    // UTF-8 names beyond ASCII are used as they are.
    const TestKit::ProcessResult result = RunDravix({"entity", "fleet.entity", "fl\xC3\xA8te"}, folder.Path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(folder.File("fl\xC3\xA8te")), kFleetBinaryBytes);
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

std::string NotWritten(const std::string& destination, const std::string& why)
{
    return "'" + kFleetSource + "' was not converted: '" + destination + "' could not be written: " + why + ".";
}

// Nothing reads the pipe: the converter gives up after a while instead of
// waiting for ever, and the pipe stays a pipe.
TEST(WriteFailure, APipeWithoutAReaderIsGivenUp)
{
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0600), 0);
    const ProcessResult result = RunDravix({"entity", kFleetSource, "pipe"}, folder.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(TestKit::LastLine(result.err),
              NotWritten("pipe", "no process opened the pipe for reading within 2 seconds"));
    EXPECT_TRUE(fs::is_fifo(folder.File("pipe")));
    EXPECT_EQ(SortedEntries(folder), std::vector<std::string>{"pipe"});
}

// A reader that comes a moment after the converter is waited for.
TEST(WriteFailure, APipesReaderMayComeLate)
{
    ScratchFolder folder;
    const std::string pipe = folder.File("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        received = ReadFileBytes(pipe);
    });
    const ProcessResult result = RunDravix({"entity", kFleetSource, "pipe"}, folder.Path());
    reader.join();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(received, kFleetBinaryBytes);
}

// A reader that has gone: the write fails as an error, not by SIGPIPE.
TEST(WriteFailure, APipeWhoseReaderHasGoneFailsTheConversion)
{
    ScratchFolder folder;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    const ProcessResult result = RunDravix({"entity", kFleetSource, "/dev/stdout"}, folder.Path(),
                                           [&] { ::dup2(ends[1], STDOUT_FILENO); });
    ::close(ends[1]);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(TestKit::LastLine(result.err), NotWritten("/dev/stdout", "Broken pipe"));
    EXPECT_TRUE(SortedEntries(folder).empty());
}

// The file-size limit: the write fails as an error, not by SIGXFSZ, and the
// temporary file is removed.
TEST(WriteFailure, TheFileSizeLimitFailsTheConversion)
{
    ScratchFolder folder;
    const std::string source = std::string(EXAMPLES_DIR) + "/PlayerThalyn.entity";
    const ProcessResult result = RunDravix({"entity", source, "out", "txt"}, folder.Path(), [] {
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(TestKit::LastLine(result.err),
              "'" + source + "' was not converted: 'out' could not be written: File too large.");
    EXPECT_TRUE(SortedEntries(folder).empty());
}

// The temporary file is synced before it takes the destination's name, and
// the folder after.
TEST(WriteFailure, TheFileIsOnTheDiskBeforeItTakesItsName)
{
    ScratchFolder folder;
    const std::string log = fs::absolute(folder.File("calls")).string();
    fs::create_directory(folder.File("into"));
    const ProcessResult result = RunDravix({"entity", kFleetSource, "into/out.bin"}, folder.Path(), [&] {
        ::setenv("LD_PRELOAD", DRAVIX_CALL_LOG_LIBRARY, 1);
        ::setenv("DRAVIX_CALL_LOG", log.c_str(), 1);
    });
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(ReadFileBytes(folder.File("into/out.bin")), kFleetBinaryBytes);
    const std::string calls = ReadFileBytes(log);
    const std::string temporary = "out.bin.tmp-";
    const size_t synced = calls.find("fsync " + temporary);
    const size_t renamed = calls.find("renameat " + temporary);
    const size_t folderSynced = calls.find("fsync into\n");
    EXPECT_NE(synced, std::string::npos) << calls;
    EXPECT_NE(folderSynced, std::string::npos) << calls;
    EXPECT_LT(synced, renamed) << calls;
    EXPECT_LT(renamed, folderSynced) << calls;
}

// Every ending signal removes the temporary file and still ends the
// program; one that lands once the destination has its name does not turn
// the conversion into a failure.
TEST(WriteFailure, SignalsLeaveNoTemporaryFileAndNoFalseFailure)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);
        ScratchFolder folder;
        const std::string number = std::to_string(signal);
        const ProcessResult during = RunDravix({"entity", kFleetSource, "out"}, folder.Path(), [&] {
            ::setenv("LD_PRELOAD", DRAVIX_CALL_LOG_LIBRARY, 1);
            ::setenv("DRAVIX_SIGNAL_AT_SYNC", number.c_str(), 1);
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
        });
        EXPECT_EQ(during.signal, signal);
        EXPECT_TRUE(SortedEntries(folder).empty());

        const ProcessResult after = RunDravix({"entity", kFleetSource, "out"}, folder.Path(), [&] {
            ::setenv("LD_PRELOAD", DRAVIX_CALL_LOG_LIBRARY, 1);
            ::setenv("DRAVIX_SIGNAL_AFTER_RENAME", number.c_str(), 1);
        });
        EXPECT_EQ(after.signal, 0);
        EXPECT_EQ(after.exitCode, 0) << after.err;
        EXPECT_EQ(ReadFileBytes(folder.File("out")), kFleetBinaryBytes);
        EXPECT_EQ(SortedEntries(folder), std::vector<std::string>{"out"});
    }
}

// The names of streams already open are written into as opened: a stream
// the shell opened for appending keeps what it held, and a pipe takes the
// output.
TEST(WriteFailure, StreamNamesAreWrittenIntoAsOpened)
{
    for (const auto& [name, fd] : {std::pair{"/dev/stdout", 1}, std::pair{"/dev/stderr", 2},
                                   std::pair{"/dev/fd/5", 5}, std::pair{"/proc/self/fd/5", 5}}) {
        SCOPED_TRACE(name);
        ScratchFolder folder;
        const std::string log = fs::absolute(folder.File("log")).string();
        TestKit::WriteFileBytes(log, "kept\n");
        const ProcessResult result = RunDravix({"entity", kFleetSource, name}, folder.Path(), [&, fd = fd] {
            const int appending = ::open(log.c_str(), O_WRONLY | O_APPEND);
            ::dup2(appending, fd);
        });
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(ReadFileBytes(log), "kept\n" + kFleetBinaryBytes);
        EXPECT_EQ(SortedEntries(folder), std::vector<std::string>{"log"});
    }

    ScratchFolder folder;
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const ProcessResult result = RunDravix({"entity", kFleetSource, "/dev/stdout"}, folder.Path(),
                                           [&] { ::dup2(ends[1], STDOUT_FILENO); });
    ::close(ends[1]);
    std::string received(4096, '\0');
    const ssize_t got = ::read(ends[0], received.data(), received.size());
    ::close(ends[0]);
    received.resize(got > 0 ? static_cast<size_t>(got) : 0);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(received, kFleetBinaryBytes);
}

} // namespace
} // namespace Tarv
