/*
 * Gates what arrives from the lobby service before its fields are read. ReadLobbyHeader settles
 * whether a whole message is there, and QORMessageMinimumSize gives the floor for a message of
 * that type. Neither keeps state between calls.
 */
#include "net/lobby/QORProtocol.h"

#include "net/lobby/LobbyWire.h"
#include "net/lobby/QORRecords.h"

namespace Tarv {

std::optional<LobbyHeader> ReadLobbyHeader(std::span<const uint8_t> message)
{
    WireReader in(message);
    const LobbyHeader header{in.Int(0), in.Int(4)};
    // The reader's failure is tested first, so a header cut short is refused whatever its numbers
    // say. With 20 bytes received, a size of 12 passes, while 4 and 24 are refused.
    if (in.Failed() || header.size < kLobbyHeaderSize || header.size > in.Size())
        return std::nullopt;
    return header;
}

int32_t QORMessageMinimumSize(int32_t type)
{
    // Two bytes a character: 2 * 21 = 42, so a message holding one name needs 50 bytes.
    constexpr int32_t kName = 2 * kLobbyNameCapacity;
    switch (static_cast<QORMessageType>(type)) {
    case QORMessageType::BadServerVersion:
    case QORMessageType::MatchedGameCancelled:
    case QORMessageType::MatchedGameEnded:
    case QORMessageType::GameHostTestRequested:
    case QORMessageType::GameHostTestFinished:
    case QORMessageType::RelayData:
    case QORMessageType::RelayDisconnected:
        return kLobbyHeaderSize;
    case QORMessageType::LoginResult:
    case QORMessageType::AddPlayerResult:
    case QORMessageType::AddFriendResult:
    case QORMessageType::MatchedGameServerSetup:
    case QORMessageType::MatchedGameServerWait:
    case QORMessageType::MatchedGameNotice:
    case QORMessageType::KeepAlive:
    case QORMessageType::RelayPlayerLeft:
        return 12;
    case QORMessageType::SelectedPlayer:
    case QORMessageType::ChannelJoined:
    case QORMessageType::ChannelLeft:
        return 8 + kName;
    case QORMessageType::PlayerListEntry:
    case QORMessageType::FriendListEntry:
    case QORMessageType::ChannelPlayerEntry:
        return 56;
    case QORMessageType::ChatLine:
        return 456;
    case QORMessageType::CustomGameEntry:
        return 8 + QORCustomGameInfo::kSize + 4;
    case QORMessageType::CustomGameSettingsUpdate:
        return 52 + QORCustomGameSettings::kSize;
    case QORMessageType::CreateCustomGameResult:
    case QORMessageType::JoinCustomGameResult:
        // Not rounded up to a multiple of four: a message may end right after a one-byte field.
        return 13;
    case QORMessageType::ConnectToGameHost:
        return 68;
    case QORMessageType::LobbyStatus:
        return 28;
    case QORMessageType::PlayerInfo:
        return 8 + QORPlayerInfo::kSize;
    case QORMessageType::FriendStatus:
        return 8 + QORPlayerInfo::kSize + 4;
    case QORMessageType::RelayJoinRequest:
        return 68;
    case QORMessageType::RelayJoinResult:
        return 60;
    }
    // Reached by a type outside the enum; 0 is below the header size, so it cannot be mistaken for
    // a known type's minimum.
    return 0;
}

} // namespace Tarv
