#pragma once
// What the network tests share: a server that records what it receives, a
// raw connection that sends exactly the bytes a test gives it, and the
// frame loop that runs until a condition holds, within a bounded number of
// frames (no test waits on time).

#include "net/endpoints/Server.h"
#include "net/sockets/Socket.h"
#include "net/sockets/SocketSystem.h"
#include "platform/SocketApi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Tarv::TestKit {

inline uint32_t Loopback()
{
    return SocketSystem::ResolveHostAddress(u"127.0.0.1");
}

// Runs the frame until done holds; false when it did not within the frames.
inline bool RunFramesUntil(const std::function<bool()>& done, const std::function<void()>& frame,
                           int32_t maxFrames = 2000)
{
    for (int32_t i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        frame();
    }
    return done();
}

// A port free at this moment, picked by the system.
inline int32_t PickFreePort()
{
    const Platform::SocketHandle probe = Platform::OpenSocket(Platform::SocketType::Stream);
    Platform::BindSocket(probe, 0, 0);
    Platform::SocketAddress address;
    Platform::GetLocalAddress(probe, address);
    Platform::CloseSocket(probe);
    return address.port;
}

// Records every message, acceptance and close.
class RecordingServer final : public Server {
public:
    explicit RecordingServer(SocketSystem& sockets) : Server(sockets, u"TestServer") {}
    void OnSocketAccepted(Socket* socket) override { accepted.push_back(socket); }
    void OnSocketClosed(Socket*) override { ++closed; }
    void OnReceive(Socket*, std::span<const uint8_t> message) override
    {
        messages.emplace_back(message.begin(), message.end());
    }
    void SendPing(Socket*, float) override { ++pings; }

    std::vector<Socket*> accepted;
    std::vector<std::vector<uint8_t>> messages;
    int32_t closed = 0;
    int32_t pings = 0;
};

// A plain connection to a port on the loopback address that sends the
// bytes given, exactly as given, each send at once (not held back for the
// acknowledgement of the one before, which the frames counted may not
// outlast).
class RawConnection {
public:
    explicit RawConnection(int32_t port) : handle_(Platform::OpenSocket(Platform::SocketType::Stream))
    {
        Platform::SetNoDelay(handle_);
        Platform::ConnectSocket(handle_, static_cast<uint16_t>(port), Loopback());
    }
    ~RawConnection() { Close(); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool IsConnected() const { return Platform::CheckConnected(handle_) > 0; }
    // Everything; false when the platform took less.
    bool Send(std::span<const uint8_t> bytes)
    {
        return Platform::SendBytes(handle_, bytes.data(), bytes.size()) == static_cast<int64_t>(bytes.size());
    }
    // What has arrived, at most the capacity.
    std::vector<uint8_t> Read(size_t capacity = 4096)
    {
        std::vector<uint8_t> bytes(capacity);
        Platform::SocketAddress from;
        const int64_t read = Platform::ReceiveBytesFrom(handle_, bytes.data(), bytes.size(), from);
        bytes.resize(read > 0 ? static_cast<size_t>(read) : 0);
        return bytes;
    }
    void Close()
    {
        Platform::CloseSocket(handle_);
        handle_ = Platform::kNoSocket;
    }

private:
    Platform::SocketHandle handle_;
};

// A frame: the length (little-endian) and the payload.
inline std::vector<uint8_t> Framed(std::span<const uint8_t> payload)
{
    std::vector<uint8_t> bytes(4 + payload.size());
    const auto length = static_cast<uint32_t>(payload.size());
    for (int32_t i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (8 * i));
    std::copy(payload.begin(), payload.end(), bytes.begin() + 4);
    return bytes;
}

} // namespace Tarv::TestKit
