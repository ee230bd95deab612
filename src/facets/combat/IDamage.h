#pragma once
// The facet that gives an entity hull and shields and lets it be hurt,
// repaired and destroyed. All damage enters through TakeDamage: a roll to
// hit, then a queued delivery (an applier) that lands at once after its
// delay or spreads over its duration, through shields (less the shield
// mitigation) into the hull (less the armour). Between hits hull and
// shields regenerate, and the mitigation bonus grows with damage taken and
// decays with time. The entity class answers the values of its definition
// and level and its reaction to death; the galaxy's damage system paces
// the two updates and takes the dead away.
//
// The buffs of the entity and of its attackers scale the values and set
// the flags (facets/BuffCombatQueries.h), and hear of each delivery.

#include "entity/model/PlayerFactsStamp.h"
#include "facets/EntityLife.h"
#include "facets/FacetState.h"
#include "facets/combat/DamageInfo.h"
#include "facets/combat/PersistentDamageEffects.h"
#include "foundation/Timer.h"
#include "foundation/containers/DynamicVector.h"

#include <cstdint>

namespace Tarv {

class Entity;
class IDamageDefinition;
class Price;

class IDamage : public ArchivedFacetState<IDamage> {
public:
    // One queued delivery.
    class DamageApplier final : public ArchivedRecord<DamageApplier> {
    public:
        DamageApplier();
        // One step over the elapsed seconds; true when it is done.
        bool Update(IDamage& facet, float elapsed);

        Entity* dealer = nullptr;
        float damageDealt = 0.0f;
        bool ignoresShields = false;
        DamageInfo damageInfo;
        float timeToDamage = 0.0f;
        GameTimer timeToDamageTimer;
        float damageDuration = 0.0f;
        GameTimer damageDurationTimer;
        bool canPropagate = true;

    private:
        friend ArchivedRecord<DamageApplier>;
        template <class Fields>
        void ArchiveFields(Fields& fields);
    };

    // What a delivery did, for the statistics and the effects.
    struct HitResult {
        bool hullHit = false;
        bool shieldHit = false;
    };

    // A saved applier list longer than this is outside data; the rest is
    // passed over.
    static constexpr int32_t kMaxSavedAppliers = 4096;
    static constexpr int32_t kAppliersReserved = 64;

    IDamage(Entity& owner, const IDamageDefinition& definition);
    IDamage(const IDamage&) = delete;
    IDamage& operator=(const IDamage&) = delete;
    virtual ~IDamage();

    // --- The entity class's answers ---
    virtual bool CanRegenerate() const = 0;
    virtual float GetBaseMaxHullPoints() const = 0;
    virtual float GetBaseMaxShieldPoints() const = 0;
    virtual float GetBaseHullRestoreRate() const = 0;
    virtual float GetBaseShieldRestoreRate() const = 0;
    virtual float GetBaseArmorPoints() const = 0;
    virtual float GetMaxShieldMitigation() const = 0;
    virtual float GetExperienceForDestroying() const = 0;
    // Kill statistics, salvage and the rest of the class's reaction.
    virtual void OnDestroyed(Entity* killer) = 0;
    // While dead, every tick: when the death is over the entity is queued
    // for removal from the galaxy.
    virtual void UpdateDying(float elapsed);
    virtual bool HasPersistentDamageEffects() const { return false; }
    virtual void OnDetachedFromGalaxy() {}
    // The entity class spares the entity every hit for now (a star base
    // under construction).
    virtual bool IsSparedDamage() const { return false; }

    // --- Taking damage ---
    // The one way in: the roll to hit (unless forced), then the queue.
    HitResult TakeDamage(Entity* attacker, const DamageInfo& record, float timeToDamage, float duration,
                         bool forceHit, bool allowSharing, bool canPropagate);
    HitResult QueueDamage(Entity* attacker, const DamageInfo& record, float timeToDamage, float duration,
                          bool canPropagate);
    // The delivery of an amount already worked out.
    void ApplyDamageNow(Entity* attacker, float amount, bool ignoresShields, bool canPropagate,
                        const DamageInfo& record);
    // The amount after armour class, research and facing; and whether the
    // shot ignores the shields (a draw from the simulation stream).
    float ComputeDamageDealt(Entity* attacker, const DamageInfo& record, bool& ignoresShields) const;
    // The buffs' scaling of damage from in front of this entity.
    float FrontalDamageFactor(const Entity* attacker) const;
    float GetChanceToHit(const DamageInfo& record, const Entity* attacker) const;
    // What the shields take and what reaches the hull before armour.
    void SplitShieldDamage(const DamageInfo& record, float amount, float& shieldPart, float& hullPart) const;
    bool CanBeDamagedNow() const;

    // --- Values ---
    float GetShieldMitigation() const;
    float GetArmorPoints() const;
    float GetArmorDamageReduction() const;
    float GetMaxHullPoints() const;
    float GetMaxShieldPoints() const;
    float GetHullRestoreRate() const;
    float GetShieldRestoreRate() const;
    float GetHullFraction() const;
    float GetShieldFraction() const;
    float GetEffectiveHitPoints() const;
    float GetEffectiveMaxHitPoints() const;
    bool IsDoomedByPendingDamage() const;
    bool WasRecentlyDamaged() const;
    void AddHullPoints(float amount);
    void AddShieldPoints(float amount);
    // Full hull and shields, as a ship is built.
    void RestoreToMaximum();

    // --- Updates, from the galaxy's damage system ---
    void FastUpdate();
    void SlowUpdate();

    // --- Death and its rewards ---
    void DestroyBy(Entity* killer, bool playDeathEffects);
    void Destroy() { DestroyBy(nullptr, true); }
    void AwardKillExperience(int32_t killerPlayerIndex);
    // Every other normal player with a live ship at the dead entity's orbit
    // body gets the fraction of the price, scaled by its salvage research.
    void AwardSalvage(float fraction, const Price& price);
    // Forgets the entity as dealer of every queued delivery.
    void ForgetDealer(const Entity* entity);

    // --- Lasting hull-damage effects (only shown) ---
    // One more where the hull's loss calls for it, at the hit.
    void SpawnPersistentDamageEffect(float delay, EffectParent* parent, const Vector3& hitOffset);
    void StopPersistentDamageEffects(bool detach) { persistentEffects_.Stop(detach); }
    void RestartPersistentDamageEffects() { persistentEffects_.Restart(); }
    const PersistentDamageEffects& GetPersistentDamageEffects() const { return persistentEffects_; }

    bool IsDying() const { return dead; }
    float GetHullPoints() const { return hullPoints; }
    // The experience its destruction is worth.
    float GetExperiencePointsForDestroying() const { return GetExperienceForDestroying(); }
    Entity& Owner() const { return owner_; }
    const IDamageDefinition& Definition() const { return definition_; }
    const DynamicVector<DamageApplier>& Appliers() const { return appliers_; }


    float hullPoints = 0.0f;
    float shieldPoints = 0.0f;
    bool dead = false;
    bool detachPending = false;
    bool playDeathEffects = true;
    float shieldBonus = 0.0f;
    GameTimer expiryTimer;
    float expiryTime = -1.0f;
    float lastTimeDamaged = -1.0f;
    float totalPendingDamage = 0.0f;
    float lastFastUpdateTime = 0.0f;
    float lastSlowUpdateTime = 0.0f;

private:
    friend ArchivedFacetState<IDamage>;
    template <class Fields>
    void ArchiveState(Fields& fields);
    template <class Fields>
    void ArchiveAppliers(Fields& fields);
    void MakeRoomForReadApplier();
    // Saved values that are no finite number read as a new facet's.
    void KeepSavedValuesSound();

    void GrowShieldBonus(float rawAmount);
    void DecayShieldBonus(float elapsed);
    void RecordDelivery(Entity* attacker, float shieldDamage, float hullDamage);

    // The owner's research the maximums, restore rates, armour and
    // mitigation read, kept across ticks: taken anew once the galaxy's count
    // of changes to what players answer has moved on (a research total, an
    // owner, the player table). Never saved nor summed; outside a galaxy it
    // is taken at every call.
    struct KeptResearch {
        PlayerFactsStamp stamp;
        // Whether the owner has a player; each value is 0 without one.
        bool owned = false;
        // Each with a star base's own research added for a star base.
        float armor = 0.0f;
        float maxHull = 0.0f;
        float maxShields = 0.0f;
        float shieldRegen = 0.0f;
        float hullRegen = 0.0f;
        float mitigation = 0.0f;
        float mitigationPerCulture = 0.0f;
    };
    const KeptResearch& CurrentOwnerResearch() const;

    // Hull over maximum, unclamped; 1 without a maximum.
    float GetUnclampedHullFraction() const;

    Entity& owner_;
    const IDamageDefinition& definition_;
    DynamicVector<DamageApplier> appliers_;
    bool updatingAppliers_ = false;
    PersistentDamageEffects persistentEffects_{owner_};
    mutable KeptResearch ownerResearch_;
};
// Read and Write are made in IDamage.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IDamage::DamageApplier)

// The armour class of the entity's damage definition; Invalid without one.
ArmorType GetArmorType(const Entity& entity);
// The column of the chance-to-hit table the entity falls in: 0 for capital
// ships, frigates, planet modules, mines and star bases, 1 for fighters
// and squads of interceptors, 2 for bombers, -1 for anything else.
int32_t GetHitTargetType(const Entity& entity);

} // namespace Tarv
