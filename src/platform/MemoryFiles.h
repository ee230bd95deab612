#pragma once
// Files held in memory in place of the disk. While a MemoryFiles lives,
// every file the engine opens, writes, looks up or lists is one of its own,
// named exactly (no case-insensitive lookup): nothing on disk is read,
// written or listed. The fuzz targets feed their inputs to the archive
// readers and the converter's roads this way, thousands a second.
//
// One at a time, made and used on one thread.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv::Platform {

class MemoryFiles {
public:
    MemoryFiles();
    ~MemoryFiles();
    MemoryFiles(const MemoryFiles&) = delete;
    MemoryFiles& operator=(const MemoryFiles&) = delete;

    // Paths as the file layer passes them on: UTF-8 with '/' separators.
    void Put(const std::string& path, std::span<const uint8_t> bytes);
    void Put(const std::string& path, std::vector<uint8_t>&& bytes);
    // Null when there is no such file.
    const std::vector<uint8_t>* Find(const std::string& path) const;
    bool Remove(const std::string& path);
    // Whether some file lies below `path`.
    bool IsFolder(const std::string& path) const;
    // The names directly below `path`, with whether each is a folder.
    std::vector<std::pair<std::string, bool>> List(const std::string& path) const;
    void Clear() { files_.clear(); }

private:
    std::map<std::string, std::vector<uint8_t>, std::less<>> files_;
};

// The MemoryFiles in use, or null when files are on disk.
MemoryFiles* ActiveMemoryFiles();

} // namespace Tarv::Platform
