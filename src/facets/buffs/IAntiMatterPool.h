#pragma once
// The antimatter that abilities spend: a current amount up to a maximum,
// restored at a rate per second. The owner's definition gives the base
// maximum and rate; its player's research scales them. The owning entity
// saves the current amount in its own record ("CurrentAntiMatter").

#include "entity/model/PlayerFactsStamp.h"

#include <cstdint>

namespace Tarv {

class Entity;

class IAntiMatterPool {
public:
    explicit IAntiMatterPool(Entity& owner) : owner_(owner) {}
    IAntiMatterPool(const IAntiMatterPool&) = delete;
    IAntiMatterPool& operator=(const IAntiMatterPool&) = delete;
    virtual ~IAntiMatterPool() = default;

    virtual bool UsesAntiMatter() const { return GetBaseMaxAntiMatter() > 0.0f; }
    virtual float GetBaseMaxAntiMatter() const = 0;
    // Per second.
    virtual float GetBaseRestoreRate() const = 0;
    virtual bool CanRestore() const = 0;

    // The base values times the research factors of the owner's player.
    float GetMaxAntiMatter() const;
    float GetRestoreRate() const;
    float GetAntiMatterFraction() const;
    float GetAntiMatter() const { return current_; }
    // Clamped to the maximum; spending stops at 0.
    void AddAntiMatter(float amount);
    void SpendAntiMatter(float amount);
    // Set outright, as a level-up or a saved state does.
    void SetAntiMatter(float amount) { current_ = amount; }
    // The periodic restore.
    void Update(float seconds);
    // What the culture of the owner's orbit body adds at each update:
    // the player's "CultureAntimatterRegenAmount" times the body's average
    // lane culture toward it, when both are above 0.
    float GetCultureRestoreAmount() const;

    float& CurrentAntiMatter() { return current_; }

private:
    // The owner's research the pool reads at every update, kept across
    // ticks while the galaxy's count of changes to what players answer
    // stands; never saved nor summed.
    struct KeptResearch {
        PlayerFactsStamp stamp;
        float capacity = 0.0f;
        float regen = 0.0f;
        float cultureRegen = 0.0f;
    };
    const KeptResearch& CurrentOwnerResearch() const;

    Entity& owner_;
    float current_ = 0.0f;
    mutable KeptResearch ownerResearch_;
};

// The entity has a pool that is in use.
bool HasAntiMatterPool(const Entity* entity);
// The pool of an entity that uses one; null otherwise.
IAntiMatterPool* AntiMatterPoolOf(Entity* entity);

} // namespace Tarv
