/*
 * Answers LAN queries with a prepared response. Start fills in the name and port and binds the
 * socket, Poll reads it, and OnReceive checks each frame before it replies to the sender.
 */
#include "net/lan/GameBroadcastServer.h"

#include "archive/LittleEndian.h"
#include "net/sockets/SocketSystem.h"

namespace Tarv {

GameBroadcastServer::~GameBroadcastServer()
{
    Stop();
}

void GameBroadcastServer::Stop()
{
    if (socket)
        sockets_.ReleaseSocket(socket);
}

bool GameBroadcastServer::Start(std::u16string_view gameName, int32_t gamePort, int32_t broadcastPort)
{
    Stop();
    expectedQueryValue = kBroadcastQueryValue;
    answer_.gameName = gameName.substr(0, GameBroadcastResponse::kNameChars - 1);
    answer_.gamePort = gamePort;
    Socket* created = sockets_.CreateSocket(u"GameBroadcastServer-Socket", this, SocketKind::Udp);
    // Address reuse has to be set before Bind to have an effect on it.
    Platform::SetAddressReuse(created->handle);
    return created->Bind(broadcastPort, 0);
}

// Gives the port in use when Start was called with 0, and 0 when there is no socket.
int32_t GameBroadcastServer::ListeningPort() const
{
    return socket ? socket->local.port : 0;
}

void GameBroadcastServer::Poll()
{
    if (socket)
        socket->Receive();
}

void GameBroadcastServer::OnReceive(std::span<const uint8_t> message, const Platform::SocketAddress& sender)
{
    if (message.size() != 4 || static_cast<int32_t>(LoadLittle<uint32_t>(message.data())) != expectedQueryValue)
        return;
    // A datagram can hold several query frames; its serial lets the first one alone be answered. A
    // bare 8-byte query is ignored, while the padded 44-byte one passes.
    if (socket->lastDatagramLength < kBroadcastAnswerDatagramBytes || socket->datagramSerial == answeredSerial_)
        return;
    answeredSerial_ = socket->datagramSerial;
    // Looked up for each answer, so a changed address is picked up without a restart.
    answer_.ipAddress = SocketSystem::GetLocalHostAddress();
    socket->SendTo(sender, answer_.Encode());
}

} // namespace Tarv
