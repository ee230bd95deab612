#include "platform/PlatformFile.h"

#include "platform/MemoryFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Tarv::Platform {

namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr size_t kSmallestBuffer = 1 << 12;
// The longest name of one folder entry.
constexpr size_t kNameLimit = 255;
// More links than this in a row is taken for a loop, as the system does.
constexpr int32_t kMostLinks = 40;
// A pipe written to is waited for two seconds, in steps, to have a reader:
// one started beside the program may come a moment later.
constexpr int32_t kReaderWaitStepMilliseconds = 50;
constexpr int32_t kReaderWaitSteps = 40;

// Why the last file operation of this thread failed.
thread_local std::string t_lastFailure;

// Notes the system's error as the reason; false, for the caller to pass on.
bool NoteError(int error)
{
    t_lastFailure = ErrorText(error);
    return false;
}

bool WriteAll(int fd, const unsigned char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return NoteError(n < 0 ? errno : EIO);
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A file sync the file system does not offer (EINVAL) is no failure.
bool SyncFile(int fd)
{
    for (;;) {
        if (::fsync(fd) == 0 || errno == EINVAL)
            return true;
        if (errno != EINTR)
            return NoteError(errno);
    }
}

bool CloseDescriptor(int fd)
{
    return ::close(fd) == 0 || errno == EINTR || NoteError(errno);
}

// The descriptor a name stands for that names a stream already open
// ("/dev/stdout", "/dev/fd/3"); -1 for any other name.
int StreamDescriptor(const std::string& path)
{
    static constexpr std::pair<std::string_view, int> kStreams[] = {
        {"/dev/stdin", 0}, {"/dev/stdout", 1}, {"/dev/stderr", 2}};
    for (const auto& [name, fd] : kStreams) {
        if (path == name)
            return fd;
    }
    for (const std::string_view folder : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        if (!path.starts_with(folder) || path.size() == folder.size() || path.size() > folder.size() + 9)
            continue;
        int fd = 0;
        for (size_t i = folder.size(); i < path.size(); ++i) {
            if (path[i] < '0' || path[i] > '9')
                return -1;
            fd = fd * 10 + (path[i] - '0');
        }
        return fd;
    }
    return -1;
}

// Opens a destination that is not a regular file without waiting for ever:
// a pipe without a reader is tried again for a while, then given up.
int OpenNotRegular(const std::string& path, bool pipe)
{
    for (int32_t step = 0;;) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        if (errno == EINTR)
            continue;
        if (!pipe || errno != ENXIO) {
            NoteError(errno);
            return -1;
        }
        if (++step > kReaderWaitSteps) {
            t_lastFailure = "no process opened the pipe for reading within " +
                            std::to_string(kReaderWaitSteps * kReaderWaitStepMilliseconds / 1000) + " seconds";
            return -1;
        }
        timespec pause{};
        pause.tv_nsec = kReaderWaitStepMilliseconds * 1'000'000;
        ::nanosleep(&pause, nullptr);
    }
}

// The file a name points at: symbolic links are followed to their target,
// which need not exist yet. Empty for a loop of links.
std::string FollowLinks(std::string path)
{
    for (int32_t hops = 0; hops < kMostLinks; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::string target(4096, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size())
            return {};
        target.resize(static_cast<size_t>(length));
        const size_t slash = path.rfind('/');
        path = target[0] == '/' || slash == std::string::npos ? target : path.substr(0, slash + 1) + target;
    }
    return {};
}

// "<name>.tmp-<pid>-<n>", the name shortened (never inside a character)
// so that the whole fits where the name itself does.
std::string TemporaryNameFor(const std::string& name)
{
    static std::atomic<uint32_t> counter{0};
    const std::string suffix = ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    size_t keep = std::min(name.size(), kNameLimit - suffix.size());
    while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
        --keep;
    return name.substr(0, keep) + suffix;
}

// The temporary files being written, for the signal handler to remove. A
// slot is filled before it is marked live, and the handler only reads.
struct TemporarySlot {
    std::atomic<int32_t> state{0}; // 0 free, 1 being filled, 2 live
    int folder = -1;
    char name[kNameLimit + 1] = {};
};
constexpr int32_t kTemporarySlots = 64;
TemporarySlot g_temporaries[kTemporarySlots];

// The signals that end the program, which first remove the temporary files.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Set for a process whose work is one file: once that file has its name,
// the ending signals stay blocked until the process exits.
std::atomic<bool> g_holdSignalsOncePublished{false};

void RemoveTemporariesAndStop(int signal)
{
    for (TemporarySlot& slot : g_temporaries) {
        if (slot.state.load() == 2)
            ::unlinkat(slot.folder, slot.name, 0);
    }
    // The signal then does what it would have done.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void InstallSignalCleanup()
{
    static const bool installed = [] {
        for (const int signal : kEndingSignals) {
            // A signal the program ignores or handles itself is left so.
            struct sigaction current {};
            if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
                continue;
            struct sigaction cleanup {};
            cleanup.sa_handler = RemoveTemporariesAndStop;
            sigemptyset(&cleanup.sa_mask);
            ::sigaction(signal, &cleanup, nullptr);
        }
        return true;
    }();
    static_cast<void>(installed);
}

// The slot taken, or -1 when every slot is in use (that file is then not
// removed on a signal).
int32_t RegisterTemporary(int folder, const std::string& name)
{
    InstallSignalCleanup();
    for (int32_t i = 0; i < kTemporarySlots; ++i) {
        TemporarySlot& slot = g_temporaries[i];
        int32_t free = 0;
        if (!slot.state.compare_exchange_strong(free, 1))
            continue;
        slot.folder = folder;
        std::memcpy(slot.name, name.c_str(), std::min(name.size() + 1, sizeof(slot.name)));
        slot.name[kNameLimit] = 0;
        slot.state.store(2);
        return i;
    }
    return -1;
}

void UnregisterTemporary(int32_t index)
{
    if (index >= 0)
        g_temporaries[index].state.store(0);
}

// Blocks the ending signals, keeping the mask they replace.
sigset_t BlockEndingSignals()
{
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : kEndingSignals)
        sigaddset(&ending, signal);
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &ending, &previous);
    return previous;
}

// The output is complete: a process whose work it was keeps the ending
// signals blocked from here, so it cannot end as if it had failed.
void EndOfOutput()
{
    if (g_holdSignalsOncePublished.load())
        BlockEndingSignals();
}

} // namespace

const std::string& LastFileFailure()
{
    return t_lastFailure;
}

void ClearLastFileFailure()
{
    t_lastFailure.clear();
}

std::string ErrorText(int error)
{
    if (const char* text = ::strerrordesc_np(error))
        return text;
    return "error " + std::to_string(error);
}

void ConfigureForOneOutput()
{
    // A write to a pipe whose reader has gone, or past the file-size limit,
    // then fails as an error the program reports.
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGXFSZ, SIG_IGN);
    g_holdSignalsOncePublished.store(true);
}

PlatformFile::PlatformFile(int fd, bool writer, size_t capacity)
    : fd_(fd), writer_(writer), readable_(!writer), buffer_(new unsigned char[capacity + kReadPast]), capacity_(capacity),
      directWriteEnd_(writer ? capacity : 0)
{
    if (!writer)
        MarkReadPast();
}

// Bytes past those read hold something defined, whatever a scan makes of them.
void PlatformFile::MarkReadPast()
{
    std::memset(buffer_.get() + filled_, 0, kReadPast);
}

PlatformFile::~PlatformFile()
{
    if (open_) {
        failed_ = true;
        Close();
    }
}

std::unique_ptr<PlatformFile> PlatformFile::OpenInMemory(const std::string& nativePath, bool writer)
{
    std::unique_ptr<PlatformFile> file;
    if (writer) {
        // Room for a few text lines (an archive reserves a line's most
        // before each): a smaller buffer was moved into the held bytes
        // after every kilobyte or so.
        file.reset(new PlatformFile(-1, true, kSmallestBuffer * 4));
        file->holding_ = true;
    } else {
        const std::vector<uint8_t>* bytes = ActiveMemoryFiles()->Find(nativePath);
        if (!bytes)
            return nullptr;
        // The whole file is the buffer, read ahead already.
        file.reset(new PlatformFile(-1, false, std::max<size_t>(bytes->size(), 1)));
        std::copy(bytes->begin(), bytes->end(), file->buffer_.get());
        file->filled_ = bytes->size();
        file->MarkReadPast();
        file->size_ = bytes->size();
        file->atEnd_ = true;
    }
    file->memoryPath_ = nativePath;
    return file;
}

std::unique_ptr<PlatformFile> PlatformFile::OpenForRead(const std::string& nativePath, OpenFailure* failure)
{
    if (ActiveMemoryFiles())
        return OpenInMemory(nativePath, false);
    // Opened without waiting, so a pipe without a writer cannot hold the
    // program, and then refused unless it is a regular file.
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        NoteError(errno);
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (failure && info.st_mode != 0)
            *failure = OpenFailure::NotRegularFile;
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Small files, the common case, get a buffer of their own size.
    const size_t capacity = std::clamp<size_t>(static_cast<size_t>(info.st_size), kSmallestBuffer, kBufferSize);
    std::unique_ptr<PlatformFile> file(new PlatformFile(fd, false, capacity));
    file->size_ = static_cast<uint64_t>(info.st_size);
    return file;
}

std::unique_ptr<PlatformFile> PlatformFile::OpenForWrite(const std::string& nativePath)
{
    if (ActiveMemoryFiles())
        return OpenInMemory(nativePath, true);
    // A name of a stream already open is written into as it was opened
    // (appending where the shell appends), never resolved to a file to
    // replace.
    if (const int stream = StreamDescriptor(nativePath); stream >= 0) {
        const int fd = ::fcntl(stream, F_DUPFD_CLOEXEC, 3);
        if (fd < 0) {
            NoteError(errno);
            return nullptr;
        }
        return Holding(fd);
    }
    const std::string path = FollowLinks(nativePath);
    if (path.empty()) {
        NoteError(ELOOP);
        return nullptr;
    }
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        NoteError(EISDIR);
        return nullptr;
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device or a pipe stays what it is: it is written into.
        const int fd = OpenNotRegular(path, S_ISFIFO(existing.st_mode));
        return fd < 0 ? nullptr : Holding(fd);
    }
    if (exists && ::access(path.c_str(), W_OK) != 0) {
        NoteError(errno);
        return nullptr;
    }
    const size_t slash = path.rfind('/');
    const std::string folderPath = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name.size() > kNameLimit) {
        NoteError(name.empty() ? EISDIR : ENAMETOOLONG);
        return nullptr;
    }
    // Names are taken inside the folder from here on, so a long folder path
    // costs nothing and the folder cannot change under the writer. It is
    // opened for reading where it may be, to be synced after the rename.
    int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        folder = ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        NoteError(errno);
        return nullptr;
    }
    std::string temporary = TemporaryNameFor(name);
    const int fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        NoteError(errno);
        ::close(folder);
        return nullptr;
    }
    if (exists)
        ::fchmod(fd, existing.st_mode & 07777);
    std::unique_ptr<PlatformFile> file(new PlatformFile(fd, true, kBufferSize));
    file->folder_ = folder;
    file->cleanupSlot_ = RegisterTemporary(folder, temporary);
    file->name_ = std::move(name);
    file->temporary_ = std::move(temporary);
    return file;
}

std::unique_ptr<PlatformFile> PlatformFile::Holding(int fd)
{
    std::unique_ptr<PlatformFile> file(new PlatformFile(fd, true, kBufferSize));
    file->holding_ = true;
    return file;
}

bool PlatformFile::Fill()
{
    position_ = 0;
    filled_ = 0;
    while (!atEnd_) {
        const ssize_t n = ::read(fd_, buffer_.get(), capacity_);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed_ = !NoteError(errno);
        if (n <= 0) {
            atEnd_ = true;
            return false;
        }
        filled_ = static_cast<size_t>(n);
        MarkReadPast();
        return true;
    }
    return false;
}

size_t PlatformFile::BufferSize()
{
    return kBufferSize;
}

size_t PlatformFile::ReadSlow(void* out, size_t size)
{
    if (!readable_)
        return 0;
    auto* bytes = static_cast<unsigned char*>(out);
    size_t done = 0;
    while (done < size) {
        if (position_ == filled_ && !Fill())
            break;
        const size_t n = std::min(size - done, filled_ - position_);
        std::memcpy(bytes + done, buffer_.get() + position_, n);
        position_ += n;
        done += n;
    }
    return done;
}

size_t PlatformFile::Skip(size_t size)
{
    size_t done = 0;
    while (done < size) {
        const std::span<const unsigned char> ahead = Buffered();
        if (ahead.empty())
            break;
        const size_t n = std::min(size - done, ahead.size());
        Consume(n);
        done += n;
    }
    return done;
}

int32_t PlatformFile::PeekSlow()
{
    if (!readable_ || (position_ == filled_ && !Fill()))
        return -1;
    return buffer_[position_];
}

int32_t PlatformFile::ReadByte()
{
    const int32_t byte = PeekByte();
    if (byte >= 0)
        ++position_;
    return byte;
}

bool PlatformFile::Flush()
{
    if (position_ > limit_ - std::min(limit_, flushed_)) {
        failed_ = !NoteError(EFBIG);
        position_ = 0;
        directWriteEnd_ = 0;
        return false;
    }
    flushed_ += position_;
    if (holding_)
        held_.append(reinterpret_cast<const char*>(buffer_.get()), position_);
    else if (!WriteAll(fd_, buffer_.get(), position_))
        failed_ = true;
    position_ = 0;
    if (failed_)
        directWriteEnd_ = 0;
    return !failed_;
}

unsigned char* PlatformFile::ReserveSlow(size_t size)
{
    if (!writer_ || !open_ || failed_ || size > capacity_)
        return nullptr;
    if (capacity_ - position_ < size && !Flush())
        return nullptr;
    return buffer_.get() + position_;
}

bool PlatformFile::WriteSlow(const void* data, size_t size)
{
    if (!writer_ || !open_ || failed_)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        if (position_ == capacity_ && !Flush())
            return false;
        const size_t n = std::min(size, capacity_ - position_);
        std::memcpy(buffer_.get() + position_, bytes, n);
        position_ += n;
        bytes += n;
        size -= n;
    }
    return true;
}

bool PlatformFile::Close()
{
    if (!open_)
        return !failed_;
    open_ = false;
    readable_ = false;
    directWriteEnd_ = 0;
    if (fd_ < 0)
        return CloseInMemory();
    if (writer_)
        return CloseWriter();
    ::close(fd_);
    fd_ = -1;
    return true;
}

bool PlatformFile::CloseInMemory()
{
    if (!writer_)
        return true;
    if (!failed_)
        Flush();
    MemoryFiles* memory = ActiveMemoryFiles();
    if (failed_ || !memory) {
        failed_ = true;
        return false;
    }
    memory->Put(memoryPath_, {reinterpret_cast<const uint8_t*>(held_.data()), held_.size()});
    return true;
}

bool PlatformFile::CloseWriter()
{
    if (!failed_)
        Flush();
    bool ok = !failed_;
    if (holding_) {
        ok = ok && WriteAll(fd_, reinterpret_cast<const unsigned char*>(held_.data()), held_.size());
        ok = CloseDescriptor(fd_) && ok;
        if (ok)
            EndOfOutput();
    } else {
        ok = ok && SyncFile(fd_);
        ok = CloseDescriptor(fd_) && ok;
        ok = ok && Publish();
        if (!ok) {
            ::unlinkat(folder_, temporary_.c_str(), 0);
            UnregisterTemporary(cleanupSlot_);
        }
        ::close(folder_);
        folder_ = -1;
    }
    fd_ = -1;
    if (!ok)
        failed_ = true;
    return ok;
}

bool PlatformFile::Publish()
{
    // No ending signal between the rename and the end of the bookkeeping:
    // the temporary file is either removed by the handler or renamed.
    const sigset_t previous = BlockEndingSignals();
    const bool renamed = ::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) == 0 || NoteError(errno);
    if (renamed) {
        UnregisterTemporary(cleanupSlot_);
        cleanupSlot_ = -1;
        // The new name itself survives a power cut only once its folder is
        // on the disk; a folder that cannot be synced changes nothing now.
        ::fsync(folder_);
    }
    // A process whose work this file was keeps them blocked from here.
    if (!renamed || !g_holdSignalsOncePublished.load())
        ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return renamed;
}

} // namespace Tarv::Platform
