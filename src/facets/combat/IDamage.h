#pragma once
// The facet of an entity that takes damage and can die. An entity without
// it never dies; one whose death has begun is dying, and the galaxy's
// passes and lists leave it out while its death plays.

namespace Tarv {

class Entity;

class IDamage {
public:
    virtual ~IDamage() = default;

    virtual bool IsDying() const = 0;
    virtual float GetHullPoints() const = 0;
    virtual float GetMaxHullPoints() const = 0;
    // The experience its destruction is worth.
    virtual float GetExperiencePointsForDestroying() const = 0;
};

// No damage facet, or one that is not dying.
bool IsEntityAlive(const Entity& entity);

} // namespace Tarv
