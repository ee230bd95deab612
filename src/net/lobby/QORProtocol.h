#pragma once
// The lobby service's requests and messages: their type numbers, the
// header every one starts with (type, then the total size with the
// header), and the smallest size each message type must have before its
// fields are read.

#include <cstdint>
#include <optional>
#include <span>

namespace Tarv {

enum class QORRequestType : int32_t {
    ClientVersion = 0,
    Login = 2,
    AddPlayer = 4,
    RemovePlayer = 5,
    SelectPlayer = 6,
    LeaveLobby = 8,
    ReportMatchedGame = 11,
    JoinChatChannel = 12,
    SendChatMessage = 13,
    AddFriend = 14,
    RemoveFriend = 15,
    CreateCustomGame = 16,
    UpdateCustomGameSettings = 17,
    JoinCustomGame = 18,
    LeaveCustomGame = 19,
    FindCustomGames = 20,
    StartGameHostTest = 21,
    KeepAliveAnswer = 22,
    RequestPlayerInfo = 23,
    RequestGameHostTest = 24,
    ChangeAccountSettings = 25,
    RelayJoin = 100,
    RelayJoinAnswer = 101,
    RelayData = 102,
    RelayKickPlayer = 103,
};

enum class QORMessageType : int32_t {
    BadServerVersion = 1,
    LoginResult = 3,
    AddPlayerResult = 4,
    PlayerListEntry = 5,
    SelectedPlayer = 6,
    AddFriendResult = 7,
    FriendListEntry = 8,
    MatchedGameCancelled = 9,
    MatchedGameServerSetup = 10,
    MatchedGameServerWait = 11,
    MatchedGameNotice = 12,
    ChannelJoined = 13,
    ChannelLeft = 14,
    ChannelPlayerEntry = 15,
    ChatLine = 16,
    MatchedGameEnded = 17,
    CustomGameEntry = 18,
    CustomGameSettingsUpdate = 19,
    CreateCustomGameResult = 20,
    JoinCustomGameResult = 21,
    ConnectToGameHost = 22,
    LobbyStatus = 23,
    GameHostTestRequested = 24,
    GameHostTestFinished = 25,
    KeepAlive = 26,
    PlayerInfo = 27,
    FriendStatus = 28,
    RelayJoinRequest = 100,
    RelayJoinResult = 101,
    RelayData = 102,
    RelayDisconnected = 103,
    RelayPlayerLeft = 104,
};

constexpr int32_t kLobbyHeaderSize = 8;
// What ClientVersion carries, and the version text Login carries.
constexpr int32_t kLobbyClientVersion = 20;
constexpr char16_t kLobbyVersionText[] = u"Kethrin v1.041";

// The list modes of the entry messages.
constexpr int32_t kLobbyListAddQuietly = 0;
constexpr int32_t kLobbyListAdd = 1;
constexpr int32_t kLobbyListRemove = 2;

// The relay join answers.
constexpr int32_t kRelayJoinAccepted = 0;
constexpr int32_t kRelayJoinRejected = 3;

struct LobbyHeader {
    int32_t type = 0;
    int32_t size = 0;
};

// The header of a received message when it is whole: at least the header,
// and a size that covers the header and lies within what arrived. Bytes
// after the size are not the message's.
std::optional<LobbyHeader> ReadLobbyHeader(std::span<const uint8_t> message);

// The fewest bytes a message of the type has with its fields; 0 for a type
// this client does not know.
int32_t QORMessageMinimumSize(int32_t type);

} // namespace Tarv
