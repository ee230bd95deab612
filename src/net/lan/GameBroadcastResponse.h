#pragma once
// LAN discovery's two datagrams, each framed as every socket message. The
// query's payload is the integer 12; the searching machine pads its
// datagram with a second frame to the answer's length, since a host
// answers only a datagram at least as long as its answer (so no one can
// use it to send more than was sent to it). The answer's payload is 40
// bytes: the host's IPv4 address, the game's name (16 UTF-16 characters,
// at most 15 used) and the game's port.

#include "foundation/text/FixedString.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Tarv {

inline constexpr int32_t kBroadcastQueryValue = 12;
inline constexpr int32_t kBroadcastResponseBytes = 40;
// The answer's datagram: a length and the payload.
inline constexpr int32_t kBroadcastAnswerDatagramBytes = 4 + kBroadcastResponseBytes;

struct GameBroadcastResponse {
    static constexpr int32_t kNameChars = 16;

    uint32_t ipAddress = 0;
    FixedString<kNameChars> gameName;
    int32_t gamePort = 0;

    std::array<uint8_t, kBroadcastResponseBytes> Encode() const;
    // Nothing unless the payload is exactly 40 bytes; the name ends at its
    // first zero, at most 15 characters.
    static std::optional<GameBroadcastResponse> Decode(std::span<const uint8_t> payload);
};

// The query's datagram: the query frame, then the padding frame.
std::vector<uint8_t> MakeBroadcastQueryDatagram();

} // namespace Tarv
