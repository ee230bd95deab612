/*
 * Reads and writes files through Platform::PlatformFile streams and answers questions about paths
 * and folders. OpenFile hands out an OpenedFile that the caller keeps until CloseFile deletes it;
 * a locked global list tracks the open ones. Text is UTF-8 on disk and UTF-16 in memory: ReadLine
 * and ReadTextLine both rest on ReadLinePiece, which decodes one line into the caller's buffer,
 * while WriteText encodes in pieces and turns line feeds into CR LF. The folder listing walks
 * subfolders too and feeds FolderSizeSum.
 */
#include "files/OpenedFile.h"

#include "foundation/ErrorReport.h"
#include "foundation/text/NumberFormat.h"
#include "foundation/text/Utf.h"
#include "platform/FileSystem.h"
#include "platform/PlatformFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>

namespace Tarv {

namespace {

// Guards the list alone, not the files it points to.
std::mutex g_openFilesLock;
// Holds pointers without owning them; CloseFile takes a file off the list before deleting it.
std::vector<OpenedFile*> g_openFiles;

void Register(OpenedFile* file)
{
    const std::lock_guard lock(g_openFilesLock);
    g_openFiles.push_back(file);
}

void Unregister(OpenedFile* file)
{
    const std::lock_guard lock(g_openFilesLock);
    const auto it = std::find(g_openFiles.begin(), g_openFiles.end(), file);
    if (it != g_openFiles.end())
        g_openFiles.erase(it);
}

constexpr unsigned char kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};

void SkipByteOrderMark(OpenedFile* file)
{
    // Set whatever is found, so that the same three bytes later in the file are read as text.
    file->startChecked = true;
    Platform::PlatformFile& stream = *file->file;
    // Only the whole mark goes: other bytes are left to the decoder.
    const std::span<const unsigned char> ahead = stream.Buffered();
    if (ahead.size() >= sizeof(kByteOrderMark) && std::memcmp(ahead.data(), kByteOrderMark, sizeof(kByteOrderMark)) == 0)
        stream.Consume(sizeof(kByteOrderMark));
}

// Decodes one UTF-8 sequence from the stream; -1 at the end. Bytes that
// are not UTF-8 give U+FFFD and set `replaced`.
int32_t ReadCodePoint(Platform::PlatformFile& stream, bool& replaced)
{
    const int32_t lead = stream.ReadByte();
    // The -1 of the end is below 0x80 too and leaves here together with the ASCII bytes.
    if (lead < 0x80)
        return lead;
    char bytes[4] = {static_cast<char>(lead)};
    // The lead byte tells the length: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4. A stray
    // continuation byte such as 0x80 gives 1 and goes to the decoder alone.
    size_t length = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 1;
    size_t have = 1;
    while (have < length) {
        const int32_t next = stream.PeekByte();
        // A byte that does not continue the sequence stays in the stream, so a broken sequence
        // does not swallow the character after it.
        if (next < 0 || (next & 0xC0) != 0x80)
            break;
        bytes[have++] = static_cast<char>(stream.ReadByte());
    }
    size_t position = 0;
    const char32_t cp = DecodeUtf8(std::string_view(bytes, have), position);
    // U+FFFD itself takes three bytes; any other way to it is a replacement.
    if (position != have || (cp == 0xFFFD && have != 3)) {
        replaced = true;
        return 0xFFFD;
    }
    return static_cast<int32_t>(cp);
}

} // namespace

OpenedFile::OpenedFile() = default;
OpenedFile::~OpenedFile() = default;

OpenedFile* OpenFile(std::u16string_view path, FileAccess access, FileMode mode)
{
    // A file to read is found as data is authored, case aside; a file to
    // write goes exactly where it was asked to.
    Platform::OpenFailure failure = Platform::OpenFailure::Other;
    auto stream = access == FileAccess::Read
                      ? Platform::PlatformFile::OpenForRead(Platform::NativePath(path), &failure)
                      : Platform::PlatformFile::OpenForWrite(Platform::ExactNativePath(path));
    if (!stream) {
        // Only opening to read fills in failure; a failed write keeps Other and gets the general
        // message.
        if (failure == Platform::OpenFailure::NotRegularFile)
            ReportError(u"Failed to Open File: '%s' is not a regular file.\n", path);
        else
            ReportError(u"Failed to Open File: '%s'\n", path);
        return nullptr;
    }
    auto* opened = new OpenedFile();
    opened->file = std::move(stream);
    opened->access = access;
    opened->mode = mode;
    opened->path = path;
    // Text files start with the mark that SkipByteOrderMark takes off again on reading.
    if (access == FileAccess::Write && mode == FileMode::Text)
        opened->file->Write(kByteOrderMark, sizeof(kByteOrderMark));
    Register(opened);
    return opened;
}

// The file is deleted whether or not closing succeeds, so the pointer must not be used afterwards.
// Failure is reported for written files only; for others the result alone tells.
bool CloseFile(OpenedFile* file)
{
    if (!file)
        return false;
    Unregister(file);
    const bool ok = file->file->Close();
    if (!ok && file->access == FileAccess::Write)
        ReportError(u"Failed to Write File: '%s'\n", file->path);
    delete file;
    return ok;
}

// Neither frees the file nor takes it off the open list; CloseFile is still needed after it.
void AbandonFile(OpenedFile* file)
{
    if (file)
        file->file->Abandon();
}

void LimitFileSize(OpenedFile* file, uint64_t bytes)
{
    if (file)
        file->file->LimitSize(bytes);
}

int32_t OpenFileCount()
{
    const std::lock_guard lock(g_openFilesLock);
    return static_cast<int32_t>(g_openFiles.size());
}

namespace {

void ReportMissingLineEnd(const OpenedFile* file)
{
    PrintMessage(u"Missing \\n in %s\n\nThis is a mostly harmless error message usually caused by forgetting to "
                 u"hit enter at the end of an archive file.\nIt is only here to verify that the buffer given to "
                 u"read the string is big enough to hold the string read from the file.\nIf there is no \\n "
                 u"character then this particular bug can't be properly detected.\n\nto fix - put a newline at "
                 u"the end of this file.",
                 file->path);
}

void ReportReadError(const OpenedFile* file)
{
    ReportError(u"File GetString - Error Encountered. [ File = %s ]\n", file->path);
}

// Copies the run of plain bytes at the start into units (code units, or
// the bytes themselves) and returns its length. Eight bytes are tested and
// copied at a time; the units stored past the run lie within `size` and are
// overwritten later.
template <class Unit>
size_t CopyPlainRun(const unsigned char* bytes, size_t size, Unit* out)
{
    // Multiplying kOnes by a byte value repeats that byte in all eight places, so one subtraction
    // or mask works on eight bytes at once.
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHigh = kOnes * 0x80;
    size_t i = 0;
    for (; i < size && bytes[i] == '\t'; ++i) // indentation, one at a time
        out[i] = static_cast<Unit>('\t');
    // Stops when fewer than eight bytes are left, so neither the load nor the store goes past
    // size.
    while (i + 8 <= size) {
        uint64_t block;
        std::memcpy(&block, bytes + i, sizeof(block));
        if constexpr (sizeof(Unit) == 1) {
            std::memcpy(out + i, &block, sizeof(block));
        } else {
            for (size_t k = 0; k < 8; ++k)
                out[i + k] = static_cast<Unit>(bytes[i + k]);
        }
        // The high bit of each byte from 0x80 up, or below 0x20. A borrow
        // only runs towards later bytes, so the first byte marked is exact.
        const uint64_t odd = (((block - kOnes * 0x20) & ~block) | block) & kHigh;
        // For 'A', 0x41 - 0x20 = 0x21 leaves the high bit clear. For a line feed, 0x0A - 0x20
        // wraps to 0xEA, whose high bit survives the mask and marks the byte.
        if (odd == 0) {
            i += 8;
            continue;
        }
        // If the third byte is the first one marked, little endian counts 23 zero bits and big
        // endian 16; both divide by 8 to 2.
        const int bit = std::endian::native == std::endian::little ? std::countr_zero(odd) : std::countl_zero(odd);
        i += static_cast<size_t>(bit / 8);
        if (bytes[i] != '\t')
            return i;
        // The tab was already stored with its block. The next block starts right after it, at any
        // alignment, which memcpy allows.
        ++i; // a tab is plain
    }
    for (; i < size && IsPlainByte(bytes[i]); ++i)
        out[i] = static_cast<Unit>(bytes[i]);
    return i;
}

// Part means that reading stopped before a line feed, either because the buffer was full or
// because the file ended.
enum class Piece { None, Part, WholeLine };

struct LinePiece {
    Piece piece = Piece::None;
    int32_t length = 0; // the characters before the first NUL
    bool heldNul = false;
    bool replacedBytes = false;
};

// Reads at most capacity - 1 characters of one line, its line feed
// included, and terminates them. None at the end of the file or on a read
// error (reported), the buffer then keeping its content; WholeLine when the
// line feed was read.
LinePiece ReadLinePiece(TextBuffer buffer, OpenedFile* file)
{
    Platform::PlatformFile& stream = *file->file;
    if (!file->startChecked)
        SkipByteOrderMark(file);
    if (stream.AtEnd()) {
        // A read error can also show up as the end of the stream, so the two are told apart here.
        if (stream.Failed())
            ReportReadError(file);
        return {};
    }
    bool ended = false;
    bool replaced = false;
    int32_t firstNul = -1;
    char16_t* const out = buffer.text;
    int32_t length = 0;
    // One place is kept for the terminator. With a capacity of 1 no character fits, and unless the
    // file has ended the result is an empty Part.
    const int32_t limit = buffer.capacity - 1;
    while (length < limit) {
        // Printable ASCII and tabs go straight from the read buffer; line
        // ends, other control characters and longer sequences are taken one
        // at a time.
        const std::span<const unsigned char> ahead = stream.Buffered();
        if (ahead.empty())
            break;
        // One plain byte becomes one code unit, so a single bound serves both the bytes read and
        // the places left.
        const size_t room = std::min(ahead.size(), static_cast<size_t>(limit - length));
        const size_t i = CopyPlainRun(ahead.data(), room, out + length);
        length += static_cast<int32_t>(i);
        stream.Consume(i);
        if (i == room)
            continue;
        const unsigned char next = ahead[i];
        if (next == '\n' || (next == '\r' && i + 1 < ahead.size() && ahead[i + 1] == '\n')) {
            stream.Consume(next == '\r' ? 2 : 1); // CR LF ends the line as a line feed
            out[length++] = u'\n';
            ended = true;
            break;
        }
        // This CR is either alone or the last byte buffered. If a line feed follows, the CR is
        // dropped and the next round ends the line at the line feed; otherwise it is kept as a
        // character.
        if (next == '\r') {
            stream.Consume(1);
            if (stream.PeekByte() != '\n')
                out[length++] = u'\r';
            continue;
        }
        if (next < 0x80) {
            // A NUL is stored like other characters, but the place of the first one becomes the
            // reported length, which matches what a reader of a terminated string sees.
            if (next == 0 && firstNul < 0)
                firstNul = length;
            stream.Consume(1);
            out[length++] = next;
            continue;
        }
        // A character that needs two code units waits for the next line
        // when only one place is left.
        if (next >= 0xF0 && length + 2 > limit)
            break;
        const int32_t cp = ReadCodePoint(stream, replaced);
        if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower
            // ten, 0x200, give 0xDE00.
            out[length++] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out[length++] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out[length++] = static_cast<char16_t>(cp);
        }
    }
    out[length] = 0;
    // An error midway discards the line: the caller gets None, not a shortened text that looks
    // complete.
    if (stream.Failed()) {
        ReportReadError(file);
        return {};
    }
    return {ended ? Piece::WholeLine : Piece::Part, firstNul < 0 ? length : firstNul, firstNul >= 0, replaced};
}

void SkipRestOfLine(Platform::PlatformFile& stream)
{
    for (;;) {
        const std::span<const unsigned char> ahead = stream.Buffered();
        if (ahead.empty())
            return;
        // Searching raw bytes is enough, since in UTF-8 the byte 0x0A is never part of a longer
        // sequence.
        const void* end = std::memchr(ahead.data(), '\n', ahead.size());
        if (end) {
            stream.Consume(static_cast<size_t>(static_cast<const unsigned char*>(end) - ahead.data()) + 1);
            return;
        }
        stream.Consume(ahead.size());
    }
}

} // namespace

// Returns true when there is nothing more to read and false when the buffer holds text. The rest
// of a line too long for the buffer stays in the stream and comes back at the next call.
bool ReadLine(TextBuffer buffer, OpenedFile* file)
{
    if (!file || buffer.capacity <= 0)
        return true;
    const Piece piece = ReadLinePiece(buffer, file).piece;
    if (piece == Piece::None)
        return true;
    if (piece == Piece::Part)
        ReportMissingLineEnd(file);
    return false;
}

LineRead ReadTextLine(TextBuffer buffer, OpenedFile* file, TextLineFacts* facts)
{
    const LinePiece read = file && buffer.capacity > 0 ? ReadLinePiece(buffer, file) : LinePiece{};
    TextLineFacts local;
    TextLineFacts& seen = facts ? *facts : local;
    // Filled in on every path, so after End the caller finds zeros and not the facts of an earlier
    // line.
    seen = {read.length, false, read.heldNul, read.replacedBytes};
    const Piece piece = read.piece;
    if (piece == Piece::None)
        return LineRead::End;
    if (piece == Piece::WholeLine)
        return LineRead::Line;
    // Separates the two causes of a Part: at the end of the file the last line merely lacks its
    // line feed, otherwise the buffer was too small.
    if (file->file->AtEnd()) {
        ReportMissingLineEnd(file);
        seen.unended = true;
        return LineRead::Line;
    }
    // Unlike ReadLine, drops the remainder so that the next call starts on a new line. The line
    // feed needs a place too: with a capacity of 5, "abcd\n" is TooLong and leaves "abcd" in the
    // buffer.
    SkipRestOfLine(*file->file);
    return LineRead::TooLong;
}

bool AtEndOfFile(OpenedFile* file)
{
    // A null file counts as ended, so a loop that reads until the end stops at once.
    return !file || file->file->AtEnd();
}

size_t SkipBytes(OpenedFile* file, size_t size)
{
    return file ? file->file->Skip(size) : 0;
}

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

} // namespace

bool WriteText(OpenedFile* file, std::u16string_view text)
{
    if (!file)
        return false;
    Platform::PlatformFile& stream = *file->file;
    // Encoded straight into the file's buffer, a piece at a time: a code
    // unit takes at most three bytes, a line feed two.
    constexpr size_t kPiece = 4096;
    size_t i = 0;
    while (i < text.size()) {
        size_t end = std::min(text.size(), i + kPiece);
        // A pair split between two pieces would come out as two replacement characters. The piece
        // still holds 4095 units, so the loop moves on.
        if (end < text.size() && IsHighSurrogate(text[end - 1]))
            --end; // a pair stays together
        unsigned char* const start = stream.Reserve(3 * (end - i));
        if (!start)
            return false;
        unsigned char* out = start;
        for (; i < end; ++i) {
            const char16_t unit = text[i];
            if (unit < 0x80) {
                // The CR is added whatever comes before the line feed and whatever the file's
                // mode, so text is to be passed with bare line feeds.
                if (unit == u'\n')
                    *out++ = '\r';
                *out++ = static_cast<unsigned char>(unit);
                continue;
            }
            // The pair 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the ++i
            // inside the sum uses up the second half. A half without its partner becomes U+FFFD.
            char32_t cp = unit;
            if (IsHighSurrogate(unit) && i + 1 < end && IsLowSurrogate(text[i + 1]))
                cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
            else if (IsHighSurrogate(unit) || IsLowSurrogate(unit))
                cp = 0xFFFD;
            out = EncodeUtf8(cp, out);
        }
        // Reserve asked for the worst case; only the bytes really encoded are counted as written.
        stream.Commit(static_cast<size_t>(out - start));
    }
    return !stream.Failed();
}

int64_t GetLastWriteTime(std::u16string_view path)
{
    const Platform::FileStatus status = Platform::StatPath(Platform::NativePath(path));
    return status.exists ? status.lastWriteTime : 0;
}

uint32_t GetFileSize(std::u16string_view path)
{
    const Platform::FileStatus status = Platform::StatPath(Platform::NativePath(path));
    // Keeps the low 32 bits of the size. A missing file gives 0, the same as an empty one.
    return status.exists ? static_cast<uint32_t>(status.size) : 0;
}

bool FileExists(std::u16string_view path)
{
    const Platform::FileStatus status = Platform::StatPath(Platform::NativePath(path));
    return status.exists && !status.directory;
}

bool FolderExists(std::u16string_view path)
{
    return Platform::StatPath(Platform::NativePath(path)).directory;
}

namespace {

size_t NameStart(std::u16string_view path)
{
    const size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string_view::npos ? 0 : slash + 1;
}

size_t ExtensionStart(std::u16string_view path)
{
    const size_t dot = path.find_last_of(u'.');
    // A dot before the last separator belongs to a folder, so "a.b/c" has no extension and gives
    // the path's length. The extension includes its dot: "x.txt" gives 1.
    return dot == std::u16string_view::npos || dot < NameStart(path) ? path.size() : dot;
}

// Walks the folder depth first with two spellings of it side by side: native to reach the disk,
// and folder, in the caller's form, for the paths that go into the list.
void ListFolder(std::vector<FileInfo>& list, const std::string& native, std::u16string_view folder,
                std::u16string_view extension, bool filterByExtension, bool withFolder, bool keepExtension)
{
    for (const Platform::DirectoryEntry& entry : Platform::ListDirectory(native)) {
        const std::u16string name = FromUtf8(entry.name);
        std::u16string path(folder);
        if (!path.empty() && path.back() != u'/' && path.back() != u'\\')
            path += u'/';
        path += name;
        if (entry.directory) {
            ListFolder(list, native + "/" + entry.name, path, extension, filterByExtension, withFolder, keepExtension);
            continue;
        }
        const std::u16string_view ext = std::u16string_view(name).substr(ExtensionStart(name));
        // The extension is compared with its dot and without regard to case, so a filter is passed
        // as ".txt". Without a filter, files whose name starts with a dot are left out. Folders
        // were handled above and pass neither test.
        if (filterByExtension ? !EqualsNoCase(ext, extension) : name[0] == u'.')
            continue;
        std::u16string_view stored = withFolder ? std::u16string_view(path) : std::u16string_view(name);
        if (!keepExtension)
            stored = stored.substr(0, ExtensionStart(stored));
        FileInfo info;
        info.path = stored;
        info.lastWriteTime = Platform::StatPath(native + "/" + entry.name).lastWriteTime;
        list.push_back(info);
    }
}

} // namespace

FixedString<260> RemoveExtension(std::u16string_view path)
{
    return FixedString<260>(path.substr(0, ExtensionStart(path)));
}

FixedString<260> FileNameOf(std::u16string_view path)
{
    return FixedString<260>(path.substr(NameStart(path)));
}

// Appends to list without clearing it, so several folders can be gathered in one list.
void ListFiles(std::vector<FileInfo>& list, std::u16string_view folder, std::u16string_view extension,
               bool filterByExtension, bool withFolder, bool keepExtension)
{
    ListFolder(list, Platform::NativePath(folder), folder, extension, filterByExtension, withFolder, keepExtension);
}

int32_t FolderSizeSum(std::u16string_view folder)
{
    std::vector<FileInfo> files;
    // Folder and extension are both kept, because GetFileSize below needs the full path.
    ListFiles(files, folder, u"", false, true, true);
    // Starting from the file count lets empty files matter: two files of 10 and 0 bytes give 2 +
    // 10 = 12.
    auto sum = static_cast<uint32_t>(files.size());
    for (const FileInfo& file : files)
        sum += GetFileSize(file.path.View());
    return static_cast<int32_t>(sum);
}

FixedString<260> PlayerEconomyFileName()
{
    const LocalTime now = GetLocalTime();
    FixedString<260> name;
    // Month, day, hour and minute take two digits each: 5 March, 14:07 gives
    // "PlayerEconomy-03051407.stats". Two calls within the same minute give the same name.
    FormatText(name.Buffer(), u"%s%s%02d%02d%02d%02d%s", u"PlayerEconomy", u"-", now.month, now.day, now.hour,
               now.minute, u".stats");
    return name;
}

} // namespace Tarv
