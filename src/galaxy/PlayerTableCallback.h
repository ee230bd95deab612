#pragma once
// The players as the galaxy sees them: the player entity of each index and
// the index of the player this machine plays. The player system answers it
// once it is part of the galaxy; until then whoever sets up a game (a test,
// say) hands the galaxy a table.

#include <cstdint>

namespace Tarv {

class Entity;

class PlayerTableCallback {
public:
    // Null for an index no player has.
    virtual Entity* GetPlayerEntity(int32_t playerIndex) const = 0;
    // The entries of the table: indices 0 to the count - 1.
    virtual int32_t GetPlayerCount() const = 0;
    // -1 for none.
    virtual int32_t GetLocalPlayerIndex() const = 0;

protected:
    ~PlayerTableCallback() = default;
};

} // namespace Tarv
