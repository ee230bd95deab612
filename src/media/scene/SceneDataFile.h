#pragma once
// Reading the scene's data files (and the sound and music data). Each is
// found by the data-file system (mods first) in its data folder and read
// through the file-archive system in either encoding. A file that is
// missing or cannot be opened is skipped, without a report unless the
// caller asks for the data-file system's: the element keeps the values it
// had and the caller learns it from the result.

#include "archive/Archive.h"
#include "files/FolderTable.h"

#include <functional>
#include <string_view>

namespace Tarv {

// The top of the data roots.
inline constexpr std::u16string_view kDataRootFolder = u".\\";

// Runs read on the opened file; false when it was not found or opened.
bool ReadSceneDataFile(std::u16string_view folder, std::u16string_view fileName,
                       const std::function<void(Archive&)>& read, bool reportMissing = false);
// In the "GameInfo" folder, where the scene's data files are.
inline bool ReadSceneDataFile(std::u16string_view fileName, const std::function<void(Archive&)>& read,
                              bool reportMissing = false)
{
    return ReadSceneDataFile(GetFolderPath(kFolderGameInfo).View(), fileName, read, reportMissing);
}

} // namespace Tarv
