#pragma once
// The facet of an entity that a player can own.

#include <cstdint>

namespace Tarv {

class IPlayerOwned {
public:
    virtual ~IPlayerOwned() = default;

    // The owner's player index; -1 when unowned.
    virtual int32_t GetPlayerIndex() const = 0;
    // The owner as the player of the viewer index knows it: the true owner,
    // except for entities whose owner a player learns by seeing them.
    virtual int32_t GetPlayerIndexForViewer(int32_t /*viewerIndex*/) const { return GetPlayerIndex(); }
    // Changes the owner; the flag is handed to the entity's hook (a planet
    // that loses its last allegiance sets it).
    virtual void SetPlayerIndex(int32_t playerIndex, bool flag) = 0;
    // The owner as a load finds it, for an entity whose saved state holds
    // none: only stores it where the owner record can, since the lists that
    // name the entity were saved as they stood.
    virtual void RestorePlayerIndex(int32_t playerIndex) { SetPlayerIndex(playerIndex, false); }
    // What shows the owner (an engine's exhaust) takes the owner's colour;
    // asked when the owner changes and when the colours do.
    virtual void ApplyPlayerColor() {}
};

} // namespace Tarv
