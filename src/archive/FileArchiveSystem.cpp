#include "archive/FileArchiveSystem.h"

#include "archive/BinaryFileArchive.h"
#include "archive/TextFileArchive.h"
#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"

#include <algorithm>
#include <iterator>

namespace Tarv {

namespace {

constexpr int32_t kHeaderLineCapacity = 256;

// Bytes not read count as zero; a short header is one report.
void ReadHeaderBytes(OpenedFile* file, unsigned char (&bytes)[4])
{
    std::fill(std::begin(bytes), std::end(bytes), 0);
    const size_t got = ReadBytes(file, bytes, sizeof(bytes));
    if (got < sizeof(bytes))
        ReportError(u"Failed to Read File '%s'. desired read bytes = %d, actual read bytes = %d.\n", file->path,
                    static_cast<int32_t>(sizeof(bytes)), static_cast<int32_t>(got));
}

} // namespace

int32_t FileArchiveSystem::DetectFormat(std::u16string_view path)
{
    // Both modes open a file alike here: one that fails once is reported once.
    OpenedFile* file = OpenFile(path, FileAccess::Read, FileMode::Binary);
    if (!file)
        return kArchiveUndetected;
    unsigned char bytes[4];
    ReadHeaderBytes(file, bytes);
    CloseFile(file);
    if (bytes[0] == 'B' && bytes[1] == 'I' && bytes[2] == 'N')
        return kArchiveBinary;
    file = OpenFile(path, FileAccess::Read, FileMode::Text);
    if (!file)
        return kArchiveUndetected;
    char16_t line[kHeaderLineCapacity] = {};
    ReadTextLine(TextBuffer{line, kHeaderLineCapacity}, file);
    CloseFile(file);
    return Contains(View(line), u"TXT") ? kArchiveText : kArchiveUndetected;
}

void FileArchiveSystem::SkipHeader(OpenedFile* file)
{
    if (!file)
        return;
    if (file->mode == FileMode::Binary) {
        unsigned char bytes[4];
        ReadHeaderBytes(file, bytes);
        return;
    }
    // The first line goes whatever it holds, however long it is.
    char16_t line[kHeaderLineCapacity];
    ReadTextLine(TextBuffer{line, kHeaderLineCapacity}, file);
}

int64_t FileArchive::SourceSize() const
{
    return file_->access == FileAccess::Read ? static_cast<int64_t>(file_->file->Size()) : INT64_MAX;
}

FileArchive* FileArchiveSystem::CreateArchive(int32_t kind, OpenedFile* file, bool exactFloats)
{
    FileArchive* archive = nullptr;
    if (!file)
        return nullptr;
    if (kind == kArchiveText)
        archive = new TextFileArchive(file, exactFloats);
    else if (kind == kArchiveBinary)
        archive = new BinaryFileArchive(file, exactFloats);
    if (archive)
        ++openArchiveCount_;
    return archive;
}

FileArchive* FileArchiveSystem::OpenForRead(std::u16string_view path, bool exactFloats)
{
    const int32_t kind = DetectFormat(path);
    if (kind == kArchiveUndetected) {
        PrintMessage(u"Could not detect if Archive File is Binary or Text: %s", path);
        return nullptr;
    }
    OpenedFile* file = OpenFile(path, FileAccess::Read, kind == kArchiveBinary ? FileMode::Binary : FileMode::Text);
    if (!file)
        return nullptr;
    SkipHeader(file);
    return CreateArchive(kind, file, exactFloats);
}

FileArchive* FileArchiveSystem::OpenForWrite(std::u16string_view path, bool exactFloats, bool binary)
{
    OpenedFile* file = OpenFile(path, FileAccess::Write, binary ? FileMode::Binary : FileMode::Text);
    if (!file)
        return nullptr;
    if (binary)
        WriteBytes(file, BinaryFileArchive::kHeader, sizeof(BinaryFileArchive::kHeader));
    else
        WriteText(file, u"TXT\n");
    return CreateArchive(binary ? kArchiveBinary : kArchiveText, file, exactFloats);
}

bool FileArchiveSystem::Close(FileArchive* archive)
{
    if (!archive)
        return false;
    OpenedFile* file = archive->File();
    const bool failed = archive->HasError();
    if (failed && file->access == FileAccess::Write)
        AbandonFile(file);
    delete archive;
    --openArchiveCount_;
    const bool closed = CloseFile(file);
    return closed && !failed;
}

FileReadOutcome FileArchiveSystem::CloseRead(FileArchive* archive)
{
    FileReadOutcome outcome;
    if (!archive)
        return outcome;
    outcome.opened = true;
    outcome.damage = archive->Damage();
    outcome.atEnd = archive->AtEnd();
    outcome.failed = !Close(archive);
    return outcome;
}

} // namespace Tarv
