#pragma once
// The file layer. Files are opened in the two modes the archives need:
// binary, or text (UTF-8 with a byte-order mark and CR LF line ends on
// writing; on reading a mark is skipped and CR LF or LF both end a line).
// Every open file is kept in one global list until it is closed.

#include "foundation/text/FixedString.h"
#include "foundation/text/Format.h"
#include "platform/PlatformFile.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Tarv {

enum class FileAccess : int32_t { Read = 0, Write = 1 };
enum class FileMode : int32_t { Text = 0, Binary = 1 };

struct OpenedFile {
    OpenedFile();
    ~OpenedFile();

    std::unique_ptr<Platform::PlatformFile> file;
    FileAccess access = FileAccess::Read;
    FileMode mode = FileMode::Binary;
    FixedString<256> path;
    bool startChecked = false; // the text reader has looked for a byte-order mark
};

// Null with the report "Failed to Open File: '%s'\n" when the file cannot
// be opened. Writing goes to a new file that replaces the destination when
// it is closed.
OpenedFile* OpenFile(std::u16string_view path, FileAccess access, FileMode mode);
// Closes and frees the record; for a writer, false when the file could not
// be completed (the destination is then left as it was).
bool CloseFile(OpenedFile* file);
// Marks a writer as failed: closing it then leaves the destination alone.
void AbandonFile(OpenedFile* file);
// The most bytes a writer may write: past them it fails, as at a full disk,
// and closing it leaves the destination alone.
void LimitFileSize(OpenedFile* file, uint64_t bytes);
int32_t OpenFileCount();

// Reads one line, its line feed included, into the buffer (at most
// capacity - 1 characters). False when a line was read; true at the end of
// the file or on a read error, the buffer then keeping its content.
bool ReadLine(TextBuffer buffer, OpenedFile* file);

enum class LineRead {
    Line,    // a whole line (the last one may lack its line feed, which is reported)
    End,     // the end of the file, or a read error (reported); the buffer is kept
    TooLong, // the line did not fit: the buffer holds its start, the rest is skipped
};
// What a line read saw besides the text, for readers that must not take a
// damaged line for a whole one.
struct TextLineFacts {
    int32_t length = 0;         // the text read, up to a NUL it may hold
    bool unended = false;       // the file ended inside the line (reported)
    bool heldNul = false;       // a NUL, where the text stops
    bool replacedBytes = false; // bytes that are not UTF-8, each read as U+FFFD
};
// Like ReadLine, for readers that must stay in step with the lines of the
// file whatever their length.
LineRead ReadTextLine(TextBuffer buffer, OpenedFile* file, TextLineFacts* facts = nullptr);
// Printable ASCII and the tab: the bytes that go into a line as they stand.
inline bool IsPlainByte(unsigned char byte)
{
    return static_cast<unsigned char>(byte - 0x20) < 0x60 || byte == '\t';
}

bool AtEndOfFile(OpenedFile* file);

// Raw bytes, for the binary encoding, which moves a value at a time; the
// buffered path stays inline. Return the number of bytes moved.
inline size_t ReadBytes(OpenedFile* file, void* out, size_t size)
{
    return file ? file->file->Read(out, size) : 0;
}
// The next `size` bytes, consumed, when they are already read ahead; null
// otherwise (nothing consumed): the fast path of small reads.
inline const unsigned char* TakeBufferedBytes(OpenedFile* file, size_t size)
{
    return file ? file->file->TakeBuffered(size) : nullptr;
}
// Room for `size` bytes (at most 64 KB) in a writer's buffer, to be filled
// and then committed, so text can be formatted in place; null once a write
// has failed.
inline unsigned char* ReserveBytes(OpenedFile* file, size_t size)
{
    return file ? file->file->Reserve(size) : nullptr;
}
inline void CommitBytes(OpenedFile* file, size_t size)
{
    file->file->Commit(size);
}
inline bool WriteBytes(OpenedFile* file, const void* data, size_t size)
{
    return file && file->file->Write(data, size);
}
// Skips up to `size` bytes of a reader; returns the number skipped.
size_t SkipBytes(OpenedFile* file, size_t size);

// Text output: line feeds become CR LF, the text is written as UTF-8.
bool WriteText(OpenedFile* file, std::u16string_view text);

template <class... Args>
bool FilePrintf(OpenedFile* file, std::u16string_view format, const Args&... args)
{
    return WriteText(file, FormatString(format, args...));
}

int64_t GetLastWriteTime(std::u16string_view path);
uint32_t GetFileSize(std::u16string_view path);
bool FileExists(std::u16string_view path);
bool FolderExists(std::u16string_view path);
FixedString<260> RemoveExtension(std::u16string_view path);
FixedString<260> FileNameOf(std::u16string_view path);

struct FileInfo {
    FixedString<260> path;
    int64_t lastWriteTime = 0;
};

// Walks folder and its sub-folders. With filterByExtension a file is taken
// when its extension (with the dot) equals extension ignoring case; without
// it every file that is not hidden. Paths are file names, without their
// extension unless keepExtension, prefixed with their folder if withFolder.
void ListFiles(std::vector<FileInfo>& list, std::u16string_view folder, std::u16string_view extension,
               bool filterByExtension, bool withFolder, bool keepExtension);
// The number of files below folder plus the sum of their sizes (wraps).
int32_t FolderSizeSum(std::u16string_view folder);
// "PlayerEconomy-MMDDhhmm.stats" for the local time.
FixedString<260> PlayerEconomyFileName();

} // namespace Tarv
