/*
 * Builds and reads the game packets at fixed byte offsets, counted from the start of the packet
 * with its header. The Make functions fill a zeroed buffer through PacketWriter, which checks no
 * offset, so each size must cover its last field. On the way in ParseGamePacket checks the header
 * and leaves a view of the payload; the At readers then check every access and give nothing when a
 * field is not all there. The writing and reading sides hold the same offsets separately and must
 * change together.
 */
#include "net/game/GamePacket.h"

#include "archive/LittleEndian.h"

#include <bit>

namespace Tarv {

namespace {

// 21 characters of two bytes are 42 bytes: a text at 16 ends where the next one starts, at 58.
constexpr int32_t kTextFieldBytes = kPacketTextChars * 2;

class PacketWriter {
public:
    // The zero fill also supplies the padding and the texts' terminating zeros, which no later
    // call writes.
    PacketWriter(GamePacketType type, int32_t size) : bytes_(static_cast<size_t>(size), 0)
    {
        Int(0, static_cast<int32_t>(type));
        Int(4, size);
    }
    void Int(int32_t offset, int32_t value) { StoreLittle(&bytes_[static_cast<size_t>(offset)], static_cast<uint32_t>(value)); }
    void Byte(int32_t offset, bool value) { bytes_[static_cast<size_t>(offset)] = value ? 1 : 0; }
    // At most 20 characters; the rest of the field stays zero.
    void Text(int32_t offset, std::u16string_view text)
    {
        const size_t count = text.size() < kPacketTextChars - 1 ? text.size() : kPacketTextChars - 1;
        for (size_t i = 0; i < count; ++i) {
            // Low byte first whatever the machine's own order: u'A' becomes 41 00 in hexadecimal.
            bytes_[static_cast<size_t>(offset) + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
            bytes_[static_cast<size_t>(offset) + 2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
        }
    }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace

bool ParseGamePacket(std::span<const uint8_t> message, GamePacket& packet)
{
    if (message.size() < kPacketHeaderBytes)
        return false;
    const uint32_t size = LoadLittle<uint32_t>(message.data() + 4);
    // The size is unsigned, so a negative one reads as a huge number and fails as beyond the
    // message.
    if (size < kPacketHeaderBytes || size > message.size())
        return false;
    packet.type = static_cast<int32_t>(LoadLittle<uint32_t>(message.data()));
    // The size field decides, not the message: 20 bytes with a size of 16 give 8 payload bytes and
    // the last 4 are ignored. The payload is a view, so it is valid only as long as the message.
    packet.payload = message.subspan(kPacketHeaderBytes, size - kPacketHeaderBytes);
    return true;
}

std::optional<int32_t> GamePacket::IntAt(int32_t offset) const
{
    const int32_t at = offset - kPacketHeaderBytes;
    // In a 16-byte packet the payload has 8 bytes: offset 12 becomes 4 and just fits, offset 16
    // becomes 8 and gives nothing. Offsets inside the header turn negative and give nothing
    // either.
    if (at < 0 || static_cast<size_t>(at) + 4 > payload.size())
        return std::nullopt;
    return static_cast<int32_t>(LoadLittle<uint32_t>(payload.data() + at));
}

std::optional<float> GamePacket::FloatAt(int32_t offset) const
{
    const std::optional<int32_t> bits = IntAt(offset);
    if (!bits)
        return std::nullopt;
    return std::bit_cast<float>(*bits);
}

std::optional<uint8_t> GamePacket::ByteAt(int32_t offset) const
{
    const int32_t at = offset - kPacketHeaderBytes;
    if (at < 0 || static_cast<size_t>(at) >= payload.size())
        return std::nullopt;
    return payload[static_cast<size_t>(at)];
}

std::optional<PacketText> GamePacket::TextAt(int32_t offset) const
{
    const int32_t at = offset - kPacketHeaderBytes;
    // The whole 42-byte field must be there, even when the text ends early.
    if (at < 0 || static_cast<size_t>(at) + kTextFieldBytes > payload.size())
        return std::nullopt;
    char16_t text[kPacketTextChars] = {};
    // Reads 20 characters at most, so the last element stays zero even if the sender filled the
    // whole field.
    for (int32_t i = 0; i < kPacketTextChars - 1; ++i) {
        const uint8_t* unit = payload.data() + at + 2 * i;
        text[i] = static_cast<char16_t>(unit[0] | (unit[1] << 8));
        if (text[i] == 0)
            break;
    }
    return PacketText(text);
}

std::vector<uint8_t> MakeIntPacket(GamePacketType type, int32_t value)
{
    PacketWriter writer(type, 12);
    writer.Int(8, value);
    return writer.Take();
}

std::vector<uint8_t> MakePingPacket(float time)
{
    // The float travels as its bits, so the client can echo it as an integer and FloatAt gets back
    // the same value.
    return MakeIntPacket(GamePacketType::Ping, std::bit_cast<int32_t>(time));
}

std::vector<uint8_t> MakeGameDataPacket(std::span<const uint8_t> data)
{
    // 5 bytes of data make a packet of 13; empty data makes a bare header.
    PacketWriter writer(GamePacketType::GameData, kPacketHeaderBytes + static_cast<int32_t>(data.size()));
    std::vector<uint8_t> packet = writer.Take();
    std::copy(data.begin(), data.end(), packet.begin() + kPacketHeaderBytes);
    return packet;
}

std::vector<uint8_t> MakeGameInfoAnswer(const GameInfoAnswer& answer)
{
    PacketWriter writer(GamePacketType::GameInfo, 56);
    writer.Text(8, answer.gameName.View());
    // The name fills 8 to 49, the flag is at 50, and byte 51 is padding that puts the limit at 52.
    writer.Byte(50, answer.hasPassword);
    writer.Int(52, answer.playerLimit);
    return writer.Take();
}

std::vector<uint8_t> MakeJoinRequest(const JoinRequest& request)
{
    PacketWriter writer(GamePacketType::Join, 116);
    writer.Int(8, request.gameHostPort);
    writer.Int(12, request.version);
    writer.Text(16, request.password.View());
    writer.Text(58, request.playerName.View());
    writer.Byte(100, request.isFriend);
    // The flag at 100 is followed by three zero bytes, so the integers start at 104; the last one
    // ends at 116, the packet's size.
    writer.Int(104, request.theme);
    writer.Int(108, request.picture);
    writer.Int(112, request.colour);
    return writer.Take();
}

std::vector<uint8_t> MakeJoinAnswer(int32_t result, uint32_t playerNetworkId)
{
    PacketWriter writer(GamePacketType::Join, 16);
    writer.Int(8, result);
    writer.Int(12, static_cast<int32_t>(playerNetworkId));
    return writer.Take();
}

std::vector<uint8_t> MakeRejoin(int32_t gameHostPort, uint32_t playerNetworkId)
{
    PacketWriter writer(GamePacketType::Rejoin, 16);
    writer.Int(8, gameHostPort);
    writer.Int(12, static_cast<int32_t>(playerNetworkId));
    return writer.Take();
}

std::optional<JoinRequest> ReadJoinRequest(const GamePacket& packet)
{
    // The last field is read first: if the bytes up to 116 are there, so are all the fields before
    // it, and the dereferences below cannot meet an empty value.
    const std::optional<int32_t> colour = packet.IntAt(112);
    if (!colour)
        return std::nullopt;
    JoinRequest request;
    request.gameHostPort = *packet.IntAt(8);
    request.version = *packet.IntAt(12);
    request.password = *packet.TextAt(16);
    request.playerName = *packet.TextAt(58);
    request.isFriend = *packet.ByteAt(100) != 0;
    request.theme = *packet.IntAt(104);
    request.picture = *packet.IntAt(108);
    request.colour = *colour;
    return request;
}

std::optional<GameInfoAnswer> ReadGameInfoAnswer(const GamePacket& packet)
{
    // As in ReadJoinRequest, the last field stands for the whole packet: the limit at 52 lies
    // behind the name and the flag.
    const std::optional<int32_t> limit = packet.IntAt(52);
    if (!limit)
        return std::nullopt;
    GameInfoAnswer answer;
    answer.gameName = *packet.TextAt(8);
    answer.hasPassword = *packet.ByteAt(50) != 0;
    answer.playerLimit = *limit;
    return answer;
}

} // namespace Tarv
