/*
 * Keeps files as byte vectors in a map sorted by normalised path; a folder exists only as a prefix
 * of some file's path. Storing, finding, removing and listing all normalise the path first, so
 * different spellings reach one entry. The constructor sets the global pointer that
 * ActiveMemoryFiles returns and the destructor clears it.
 */
#include "platform/MemoryFiles.h"

#include <cassert>

namespace Tarv::Platform {

namespace {

MemoryFiles* g_active = nullptr;

// "./a//b/./c" and "a/b/c" name the same file.
std::string Normal(std::string_view path)
{
    std::string normal;
    if (!path.empty() && path.front() == '/')
        normal.push_back('/'); // assigning "/" trips GCC 12's -Wrestrict, wrongly
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        // Doubled or trailing slashes give empty parts, dropped here; ".." is kept as an ordinary
        // name, so "a/../b" stays as it is.
        if (!part.empty() && part != ".") {
            if (!normal.empty() && normal.back() != '/')
                normal += '/';
            normal += part;
        }
        start = end + 1;
    }
    return normal;
}

// What lies below `folder` starts with this ("" for the working folder).
std::string PrefixOf(const std::string& folder)
{
    const std::string normal = Normal(folder);
    // The closing slash keeps "data" from matching "database.txt".
    return normal.empty() || normal.back() == '/' ? normal : normal + '/';
}

} // namespace

MemoryFiles::MemoryFiles()
{
    assert(!g_active);
    g_active = this;
}

MemoryFiles::~MemoryFiles()
{
    g_active = nullptr;
}

void MemoryFiles::Put(const std::string& path, std::span<const uint8_t> bytes)
{
    files_[Normal(path)].assign(bytes.begin(), bytes.end());
}

void MemoryFiles::Put(const std::string& path, std::vector<uint8_t>&& bytes)
{
    files_[Normal(path)] = std::move(bytes);
}

const std::vector<uint8_t>* MemoryFiles::Find(const std::string& path) const
{
    // The pointer lasts until the entry is removed; a later Put to the same path changes the bytes
    // behind it.
    const auto it = files_.find(Normal(path));
    return it == files_.end() ? nullptr : &it->second;
}

bool MemoryFiles::Remove(const std::string& path)
{
    return files_.erase(Normal(path)) > 0;
}

bool MemoryFiles::IsFolder(const std::string& path) const
{
    const std::string prefix = PrefixOf(path);
    // Keys with the prefix sort together from here, so testing the first is enough.
    const auto it = files_.lower_bound(prefix);
    return it != files_.end() && it->first.starts_with(prefix);
}

std::vector<std::pair<std::string, bool>> MemoryFiles::List(const std::string& path) const
{
    const std::string prefix = PrefixOf(path);
    std::vector<std::pair<std::string, bool>> entries;
    for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.starts_with(prefix); ++it) {
        const std::string_view rest = std::string_view(it->first).substr(prefix.size());
        const size_t slash = rest.find('/');
        const std::string name(rest.substr(0, slash));
        // A folder's files are adjacent in the map, so comparing with the last entry removes
        // repeats: "d/a/x", "d/a/y" and "d/b" list under "d" as folder "a" and file "b".
        if (entries.empty() || entries.back().first != name)
            entries.emplace_back(name, slash != std::string_view::npos);
    }
    return entries;
}

MemoryFiles* ActiveMemoryFiles()
{
    return g_active;
}

} // namespace Tarv::Platform
