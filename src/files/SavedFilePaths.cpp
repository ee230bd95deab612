/*
 * Turns a kind number and a plain name into the path of a saved file, and goes the other way by
 * listing a kind's folder. Both directions share the kind and name checks, so a listed name passes
 * the checks SavedFilePath makes, though that still gives an empty path when the joined text would
 * be too long. Nothing is kept between calls.
 */
#include "files/SavedFilePaths.h"

#include "files/DataFileSystem.h"
#include "foundation/text/Utf.h"
#include "foundation/text/WideString.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace Tarv {

namespace {

constexpr std::u16string_view kSaveExtension = u".save";
constexpr std::u16string_view kRecordExtension = u".record";

} // namespace

bool IsSavedFileKind(int32_t kind)
{
    return kind >= 0 && kind < kSavedFileKindCount;
}

std::u16string_view SavedFileExtension(int32_t kind)
{
    if (!IsSavedFileKind(kind))
        return {};
    return kind >= kFirstRecordKind ? kRecordExtension : kSaveExtension;
}

PathString SavedFileFolder(int32_t kind)
{
    // Adds the kind to the first folder number, so the folder table must keep the save folders
    // consecutive and in kind order.
    return IsSavedFileKind(kind) ? GetFolderPath(kFolderSaveSinglePlayer + kind) : PathString();
}

bool IsSavedFileName(std::u16string_view name)
{
    // At most 255 characters, one less than the capacity.
    return IsPlainName(name) && name.size() < static_cast<size_t>(kSavedFileNameCapacity);
}

PathString SavedFilePath(int32_t kind, std::u16string_view name)
{
    PathString path;
    if (!IsSavedFileKind(kind) || !IsSavedFileName(name))
        return path;
    const PathString folder = SavedFileFolder(kind);
    const std::u16string_view extension = SavedFileExtension(kind);
    // A path cut short would name another file.
    if (folder.View().size() + 1 + name.size() + extension.size() >= static_cast<size_t>(PathString::kCapacity))
        return path;
    path = folder;
    path.Append(u"/");
    path.Append(name);
    path.Append(extension);
    return path;
}

void ListSavedFilesInFolder(int32_t kind, std::vector<SavedFileEntry>& files)
{
    // Cleared before the kind is checked, so a bad kind leaves an empty list and not the previous
    // one.
    files.clear();
    if (!IsSavedFileKind(kind))
        return;
    const std::u16string_view extension = SavedFileExtension(kind);
    const std::string folder = Platform::NativePath(SavedFileFolder(kind).View());
    for (const Platform::DirectoryEntry& entry : Platform::ListDirectory(folder)) {
        const std::u16string fileName = FromUtf8(entry.name);
        // A file called just ".save" has no name left; skipping it also keeps the subtraction
        // below from wrapping.
        if (entry.directory || fileName.size() <= extension.size())
            continue;
        const std::u16string_view name = std::u16string_view(fileName).substr(0, fileName.size() - extension.size());
        if (!EqualsNoCase(std::u16string_view(fileName).substr(name.size()), extension) || !IsSavedFileName(name))
            continue;
        const Platform::FileStatus status = Platform::StatPath(folder + "/" + entry.name);
        if (status.regular)
            files.push_back(SavedFileEntry{FixedString<kSavedFileNameCapacity>(name), status.lastWriteTime});
    }
    // Stable, so files of one time keep the order of the directory listing.
    std::stable_sort(files.begin(), files.end(), [](const SavedFileEntry& a, const SavedFileEntry& b) {
        return a.lastWriteTime > b.lastWriteTime;
    });
}

} // namespace Tarv
