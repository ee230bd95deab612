/*
 * Implements the lobby's sockets on non-blocking POSIX TCP, so that the owner's frame does not
 * wait on the network. A connection queues outgoing bytes and gathers incoming ones; Poll moves
 * both, cuts the stream into messages and reports events. Connect and Send raise no events
 * themselves: what they find is kept in the state and the broken mark until the next Poll. The
 * host test socket accepts connections just to close them. Resolving a host name is separate and
 * may block.
 */
#include "net/lobby/PosixLobbySockets.h"

#include "archive/LittleEndian.h"
#include "foundation/text/Utf.h"
#include "net/lobby/LobbyWire.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace Tarv {

namespace {

// A frame longer than any message of the service (the largest relayed game
// data included) cannot be waited for: the stream is then broken.
constexpr uint32_t kLobbyFrameLimit = 1u << 20;
// The socket layer's one read per frame.
constexpr size_t kReadChunk = 1024;

// Returns -1 on failure. The close-on-exec flag keeps the handle out of programs this process
// starts.
int OpenNonBlockingTcp()
{
    const int handle = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    return handle;
}

// The port is converted from host order; the address is already in network order and is stored as
// it is.
sockaddr_in SocketAddress(int32_t port, uint32_t address)
{
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(port));
    where.sin_addr.s_addr = address;
    return where;
}

// A connection goes from Closed to Connecting or JustOpened, then to Open. A negative handle means
// closed, and the methods test that. The broken mark records a fault found while sending or
// reading, which Poll then turns into a close and an event.
class PosixLobbyConnection final : public LobbyConnection {
public:
    ~PosixLobbyConnection() override { Close(); }

    // Drops an earlier connection along with its queues. True may mean that the connect is still
    // pending; the outcome arrives through Poll.
    bool Connect(int32_t port, uint32_t address) override
    {
        Close();
        handle_ = OpenNonBlockingTcp();
        if (handle_ < 0)
            return false;
        const sockaddr_in where = SocketAddress(port, address);
        if (::connect(handle_, reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0) {
            // Connected at once, but there is no events object here, so Poll reports the opening.
            state_ = State::JustOpened;
            return true;
        }
        if (errno != EINPROGRESS) {
            Close();
            return false;
        }
        state_ = State::Connecting;
        return true;
    }

    // A 3-byte message is queued as 3, 0, 0, 0 and its bytes. Before the connection is open it
    // waits in the queue, and on a closed one it is dropped.
    void Send(std::span<const uint8_t> message) override
    {
        if (handle_ < 0)
            return;
        unsigned char length[4];
        StoreLittle(length, static_cast<uint32_t>(message.size()));
        outgoing_.insert(outgoing_.end(), length, length + 4);
        outgoing_.insert(outgoing_.end(), message.begin(), message.end());
        if (state_ == State::Open)
            SendPending();
    }

    void Poll(LobbyConnectionEvents& events) override
    {
        if (handle_ < 0)
            return;
        if (state_ == State::Connecting && !FinishConnect()) {
            // FinishConnect returns false both for a failed and for a pending connect; only a
            // failed one has closed the handle.
            if (handle_ < 0)
                events.OnConnectionClosed();
            return;
        }
        if (state_ == State::JustOpened) {
            state_ = State::Open;
            events.OnConnectionOpened();
            // The handler may have closed the connection, and then there is nothing left to poll.
            if (handle_ < 0)
                return;
        }
        SendPending();
        if (!broken_)
            Read();
        if (!broken_)
            Deliver(events);
        if (broken_) {
            // Closed before the event, so that the handler finds the connection fully reset and
            // may call Connect again. Close itself raises no event, so an owner's own Close is not
            // reported.
            Close();
            events.OnConnectionClosed();
        }
    }

    void Close() override
    {
        if (handle_ >= 0)
            ::close(handle_);
        handle_ = -1;
        state_ = State::Closed;
        broken_ = false;
        // Must come before clear, which drops the size but leaves the bytes in memory.
        WipeBytes(outgoing_);
        outgoing_.clear();
        incoming_.clear();
    }

    int32_t LocalPort() const override { return static_cast<int32_t>(ntohs(Local().sin_port)); }
    uint32_t LocalAddress() const override { return Local().sin_addr.s_addr; }

private:
    enum class State { Closed, Connecting, JustOpened, Open };

    // Gives all zeros when closed or when the query fails, so LocalPort and LocalAddress then
    // return 0.
    sockaddr_in Local() const
    {
        sockaddr_in where{};
        socklen_t length = sizeof where;
        if (handle_ < 0 || ::getsockname(handle_, reinterpret_cast<sockaddr*>(&where), &length) != 0)
            return sockaddr_in{};
        return where;
    }

    // True once the connect completed; a failed one closes the handle.
    bool FinishConnect()
    {
        int error = 0;
        socklen_t length = sizeof error;
        // A non-blocking connect leaves its result in SO_ERROR. Zero there can also mean still in
        // progress, so getpeername below decides: it fails until there is a peer.
        if (::getsockopt(handle_, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
        if (error != 0) {
            Close();
            return false;
        }
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        if (::getpeername(handle_, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
            return false; // still pending
        state_ = State::JustOpened;
        return true;
    }

    void SendPending()
    {
        if (outgoing_.empty() || state_ != State::Open)
            return;
        // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE, which ends
        // the process by default.
        const ssize_t sent = ::send(handle_, outgoing_.data(), outgoing_.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            // A full send buffer or an interrupted call is no fault: the queue stays as it is for
            // a later try.
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                broken_ = true;
            return;
        }
        // What left the machine is wiped: a login carries the password.
        WipeBytes(std::span<uint8_t>(outgoing_.data(), static_cast<size_t>(sent)));
        // The send may take just part of the queue; the rest moves to the front and goes out first
        // next time.
        outgoing_.erase(outgoing_.begin(), outgoing_.begin() + sent);
    }

    // Takes at most 1024 bytes per call, so a 3000-byte message, 3004 with its length, needs at
    // least three polls. Zero bytes mean that the peer closed its side.
    void Read()
    {
        uint8_t chunk[kReadChunk];
        const ssize_t got = ::recv(handle_, chunk, sizeof chunk, 0);
        if (got == 0)
            broken_ = true;
        if (got <= 0)
            return;
        incoming_.insert(incoming_.end(), chunk, chunk + got);
    }

    // Hands over each complete message and keeps an incomplete tail. With 10 bytes queued and a
    // first length of 3, one message uses 7 bytes and the other 3 wait, too few for a length.
    void Deliver(LobbyConnectionEvents& events)
    {
        size_t read = 0;
        while (incoming_.size() - read >= 4) {
            const uint32_t length = LoadLittle<uint32_t>(incoming_.data() + read);
            // Checked before waiting for the body, or a bad length would keep the stream waiting
            // while the queue grows.
            if (length > kLobbyFrameLimit) {
                broken_ = true;
                return;
            }
            if (incoming_.size() - read - 4 < length)
                break;
            // Copied out: a handler may close the connection, which empties
            // the queue.
            const std::vector<uint8_t> message(incoming_.begin() + read + 4, incoming_.begin() + read + 4 + length);
            read += 4 + length;
            events.OnConnectionMessage(message);
            // Close has emptied the queue, so the erase below would run past its end.
            if (handle_ < 0)
                return;
        }
        incoming_.erase(incoming_.begin(), incoming_.begin() + read);
    }

    int handle_ = -1;
    State state_ = State::Closed;
    bool broken_ = false;
    std::vector<uint8_t> outgoing_;
    std::vector<uint8_t> incoming_;
};

class PosixHostTestSocket final : public LobbyHostTestSocket {
public:
    ~PosixHostTestSocket() override
    {
        if (handle_ >= 0)
            ::close(handle_);
    }

    bool Listen(int32_t port) override
    {
        handle_ = OpenNonBlockingTcp();
        if (handle_ < 0)
            return false;
        // Lets the port be bound again while connections of an earlier listener linger in
        // TIME_WAIT.
        const int on = 1;
        ::setsockopt(handle_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        const sockaddr_in where = SocketAddress(port, htonl(INADDR_ANY));
        if (::bind(handle_, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0)
            return false;
        return ::listen(handle_, 10) == 0;
    }

    void Poll() override
    {
        if (handle_ < 0)
            return;
        // Ends when accept4 fails, as it does once no connection is waiting, because the listening
        // socket does not block.
        for (;;) {
            const int accepted = ::accept4(handle_, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted < 0)
                return;
            ::shutdown(accepted, SHUT_WR);
            ::close(accepted);
        }
    }

private:
    int handle_ = -1;
};

} // namespace

std::unique_ptr<LobbyConnection> PosixLobbySockets::MakeConnection()
{
    return std::make_unique<PosixLobbyConnection>();
}

std::unique_ptr<LobbyHostTestSocket> PosixLobbySockets::MakeHostTestSocket()
{
    return std::make_unique<PosixHostTestSocket>();
}

// An address in dotted form is parsed without a lookup. Otherwise the first IPv4 result is used,
// and the call blocks until the lookup ends. Failure gives 0xFFFFFFFF, the same value as the text
// 255.255.255.255.
uint32_t ResolveLobbyHostAddress(std::u16string_view host)
{
    const std::string narrow = ToUtf8(host.substr(0, 256));
    in_addr parsed{};
    if (::inet_pton(AF_INET, narrow.c_str(), &parsed) == 1)
        return parsed.s_addr;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(narrow.c_str(), nullptr, &hints, &found) != 0 || !found)
        return 0xFFFFFFFFu;
    const uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    ::freeaddrinfo(found);
    return address;
}

} // namespace Tarv
