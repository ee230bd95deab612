#pragma once
// The owner record of an entity that a player can own: its player index,
// -1 for none. A change made with notify set is told to the entity's
// galaxy, which updates whatever sorts entities by owner.

#include "facets/IPlayerOwned.h"

#include <cstdint>

namespace Tarv {

class Entity;

class OwnedByPlayer : public IPlayerOwned {
public:
    explicit OwnedByPlayer(Entity& owner) : owner_(owner) {}

    int32_t GetPlayerIndex() const override { return playerIndex_; }
    void SetPlayerIndex(int32_t playerIndex, bool notify) override;

    // The index under "playerIndex", in the owner's saved state; a read
    // tells nobody.
    template <class Fields>
    void ArchivePlayerIndex(Fields& fields)
    {
        fields(u"playerIndex", playerIndex_);
    }

private:
    Entity& owner_;
    int32_t playerIndex_ = -1;
};

// The player entity that owns the entity; null for an unowned entity, one
// outside a galaxy, or an index no player has.
Entity* GetEntityPlayer(const Entity& entity);

} // namespace Tarv
