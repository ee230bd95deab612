#include "platform/PlatformFile.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Tarv::Platform {

namespace {

constexpr size_t kBufferSize = 1 << 16;
constexpr size_t kSmallestBuffer = 1 << 12;

std::string TemporaryNameFor(const std::string& path)
{
    static std::atomic<uint32_t> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

} // namespace

PlatformFile::PlatformFile(int fd, bool writer, std::string path, std::string temporary, size_t capacity)
    : fd_(fd),
      writer_(writer),
      path_(std::move(path)),
      temporary_(std::move(temporary)),
      buffer_(new unsigned char[capacity]),
      capacity_(capacity)
{
}

PlatformFile::~PlatformFile()
{
    if (fd_ >= 0) {
        failed_ = true;
        Close();
    }
}

std::unique_ptr<PlatformFile> PlatformFile::OpenForRead(const std::string& nativePath)
{
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // Small files, the common case, get a buffer of their own size.
    const size_t capacity = std::clamp<size_t>(static_cast<size_t>(info.st_size), kSmallestBuffer, kBufferSize);
    return std::unique_ptr<PlatformFile>(new PlatformFile(fd, false, nativePath, {}, capacity));
}

std::unique_ptr<PlatformFile> PlatformFile::OpenForWrite(const std::string& nativePath)
{
    const FileStatus existing = StatPath(nativePath);
    if (existing.directory || (existing.exists && ::access(nativePath.c_str(), W_OK) != 0))
        return nullptr;
    const std::string temporary = TemporaryNameFor(nativePath);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    if (existing.exists) {
        struct stat info {};
        if (::stat(nativePath.c_str(), &info) == 0)
            ::fchmod(fd, info.st_mode & 07777);
    }
    return std::unique_ptr<PlatformFile>(new PlatformFile(fd, true, nativePath, temporary, kBufferSize));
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
            failed_ = true;
        if (n <= 0) {
            atEnd_ = true;
            return false;
        }
        filled_ = static_cast<size_t>(n);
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
    if (writer_ || fd_ < 0)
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
    if (writer_ || fd_ < 0 || (position_ == filled_ && !Fill()))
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
    size_t done = 0;
    while (done < position_) {
        const ssize_t n = ::write(fd_, buffer_.get() + done, position_ - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed_ = true;
            break;
        }
        done += static_cast<size_t>(n);
    }
    position_ = 0;
    return !failed_;
}

unsigned char* PlatformFile::Reserve(size_t size)
{
    if (!writer_ || fd_ < 0 || failed_ || size > capacity_)
        return nullptr;
    if (capacity_ - position_ < size && !Flush())
        return nullptr;
    return buffer_.get() + position_;
}

bool PlatformFile::WriteSlow(const void* data, size_t size)
{
    if (!writer_ || fd_ < 0 || failed_)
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
    if (fd_ < 0)
        return !failed_;
    bool ok = true;
    if (writer_) {
        if (!failed_)
            Flush();
        ok = !failed_ && ::close(fd_) == 0;
        if (failed_)
            ::close(fd_);
        fd_ = -1;
        if (ok && ::rename(temporary_.c_str(), path_.c_str()) != 0)
            ok = false;
        if (!ok) {
            ::unlink(temporary_.c_str());
            failed_ = true;
        }
    } else {
        ::close(fd_);
        fd_ = -1;
    }
    return ok;
}

} // namespace Tarv::Platform
