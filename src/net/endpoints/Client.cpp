/*
 * Runs one outgoing connection by turning socket events into state changes and calls to the
 * subclass. Connect creates the socket, Poll reads from it, and Disconnect or an error releases
 * it. The state is changed before the subclass is told, so its handlers see the new state.
 */
#include "net/endpoints/Client.h"

#include "foundation/text/Format.h"
#include "net/sockets/SocketSystem.h"

namespace Tarv {

const char16_t* GetConnectionStateName(ClientConnectionState state)
{
    switch (state) {
    case ClientConnectionState::Connecting:
        return u"Connecting";
    case ClientConnectionState::Connected:
        return u"Connected";
    default:
        return u"Disconnected";
    }
}

Client::Client(SocketSystem& sockets, std::u16string_view name) : sockets_(sockets), name_(name) {}

Client::~Client()
{
    // No report is possible here: the subclass that implements OnDisconnected is already
    // destroyed.
    if (socket_)
        sockets_.ReleaseSocket(socket_);
}

int32_t Client::Connect(int32_t port, uint32_t address)
{
    OnConnecting(port, address);
    // Tested after OnConnecting, which therefore also runs for a client already in use.
    if (state_ != ClientConnectionState::Disconnected)
        return 0;
    state_ = ClientConnectionState::Connecting;
    socket_ = sockets_.CreateSocket(FormatString(u"%s-Socket", name_.View()), &callback_, SocketKind::Tcp);
    Platform::SetAddressReuse(socket_->handle);
    return socket_->Connect(port, address);
}

void Client::DropSocket()
{
    if (socket_)
        sockets_.ReleaseSocket(socket_);
    // Cleared so that a later call or the destructor does not release it twice. The state is left
    // to the callers.
    socket_ = nullptr;
}

void Client::Disconnect()
{
    DropSocket();
    if (state_ == ClientConnectionState::Disconnected)
        return;
    // Set first, so a handler may call Connect again.
    state_ = ClientConnectionState::Disconnected;
    OnDisconnected(0, u"");
}

void Client::Poll()
{
    if (socket_ && state_ == ClientConnectionState::Connected)
        socket_->Receive();
    // Runs in each state, even if the read has just ended the connection.
    Update();
}

void Client::ClientSocketEventCallback::OnError(int32_t code, std::u16string_view text)
{
    client_.DropSocket();
    if (client_.state_ == ClientConnectionState::Disconnected)
        return;
    client_.state_ = ClientConnectionState::Disconnected;
    client_.OnDisconnected(code, text);
}

void Client::ClientSocketEventCallback::OnConnect()
{
    client_.state_ = ClientConnectionState::Connected;
    client_.OnConnected();
}

void Client::ClientSocketEventCallback::OnReceive(std::span<const uint8_t> message, const Platform::SocketAddress&)
{
    client_.OnReceive(message);
}

} // namespace Tarv
