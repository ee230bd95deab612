#pragma once
// Creates a command of the class its id names, with its fields at their
// defaults and no sender yet; and decodes one read from another peer.

#include "game/commands/Command.h"

#include <cstdint>
#include <memory>

namespace Tarv {

class Archive;

// Null for an id outside 0..51.
std::unique_ptr<Command> CreateCommand(int32_t commandId);

// The command of the id with its fields read from the archive; null,
// reported, for an id outside 0..51 or fields that could not be read
// cleanly or lie out of their ranges. Nothing of a refused command runs.
std::unique_ptr<Command> ReadCommand(int32_t commandId, Archive& archive);

} // namespace Tarv
