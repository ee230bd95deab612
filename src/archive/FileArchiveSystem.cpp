#include "archive/FileArchiveSystem.h"

#include "archive/BinaryFileArchive.h"
#include "archive/TextFileArchive.h"
#include "files/OpenedFile.h"
#include "foundation/ErrorReport.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>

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

namespace {

// The encoding of an opened file told from its header, which the read
// buffer holds whole: the header is then taken as SkipHeader takes it, and
// nothing reported, as nothing can go wrong in reading it. Undetected with
// nothing taken when the buffer does not hold it whole.
int32_t DetectInPlace(OpenedFile* file)
{
    const std::span<const unsigned char> ahead = file->file->Buffered();
    if (ahead.size() < 4)
        return kArchiveUndetected;
    if (ahead[0] == 'B' && ahead[1] == 'I' && ahead[2] == 'N') {
        file->file->Consume(4);
        return kArchiveBinary;
    }
    if (!std::memchr(ahead.data(), '\n', ahead.size()))
        return kArchiveUndetected;
    file->mode = FileMode::Text;
    char16_t line[kHeaderLineCapacity] = {};
    ReadTextLine(TextBuffer{line, kHeaderLineCapacity}, file);
    return Contains(View(line), u"TXT") ? kArchiveText : kArchiveUndetected;
}

} // namespace

FileArchive* FileArchiveSystem::OpenForRead(std::u16string_view path, bool exactFloats)
{
    // One open serves the detection and the read where the header is
    // already in the read buffer, as it is but for files of a few bytes;
    // those are detected as ever, reports and all.
    OpenedFile* file = OpenFile(path, FileAccess::Read, FileMode::Binary);
    int32_t kind = file ? DetectInPlace(file) : kArchiveUndetected;
    if (file && kind == kArchiveUndetected && file->mode == FileMode::Binary) {
        CloseFile(file);
        kind = DetectFormat(path);
        file = kind == kArchiveUndetected
                   ? nullptr
                   : OpenFile(path, FileAccess::Read, kind == kArchiveBinary ? FileMode::Binary : FileMode::Text);
        if (kind != kArchiveUndetected && !file)
            return nullptr;
        SkipHeader(file);
    }
    if (kind == kArchiveUndetected) {
        CloseFile(file);
        PrintMessage(u"Could not detect if Archive File is Binary or Text: %s", path);
        return nullptr;
    }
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
