#include "platform/PlatformFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace Tarv {
namespace {

// Interrupted, terminated, hung up or quit while writing, a program leaves
// no temporary file beside the destination, and still ends by the signal.
TEST(PlatformFileDeathTest, AnInterruptedWriteLeavesNoTemporaryFile)
{
    TestKit::ScratchFolder folder;
    const std::string destination = folder.File("out.bin");
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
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
