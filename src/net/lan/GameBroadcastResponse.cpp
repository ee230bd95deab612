/*
 * Converts the LAN answer to and from its fixed 40 bytes and builds the padded query. The address
 * fills bytes 0 to 3, the name 4 to 35 and the port 36 to 39. Encode and Decode must agree on
 * these offsets.
 */
#include "net/lan/GameBroadcastResponse.h"

#include "archive/LittleEndian.h"

namespace Tarv {

std::array<uint8_t, kBroadcastResponseBytes> GameBroadcastResponse::Encode() const
{
    std::array<uint8_t, kBroadcastResponseBytes> bytes{};
    StoreLittle(bytes.data(), ipAddress);
    // Stops at index 14, whose bytes are 32 and 33, so bytes 34 and 35 stay zero and end even a
    // full name.
    for (int32_t i = 0; i < kNameChars - 1 && gameName.text[i]; ++i) {
        bytes[static_cast<size_t>(4 + 2 * i)] = static_cast<uint8_t>(gameName.text[i] & 0xFF);
        bytes[static_cast<size_t>(5 + 2 * i)] = static_cast<uint8_t>(gameName.text[i] >> 8);
    }
    StoreLittle(bytes.data() + 36, static_cast<uint32_t>(gamePort));
    return bytes;
}

std::optional<GameBroadcastResponse> GameBroadcastResponse::Decode(std::span<const uint8_t> payload)
{
    if (payload.size() != kBroadcastResponseBytes)
        return std::nullopt;
    GameBroadcastResponse response;
    response.ipAddress = LoadLittle<uint32_t>(payload.data());
    char16_t name[kNameChars] = {};
    for (int32_t i = 0; i < kNameChars - 1; ++i) {
        // Low byte first: 0x16 then 0x04 gives the character 0x0416.
        name[i] = static_cast<char16_t>(payload[static_cast<size_t>(4 + 2 * i)] |
                                        (payload[static_cast<size_t>(5 + 2 * i)] << 8));
        if (name[i] == 0)
            break;
    }
    // The name ends in a zero even when all 15 characters are used, since the loop leaves the last
    // element untouched.
    response.gameName = name;
    response.gamePort = static_cast<int32_t>(LoadLittle<uint32_t>(payload.data() + 36));
    return response;
}

std::vector<uint8_t> MakeBroadcastQueryDatagram()
{
    // 8 bytes of query and a frame of 32 zeros: 44 bytes, the answer's size.
    std::vector<uint8_t> datagram(kBroadcastAnswerDatagramBytes, 0);
    StoreLittle(datagram.data(), uint32_t{4});
    StoreLittle(datagram.data() + 4, static_cast<uint32_t>(kBroadcastQueryValue));
    // The second frame's length is 44 - 12 = 32. GameBroadcastServer ignores that frame because
    // its payload is not 4 bytes.
    StoreLittle(datagram.data() + 8, static_cast<uint32_t>(kBroadcastAnswerDatagramBytes - 12));
    return datagram;
}

} // namespace Tarv
