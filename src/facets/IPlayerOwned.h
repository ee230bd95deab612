#pragma once
// The facet of an entity that a player can own.

#include <cstdint>

namespace Tarv {

class IPlayerOwned {
public:
    virtual ~IPlayerOwned() = default;

    // The owner's player index; -1 when unowned.
    virtual int32_t GetPlayerIndex() const = 0;
    // Changes the owner; with notify set the entity is told of the change.
    virtual void SetPlayerIndex(int32_t playerIndex, bool notify) = 0;
};

} // namespace Tarv
