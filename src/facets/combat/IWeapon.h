#pragma once
// The facet of a weapon entity: one weapon of an armed entity, bound to its
// definition in the owner's weapon-owner definition. It remembers when each
// bank last fired, and fires a bank's volley at that bank's targets, each
// shot a call of the target's TakeDamage with the shot's travel time.

#include "entity/model/DefinitionEnums.h"
#include "entity/model/PlayerFactsStamp.h"
#include "facets/FacetState.h"
#include "facets/combat/DamageInfo.h"
#include "facets/combat/IWeaponOwner.h"
#include "foundation/containers/FixedArray.h"

#include <cstdint>

namespace Tarv {

class Entity;
class IWeaponDefinition;

class IWeapon : public ArchivedFacetState<IWeapon> {
public:
    virtual ~IWeapon() = default;

    // Binds the weapon to its definition and owner; every bank may fire at
    // once.
    void Init(const IWeaponDefinition& definition, int32_t index, Entity& owner);
    // After a load, when the owner's definition is known again.
    void Bind(const IWeaponDefinition& definition, int32_t index);

    float GetCooldown() const;
    float GetDamagePerSecond() const;
    float GetRange() const;
    // The volley damage of the bank with the owner's multiplier.
    float GetDamagePerBank(WeaponBank bank) const;
    bool CanFireAt(const Entity* target) const;
    bool IsBlocked() const;
    float GetTravelTime(float distance) const;
    float GetBeamDuration() const;
    // Fires every bank that is ready at its targets; true when a shot went
    // to the owner's commanded target.
    bool Fire(const BankTargetLists& targets, const Entity* commandedTarget);
    bool IsBankCoolingDown() const;

    Entity* GetOwner() const { return owner_; }
    // A weapon its owner does not hold names nothing: the owner's leaving
    // would not reach it.
    void ForgetOwner() { owner_ = nullptr; }
    const IWeaponDefinition* GetDefinition() const { return definition_; }
    int32_t GetIndex() const { return index_; }

    FixedArray<float, kWeaponBankCount> lastFireTime{};
    float randomTimeOffset = 0.0f;

private:
    friend ArchivedFacetState<IWeapon>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    // The owner's research for the weapon's class, kept across ticks: it
    // is taken anew once the galaxy's count of changes to what players
    // answer has moved on (a research total, an owner, the player table),
    // and when the weapon binds to a definition. Never saved nor summed;
    // outside a galaxy it is taken at every call.
    struct KeptResearch {
        PlayerFactsStamp stamp;
        float rateOfFire = 0.0f;
        float damage = 0.0f;
        float range = 0.0f;
    };
    const KeptResearch& CurrentOwnerResearch() const;
    IWeaponOwner* OwnerFacet() const;
    bool IsFighterTargetRefused(const Entity& target) const;
    bool IsInRangeAndArc(const Entity& target, WeaponBank bank) const;
    // Shots from points first..last of the bank at the target.
    void FireShots(WeaponBank bank, int32_t first, int32_t last, int32_t pointCount, Entity& target,
                   const DamageInfo& record, float distance);

    const IWeaponDefinition* definition_ = nullptr;
    Entity* owner_ = nullptr;
    int32_t index_ = -1;
    mutable KeptResearch ownerResearch_;
};

} // namespace Tarv
