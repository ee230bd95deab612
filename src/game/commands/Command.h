#pragma once
// Every change to the shared game, and every message of a game session, is
// a command: a small persistent object with its id, the player who sent it
// and its own fields. Commands are written to any archive (the bit stream
// on the network, the file archives in recordings), created from their id
// by one factory (CommandFactory.h) and executed against the galaxy on
// every peer.
//
// The id and the sender are not archived by Read and Write: they travel in
// the command header or in the command list's entries. The sender is the
// peer the server received the command from; a command that acts on the
// sender's own things checks them against it when it executes.
//
// Fields read from another peer are outside data: FieldsAreValid says
// whether every count, index and id read lies in its range, and a command
// whose fields do not is refused before it executes (ReadCommandFields).

#include "archive/Archivable.h"

#include <cstdint>

namespace Tarv {

class Archive;
class Galaxy;

class Command : public Archivable {
public:
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    virtual ~Command() = default;

    // Applies the command to the game; the galaxy is null while no game
    // runs (the session commands check for it).
    virtual void Execute(Galaxy* galaxy) = 0;
    // On the sending peer as the command is sent, so that its interface
    // shows the order at once (a price held back, say).
    virtual void ApplyLocalReservation(Galaxy* /*galaxy*/) {}
    // On the sending peer just before the command executes: takes back what
    // ApplyLocalReservation did, so that Execute acts on the same state on
    // every peer.
    virtual void UndoLocalReservation(Galaxy* /*galaxy*/) {}

    // Whether every field lies in its range, for a command read from
    // another peer.
    virtual bool FieldsAreValid() const { return true; }

    const int32_t commandId;
    // The sender's index in the player setup; -1 until stamped.
    int32_t senderPlayerIndex = -1;

protected:
    explicit Command(int32_t id) : commandId(id) {}
};

// Reads the command's fields; false, reported, when the archive could not
// supply them cleanly or a field is out of its range: the command is then
// to be dropped unexecuted.
bool ReadCommandFields(Command& command, Archive& archive);

} // namespace Tarv
