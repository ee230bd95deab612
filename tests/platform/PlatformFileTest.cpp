#include "platform/PlatformFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace Tarv {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Interrupted, terminated, hung up or quit while writing, a program leaves
// no temporary file beside the destination, and still ends by the signal.
TEST(PlatformFileDeathTest, AnInterruptedWriteLeavesNoTemporaryFile)
{
    // Started as a shell's background job, the tests would ignore SIGINT
    // and SIGQUIT, which a program leaves ignored; this is a program that
    // did not.
    for (const int signal : kEndingSignals)
        std::signal(signal, SIG_DFL);
    TestKit::ScratchFolder folder;
    const std::string destination = folder.File("out.bin");
    for (const int signal : kEndingSignals) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                const std::unique_ptr<Platform::PlatformFile> file = Platform::PlatformFile::OpenForWrite(destination);
                if (!file || !file->Write("abc", 3))
                    std::_Exit(2);
                std::raise(signal);
                std::_Exit(3);
            },
            testing::KilledBySignal(signal), "");
        EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
    }
}

} // namespace
} // namespace Tarv
