/*
 * Sends a LAN query and gathers the answers for a callback. Search opens a new UDP socket with
 * this object as its receiver, the owner's Poll reads it, and OnReceive decodes, stores and
 * reports each answer. Without a callback, answers are dropped rather than stored.
 */
#include "net/lan/GameBroadcastClient.h"

#include "net/sockets/SocketSystem.h"

namespace Tarv {

GameBroadcastClient::~GameBroadcastClient()
{
    Stop();
}

void GameBroadcastClient::Stop()
{
    if (socket)
        sockets_.ReleaseSocket(socket);
}

void GameBroadcastClient::Search(int32_t port, uint32_t address)
{
    Stop();
    answers_.clear();
    Socket* created = sockets_.CreateSocket(u"GameBroadcastClient-Socket", this, SocketKind::Udp);
    // Must precede the send: the system refuses a broadcast address on a socket without this
    // option.
    Platform::SetBroadcast(created->handle);
    created->Bind(0, 0);
    created->SendFramesTo(Platform::SocketAddress{address, static_cast<uint16_t>(port)}, MakeBroadcastQueryDatagram());
}

void GameBroadcastClient::Poll()
{
    if (socket)
        socket->Receive();
}

void GameBroadcastClient::OnReceive(std::span<const uint8_t> message, const Platform::SocketAddress&)
{
    const std::optional<GameBroadcastResponse> response = GameBroadcastResponse::Decode(message);
    if (!response || !callback || answers_.size() >= kMaxAnswers)
        return;
    // Capacity grows 0, 1, 3, 7 and so on. Growth moves the answers, so a reference handed to the
    // callback does not outlast later answers.
    if (answers_.size() == answers_.capacity())
        answers_.reserve(answers_.capacity() * 2 + 1);
    answers_.push_back(*response);
    callback->OnGameFound(answers_.back(), static_cast<int32_t>(answers_.size()) - 1);
}

} // namespace Tarv
