// Preloaded into the dravix binary by tests that must see the order of its
// file-system calls: each fsync and renameat is written to the file named
// by DRAVIX_CALL_LOG ("fsync <name>", "renameat <old> <new>", names without
// their folders), and a signal can be raised at a chosen call
// (DRAVIX_SIGNAL_AT_SYNC, DRAVIX_SIGNAL_AFTER_RENAME: its number).
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

template <class Function>
Function Next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name a descriptor was opened by.
std::string DescriptorName(int fd)
{
    char path[4096];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof(path) - 1);
    return length > 0 ? BaseName(std::string(path, static_cast<size_t>(length))) : "?";
}

void Log(const std::string& line)
{
    const char* log = std::getenv("DRAVIX_CALL_LOG");
    if (!log)
        return;
    const int fd = ::open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const std::string text = line + "\n";
    static_cast<void>(::write(fd, text.data(), text.size()));
    ::close(fd);
}

void RaiseFrom(const char* variable)
{
    if (const char* number = std::getenv(variable))
        ::raise(std::atoi(number));
}

} // namespace

extern "C" int fsync(int fd)
{
    Log("fsync " + DescriptorName(fd));
    RaiseFrom("DRAVIX_SIGNAL_AT_SYNC");
    return Next<int (*)(int)>("fsync")(fd);
}

extern "C" int renameat(int oldFolder, const char* oldName, int newFolder, const char* newName)
{
    const int result = Next<int (*)(int, const char*, int, const char*)>("renameat")(oldFolder, oldName, newFolder,
                                                                                     newName);
    Log("renameat " + BaseName(oldName) + " " + BaseName(newName));
    RaiseFrom("DRAVIX_SIGNAL_AFTER_RENAME");
    return result;
}
