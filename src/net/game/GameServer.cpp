/*
 * Hosts a game on top of the connection list: any accepted socket may say Hello or ask for the
 * game information, but only those admitted to players_ take part in the game. Each accepted
 * socket carries a heap record in ownerData, made on acceptance and deleted on close or in the
 * destructor; it holds the player's id once Admit has filled it. Packets are dispatched in
 * OnReceive, and joins and rejoins are checked before both end in Admit. Game data goes out to
 * players_ in order of joining, and a debug lag holds it back for all but the first.
 */
#include "net/game/GameServer.h"

#include "foundation/text/Format.h"
#include "net/sockets/Socket.h"
#include "net/sockets/SocketSystem.h"

#include <algorithm>

namespace Tarv {

GameServer::GameServer(SocketSystem& sockets, GameServerImpl& listener)
    : Server(sockets, u"GameServer"), listener_(listener)
{
}

GameServer::~GameServer()
{
    // The base destructor releases the sockets without calling OnSocketClosed, so the records must
    // be deleted here, while the sockets still exist.
    for (const AcceptedSocketInfo& info : Accepted()) {
        delete static_cast<GamePlayerRecord*>(info.socket->ownerData);
        info.socket->ownerData = nullptr;
    }
    ClearPassword();
}

void GameServer::ClearPassword()
{
    // Overwrites the whole buffer, not just the first character, so nothing of the old password
    // stays in it.
    std::fill(std::begin(password_.text), std::end(password_.text), u'\0');
}

bool GameServer::Host(int32_t port, std::u16string_view gameName, std::u16string_view password)
{
    // On failure the name, password and limit stay as they were.
    if (!Start(port))
        return false;
    gameName_ = gameName;
    password_ = password;
    playerLimit_ = kHostedPlayerLimit;
    players_.clear();
    players_.reserve(kHostedPlayerLimit);
    return true;
}

void GameServer::Shutdown()
{
    // Comes first: closing the connections reports each player to the listener, and the game's
    // name and limit are still set meanwhile.
    Stop();
    gameName_.Clear();
    ClearPassword();
    playerLimit_ = 0;
    // The next hosted game counts its players from 1 again.
    lastPlayerId_ = 0;
    delayed_.clear();
}

Socket* GameServer::FindPlayer(uint32_t playerNetworkId) const
{
    // 0 marks a connection without a player, so it must not match a record that Admit has not
    // filled.
    if (playerNetworkId == 0)
        return nullptr;
    for (Socket* socket : players_) {
        const GamePlayerRecord* record = RecordOf(socket);
        if (record && record->playerNetworkId == playerNetworkId)
            return socket;
    }
    return nullptr;
}

bool GameServer::IsPlayer(const Socket* socket) const
{
    return std::find(players_.begin(), players_.end(), socket) != players_.end();
}

const GamePlayerRecord* GameServer::RecordOf(const Socket* socket)
{
    return socket ? static_cast<const GamePlayerRecord*>(socket->ownerData) : nullptr;
}

void GameServer::DisconnectPlayer(uint32_t playerNetworkId)
{
    if (Socket* socket = FindPlayer(playerNetworkId))
        CloseAcceptedSocket(socket);
}

float GameServer::GetPlayerLatency(uint32_t playerNetworkId) const
{
    const Socket* socket = FindPlayer(playerNetworkId);
    for (const AcceptedSocketInfo& info : Accepted()) {
        // Stays 0 until the first echo arrives, the same value an unknown player gets.
        if (socket && info.socket == socket)
            return info.roundTripSeconds;
    }
    return 0.0f;
}

std::u16string GameServer::GetStatusText() const
{
    if (!IsStarted())
        return u"NotSetup";
    return FormatString(u"GameName:%s  Password:%s  PlayerCount:%d", gameName_.View(),
                        password_.IsEmpty() ? u"None" : u"Set", static_cast<int32_t>(players_.size()));
}

void GameServer::OnSocketAccepted(Socket* socket)
{
    socket->ownerData = new GamePlayerRecord();
}

void GameServer::OnSocketClosed(Socket* socket)
{
    auto* record = static_cast<GamePlayerRecord*>(socket->ownerData);
    socket->ownerData = nullptr;
    // A connection that never joined is not in the list and goes without a report.
    const auto found = std::find(players_.begin(), players_.end(), socket);
    if (found != players_.end()) {
        // Removed before the report, so FindPlayer no longer finds the player from within
        // OnPlayerLeft. The record lives until after it, as the id is read from there.
        players_.erase(found);
        listener_.OnPlayerLeft(record ? record->playerNetworkId : 0);
    }
    delete record;
}

void GameServer::OnReceive(Socket* socket, std::span<const uint8_t> message)
{
    GamePacket packet;
    if (!ParseGamePacket(message, packet))
        return;
    switch (static_cast<GamePacketType>(packet.type)) {
    case GamePacketType::Ping:
        // On this side a Ping is the client's echo of SendPing, with the time the server sent.
        if (const std::optional<float> echoed = packet.FloatAt(8))
            OnPong(socket, *echoed);
        break;
    case GamePacketType::Hello:
        // Answered whatever value the request carries; the version is checked only with the game
        // information and the join.
        socket->Send(MakeIntPacket(GamePacketType::Hello, kHelloAnswer));
        break;
    case GamePacketType::GameData:
        // Only a joined player speaks in the game.
        if (const GamePlayerRecord* record = RecordOf(socket); record && record->playerNetworkId != 0 && IsPlayer(socket))
            listener_.OnGameData(record->playerNetworkId, packet.payload);
        break;
    case GamePacketType::GameInfo:
        HandleGameInfo(socket, packet);
        break;
    case GamePacketType::Join:
        HandleJoin(socket, packet);
        break;
    case GamePacketType::Rejoin:
        HandleRejoin(socket, packet);
        break;
    default:
        break;
    }
}

void GameServer::HandleGameInfo(Socket* socket, const GamePacket& packet)
{
    // Another version, or none in the packet, gets no answer at all.
    if (packet.IntAt(8) != kGameProtocolVersion)
        return;
    GameInfoAnswer answer;
    answer.gameName = gameName_.View().substr(0, kPacketTextChars - 1);
    answer.hasPassword = !password_.IsEmpty();
    answer.playerLimit = playerLimit_;
    socket->Send(MakeGameInfoAnswer(answer));
}

int32_t GameServer::CheckJoin(Socket* socket, const JoinRequest& request)
{
    if (request.version != kGameProtocolVersion)
        return kJoinVersionDiffers;
    // Checked before membership: with a limit of 4 and 4 players, even one of those asking again
    // hears that the game is full. After Shutdown the limit is 0, so every join ends here.
    if (static_cast<int32_t>(players_.size()) >= playerLimit_)
        return kJoinGameFull;
    if (IsPlayer(socket))
        return kJoinAlreadyJoined;
    if (request.password.View() != password_.View())
        return kJoinWrongPassword;
    // The host is asked last, only for a request that passed the other checks, and a listener that
    // leaves the flag alone refuses.
    bool accept = false;
    listener_.CanJoin(socket, request.playerName.View(), request.isFriend, accept);
    return accept ? kJoinAccepted : kJoinRejectedByHost;
}

void GameServer::Admit(Socket* socket, uint32_t id, int32_t gameHostPort)
{
    // Joining order matters: the first entry is the one the debug lag spares.
    players_.push_back(socket);
    auto* record = static_cast<GamePlayerRecord*>(socket->ownerData);
    if (record)
        *record = {id, gameHostPort};
    // Sent before the callers report the player, so the client has its id before any game data the
    // listener sends in OnPlayerJoined.
    socket->Send(MakeJoinAnswer(kJoinAccepted, id));
}

void GameServer::HandleJoin(Socket* socket, const GamePacket& packet)
{
    const std::optional<JoinRequest> request = ReadJoinRequest(packet);
    if (!request)
        return;
    const int32_t result = CheckJoin(socket, *request);
    if (result != kJoinAccepted) {
        socket->Send(MakeJoinAnswer(result, 0));
        return;
    }
    // Counted only for accepted joins: the first player gets 1, and a refusal uses up no number.
    const uint32_t id = ++lastPlayerId_;
    Admit(socket, id, request->gameHostPort);
    listener_.OnPlayerJoined(id, request->playerName.View(), request->isFriend, request->theme, request->picture,
                             request->colour);
}

void GameServer::HandleRejoin(Socket* socket, const GamePacket& packet)
{
    const std::optional<int32_t> port = packet.IntAt(8);
    const std::optional<int32_t> id = packet.IntAt(12);
    if (!port || !id)
        return;
    const auto playerId = static_cast<uint32_t>(*id);
    // Unlike in CheckJoin, membership comes before the limit, so a player already in hears so even
    // when the game is full.
    if (IsPlayer(socket)) {
        socket->Send(MakeJoinAnswer(kJoinAlreadyJoined, 0));
        return;
    }
    if (static_cast<int32_t>(players_.size()) >= playerLimit_) {
        socket->Send(MakeJoinAnswer(kJoinGameFull, 0));
        return;
    }
    // No connection takes over the id of a player still here.
    bool accept = false;
    if (playerId != 0 && !FindPlayer(playerId))
        listener_.CanRejoin(socket, playerId, accept);
    if (!accept) {
        // The host's refusal, an id of 0 and an id still in use all give this same answer.
        socket->Send(MakeJoinAnswer(kJoinRejectedByHost, 0));
        return;
    }
    Admit(socket, playerId, *port);
    // A rejoin carries only a port and an id, so the listener gets an empty name, the friend flag
    // set and -1 for the looks.
    listener_.OnPlayerJoined(playerId, u"", true, -1, -1, -1);
}

void GameServer::SendToPlayers(std::span<const uint8_t> packet, size_t first)
{
    // A failed send only marks its socket closed: the list stays as it is.
    for (size_t i = first; i < players_.size(); ++i)
        players_[i]->Send(packet);
}

void GameServer::SendGameData(std::span<const uint8_t> data)
{
    std::vector<uint8_t> packet = MakeGameDataPacket(data);
    // As on the client, a queue that still holds packets keeps later ones behind them, even after
    // the lag is set to 0.
    if (fakeLagToClientsMs < 1 && delayed_.empty()) {
        SendToPlayers(packet, 0);
        return;
    }
    // With players A, B and C and a lag of 100 ms, data given at 5.0 reaches A at once, and B and
    // C in the first update after 5.1. This send must come before the packet is moved into the
    // queue.
    if (!players_.empty())
        players_.front()->Send(packet);
    delayed_.push_back({std::move(packet), NetworkTime() + static_cast<float>(fakeLagToClientsMs) / 1000.0f});
}

void GameServer::OnUpdate()
{
    const float now = NetworkTime();
    while (!delayed_.empty() && delayed_.front().dueTime < now) {
        // Starts at 1 because SendGameData has already served the first player.
        SendToPlayers(delayed_.front().packet, 1);
        delayed_.pop_front();
    }
}

void GameServer::SendPing(Socket* socket, float now)
{
    // The time travels in the packet and comes back in the echo, so no list of pending pings is
    // needed.
    socket->Send(MakePingPacket(now));
}

} // namespace Tarv
