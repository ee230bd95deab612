#include "files/DataFileSystem.h"

#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"

#include <algorithm>
#include <utility>

namespace Tarv {

namespace {

bool IsSeparator(char16_t c)
{
    return c == u'/' || c == u'\\';
}

// The marker callers use for files at the top of the data layout.
bool IsTopFolder(std::u16string_view folderName)
{
    return folderName.empty() || folderName == u"." || folderName == u".\\" || folderName == u"./";
}

// A relative path whose components never climb out of its folder.
bool StaysInside(std::u16string_view path)
{
    if (path.empty() || IsSeparator(path.front()))
        return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        if (path.substr(start, end - start) == u"..")
            return false;
        start = end + 1;
    }
    return true;
}

PathString JoinPath(std::u16string_view folder, std::u16string_view name)
{
    PathString joined(folder);
    if (!folder.empty() && !name.empty() && !IsSeparator(folder.back()))
        joined.Append(u"/");
    joined.Append(name);
    return joined;
}

PathString Candidate(std::u16string_view root, std::u16string_view folderName, std::u16string_view fileName)
{
    const PathString folder = IsTopFolder(folderName) ? PathString(root) : JoinPath(root, folderName);
    return JoinPath(folder.View(), fileName);
}

bool Found(const PathString& candidate, PathString& resultPath)
{
    resultPath = candidate;
    return FileExists(candidate.View());
}

} // namespace

bool IsPlainName(std::u16string_view name)
{
    return !name.empty() && std::none_of(name.begin(), name.end(), IsSeparator) && !Contains(name, u"..");
}

bool DataFileSystem::FindFile(std::u16string_view folderName, PathString& resultPath, std::u16string_view fileName,
                              bool report) const
{
    if (!(IsTopFolder(folderName) || IsPlainName(folderName)) || !StaysInside(fileName)) {
        resultPath.Clear();
        ReportError(u"Refused data file '%s' (SubPath = %s): data names must stay inside the data folders.\n",
                    fileName, folderName);
        return false;
    }
    resultPath.Clear();
    const PathString modsFolder = modRoots_.IsEmpty() ? PathString() : ModsFolder();
    for (const PathString& mod : modRoots_) {
        if (Found(Candidate(JoinPath(modsFolder.View(), mod.View()).View(), folderName, fileName), resultPath))
            return true;
    }
    for (const PathString& root : baseRoots_) {
        if (Found(Candidate(root.View(), folderName, fileName), resultPath))
            return true;
    }
    if (report)
        ReportError(u"Failed to find data file '%s'. (SubPath = %s)\n", fileName, folderName);
    return false;
}

void DataFileSystem::AddBaseRoot(std::u16string_view root)
{
    const PathString entry(root);
    if (!baseRoots_.Contains(entry))
        baseRoots_.PushBack(entry);
    ++rootsStamp_;
}

void DataFileSystem::RemoveBaseRoot(std::u16string_view root)
{
    baseRoots_.Remove(PathString(root));
    ++rootsStamp_;
}

bool DataFileSystem::AddModRoot(std::u16string_view name)
{
    if (!IsPlainName(name)) {
        ReportError(u"Refused mod '%s': a mod is named by its folder name alone.\n", name);
        return false;
    }
    modRoots_.PushBack(PathString(name));
    modsChanged = true;
    ++rootsStamp_;
    return true;
}

void DataFileSystem::RemoveModRoot(std::u16string_view name)
{
    modRoots_.Remove(PathString(name));
    modsChanged = true;
    ++rootsStamp_;
}

bool DataFileSystem::IsModRoot(std::u16string_view name) const
{
    return modRoots_.Contains(PathString(name));
}

void DataFileSystem::SwapPaths(int32_t a, int32_t b)
{
    const int32_t count = modRoots_.Count();
    if (a < 0 || b < 0 || a >= count || b >= count)
        return;
    std::swap(modRoots_[a], modRoots_[b]);
    ++rootsStamp_;
}

PathString DataFileSystem::ModsFolder() const
{
    return GetFolderPath(kFolderMods);
}

int32_t DataFileSystem::ComputeModsChecksum() const
{
    const PathString modsFolder = ModsFolder();
    uint32_t sum = 0;
    uint32_t weight = 1;
    for (const PathString& mod : modRoots_) {
        const PathString folder = JoinPath(modsFolder.View(), mod.View());
        const auto value = static_cast<uint32_t>(FolderSizeSum(JoinPath(folder.View(), u"GameInfo").View())) +
                           static_cast<uint32_t>(FolderSizeSum(JoinPath(folder.View(), u"Mesh").View()));
        sum += weight * value;
        ++weight;
    }
    return static_cast<int32_t>(sum);
}

int32_t DataFileSystem::SumOverBaseRoots(std::u16string_view folderName) const
{
    uint32_t sum = 0;
    for (const PathString& root : baseRoots_)
        sum += static_cast<uint32_t>(FolderSizeSum(JoinPath(root.View(), folderName).View()));
    return static_cast<int32_t>(sum);
}

} // namespace Tarv
