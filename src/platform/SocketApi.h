#pragma once
// The operating system's IPv4 sockets, thinly: every call the socket layer
// makes of the platform, each on a handle, non-blocking. Addresses are in
// network byte order, ports in host order. A failed call answers false or
// -1 and leaves its reason in LastSocketError.

#include <cstddef>
#include <cstdint>

namespace Tarv::Platform {

using SocketHandle = int32_t;
inline constexpr SocketHandle kNoSocket = -1;

// A socket address as the platform keeps it: family, port, address.
struct SocketAddress {
    uint32_t address = 0;
    uint16_t port = 0;
};

enum class SocketType { Stream, Datagram, Other };

// A new non-blocking IPv4 socket; kNoSocket on failure.
SocketHandle OpenSocket(SocketType type);
void CloseSocket(SocketHandle handle);
// Makes an accepted or adopted handle non-blocking.
void MakeNonBlocking(SocketHandle handle);

bool BindSocket(SocketHandle handle, uint16_t port, uint32_t address);
bool ListenSocket(SocketHandle handle, int32_t backlog);
// An accepted connection (non-blocking), or kNoSocket when none waits.
SocketHandle AcceptSocket(SocketHandle handle);
// 0 when connected at once, else the error (kWouldBlockError while pending).
int32_t ConnectSocket(SocketHandle handle, uint16_t port, uint32_t address);
// A pending connect: 1 completed, 0 still pending, -1 failed.
int32_t CheckConnected(SocketHandle handle);

// Bytes sent, or -1.
int64_t SendBytes(SocketHandle handle, const uint8_t* bytes, size_t length);
int64_t SendBytesTo(SocketHandle handle, const uint8_t* bytes, size_t length, const SocketAddress& to);
// Bytes read (0: the peer closed a stream), or -1; the sender's address.
int64_t ReceiveBytesFrom(SocketHandle handle, uint8_t* bytes, size_t capacity, SocketAddress& from);
// Whether the next read would find anything (data or a close).
bool IsReadable(SocketHandle handle);
// Discards what waits to be read, so a close sends no reset.
void DrainReceived(SocketHandle handle);
void ShutdownSending(SocketHandle handle);

void SetAddressReuse(SocketHandle handle);
bool SetBroadcast(SocketHandle handle);
void SetKeepAlive(SocketHandle handle, int32_t idleMs, int32_t intervalMs);
// Small messages leave at once instead of waiting for the peer's
// acknowledgement of the previous one.
void SetNoDelay(SocketHandle handle);

bool GetLocalAddress(SocketHandle handle, SocketAddress& address);
bool GetPeerAddress(SocketHandle handle, SocketAddress& address);

// This machine's host name, cut to capacity - 1 bytes; false on failure.
bool GetHostName(char* name, size_t capacity);
// The first IPv4 address of a host name; false when none.
bool LookUpHostName(const char* name, uint32_t& address);
// A dotted address ("127.0.0.1"); false when the text is not one.
bool ParseDottedAddress(const char* text, uint32_t& address);

// The number of descriptors this process holds open; -1 when unknown.
int32_t CountOpenDescriptors();

int32_t LastSocketError();
extern const int32_t kWouldBlockError;

} // namespace Tarv::Platform
