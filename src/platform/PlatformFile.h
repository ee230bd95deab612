#pragma once
// A buffered file stream. A file opened for writing is written to a
// temporary file beside its destination and takes the destination's name
// only when it is closed with every write succeeded, so a failed write never
// leaves a truncated or half-written file behind.
//
// The destination is what its name points at: a symbolic link is followed
// and its target replaced, and a destination that exists and is not a
// regular file (a device, a pipe) is written straight into, all at once
// when the file is closed; a pipe without a reader is waited for two
// seconds at most. A name of a stream already open ("/dev/stdout",
// "/dev/stderr", "/dev/fd/N") is written into as it was opened, never
// resolved to a file. The temporary file is synced before it takes the
// destination's name (and the folder after), its name fits wherever the
// destination's does, and an interrupt, termination, hang-up or quit
// signal removes it. Only regular files are read: a pipe or a device could
// block or never end.
//
// While memory files are in use (platform/MemoryFiles.h) the stream reads
// one of those, or writes one, replacing it when closed, in the same way.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>

namespace Tarv::Platform {

// Why the last file operation of this thread failed, in the system's words
// ("No such file or directory"); empty when none failed since it was
// cleared.
const std::string& LastFileFailure();
void ClearLastFileFailure();
// The system's words for an error number.
std::string ErrorText(int error);

// For a process whose work is one file (the converter): a write to a pipe
// whose reader has gone, or past the file-size limit, fails as an error to
// report instead of ending the process, and once a written file has taken
// its name the ending signals are held until the process exits, so that it
// does not end as if it had failed.
void ConfigureForOneOutput();

enum class OpenFailure {
    Other,          // missing, not permitted, and the like
    NotRegularFile, // a folder, a pipe, a device
};

class PlatformFile {
public:
    // A reader's buffered bytes may be read this far past their end (never
    // taken): text is scanned in place, eight bytes at a time.
    static constexpr size_t kReadPast = 16;

    static std::unique_ptr<PlatformFile> OpenForRead(const std::string& nativePath, OpenFailure* failure = nullptr);
    static std::unique_ptr<PlatformFile> OpenForWrite(const std::string& nativePath);

    PlatformFile(const PlatformFile&) = delete;
    PlatformFile& operator=(const PlatformFile&) = delete;
    // A writer that was not closed is discarded.
    ~PlatformFile();

    // Reads up to `size` bytes; fewer at the end of the file or on an error.
    // Small reads from the buffer stay inline: the binary archive reads
    // value by value.
    size_t Read(void* out, size_t size)
    {
        if (readable_ && filled_ - position_ >= size && size > 0) {
            std::memcpy(out, buffer_.get() + position_, size);
            position_ += size;
            return size;
        }
        return ReadSlow(out, size);
    }
    // The next byte, or -1 at the end of the file.
    int32_t PeekByte()
    {
        if (readable_ && position_ < filled_)
            return buffer_[position_];
        return PeekSlow();
    }
    int32_t ReadByte();
    bool AtEnd() { return PeekByte() < 0; }
    // The bytes read ahead and not yet consumed, filling the buffer when it
    // is empty; empty at the end of the file. Consume takes bytes from it.
    // They stay where they are until the next read finds the buffer empty,
    // and kReadPast bytes after them are readable.
    std::span<const unsigned char> Buffered()
    {
        if (PeekByte() < 0)
            return {};
        return {buffer_.get() + position_, filled_ - position_};
    }
    void Consume(size_t count) { position_ += count < filled_ - position_ ? count : filled_ - position_; }
    // The next `size` bytes, consumed, when the buffer already holds them;
    // null otherwise, with nothing consumed.
    const unsigned char* TakeBuffered(size_t size)
    {
        if (!readable_ || filled_ - position_ < size)
            return nullptr;
        const unsigned char* bytes = buffer_.get() + position_;
        position_ += size;
        return bytes;
    }
    // Skips up to `size` bytes; returns the number skipped.
    size_t Skip(size_t size);

    bool Write(const void* data, size_t size)
    {
        if (position_ < directWriteEnd_ && directWriteEnd_ - position_ >= size && size > 0) {
            std::memcpy(buffer_.get() + position_, data, size);
            position_ += size;
            return true;
        }
        return WriteSlow(data, size);
    }
    // Room for `size` bytes (at most BufferSize()) in the write buffer, to
    // be filled and then committed; null once a write has failed.
    unsigned char* Reserve(size_t size)
    {
        if (position_ < directWriteEnd_ && directWriteEnd_ - position_ >= size)
            return buffer_.get() + position_;
        return ReserveSlow(size);
    }
    void Commit(size_t size) { position_ += size; }
    static size_t BufferSize();
    // A reader's size when it was opened.
    uint64_t Size() const { return size_; }
    // Marks a writer as failed: closing it then discards what was written.
    void Abandon()
    {
        failed_ = true;
        directWriteEnd_ = 0;
    }
    // The most bytes a writer may hold: a write that passes it fails, as at
    // a full disk, so that the file is not kept.
    void LimitSize(uint64_t bytes) { limit_ = bytes; }
    bool Failed() const { return failed_; }
    bool IsWriter() const { return writer_; }
    // Closing a writer publishes it unless a write failed; false when the
    // file could not be completed (nothing is left at the destination then).
    bool Close();

private:
    PlatformFile(int fd, bool writer, size_t capacity);
    static std::unique_ptr<PlatformFile> OpenInMemory(const std::string& nativePath, bool writer);
    // A writer into an open descriptor that is not a regular file.
    static std::unique_ptr<PlatformFile> Holding(int fd);
    bool Fill();
    void MarkReadPast();
    bool Flush();
    size_t ReadSlow(void* out, size_t size);
    unsigned char* ReserveSlow(size_t size);
    int32_t PeekSlow();
    bool WriteSlow(const void* data, size_t size);
    bool CloseWriter();
    // Gives the complete temporary file the destination's name.
    bool Publish();
    bool CloseInMemory();

    int fd_; // -1 for a memory file
    bool open_ = true;
    bool writer_;
    // An open reader: the one flag the inline reads test.
    bool readable_;
    bool failed_ = false;
    bool atEnd_ = false;
    // A writer of a regular file: the destination's folder and the names in
    // it of the destination and of the temporary file written first.
    int folder_ = -1;
    std::string name_;
    std::string temporary_;
    int32_t cleanupSlot_ = -1;
    // A writer straight into a destination that is not a regular file: what
    // is written is held until the close.
    bool holding_ = false;
    std::string held_;
    // A memory file's name: a writer holds what is written until the close.
    std::string memoryPath_;
    std::unique_ptr<unsigned char[]> buffer_; // left uninitialised: only what is used is touched
    size_t capacity_;
    uint64_t size_ = 0;
    uint64_t limit_ = UINT64_MAX;
    uint64_t flushed_ = 0; // by a writer
    size_t position_ = 0;
    size_t filled_ = 0;
    // Where a write or a reservation in the buffer must stop to go inline:
    // the capacity of an open writer that has not failed, else 0 (one test
    // where each small write would test three flags).
    size_t directWriteEnd_ = 0;
};

} // namespace Tarv::Platform
