#pragma once
// The facet that makes a space mine a self-arming target seeker: given to a
// player it waits out its activation delay (counted down by the galaxy's
// mine pass), then picks the first entity at its orbit body that its first
// ability may act on within the start follow range, and gives it up again
// once the entity is beyond the maximum follow range. The mine does the
// rest through that ability, ordered by its order AI.
//
// Only the remaining delay is saved, with the entity's state.

#include <cstdint>

namespace Tarv {

class Entity;
class ISpaceMineDef;

class ISpaceMine {
public:
    ISpaceMine(Entity& mine, const ISpaceMineDef& definition) : mine_(mine), definition_(definition) {}
    ISpaceMine(const ISpaceMine&) = delete;
    ISpaceMine& operator=(const ISpaceMine&) = delete;
    virtual ~ISpaceMine() = default;

    // Gives the mine to the player and re-arms it: the full activation
    // delay, full hull (destroyed at once without any) and shields, and its
    // abilities made for the new owner.
    void ChangeOwner(int32_t playerIndex);
    // The mine pass's step: the delay falls by the seconds while above 0.
    void CountDown(float seconds);
    bool IsActive() const { return remainingActivationDelay <= 0.0f; }
    // Whether the mine's ship physics can move it at all.
    bool CanMove() const;

    // The first entity at the orbit body, in its child order, that the
    // mine can act on within the start follow range; null while the mine
    // has no orbit body, owner or first ability, or its abilities are
    // disabled by buffs.
    Entity* FindTarget() const;
    // Whether the first ability's filter passes the entity and the mine
    // may move to it.
    bool CanTarget(Entity* entity) const;
    // Surface distances.
    bool IsWithinStartFollowRange(const Entity& entity) const;
    bool IsBeyondMaxFollowRange(const Entity& entity) const;
    // Buffs disable the mine's abilities.
    bool AreAbilitiesDisabled() const;

    const ISpaceMineDef& Definition() const { return definition_; }

    // Seconds until active; 0 as built.
    float remainingActivationDelay = 0.0f;

private:
    Entity* FirstAbility() const;

    Entity& mine_;
    const ISpaceMineDef& definition_;
};

} // namespace Tarv
