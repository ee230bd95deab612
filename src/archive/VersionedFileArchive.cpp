/*
 * Keeps a versioned file in step with its owner. Load writes the file when it is missing, cannot
 * be opened or has a refused older version, then opens it again, so the body read is the one on
 * disk.
 */
#include "archive/VersionedFileArchive.h"

#include "archive/FileArchiveSystem.h"
#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"

namespace Tarv {

bool VersionedFileArchive::WriteDefaults()
{
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForWrite(path_.View(), false, binary_);
    if (!archive)
        return false;
    archive->WriteInt(u"Version", version_);
    WriteBody(*archive);
    return files.Close(archive);
}

FileArchive* VersionedFileArchive::OpenAndReadVersion(int32_t& storedVersion)
{
    storedVersion = -1;
    FileArchive* archive = GetFileArchiveSystem().OpenForRead(path_.View(), false);
    if (archive)
        archive->ReadInt(u"Version", storedVersion);
    return archive;
}

bool VersionedFileArchive::Load()
{
    FileArchiveSystem& files = GetFileArchiveSystem();
    // The result is ignored because the open below shows whether there is a file to read.
    if (!FileExists(path_.View()))
        WriteDefaults();
    int32_t stored = -1;
    FileArchive* archive = OpenAndReadVersion(stored);
    if (!archive) {
        WriteDefaults();
        archive = OpenAndReadVersion(stored);
        if (!archive)
            return false;
    }
    if (ShouldRewrite(stored)) {
        // Closed before the rewrite, which opens the same path for writing.
        files.Close(archive);
        if (stored > version_) {
            ReportError(u"'%s' holds version %d, newer than this program's %d: it is left as it is and the "
                        u"defaults are used.\n",
                        path_, stored, version_);
            return false;
        }
        WriteDefaults();
        archive = OpenAndReadVersion(stored);
        if (!archive)
            return false;
    }
    // `stored` can differ from `version_` here when a subclass's ShouldRewrite accepts other
    // versions.
    ReadBody(*archive, stored);
    files.Close(archive);
    return true;
}

} // namespace Tarv
