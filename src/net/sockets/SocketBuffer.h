#pragma once
// A socket's byte queue: bytes between the read and the write position are
// pending. Appending compacts the queue before it grows, and grows it by
// doubling; it never shrinks. Messages are framed by a 32-bit
// little-endian payload length.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace Tarv {

class SocketBuffer {
public:
    static constexpr int32_t kInitialCapacity = 1000;
    static constexpr int32_t kLengthBytes = 4;
    // No peer sends a message this long: a frame that claims more is
    // refused before anything is allocated for it.
    static constexpr uint32_t kMaxFrameLength = 1u << 20;

    enum class Frame { Complete, Incomplete, TooLong };

    SocketBuffer();
    // Wipes what is still pending.
    ~SocketBuffer();
    SocketBuffer(const SocketBuffer&) = delete;
    SocketBuffer& operator=(const SocketBuffer&) = delete;

    // The bytes as they are (raw), or framed with their length.
    void Append(std::span<const uint8_t> bytes, bool raw);
    // The oldest pending frame's payload when it is all there.
    Frame PeekFrame(std::span<const uint8_t>& payload) const;
    // Past the oldest frame (its length and payload).
    void SkipFrame(std::span<const uint8_t> payload) { Consume(kLengthBytes + payload.size()); }
    void Consume(size_t count);
    // Bytes sent: they are wiped as they go, since a login carries the
    // account password. (A received payload is read after it is consumed.)
    void ConsumeAndWipe(size_t count);
    void Clear();

    std::span<const uint8_t> Pending() const { return {data_.get() + read_, write_ - read_}; }
    size_t PendingCount() const { return write_ - read_; }
    size_t Capacity() const { return capacity_; }
    size_t ReadPosition() const { return read_; }

private:
    std::unique_ptr<uint8_t[]> data_;
    size_t capacity_ = 0;
    size_t read_ = 0;
    size_t write_ = 0;
};

} // namespace Tarv
