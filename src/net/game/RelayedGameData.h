#pragma once
// Game data through the lobby service's relay. The service passes what the
// host sends to every other player of the game and what a player sends to
// the host, and tells neither who sent a block nor which way it goes; so
// each block starts with its way (0 to the server, 1 to the clients) and
// the sender's network id (32 bits, little-endian), then the payload.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Tarv {

struct RelayedBlock {
    static constexpr size_t kHeaderSize = 5;

    bool toServer = false;
    uint32_t sender = 0;
    std::span<const uint8_t> payload;
};

std::vector<uint8_t> PackRelayedBlock(bool toServer, uint32_t sender, std::span<const uint8_t> payload);
// None for a block too short for its header or of an unknown way.
std::optional<RelayedBlock> UnpackRelayedBlock(std::span<const uint8_t> block);

} // namespace Tarv
