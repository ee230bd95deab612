#pragma once
// What the damage facet asks of a player beyond its research and its
// statistics: its race's shield figures, the bounty and the player
// statistics of a death, and the salvage it is paid. The player
// facet answers it (IPlayer::GetCombat); null where a player cannot.

#include <cstdint>

namespace Tarv {

class Entity;
class Price;

// The race's shield mitigation bonus: its growth per point of damage
// taken, the least it decays to, and its decay per second.
struct PlayerShieldFigures {
    float absorbGrowthPerDamage = 0.0f;
    float absorbBaseMin = 0.0f;
    float absorbDecayRate = 0.0f;
};

class PlayerCombat {
public:
    virtual PlayerShieldFigures GetShieldFigures() const = 0;
    // The bounty on the destroyed entity is paid to this player.
    virtual void PayBounty(const Entity& destroyed) = 0;
    // The loss for the entity's owner and the kill for the killer's (none
    // for no killer), asked of either player once.
    virtual void RecordDestroyed(const Entity& destroyed, const Entity* killer) = 0;
    // A squad or fighter made for the entity's owner counts as built.
    virtual void RecordBuilt(const Entity& built) = 0;
    // Added to the player's resources and its resource-change statistics.
    virtual void AddSalvage(const Price& price) = 0;

protected:
    ~PlayerCombat() = default;
};

// The player entity's; null for none.
PlayerCombat* GetPlayerCombat(Entity* player);
// The entity's owning player's; null for an unowned entity.
PlayerCombat* GetOwnerCombat(const Entity& entity);

} // namespace Tarv
