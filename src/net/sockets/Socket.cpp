/*
 * Moves bytes between a platform socket and a callback that takes whole frames. Outgoing bytes
 * collect in sendQueue and leave through SendPending, which keeps what the platform did not
 * accept; incoming ones pass through receiveQueue, where DeliverFrames cuts them into frames. A
 * connection completes inside Connect or later through OnConnected, and connectPending holds the
 * send queue back until then. Failures while sending or receiving are passed to the SocketSystem
 * with MarkSocketClosed, while the handle stays open until the destructor.
 */
#include "net/sockets/Socket.h"

#include "net/sockets/SocketEventCallback.h"
#include "net/sockets/SocketSystem.h"

namespace Tarv {

namespace {

IpAddressAndPort ToAddress(const Platform::SocketAddress& address)
{
    return {address.port, address.address};
}

Platform::SocketType TypeOf(SocketKind kind)
{
    switch (kind) {
    case SocketKind::Tcp:
        return Platform::SocketType::Stream;
    case SocketKind::Udp:
        return Platform::SocketType::Datagram;
    default:
        return Platform::SocketType::Other;
    }
}

} // namespace

Socket::Socket(SocketSystem& system, std::u16string_view socketName, SocketEventCallback* eventCallback,
               SocketKind socketKind, Platform::SocketHandle existing)
    : name(socketName), callback(eventCallback), kind(socketKind), system_(system)
{
    if (existing == Platform::kNoSocket) {
        handle = Platform::OpenSocket(TypeOf(kind));
    } else {
        // A handle passed in is already open, so its addresses can be read now; a new one gets
        // them from Bind and OnConnected.
        handle = existing;
        Platform::MakeNonBlocking(handle);
        RefreshAddresses();
    }
    // Opening may have failed: the object then lives on without a socket, which SendPending and
    // the destructor both check for.
    if (handle == Platform::kNoSocket)
        return;
    Platform::SetKeepAlive(handle, kKeepAliveIdleMs, kKeepAliveIntervalMs);
    // A game's messages are small and wanted at once: none waits for the
    // acknowledgement of the one before.
    if (kind != SocketKind::Udp)
        Platform::SetNoDelay(handle);
}

Socket::~Socket()
{
    if (handle == Platform::kNoSocket)
        return;
    // What the peer sent and nobody read would turn the close into a reset,
    // which may cost the peer what we sent last.
    if (kind != SocketKind::Udp) {
        Platform::ShutdownSending(handle);
        Platform::DrainReceived(handle);
    }
    Platform::CloseSocket(handle);
}

bool Socket::Bind(int32_t port, uint32_t address)
{
    if (!Platform::BindSocket(handle, static_cast<uint16_t>(port), address))
        return false;
    // Read back instead of copied from the arguments: for port 0 the system picks the port.
    local = GetLocalAddress();
    return true;
}

bool Socket::Listen(int32_t backlog)
{
    isListening = Platform::ListenSocket(handle, backlog);
    return isListening;
}

int32_t Socket::Connect(int32_t port, uint32_t address)
{
    const int32_t error = Platform::ConnectSocket(handle, static_cast<uint16_t>(port), address);
    if (error == 0) {
        OnConnected();
        return 0;
    }
    if (error == Platform::kWouldBlockError) {
        // Bytes sent from now on stay queued. OnConnected clears the flag but sends nothing
        // itself, so they leave at the next SendPending.
        connectPending = true;
        return error;
    }
    if (callback) {
        // With a callback the caller gets 1 in place of the platform's error code.
        callback->OnError(1, u"");
        return 1;
    }
    return error;
}

void Socket::OnConnected()
{
    // Addresses and flag are settled before the callback runs, so an OnConnect that sends at once
    // is not held back.
    RefreshAddresses();
    connectPending = false;
    if (callback)
        callback->OnConnect();
}

void Socket::RefreshAddresses()
{
    local = GetLocalAddress();
    peer = GetPeerAddress();
}

void Socket::Send(std::span<const uint8_t> bytes)
{
    sendQueue.Append(bytes, false);
    SendPending();
}

void Socket::SendTo(int32_t port, uint32_t address, std::span<const uint8_t> bytes)
{
    SendTo(Platform::SocketAddress{address, static_cast<uint16_t>(port)}, bytes);
}

void Socket::SendTo(const Platform::SocketAddress& to, std::span<const uint8_t> bytes)
{
    destination = to;
    sendQueue.Append(bytes, false);
    SendPending();
}

void Socket::SendFramesTo(const Platform::SocketAddress& to, std::span<const uint8_t> frames)
{
    destination = to;
    sendQueue.Append(frames, true);
    SendPending();
}

void Socket::SendPending()
{
    const std::span<const uint8_t> pending = sendQueue.Pending();
    if (pending.empty() || connectPending || handle == Platform::kNoSocket)
        return;
    const int64_t sent = kind == SocketKind::Udp
                             ? Platform::SendBytesTo(handle, pending.data(), pending.size(), destination)
                             : Platform::SendBytes(handle, pending.data(), pending.size());
    if (sent < 0) {
        // A full socket is no failure: the queue stays whole for the next call.
        if (Platform::LastSocketError() != Platform::kWouldBlockError)
            system_.MarkSocketClosed(this);
        return;
    }
    // A stream may accept only part: of 1000 bytes pending and 600 sent, 400 stay queued.
    sendQueue.ConsumeAndWipe(static_cast<size_t>(sent));
}

void Socket::Receive()
{
    uint8_t bytes[kReadSize];
    Platform::SocketAddress sender;
    const int64_t read = Platform::ReceiveBytesFrom(handle, bytes, sizeof(bytes), sender);
    if (read < 0) {
        // A connection the peer reset reads nothing ever again.
        if (kind != SocketKind::Udp && Platform::LastSocketError() != Platform::kWouldBlockError)
            system_.MarkSocketClosed(this);
        return;
    }
    // Zero bytes end a stream, but are merely an empty message for a datagram socket.
    if (read == 0 && kind != SocketKind::Udp) {
        system_.MarkSocketClosed(this);
        return;
    }
    if (kind == SocketKind::Udp) {
        // Set before delivery, so OnReceive can tell which datagram its frame came from; frames of
        // one datagram share a serial.
        lastDatagramLength = static_cast<int32_t>(read);
        ++datagramSerial;
    }
    receiveQueue.Append(std::span<const uint8_t>(bytes, static_cast<size_t>(read)), true);
    DeliverFrames(sender);
    // A datagram holds whole frames: what is left of one is never completed
    // by the next.
    if (kind == SocketKind::Udp)
        receiveQueue.Clear();
}

// Two and a half frames in the queue give two OnReceive calls; on a stream the half waits for the
// next read.
void Socket::DeliverFrames(const Platform::SocketAddress& sender)
{
    std::span<const uint8_t> payload;
    for (;;) {
        const SocketBuffer::Frame frame = receiveQueue.PeekFrame(payload);
        if (frame == SocketBuffer::Frame::TooLong) {
            // Nothing sends so long a message: the stream cannot be trusted
            // past it.
            receiveQueue.Clear();
            if (kind != SocketKind::Udp)
                system_.MarkSocketClosed(this);
            return;
        }
        if (frame != SocketBuffer::Frame::Complete)
            return;
        // Skipped before the callback, so a delivery nested inside it does not meet this frame
        // again.
        receiveQueue.SkipFrame(payload);
        if (callback)
            callback->OnReceive(payload, sender);
    }
}

IpAddressAndPort Socket::GetLocalAddress() const
{
    Platform::SocketAddress address;
    return Platform::GetLocalAddress(handle, address) ? ToAddress(address) : IpAddressAndPort();
}

IpAddressAndPort Socket::GetPeerAddress() const
{
    Platform::SocketAddress address;
    // Without a connected peer the result is port 0 and address 0, not an error.
    return Platform::GetPeerAddress(handle, address) ? ToAddress(address) : IpAddressAndPort();
}

} // namespace Tarv
