#pragma once
// One platform socket with its send and receive queues. Sends go out the
// moment they are queued, what the platform does not take waits for the
// next send; reads are pulled by the owner once a frame (Receive), one
// read of at most 1024 bytes, and every complete framed message is handed
// to the callback. Made, and deleted again after its release, only by the
// socket system.

#include "foundation/text/FixedString.h"
#include "net/sockets/IpAddressAndPort.h"
#include "net/sockets/SocketBuffer.h"
#include "platform/SocketApi.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv {

class SocketEventCallback;
class SocketSystem;

enum class SocketKind : int32_t { Accepted = 0, Tcp = 1, Udp = 2 };

class Socket {
public:
    static constexpr int32_t kReadSize = 1024;
    static constexpr int32_t kKeepAliveIdleMs = 60000;
    static constexpr int32_t kKeepAliveIntervalMs = 1000;

    Socket(SocketSystem& system, std::u16string_view name, SocketEventCallback* callback, SocketKind kind,
           Platform::SocketHandle handle);
    ~Socket();
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    bool Bind(int32_t port, uint32_t address);
    bool Listen(int32_t backlog);
    // 0 connected, the would-block code while pending, else the error (or
    // what OnError answers).
    int32_t Connect(int32_t port, uint32_t address);
    void OnConnected();
    void Send(std::span<const uint8_t> bytes);
    // One framed message to the address.
    void SendTo(int32_t port, uint32_t address, std::span<const uint8_t> bytes);
    void SendTo(const Platform::SocketAddress& to, std::span<const uint8_t> bytes);
    // Bytes already framed, as one datagram.
    void SendFramesTo(const Platform::SocketAddress& to, std::span<const uint8_t> frames);
    void Receive();
    void SendPending();

    IpAddressAndPort GetLocalAddress() const;
    IpAddressAndPort GetPeerAddress() const;
    void RefreshAddresses();

    Platform::SocketHandle handle = Platform::kNoSocket;
    bool useLock = false;
    FixedString<256> name;
    SocketEventCallback* callback = nullptr;
    SocketKind kind = SocketKind::Tcp;
    IpAddressAndPort local;
    IpAddressAndPort peer;
    bool connectPending = false;
    bool isListening = false;
    Platform::SocketAddress destination;
    SocketBuffer sendQueue;
    SocketBuffer receiveQueue;
    // The length of the last datagram read (a datagram socket's answer is
    // never longer than what asked for it).
    int32_t lastDatagramLength = 0;
    // Counts the datagrams read, so an owner answers each at most once.
    uint32_t datagramSerial = 0;
    // The owner's record of this connection.
    void* ownerData = nullptr;

private:
    void DeliverFrames(const Platform::SocketAddress& sender);
    SocketSystem& system_;
};

} // namespace Tarv
