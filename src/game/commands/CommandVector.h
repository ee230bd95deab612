#pragma once
// An owned list of commands: the simulation commands the server collects
// and hands out inside UPDATESIMULATION, and the commands of one tick's
// clump. Archived as "commandCount", then for each command "commandId",
// "senderPlayerIndex" and the nested "command".
//
// Only simulation commands (routing class 3) travel in a list. An entry of
// any other id, one outside 0..51 (its fields cannot be passed over: the bit
// stream carries neither labels nor lengths) or one whose fields are out of
// range stops the read, reported and counted as damage, so that the whole
// list is refused. Keeping session commands out also keeps a list from
// nesting lists without end.

#include "archive/Archivable.h"
#include "game/commands/Command.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tarv {

class CommandVector final : public Archivable {
public:
    // More entries than any one list of a game holds.
    static constexpr int32_t kMaxReadCount = 10000;

    CommandVector() = default;
    CommandVector(const CommandVector&) = delete;
    CommandVector& operator=(const CommandVector&) = delete;
    CommandVector(CommandVector&&) noexcept = default;
    CommandVector& operator=(CommandVector&&) noexcept = default;
    ~CommandVector() = default;

    // Appends to the entries already held.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    int32_t Count() const { return static_cast<int32_t>(commands_.size()); }
    bool IsEmpty() const { return commands_.empty(); }
    Command& operator[](int32_t index) const { return *commands_[static_cast<size_t>(index)]; }
    // Grows to twice its capacity plus one when full.
    void Append(std::unique_ptr<Command> command);
    // Deletes every command.
    void Clear() { commands_.clear(); }
    // Hands every command over to another list (a clump), leaving this one
    // empty.
    void MoveAllTo(CommandVector& other);

    auto begin() const { return commands_.begin(); }
    auto end() const { return commands_.end(); }

private:
    // False when the entry is refused (reported).
    bool ReadEntry(Archive& archive);

    std::vector<std::unique_ptr<Command>> commands_;
};

} // namespace Tarv
