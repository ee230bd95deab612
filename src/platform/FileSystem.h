#pragma once
// File-system services. Paths arrive as the program's UTF-16 text, in the
// form the data was authored in: backslashes become '/', and a name that is
// not found exactly is looked up case-insensitively in its folder, since
// data is authored on a case-insensitive file system.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv::Platform {

// UTF-8 path with '/' separators, resolved against existing names: the
// form for finding a file to read.
std::string NativePath(std::u16string_view path);
// UTF-8 path with '/' separators, names exactly as given: the form for a
// file to write, which must never land on another file that differs only
// in case.
std::string ExactNativePath(std::u16string_view path);
// Resolves `path` component by component, case-insensitively where the
// exact name does not exist. Components that exist in no case are kept.
std::string ResolveCase(const std::string& path);

struct FileStatus {
    bool exists = false;
    bool directory = false;
    bool regular = false; // neither a folder nor a pipe, device or socket
    uint64_t size = 0;
    // 100-nanosecond units since 1601-01-01, the file-time scale.
    int64_t lastWriteTime = 0;
};
FileStatus StatPath(const std::string& nativePath);
// The time now on the file-time scale, as the file system stamps writes.
int64_t FileTimeNow();

// Creates one directory level; true when it exists afterwards.
bool MakeDirectory(const std::string& nativePath);
// Creates every missing level of the path.
bool MakeDirectories(const std::string& nativePath);
bool RemoveFile(const std::string& nativePath);

struct DirectoryEntry {
    std::string name;
    bool directory = false;
};
// Sorted by name so listings are the same on every machine.
std::vector<DirectoryEntry> ListDirectory(const std::string& nativePath);

// The per-user data root: $XDG_DATA_HOME, else ~/.local/share.
std::string UserDataRoot();

} // namespace Tarv::Platform
