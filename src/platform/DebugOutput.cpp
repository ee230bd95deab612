#include "platform/DebugOutput.h"

#include "foundation/text/Utf.h"

#include <cerrno>
#include <mutex>
#include <unistd.h>

namespace Tarv::Platform {

namespace {

std::mutex g_outputLock;

void WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

} // namespace

void WriteDebugOutput(std::u16string_view text)
{
    WriteStandardError(ToUtf8(text));
}

void WriteStandardOutput(std::string_view utf8)
{
    const std::lock_guard lock(g_outputLock);
    WriteAll(STDOUT_FILENO, utf8);
}

void WriteStandardError(std::string_view utf8)
{
    const std::lock_guard lock(g_outputLock);
    WriteAll(STDERR_FILENO, utf8);
}

} // namespace Tarv::Platform
