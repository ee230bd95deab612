/*
 * Answers fixed or system-read facts; the program's size comes through /proc/self/exe, Linux's
 * link to the running executable.
 */
#include "platform/SystemInfo.h"

#include <filesystem>
#include <system_error>

namespace Tarv::Platform {

bool AreMouseButtonsSwapped()
{
    return false;
}

uint64_t ProgramFileSize()
{
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size("/proc/self/exe", error);
    return error ? 0 : static_cast<uint64_t>(size);
}

} // namespace Tarv::Platform
