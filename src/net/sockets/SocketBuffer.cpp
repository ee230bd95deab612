/*
 * Holds a socket's pending bytes in one heap array and cuts framed messages out of it. Append
 * writes at the end, PeekFrame looks at the front without moving anything, and Consume or
 * ConsumeAndWipe advances past what was handled. Payload views point straight into the array, so
 * they must not be used after an Append, which may move or replace it.
 */
#include "net/sockets/SocketBuffer.h"

#include "archive/LittleEndian.h"

#include <cstring>

namespace Tarv {

namespace {

// Bytes that have left the queue are wiped, in a way the compiler keeps:
// a login carries the account password, which no memory dump may show.
void Wipe(uint8_t* bytes, size_t count)
{
    volatile uint8_t* p = bytes;
    for (size_t i = 0; i < count; ++i)
        p[i] = 0;
}

} // namespace

SocketBuffer::SocketBuffer() : data_(new uint8_t[kInitialCapacity]), capacity_(kInitialCapacity) {}

SocketBuffer::~SocketBuffer()
{
    Clear();
}

void SocketBuffer::Clear()
{
    Wipe(data_.get() + read_, write_ - read_);
    read_ = write_ = 0;
}

void SocketBuffer::Append(std::span<const uint8_t> bytes, bool raw)
{
    const size_t needed = bytes.size() + (raw ? 0 : kLengthBytes);
    // Pending bytes move to the front only when the tail is too short. With capacity 1000, read
    // 600 and write 900, a framed 200-byte payload needs 204 and would end at 1104; after the move
    // the write position is 300 and it fits.
    if (write_ + needed > capacity_ && read_ > 0) {
        std::memmove(data_.get(), data_.get() + read_, write_ - read_);
        Wipe(data_.get() + (write_ - read_), read_);
        write_ -= read_;
        read_ = 0;
    }
    if (write_ + needed > capacity_) {
        size_t grown = capacity_;
        while (write_ + needed > grown)
            grown *= 2;
        std::unique_ptr<uint8_t[]> larger(new uint8_t[grown]);
        std::memcpy(larger.get(), data_.get(), write_);
        Wipe(data_.get(), write_);
        data_ = std::move(larger);
        capacity_ = grown;
    }
    uint8_t* at = data_.get() + write_;
    if (!raw) {
        StoreLittle(at, static_cast<uint32_t>(bytes.size()));
        at += kLengthBytes;
    }
    if (!bytes.empty())
        std::memcpy(at, bytes.data(), bytes.size());
    write_ += needed;
}

SocketBuffer::Frame SocketBuffer::PeekFrame(std::span<const uint8_t>& payload) const
{
    const size_t pending = write_ - read_;
    if (pending < kLengthBytes)
        return Frame::Incomplete;
    const uint32_t length = LoadLittle<uint32_t>(data_.get() + read_);
    if (length > kMaxFrameLength)
        return Frame::TooLong;
    // The subtraction cannot wrap, because at least the length field is pending here. With 10
    // bytes pending and a length of 8, only 6 payload bytes are there, so the frame waits.
    if (pending - kLengthBytes < length)
        return Frame::Incomplete;
    payload = {data_.get() + read_ + kLengthBytes, length};
    return Frame::Complete;
}

void SocketBuffer::ConsumeAndWipe(size_t count)
{
    Wipe(data_.get() + read_, count < write_ - read_ ? count : write_ - read_);
    Consume(count);
}

void SocketBuffer::Consume(size_t count)
{
    read_ += count < write_ - read_ ? count : write_ - read_;
    // An emptied queue starts over at the front, so the next Append has the full capacity without
    // a move.
    if (read_ == write_)
        read_ = write_ = 0;
}

} // namespace Tarv
