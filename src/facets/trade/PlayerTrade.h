#pragma once
// What trade ports, refineries and cargo ships ask of a player: its trade
// network's income factor, its trade partners and trade ports, and the
// credits a destroyed cargo ship pays. The player facet answers it
// (IPlayer::GetTrade).

#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;

class PlayerTrade {
public:
    // The trade network's factor on every trade port the player owns.
    virtual float GetTradeIncomeMultiplier() const = 0;
    virtual const EntityList& GetTradePartnerPlayers() const = 0;
    virtual const EntityList& GetOwnedTradePorts() const = 0;
    // The player itself or a mutual trade partner.
    virtual bool IsSelfOrTradePartner(int32_t playerIndex) const = 0;
    // Credits for a cargo ship destroyed, recorded as cargo-ship killing.
    virtual void AddCargoKillCredits(float credits) = 0;

protected:
    ~PlayerTrade() = default;
};

// The player entity's; null for none or an entity that cannot answer.
PlayerTrade* GetPlayerTrade(Entity* player);
// The owning player's; null for an unowned entity.
PlayerTrade* GetOwnerTrade(const Entity& entity);

} // namespace Tarv
