#pragma once
// What every player action works with: the selection it acts for, the
// galaxy it names entities of, the command layer it sends through (which
// stamps the local player as sender), the layers above behind
// PlayerActionHost, the action grid's small state and the input system's
// stamp. Actions never change the simulation themselves: each ends in
// commands sent, or in something of the interface.

#include "foundation/containers/ListKinds.h"
#include "input/actions/PlayerActionHost.h"

#include <cstdint>

namespace Tarv {

class Command;
class CommandGameCallback;
class Entity;
class Galaxy;
class PlayerFacet;
class Selection;
class UserInputSystem;

// The one page-change stamp, launch-or-dock stamp and action-grid page.
struct ActionGridState {
    int32_t pageChangeStamp = -1;
    int32_t launchOrDockStamp = -1;
    int32_t page = 0;
};

class ActionContext {
public:
    ActionContext(Selection& selection, Galaxy& galaxy, CommandGameCallback& commands, PlayerActionHost& host,
                  const UserInputSystem& input)
        : selection(selection), galaxy(galaxy), commands(commands), host(host), input(input)
    {
    }

    void Send(Command& command) const;
    // The selected entities of the kind that the local player commands.
    EntityList& Collect(EntityList& out, int32_t kind) const;
    Entity* Resolve(int32_t kind) const;
    int32_t LocalPlayerIndex() const;
    PlayerFacet* LocalPlayer() const;
    int32_t InputStamp() const;
    // Orders replace the units' orders unless the modifier queues them.
    static bool StopAllOrders();
    // How many times a repeatable request goes out for one press.
    static int32_t BuildCount();

    Selection& selection;
    Galaxy& galaxy;
    CommandGameCallback& commands;
    PlayerActionHost& host;
    const UserInputSystem& input;
    ActionGridState grid;
};

} // namespace Tarv
