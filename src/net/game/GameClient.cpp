/*
 * Runs the client's side of a game connection over two competing end points or a lobby relay. An
 * end point that connects sends Hello; the right answer establishes it, drops the other one and
 * asks for the game information, and from then on its packets reach OnPacket, which updates the
 * public state before telling the listener. Outgoing packets go through Send to the established
 * end point, game data possibly by way of the lag queue. While relay_ is set, joining, state and
 * peer come from the lobby client instead.
 */
#include "net/game/GameClient.h"

#include "foundation/text/Format.h"
#include "net/lobby/QORClient.h"
#include "net/sockets/Socket.h"

namespace Tarv {

GameClient::ProxyClient::ProxyClient(GameClient& owner, SocketSystem& sockets, std::u16string_view name)
    : Client(sockets, name), owner_(owner)
{
}

void GameClient::ProxyClient::Update()
{
    // Held packets wait until Hello is done: before that Send would drop them, while the flush
    // would still take them off the queue.
    if (established)
        owner_.FlushFakeLagQueue();
}

void GameClient::ProxyClient::OnConnected()
{
    if (Socket* socket = GetSocket())
        socket->Send(MakeIntPacket(GamePacketType::Hello, kHelloRequest));
}

void GameClient::ProxyClient::OnDisconnected(int32_t code, std::u16string_view)
{
    // The flag falls only after the report, so Established() still gives this end point while the
    // listener hears of the loss.
    owner_.OnEndPointLost(*this, code);
    established = false;
}

void GameClient::ProxyClient::OnReceive(std::span<const uint8_t> message)
{
    GamePacket packet;
    if (!ParseGamePacket(message, packet))
        return;
    if (packet.type == static_cast<int32_t>(GamePacketType::Hello) && !established) {
        // A Hello without a value compares unequal too and ends the connection like a wrong
        // answer.
        if (packet.IntAt(8) == kHelloAnswer) {
            // Set before the owner is told: the listener may send from OnConnected, and Send looks
            // for an established end point.
            established = true;
            owner_.OnEndPointEstablished(*this);
        } else {
            Disconnect();
        }
        return;
    }
    // Before the Hello answer other packets are dropped; a later Hello goes to OnPacket, which
    // ignores it.
    if (established)
        owner_.OnPacket(packet, *this);
}

GameClient::GameClient(SocketSystem& sockets, GameClientImpl& listener)
    : listener_(listener), public_(*this, sockets, u"GameClient-PublicEndPoint"),
      private_(*this, sockets, u"GameClient-PrivateEndPoint")
{
}

void GameClient::Update()
{
    public_.Poll();
    private_.Poll();
}

namespace {

ClientConnectionState StateOf(const GameClient::ProxyClient& endPoint)
{
    const ClientConnectionState state = endPoint.State();
    // An open socket is not enough: until Hello is answered the game still counts as connecting.
    if (state == ClientConnectionState::Connected && !endPoint.established)
        return ClientConnectionState::Connecting;
    return state;
}

} // namespace

ClientConnectionState GameClient::GetConnectionState() const
{
    if (relay_) {
        switch (relay_->ConnectionState()) {
        case QORConnectionState::Connected: return ClientConnectionState::Connected;
        case QORConnectionState::Connecting: return ClientConnectionState::Connecting;
        case QORConnectionState::Disconnected: return ClientConnectionState::Disconnected;
        }
    }
    const ClientConnectionState state = StateOf(public_);
    // The private end point counts only when the public one is disconnected. With the public
    // address failed and the private one awaiting Hello, the result is Connecting.
    return state != ClientConnectionState::Disconnected ? state : StateOf(private_);
}

GameClient::ProxyClient* GameClient::Established()
{
    if (public_.established)
        return &public_;
    if (private_.established)
        return &private_;
    return nullptr;
}

void GameClient::Send(std::span<const uint8_t> packet)
{
    // With no established end point the packet is dropped without notice; the join state set by
    // the callers stays as it is.
    if (ProxyClient* endPoint = Established(); endPoint && endPoint->GetSocket())
        endPoint->GetSocket()->Send(packet);
}

void GameClient::SendJoin(std::u16string_view password, int32_t gameHostPort, std::u16string_view playerName,
                          bool isFriend, int32_t theme, int32_t picture, int32_t colour)
{
    if (relay_) {
        // The relay's answer only gives the id: the join counts at once.
        joinState = GameJoinState::Joined;
        relay_->RelayJoin(gameName.View(), playerName.substr(0, kPacketTextChars - 1), isFriend, theme, picture,
                          colour);
        return;
    }
    joinState = GameJoinState::Joining;
    JoinRequest request;
    request.gameHostPort = gameHostPort;
    // The field holds 21 characters with its terminating zero, so 20 are left for the text.
    request.password = password.substr(0, kPacketTextChars - 1);
    request.playerName = playerName.substr(0, kPacketTextChars - 1);
    request.isFriend = isFriend;
    request.theme = theme;
    request.picture = picture;
    request.colour = colour;
    Send(MakeJoinRequest(request));
}

void GameClient::SendRejoin(uint32_t playerNetworkId, int32_t gameHostPort)
{
    // Works only from NotJoined, so repeated calls while an answer is pending send nothing more.
    if (joinState != GameJoinState::NotJoined)
        return;
    joinState = GameJoinState::Joining;
    // Kept from the request on; the Join answer then overwrites it with the id the server sends, 0
    // on a refusal.
    localPlayerNetworkId = playerNetworkId;
    Send(MakeRejoin(gameHostPort, playerNetworkId));
}

void GameClient::SendGameData(std::span<const uint8_t> data)
{
    // Relayed game data is the network system's to send.
    if (relay_)
        return;
    std::vector<uint8_t> packet = MakeGameDataPacket(data);
    // A lag of 0 is not enough for sending at once: packets still held must go first.
    if (fakeLagToServerMs < 1 && delayed_.empty()) {
        Send(packet);
        return;
    }
    // With a lag of 200 ms a packet given at 10.0 is due at 10.2. If the lag drops to 0 at 10.1,
    // the next one is due at 10.1 but waits behind it, as the flush looks only at the front.
    delayed_.push_back({std::move(packet), NetworkTime() + static_cast<float>(fakeLagToServerMs) / 1000.0f});
}

void GameClient::FlushFakeLagQueue()
{
    const float now = NetworkTime();
    while (!delayed_.empty() && delayed_.front().dueTime < now) {
        Send(delayed_.front().packet);
        delayed_.pop_front();
    }
}

void GameClient::Reset()
{
    // The game's name, password flag and player limit keep their last values; hasGameInfo tells
    // whether an answer has come since. The relay stays as well, for Disconnect to clear.
    joinState = GameJoinState::NotJoined;
    localPlayerNetworkId = 0;
    hasGameInfo = false;
    delayed_.clear();
}

void GameClient::Disconnect()
{
    if (relay_) {
        // Cleared before the listener is told, so it already sees the relay gone, while joinState
        // and the player id still hold their old values until Reset. The lobby connection itself
        // is left open.
        relay_ = nullptr;
        listener_.OnDisconnected(0);
        Reset();
        return;
    }
    public_.Disconnect();
    private_.Disconnect();
}

void GameClient::UseRelay(QORClient& relay, std::u16string_view relayedGameName)
{
    Reset();
    relay_ = &relay;
    gameName = relayedGameName.substr(0, kPacketTextChars - 1);
}

void GameClient::OnRelayJoinResult(uint32_t networkId, int32_t result)
{
    // An answer that arrives after Disconnect belongs to no game any more.
    if (!relay_)
        return;
    // SendJoin already set Joined, so a refusal has to take it back here.
    joinState = result == kJoinAccepted ? GameJoinState::Joined : GameJoinState::NotJoined;
    localPlayerNetworkId = result == kJoinAccepted ? networkId : 0;
    listener_.OnJoinResult(result);
}

// The relay's peer is the lobby service; otherwise the end point's.
IpAddressAndPort GameClient::ConnectedPeer() const
{
    if (relay_)
        return {relay_->ServerPort(), relay_->ServerAddress()};
    const ProxyClient& endPoint = public_.established ? public_ : private_;
    return endPoint.GetSocket() ? endPoint.GetSocket()->peer : IpAddressAndPort();
}

std::u16string GameClient::GetStatusText() const
{
    const ClientConnectionState state = GetConnectionState();
    if (state != ClientConnectionState::Connected)
        return GetConnectionStateName(state);
    char16_t address[32];
    FormatIpAddressAndPort(ConnectedPeer(), TextBuffer{address, 32});
    return FormatString(u"PlayerId:%d  ConnectedTo:%s", static_cast<int32_t>(localPlayerNetworkId), View(address));
}

void GameClient::OnPacket(const GamePacket& packet, ProxyClient& endPoint)
{
    switch (static_cast<GamePacketType>(packet.type)) {
    case GamePacketType::Ping:
        // The server's time goes back as the same 32 bits, never turned into a float, so the
        // server can subtract exactly what it sent.
        if (const std::optional<int32_t> time = packet.IntAt(8); time && endPoint.GetSocket())
            endPoint.GetSocket()->Send(MakeIntPacket(GamePacketType::Ping, *time));
        break;
    case GamePacketType::GameData:
        listener_.OnGameData(packet.payload);
        break;
    case GamePacketType::GameInfo:
        if (const std::optional<GameInfoAnswer> answer = ReadGameInfoAnswer(packet)) {
            hasGameInfo = true;
            gameName = answer->gameName;
            hasPassword = answer->hasPassword;
            playerLimit = answer->playerLimit;
            listener_.OnGameInfoReceived();
        }
        break;
    case GamePacketType::Join: {
        const std::optional<int32_t> result = packet.IntAt(8);
        const std::optional<int32_t> id = packet.IntAt(12);
        // Both values are needed, so an answer shorter than 16 bytes leaves the join state
        // unchanged.
        if (!result || !id)
            break;
        joinState = *result == kJoinAccepted ? GameJoinState::Joined : GameJoinState::NotJoined;
        localPlayerNetworkId = static_cast<uint32_t>(*id);
        listener_.OnJoinResult(*result);
        break;
    }
    default:
        break;
    }
}

void GameClient::OnEndPointEstablished(ProxyClient& endPoint)
{
    ProxyClient& other = &endPoint == &public_ ? private_ : public_;
    other.Disconnect();
    // The server answers only when this version equals its own. The listener hears OnConnected
    // first and OnGameInfoReceived once the answer is in.
    if (Socket* socket = endPoint.GetSocket())
        socket->Send(MakeIntPacket(GamePacketType::GameInfo, kGameProtocolVersion));
    listener_.OnConnected();
}

void GameClient::OnEndPointLost(ProxyClient& endPoint, int32_t code)
{
    const ProxyClient& other = &endPoint == &public_ ? private_ : public_;
    // While the other end point is connecting or connected, the loss is no news: the first of two
    // failed attempts passes silently and the second one reports its code. The loser dropped after
    // a Hello goes unreported for the same reason.
    if (other.State() != ClientConnectionState::Disconnected)
        return;
    // Told before Reset, so the listener can still see whether the player had joined and under
    // which id.
    listener_.OnDisconnected(code);
    Reset();
}

} // namespace Tarv
