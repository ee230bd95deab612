/*
 * Drives sockets from a per-frame pump and keeps them in one owning list. Two side lists of plain
 * pointers record the sockets waiting for deletion and those whose close is still to be told, so a
 * callback can release or close a socket without the object vanishing under its caller. A null
 * callback marks a released socket, and polling and reporting skip it until the next pump deletes
 * it. Static helpers turn host names and dotted text into addresses.
 */
#include "net/sockets/SocketSystem.h"

#include "foundation/text/Utf.h"
#include "net/sockets/SocketEventCallback.h"

#include <algorithm>
#include <utility>

namespace Tarv {

SocketSystem::SocketSystem() = default;

SocketSystem::~SocketSystem()
{
    for (const std::unique_ptr<Socket>& socket : live_) {
        if (socket->callback)
            socket->callback->socket = nullptr;
    }
}

Socket* SocketSystem::CreateSocket(std::u16string_view name, SocketEventCallback* callback, SocketKind kind,
                                   Platform::SocketHandle handle)
{
    if (live_.size() == live_.capacity())
        live_.reserve(live_.capacity() * 2 + 1);
    live_.push_back(std::make_unique<Socket>(*this, name, callback, kind, handle));
    Socket* socket = live_.back().get();
    if (callback)
        callback->socket = socket;
    return socket;
}

void SocketSystem::ReleaseSocket(Socket* socket)
{
    // A second release of the same socket is ignored; two entries would make DeleteReleased search
    // the owning list for a socket that is already gone.
    if (!socket || std::find(released_.begin(), released_.end(), socket) != released_.end())
        return;
    released_.push_back(socket);
    if (socket->callback)
        socket->callback->socket = nullptr;
    socket->callback = nullptr;
}

void SocketSystem::MarkSocketClosed(Socket* socket)
{
    if (std::find(closed_.begin(), closed_.end(), socket) == closed_.end())
        closed_.push_back(socket);
}

void SocketSystem::Pump()
{
    // Deletion runs before the other two steps, so no socket dies while they still hold pointers
    // to it.
    DeleteReleased();
    PollLive();
    ReportClosed();
}

void SocketSystem::DeleteReleased()
{
    for (Socket* socket : released_) {
        // The closed list must forget the socket before it is deleted, or ReportClosed would
        // follow a dangling pointer.
        closed_.erase(std::remove(closed_.begin(), closed_.end(), socket), closed_.end());
        live_.erase(std::find_if(live_.begin(), live_.end(),
                                 [socket](const std::unique_ptr<Socket>& held) { return held.get() == socket; }));
    }
    released_.clear();
}

void SocketSystem::PollLive()
{
    // Owners called here may make sockets: walk by index, only those there
    // before.
    const size_t count = live_.size();
    for (size_t i = 0; i < count && i < live_.size(); ++i) {
        Socket* socket = live_[i].get();
        if (!socket->callback)
            continue;
        if (socket->isListening) {
            // The callback is tested again before each accept, since OnAccept may release the
            // listening socket, which sets it to null.
            for (int32_t accepted = 0; accepted < kAcceptsPerPump && socket->callback; ++accepted) {
                const Platform::SocketHandle handle = Platform::AcceptSocket(socket->handle);
                if (handle == Platform::kNoSocket)
                    break;
                socket->callback->OnAccept(handle);
            }
        } else if (socket->connectPending) {
            const int32_t state = Platform::CheckConnected(socket->handle);
            if (state > 0) {
                socket->OnConnected();
            } else if (state < 0) {
                // Cleared before the owner is told, so a failed connect is reported once and not
                // again at every pump.
                socket->connectPending = false;
                socket->callback->OnError(Platform::LastSocketError(), u"");
            }
        } else if (socket->sendQueue.PendingCount() > 0) {
            socket->SendPending();
        }
    }
}

void SocketSystem::ReportClosed()
{
    // Each once; what an owner's OnClose closes waits for the next pump.
    const std::vector<Socket*> closing = std::exchange(closed_, {});
    for (Socket* socket : closing) {
        // An earlier OnClose in this loop may have released this socket, which leaves its callback
        // null.
        if (socket->callback)
            socket->callback->OnClose();
    }
}

uint32_t SocketSystem::GetLocalHostAddress()
{
    char name[80];
    uint32_t address = kNoAddress;
    if (!Platform::GetHostName(name, sizeof(name)) || !Platform::LookUpHostName(name, address))
        return kNoAddress;
    return address;
}

uint32_t SocketSystem::ResolveHostAddress(std::u16string_view text)
{
    std::string narrow = ToUtf8(text);
    if (narrow.size() > 255)
        narrow.resize(255);
    uint32_t address = kNoAddress;
    // Dotted text is tried first, so a plain address costs no name lookup.
    if (Platform::ParseDottedAddress(narrow.c_str(), address))
        return address;
    if (Platform::LookUpHostName(narrow.c_str(), address))
        return address;
    return kNoAddress;
}

SocketSystem& GetSocketSystem()
{
    // Never deleted, so its destructor does not run at exit and no static object that still uses
    // it finds it gone.
    static SocketSystem* system = new SocketSystem();
    return *system;
}

} // namespace Tarv
