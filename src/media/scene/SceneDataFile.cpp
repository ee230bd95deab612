/*
 * Finds and opens a data file, lends the archive to the caller's reader and closes it; if either
 * step fails, the reader never runs.
 */
#include "media/scene/SceneDataFile.h"

#include "archive/FileArchiveSystem.h"
#include "files/DataFileSystem.h"

namespace Tarv {

bool ReadSceneDataFile(std::u16string_view folder, std::u16string_view fileName,
                       const std::function<void(Archive&)>& read, bool reportMissing)
{
    PathString path;
    if (!GetDataFileSystem().FindFile(folder, path, fileName, reportMissing))
        return false;
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(path.View(), false);
    if (!archive)
        return false;
    // The archive is valid only during this call, so the reader must not keep it.
    read(*archive);
    files.CloseRead(archive);
    return true;
}

} // namespace Tarv
