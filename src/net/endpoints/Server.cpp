/*
 * Accepts connections through the listening socket's callback, keeps them in one list and reads
 * them when the owner calls Update. Each list entry owns the callback its socket was created with,
 * so a socket is released before its callback goes. Stop and a connection's own close event both
 * pass through CloseAcceptedSocket, which tells the subclass; the destructor releases the sockets
 * directly, as the subclass is already gone by then.
 */
#include "net/endpoints/Server.h"

#include "foundation/Timer.h"
#include "foundation/text/Format.h"
#include "net/sockets/SocketSystem.h"

#include <algorithm>

namespace Tarv {

float NetworkTime()
{
    return RealTimer::Now();
}

Server::Server(SocketSystem& sockets, std::u16string_view name) : sockets_(sockets), name_(name) {}

Server::~Server()
{
    for (AcceptedSocketInfo& info : accepted_)
        sockets_.ReleaseSocket(info.socket);
    accepted_.clear();
    if (listener_)
        sockets_.ReleaseSocket(listener_);
}

bool Server::Start(int32_t port)
{
    listener_ = sockets_.CreateSocket(FormatString(u"%s-Socket", name_.View()), &listenerCallback_, SocketKind::Tcp);
    // Address reuse has an effect only when set before Bind.
    Platform::SetAddressReuse(listener_->handle);
    const bool started = listener_->Bind(port, 0) && listener_->Listen(kListenBacklog);
    if (!started)
        Stop();
    OnStarted(port);
    return started;
}

void Server::CloseAll()
{
    while (!accepted_.empty())
        CloseAcceptedSocket(accepted_.front().socket);
}

void Server::Stop()
{
    isStopping_ = true;
    CloseAll();
    isStopping_ = false;
    if (listener_)
        sockets_.ReleaseSocket(listener_);
    listener_ = nullptr;
    OnStopped();
}

int32_t Server::ListeningPort() const
{
    return listener_ ? listener_->local.port : 0;
}

void Server::CloseAcceptedSocket(Socket* socket)
{
    const auto found = std::find_if(accepted_.begin(), accepted_.end(),
                                    [socket](const AcceptedSocketInfo& info) { return info.socket == socket; });
    if (found == accepted_.end())
        return;
    // The callback may be the one whose OnClose is running, and the socket was created with it:
    // the local keeps it alive until the socket is released.
    std::unique_ptr<AcceptedSocketEventCallback> callback = std::move(found->callback);
    accepted_.erase(found);
    // The entry is already erased, so a nested close of the same socket finds nothing.
    OnSocketClosed(socket);
    sockets_.ReleaseSocket(socket);
}

void Server::Accept(Platform::SocketHandle handle)
{
    auto callback = std::make_unique<AcceptedSocketEventCallback>(*this);
    const std::u16string name = FormatString(u"%s-%d", name_.View(), static_cast<int32_t>(accepted_.size()));
    Socket* socket = sockets_.CreateSocket(name, callback.get(), SocketKind::Accepted, handle);
    if (accepted_.size() == accepted_.capacity())
        accepted_.reserve(accepted_.capacity() * 2 + 1);
    accepted_.push_back({socket, 0.0f, std::move(callback)});
    OnSocketAccepted(socket);
}

void Server::ListenerSocketEventCallback::OnAccept(Platform::SocketHandle handle)
{
    server_.Accept(handle);
}

void Server::Update()
{
    // A read may close a connection: walk a copy of the list.
    std::vector<Socket*> sockets;
    sockets.reserve(accepted_.size());
    for (const AcceptedSocketInfo& info : accepted_)
        sockets.push_back(info.socket);
    for (Socket* socket : sockets) {
        // Only pointers are compared, so a socket closed earlier in this loop is not touched.
        if (std::any_of(accepted_.begin(), accepted_.end(),
                        [socket](const AcceptedSocketInfo& info) { return info.socket == socket; }))
            socket->Receive();
    }
    OnUpdate();
    SendPings();
}

void Server::SendPings()
{
    const float now = NetworkTime();
    // One clock serves the whole list: after a round at 10.0 the next comes past 15.0, also for a
    // connection accepted at 14.0.
    if (!(now - lastPingTime_ > kPingPeriodSeconds))
        return;
    for (const AcceptedSocketInfo& info : accepted_)
        SendPing(info.socket, now);
    lastPingTime_ = now;
}

void Server::OnPong(Socket* socket, float echoedTime)
{
    const float now = NetworkTime();
    for (AcceptedSocketInfo& info : accepted_) {
        // A ping sent at 20.00 whose echo is read at 20.08 gives 0.08, the wait for a frame
        // included.
        if (info.socket == socket)
            info.roundTripSeconds = now - echoedTime;
    }
}

} // namespace Tarv
