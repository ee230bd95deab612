#pragma once
// The game protocol's packets, each one framed message: a 32-bit type, the
// 32-bit total size (header included), then the payload; integers
// little-endian, texts UTF-16 in fixed fields of 21 characters with a
// terminating zero. Packets come from other machines: a reader takes only
// what the message holds, and a text field gives at most 20 characters,
// up to its first zero.

#include "foundation/text/FixedString.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace Tarv {

enum class GamePacketType : int32_t { Ping = 0, Hello = 1, GameData = 2, GameInfo = 3, Join = 4, Rejoin = 5 };

inline constexpr int32_t kGameProtocolVersion = 12;
inline constexpr int32_t kHelloRequest = 12;
inline constexpr int32_t kHelloAnswer = 24;
inline constexpr int32_t kPacketHeaderBytes = 8;
inline constexpr int32_t kPacketTextChars = 21;

enum JoinResult : int32_t {
    kJoinAccepted = 0,
    kJoinVersionDiffers = 1,
    kJoinGameFull = 2,
    kJoinRejectedByHost = 3,
    kJoinWrongPassword = 4,
    kJoinAlreadyJoined = 5,
};

using PacketText = FixedString<kPacketTextChars>;

struct JoinRequest {
    int32_t gameHostPort = 0;
    int32_t version = kGameProtocolVersion;
    PacketText password;
    PacketText playerName;
    bool isFriend = false;
    int32_t theme = 0;
    int32_t picture = 0;
    int32_t colour = 0;
};

struct GameInfoAnswer {
    PacketText gameName;
    bool hasPassword = false;
    int32_t playerLimit = 0;
};

// A received packet: its type and payload, the size field checked against
// the message.
struct GamePacket {
    int32_t type = -1;
    std::span<const uint8_t> payload;

    // The 32-bit integer at the packet offset (header included).
    std::optional<int32_t> IntAt(int32_t offset) const;
    std::optional<float> FloatAt(int32_t offset) const;
    std::optional<uint8_t> ByteAt(int32_t offset) const;
    // The text field at the packet offset: at most 20 characters, up to the
    // first zero; nothing when the field is not all there.
    std::optional<PacketText> TextAt(int32_t offset) const;
};

// False when the message is shorter than a header, or its size field is
// below the header or beyond the message.
bool ParseGamePacket(std::span<const uint8_t> message, GamePacket& packet);

std::vector<uint8_t> MakeIntPacket(GamePacketType type, int32_t value);
std::vector<uint8_t> MakePingPacket(float time);
std::vector<uint8_t> MakeGameDataPacket(std::span<const uint8_t> data);
std::vector<uint8_t> MakeGameInfoAnswer(const GameInfoAnswer& answer);
std::vector<uint8_t> MakeJoinRequest(const JoinRequest& request);
std::vector<uint8_t> MakeJoinAnswer(int32_t result, uint32_t playerNetworkId);
std::vector<uint8_t> MakeRejoin(int32_t gameHostPort, uint32_t playerNetworkId);

std::optional<JoinRequest> ReadJoinRequest(const GamePacket& packet);
std::optional<GameInfoAnswer> ReadGameInfoAnswer(const GamePacket& packet);

} // namespace Tarv
