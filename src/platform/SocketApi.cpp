/*
 * Wraps Linux IPv4 sockets in calls that return at once on a non-blocking handle. A client runs
 * OpenSocket, ConnectSocket, then CheckConnected until it stops answering 0; a server runs
 * OpenSocket, BindSocket, ListenSocket, then AcceptSocket whenever a connection may wait. Failures
 * that pass through Fail leave their reason in a per-thread error, while the host name and address
 * text helpers leave that error alone. ToNative and FromNative are where ports change byte order.
 */
#include "platform/SocketApi.h"

#include <arpa/inet.h>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace Tarv::Platform {

const int32_t kWouldBlockError = EWOULDBLOCK;

namespace {

// Kept per thread, so one thread's failure can't overwrite another's. Success doesn't clear it:
// read it only after a failed call.
thread_local int32_t lastError = 0;

// Must run straight after the failed system call, before anything else can change errno. A pending
// connect (EINPROGRESS) and an empty or full queue (EAGAIN) both become EWOULDBLOCK, so callers
// compare with kWouldBlockError alone. The -1 doubles as kNoSocket, and `Fail() == 0` is a way to
// record the error and answer false.
int32_t Fail()
{
    lastError = errno == EINPROGRESS || errno == EAGAIN ? EWOULDBLOCK : errno;
    return -1;
}

sockaddr_in ToNative(uint16_t port, uint32_t address)
{
    sockaddr_in native{};
    native.sin_family = AF_INET;
    native.sin_port = htons(port);
    // Copied without htonl, because addresses are already in network order; converting again would
    // reverse the bytes on a little-endian machine.
    native.sin_addr.s_addr = address;
    return native;
}

SocketAddress FromNative(const sockaddr_in& native)
{
    return {native.sin_addr.s_addr, ntohs(native.sin_port)};
}

} // namespace

SocketHandle OpenSocket(SocketType type)
{
    const int kind = type == SocketType::Stream ? SOCK_STREAM : type == SocketType::Datagram ? SOCK_DGRAM : 0;
    const int protocol = type == SocketType::Stream ? IPPROTO_TCP : type == SocketType::Datagram ? IPPROTO_UDP : 0;
    const int handle = socket(AF_INET, kind | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol);
    if (handle < 0)
        return Fail();
    return handle;
}

void CloseSocket(SocketHandle handle)
{
    if (handle >= 0)
        close(handle);
}

void MakeNonBlocking(SocketHandle handle)
{
    // F_SETFL replaces the whole flag set, so the present flags are read first and kept.
    const int flags = fcntl(handle, F_GETFL, 0);
    if (flags >= 0)
        fcntl(handle, F_SETFL, flags | O_NONBLOCK);
}

bool BindSocket(SocketHandle handle, uint16_t port, uint32_t address)
{
    const sockaddr_in native = ToNative(port, address);
    if (bind(handle, reinterpret_cast<const sockaddr*>(&native), sizeof(native)) != 0)
        return Fail() == 0;
    return true;
}

bool ListenSocket(SocketHandle handle, int32_t backlog)
{
    if (listen(handle, backlog) != 0)
        return Fail() == 0;
    return true;
}

SocketHandle AcceptSocket(SocketHandle handle)
{
    // Linux doesn't pass the listener's non-blocking flag on to accepted sockets, so it is asked
    // for again here.
    const int accepted = accept4(handle, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (accepted < 0)
        return Fail();
    return accepted;
}

int32_t ConnectSocket(SocketHandle handle, uint16_t port, uint32_t address)
{
    const sockaddr_in native = ToNative(port, address);
    if (connect(handle, reinterpret_cast<const sockaddr*>(&native), sizeof(native)) == 0)
        return 0;
    // A connect still under way lands here too: EINPROGRESS is returned as kWouldBlockError, and
    // the caller goes on with CheckConnected.
    Fail();
    return lastError;
}

int32_t CheckConnected(SocketHandle handle)
{
    // A pending connect turns writable when it ends, whether it succeeded or failed, so SO_ERROR
    // must then tell the two apart. The zero timeout keeps the poll from waiting.
    pollfd entry{handle, POLLOUT, 0};
    if (poll(&entry, 1, 0) <= 0)
        return 0;
    int error = 0;
    socklen_t length = sizeof(error);
    if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
        lastError = error;
        return -1;
    }
    return 1;
}

int64_t SendBytes(SocketHandle handle, const uint8_t* bytes, size_t length)
{
    // Without MSG_NOSIGNAL, writing to a stream the peer has closed would raise SIGPIPE, which
    // ends the process by default. A stream may take fewer bytes than offered, so the caller
    // resumes from the returned count.
    const ssize_t sent = send(handle, bytes, length, MSG_NOSIGNAL);
    return sent < 0 ? Fail() : sent;
}

int64_t SendBytesTo(SocketHandle handle, const uint8_t* bytes, size_t length, const SocketAddress& to)
{
    const sockaddr_in native = ToNative(to.port, to.address);
    const ssize_t sent =
        sendto(handle, bytes, length, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&native), sizeof(native));
    return sent < 0 ? Fail() : sent;
}

int64_t ReceiveBytesFrom(SocketHandle handle, uint8_t* bytes, size_t capacity, SocketAddress& from)
{
    sockaddr_in native{};
    socklen_t length = sizeof(native);
    const ssize_t read = recvfrom(handle, bytes, capacity, 0, reinterpret_cast<sockaddr*>(&native), &length);
    if (read < 0)
        return Fail();
    // A stream read reports no sender and leaves length short, so from is reset to the empty
    // address.
    from = length >= sizeof(sockaddr_in) ? FromNative(native) : SocketAddress{};
    return read;
}

bool IsReadable(SocketHandle handle)
{
    pollfd entry{handle, POLLIN, 0};
    // A hang-up or error counts as readable, since the next read returns at once and reveals it.
    return poll(&entry, 1, 0) > 0 && (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void DrainReceived(SocketHandle handle)
{
    uint8_t scrap[1024];
    // Stops at an empty queue, a close, an error or 1024 reads, so at most 1 MiB is discarded and
    // a peer that keeps sending can't hold the loop.
    for (int32_t i = 0; i < 1024 && recv(handle, scrap, sizeof(scrap), MSG_DONTWAIT) > 0; ++i) {
    }
}

void ShutdownSending(SocketHandle handle)
{
    shutdown(handle, SHUT_WR);
}

void SetAddressReuse(SocketHandle handle)
{
    const int on = 1;
    setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
}

bool SetBroadcast(SocketHandle handle)
{
    const int on = 1;
    return setsockopt(handle, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) == 0;
}

void SetKeepAlive(SocketHandle handle, int32_t idleMs, int32_t intervalMs)
{
    const int on = 1;
    // Linux takes these times in whole seconds: 2500 ms becomes 2, and 400 ms is raised from 0 to
    // 1 because zero is refused.
    const int idle = idleMs / 1000 > 0 ? idleMs / 1000 : 1;
    const int interval = intervalMs / 1000 > 0 ? intervalMs / 1000 : 1;
    setsockopt(handle, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof(on));
    setsockopt(handle, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof(idle));
    setsockopt(handle, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof(interval));
}

void SetNoDelay(SocketHandle handle)
{
    const int on = 1;
    setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
}

bool GetLocalAddress(SocketHandle handle, SocketAddress& address)
{
    sockaddr_in native{};
    socklen_t length = sizeof(native);
    if (getsockname(handle, reinterpret_cast<sockaddr*>(&native), &length) != 0)
        return Fail() == 0;
    address = FromNative(native);
    return true;
}

bool GetPeerAddress(SocketHandle handle, SocketAddress& address)
{
    sockaddr_in native{};
    socklen_t length = sizeof(native);
    if (getpeername(handle, reinterpret_cast<sockaddr*>(&native), &length) != 0)
        return Fail() == 0;
    address = FromNative(native);
    return true;
}

bool GetHostName(char* name, size_t capacity)
{
    // Capacity 0 is refused first, as capacity - 1 would wrap. The last byte is then forced to
    // zero because a cut name may come without a terminator.
    if (capacity == 0 || gethostname(name, capacity) != 0)
        return false;
    name[capacity - 1] = 0;
    return true;
}

bool LookUpHostName(const char* name, uint32_t& address)
{
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the sockaddr_in cast below valid. The call may
    // block while the name is resolved.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return false;
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}

bool ParseDottedAddress(const char* text, uint32_t& address)
{
    in_addr parsed{};
    if (inet_pton(AF_INET, text, &parsed) != 1)
        return false;
    address = parsed.s_addr;
    return true;
}

int32_t CountOpenDescriptors()
{
    DIR* folder = opendir("/proc/self/fd");
    if (!folder)
        return -1;
    int32_t count = 0;
    // With descriptors 0, 1 and 2 open, the folder lists six entries, its own descriptor included,
    // and the answer is 3.
    while (readdir(folder))
        ++count;
    closedir(folder);
    // ".", ".." and the folder's own descriptor.
    return count - 3;
}

int32_t LastSocketError()
{
    return lastError;
}

} // namespace Tarv::Platform
