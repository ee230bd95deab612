#pragma once
// The one place where archive files are opened and closed. Reading detects
// which encoding a file holds; writing starts the file with the header of
// the encoding asked for. Callers never build file archives themselves:
//
//     FileArchive* archive = GetFileArchiveSystem().OpenForRead(path, false);
//     if (archive) { archive->ReadObject(u"MeshData", mesh); system.Close(archive); }
//
// Close says whether the file was completed. A writer whose archive failed
// (a value the encoding cannot carry, a failed write) is abandoned, so a
// half-written file never replaces its destination.

#include "archive/FileArchive.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

struct OpenedFile;

// What a finished read found. Loaders read on past damage and keep what
// they could; a caller that must not lose data (the converter) asks
// CleanAndWhole.
struct FileReadOutcome {
    bool opened = false; // the file was there and its encoding known
    bool failed = false; // reading could not go on in step (Archive::HasError)
    ReadDamage damage;   // what went wrong in the reads
    bool atEnd = false;  // every stored value was read

    bool ReadCleanly() const { return opened && !failed && damage.None(); }
    // Read cleanly with nothing left unread.
    bool CleanAndWhole() const { return ReadCleanly() && atEnd; }
};

enum ArchiveKind : int32_t {
    kArchiveUndetected = -1,
    kArchiveText = 0,
    kArchiveBinary = 1,
};

class FileArchiveSystem {
public:
    FileArchiveSystem() = default;
    FileArchiveSystem(const FileArchiveSystem&) = delete;
    FileArchiveSystem& operator=(const FileArchiveSystem&) = delete;
    virtual ~FileArchiveSystem() = default;

    // Binary when the file starts with "BIN", text when its first line
    // holds "TXT", otherwise undetected (a missing file included).
    int32_t DetectFormat(std::u16string_view path);
    // Null, with a report, when the file is missing or its encoding unknown.
    FileArchive* OpenForRead(std::u16string_view path, bool exactFloats);
    // Null when the file cannot be created (reported by the file layer).
    FileArchive* OpenForWrite(std::u16string_view path, bool exactFloats, bool binary);
    // Closes the file and deletes the archive. True when the file was
    // completed: written in full, or read without error.
    bool Close(FileArchive* archive);
    // Closes a read archive and says what its reads found.
    FileReadOutcome CloseRead(FileArchive* archive);

    // The steps shared by the opens: consume the header of an opened file
    // (by its mode), and wrap an opened file in the archive of a kind
    // (null for an unknown kind; the file then stays the caller's).
    void SkipHeader(OpenedFile* file);
    FileArchive* CreateArchive(int32_t kind, OpenedFile* file, bool exactFloats);

    // Archives created and not yet closed, for diagnostics.
    int32_t OpenArchiveCount() const { return openArchiveCount_; }

private:
    int32_t openArchiveCount_ = 0;
};

// The process's file-archive system, owned by Core (foundation/Core.h).
FileArchiveSystem& GetFileArchiveSystem();

} // namespace Tarv
