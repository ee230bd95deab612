/*
 * Turns the program's paths into native ones and runs file operations on them, either on the disk
 * or on the active in-memory files. The operations that touch files ask for the memory files first
 * and leave the disk alone when they are active. Case is resolved only while a path is converted;
 * the operations take the native path exactly as they are given it. Failures come back as false,
 * an empty list or a status that does not exist.
 */
#include "platform/FileSystem.h"

#include "foundation/text/Utf.h"
#include "foundation/text/WideString.h"
#include "platform/MemoryFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarv::Platform {

namespace {

bool Exists(const std::string& path)
{
    struct stat info {};
    // lstat makes a dangling link count as an existing name, although StatPath, which follows
    // links, reports it as missing.
    return ::lstat(path.c_str(), &info) == 0 || ::stat(path.c_str(), &info) == 0;
}

std::string FindNoCase(const std::string& folder, const std::string& name)
{
    const std::u16string wanted = FromUtf8(name);
    for (const DirectoryEntry& entry : ListDirectory(folder.empty() ? "." : folder)) {
        // A name that is not UTF-8 would be compared as its U+FFFD
        // replacement: no name given as text can mean it.
        const std::u16string text = FromUtf8(entry.name);
        // The first match wins. The listing is sorted by bytes, so with both "Map.dat" and
        // "map.dat" present, "MAP.DAT" finds "Map.dat".
        if (ToUtf8(text) == entry.name && EqualsNoCase(std::u16string_view(text), std::u16string_view(wanted)))
            return entry.name;
    }
    return name;
}

} // namespace

std::string NativePath(std::u16string_view path)
{
    return ResolveCase(ExactNativePath(path));
}

std::string ExactNativePath(std::u16string_view path)
{
    std::string native = ToUtf8(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

std::string ResolveCase(const std::string& path)
{
    if (path.empty() || ActiveMemoryFiles() || Exists(path))
        return path;
    std::string resolved;
    size_t start = 0;
    if (path[0] == '/') {
        resolved = "/";
        start = 1;
    }
    bool lost = false; // once a component exists in no case, keep the rest as given
    // Each pass copies one component and the slash after it, so doubled and trailing slashes
    // survive. With "data/maps" on disk, "Data/MAPS/new.txt" becomes "data/maps/new.txt".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        std::string part = path.substr(start, end - start);
        if (!part.empty()) {
            if (!lost && part != "." && part != "..") {
                if (!Exists(resolved + part)) {
                    part = FindNoCase(resolved, part);
                    // FindNoCase hands the same name back when nothing matches, so only a second
                    // check tells whether the component was found.
                    lost = !Exists(resolved + part);
                }
            }
            resolved += part;
        }
        if (end < path.size())
            resolved += '/';
        start = end + 1;
    }
    return resolved;
}

namespace {

int64_t ToFileTime(const struct timespec& time)
{
    constexpr int64_t kUnixEpochInFileTime = 116444736000000000;
    // One second and 500 nanoseconds after the Unix epoch adds 10000000 + 5 units.
    return kUnixEpochInFileTime + static_cast<int64_t>(time.tv_sec) * 10000000 +
           static_cast<int64_t>(time.tv_nsec) / 100;
}

} // namespace

int64_t FileTimeNow()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return ToFileTime(now);
}

FileStatus StatPath(const std::string& nativePath)
{
    FileStatus status;
    if (const MemoryFiles* memory = ActiveMemoryFiles()) {
        const std::vector<uint8_t>* file = memory->Find(nativePath);
        // A file takes precedence over a folder of the same path. The write time stays 0 for
        // memory files.
        status.directory = !file && memory->IsFolder(nativePath);
        status.exists = file || status.directory;
        status.regular = file;
        status.size = file ? file->size() : 0;
        return status;
    }
    struct stat info {};
    if (::stat(nativePath.c_str(), &info) != 0)
        return status;
    status.exists = true;
    status.directory = S_ISDIR(info.st_mode);
    status.regular = S_ISREG(info.st_mode);
    status.size = static_cast<uint64_t>(info.st_size);
    status.lastWriteTime = ToFileTime(info.st_mtim);
    return status;
}

bool MakeDirectory(const std::string& nativePath)
{
    if (ActiveMemoryFiles())
        return true; // folders there are only the paths of their files
    // An existing name is not enough: a plain file there also gives EEXIST, so the status decides.
    if (::mkdir(nativePath.c_str(), 0777) == 0 || errno == EEXIST)
        return StatPath(nativePath).directory;
    return false;
}

bool MakeDirectories(const std::string& nativePath)
{
    // For "/a/b/c" this makes "/a" and "/a/b", then the last call makes the whole path. Results on
    // the way are ignored, since a level that is really missing makes the last call fail.
    for (size_t slash = nativePath.find('/', 1); slash != std::string::npos; slash = nativePath.find('/', slash + 1))
        MakeDirectory(nativePath.substr(0, slash));
    return MakeDirectory(nativePath);
}

bool RemoveFile(const std::string& nativePath)
{
    if (MemoryFiles* memory = ActiveMemoryFiles())
        return memory->Remove(nativePath);
    return ::unlink(nativePath.c_str()) == 0;
}

std::vector<DirectoryEntry> ListDirectory(const std::string& nativePath)
{
    std::vector<DirectoryEntry> entries;
    if (const MemoryFiles* memory = ActiveMemoryFiles()) {
        for (auto& [name, directory] : memory->List(nativePath))
            entries.push_back({std::move(name), directory});
        return entries;
    }
    // A folder that cannot be opened gives the same empty list as an empty one.
    DIR* dir = ::opendir(nativePath.c_str());
    if (!dir)
        return entries;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        bool directory = entry->d_type == DT_DIR;
        // Some file systems leave the type unknown, and a link must be followed to learn whether
        // it leads to a folder.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
            directory = StatPath(nativePath + "/" + name).directory;
        entries.push_back({name, directory});
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return entries;
}

std::string UserDataRoot()
{
    // A relative XDG_DATA_HOME is ignored. After that come HOME, the user's password entry if HOME
    // is unset or empty, and last a path relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        if (const passwd* entry = ::getpwuid(::getuid()))
            home = entry->pw_dir;
    }
    if (!home || !home[0])
        return ".local/share";
    std::string root = home;
    root += "/.local/share";
    return root;
}

} // namespace Tarv::Platform
