/*
 * Packs game data into blocks for the relay and takes them apart again. The two functions mirror
 * each other and share the header layout, so a change to one must be made to the other.
 */
#include "net/game/RelayedGameData.h"

#include <algorithm>

namespace Tarv {

namespace {

constexpr uint8_t kToServer = 0;
constexpr uint8_t kToClients = 1;

} // namespace

// A block to the clients from sender 300 (0x12C) with a 2-byte payload is 7 bytes: 1, 44, 1, 0, 0,
// then the payload.
std::vector<uint8_t> PackRelayedBlock(bool toServer, uint32_t sender, std::span<const uint8_t> payload)
{
    std::vector<uint8_t> block(RelayedBlock::kHeaderSize + payload.size());
    block[0] = toServer ? kToServer : kToClients;
    for (int32_t i = 0; i < 4; ++i)
        block[1 + i] = static_cast<uint8_t>(sender >> (8 * i));
    std::copy(payload.begin(), payload.end(), block.begin() + RelayedBlock::kHeaderSize);
    return block;
}

// The payload is a view into the block, not a copy, so the block's bytes must outlive the result.
// A block of exactly 5 bytes is accepted with an empty payload.
std::optional<RelayedBlock> UnpackRelayedBlock(std::span<const uint8_t> block)
{
    if (block.size() < RelayedBlock::kHeaderSize || (block[0] != kToServer && block[0] != kToClients))
        return std::nullopt;
    RelayedBlock unpacked;
    unpacked.toServer = block[0] == kToServer;
    for (int32_t i = 0; i < 4; ++i)
        unpacked.sender |= static_cast<uint32_t>(block[1 + i]) << (8 * i);
    unpacked.payload = block.subspan(RelayedBlock::kHeaderSize);
    return unpacked;
}

} // namespace Tarv
