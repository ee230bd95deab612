#pragma once
// The owner record of an entity that a player can own: its player index,
// -1 for none. A change of an entity in a galaxy is told to the galaxy,
// which moves the entity between the players' lists, and then to the
// entity class's own hooks; a change outside a galaxy (a prototype) only
// stores the index.
//
// Beside it, the owner look-ups every subsystem uses to go from an entity
// to its player.

#include "facets/IPlayerOwned.h"
#include "facets/Price.h"

#include <cstdint>

namespace Tarv {

class Entity;

class OwnedByPlayer : public IPlayerOwned {
public:
    explicit OwnedByPlayer(Entity& owner) : owner_(owner) {}

    int32_t GetPlayerIndex() const final { return playerIndex_; }
    // The true owner, read here rather than through a second virtual call.
    int32_t GetPlayerIndexForViewer(int32_t /*viewerIndex*/) const override { return playerIndex_; }
    void SetPlayerIndex(int32_t playerIndex, bool flag) override;
    void RestorePlayerIndex(int32_t playerIndex) override;

    // The index under "playerIndex", in the owner's saved state; a read
    // tells only the caches of what players answer.
    template <class Fields>
    void ArchivePlayerIndex(Fields& fields)
    {
        fields(u"playerIndex", playerIndex_);
        if constexpr (Fields::kReading)
            OnPlayerIndexRead();
    }

protected:
    // After the galaxy has heard of a change: the entity class's own
    // bookkeeping, then what follows it.
    virtual void OnPlayerIndexChanged(int32_t /*oldPlayerIndex*/, bool /*flag*/) {}
    virtual void AfterPlayerIndexChanged() {}

private:
    void OnPlayerIndexRead();

    Entity& owner_;
    int32_t playerIndex_ = -1;
};

// -1 for a null entity, one without an owner facet, or an unowned one.
int32_t GetEntityPlayerIndex(const Entity* entity);
// The player entity that owns the entity; null for a null or unowned
// entity, one outside a galaxy, or an index no player has.
Entity* GetEntityPlayer(const Entity* entity);
inline Entity* GetEntityPlayer(const Entity& entity)
{
    return GetEntityPlayer(&entity);
}
// GetEntityPlayer for the owner index already asked of the entity
// (GetEntityPlayerIndex).
Entity* PlayerEntityOfIndex(const Entity& entity, int32_t playerIndex);
// False for a null entity, one without an owner facet, one outside a
// galaxy, and while the galaxy has no local player.
bool IsOwnedByLocalPlayer(const Entity* entity);
// The price as the entity's owner pays it: credits divided by the factor
// of the owner's CreditCostAdjustment, metal and crystal by that of its
// ResourceCostAdjustment; unchanged for an unowned entity.
Price GetPriceForOwner(const Entity* entity, const Price& price);

} // namespace Tarv
