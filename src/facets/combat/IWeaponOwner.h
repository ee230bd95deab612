#pragma once
// The facet of an armed entity. It owns up to three weapons, each an entity
// of its own (facets/combat/IWeapon.h), knows which points of its mesh each
// weapon fires from in each of the four banks (FRONT, BACK, LEFT, RIGHT;
// the mesh points named "Weapon-<index>", and one default point for a bank
// in which a weapon does damage but has no point), and fires the weapons at
// the targets the attacker facet chose for each bank.
//
// The owner class answers its weapon definition, its mesh and the
// multipliers its level or upgrades give.

#include "entity/model/DefinitionEnums.h"
#include "entity/model/PlayerFactsStamp.h"
#include "facets/BuffCombatQueries.h"
#include "facets/FacetState.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/containers/ListKinds.h"
#include "foundation/math/Vector3.h"

#include <cstdint>

namespace Tarv {

class Entity;
class IWeaponDefinition;
class IWeaponOwnerDefinition;
class Mesh;

// The arc half-angle of a bank: 67.5 degrees.
constexpr float kWeaponBankArc = 1.1780972f;
constexpr int32_t kWeaponBankCount = 4;

// The targets of each bank, FRONT, BACK, LEFT, RIGHT.
using BankTargetLists = FixedArray<EntityList, kWeaponBankCount>;

// The angle between the entity's bank and the direction (normalised, or
// zero); whether it lies in the bank's arc.
float GetAngleToBank(const Entity& entity, WeaponBank bank, const Vector3& direction);
bool IsDirectionInBank(const Entity& entity, WeaponBank bank, const Vector3& direction);
// The direction from the entity to the target, normalised (zero when the
// two nearly coincide).
Vector3 GetDirectionTo(const Entity& from, const Entity& to);

class IWeaponOwner : public ArchivedFacetState<IWeaponOwner> {
public:
    static constexpr int32_t kMaxWeapons = 3;
    static constexpr int32_t kMaxPointsPerBank = 20;
    using WeaponList = FixedVector<Entity*, kMaxWeapons>;

    // The mesh points of one weapon in one bank.
    struct BankPoints {
        FixedVector<int32_t, kMaxPointsPerBank> meshPoints;
        bool hasDefaultPoint = false;
        int32_t Count() const { return meshPoints.Count() + (hasDefaultPoint ? 1 : 0); }
    };

    explicit IWeaponOwner(Entity& owner) : owner_(owner) {}
    IWeaponOwner(const IWeaponOwner&) = delete;
    IWeaponOwner& operator=(const IWeaponOwner&) = delete;
    virtual ~IWeaponOwner() = default;

    // --- The owner class's answers ---
    virtual const IWeaponOwnerDefinition& GetWeaponOwnerDefinition() const = 0;
    virtual float GetCooldownMultiplier() const { return 1.0f; }
    virtual float GetDamageMultiplier() const { return 1.0f; }
    virtual int32_t GetExtraTargetsPerBank() const { return 0; }
    // The level a "StarBaseUpgradeLevel" weapon waits for is compared with
    // (a star base: the whole part of its "WeaponUpgradeLevel" total); -1
    // for an owner without one, whose such weapons never fire.
    virtual int32_t GetUpgradeWeaponLevel() const { return -1; }
    // The owner's current mesh; null before one is applied.
    virtual const Mesh* GetWeaponMesh() const = 0;

    // Once: one weapon entity per weapon of the definition, joining the
    // owner's galaxy, then the weapon points.
    void CreateWeapons();
    // A prototype's weapons are made by the entity system, one per weapon
    // of the definition in order; each is bound as it is taken.
    void AdoptWeapon(Entity* weapon);
    // The weapons leave the galaxy (queueRemoval) or are forgotten.
    void DestroyWeapons(bool queueRemoval);
    // A weapon that leaves the galaxy is taken off the list.
    void ForgetWeapon(const Entity* weapon);
    // After a load: each weapon is bound to its definition again.
    void BindWeaponStates();
    // The points of each weapon in each bank, from the current mesh.
    void SetupWeaponPointsFromMesh();

    // Fires every weapon at the banks' targets; the weapons after one that
    // fired at the commanded target wait for the next call.
    void FireWeapons(const BankTargetLists& targets, const Entity* commandedTarget);

    bool CanAnyWeaponFireAt(const Entity* target) const;
    // The weapons' damage a second summed, kept between questions (below).
    float GetTotalDamagePerSecond() const;
    // The range of the weapon "m_weaponIndexForRange" (0 when there is no
    // such weapon).
    float GetRangeWeaponRange() const;
    bool IsTargetInRangeWeaponRange(const Entity& target) const;
    bool BankHasPoints(WeaponBank bank) const;
    bool IsAnyBankCoolingDown() const;
    const BankPoints& GetBankPoints(int32_t weaponIndex, WeaponBank bank) const;
    // Where the point-th point of the weapon's bank fires from, in the
    // owner's frame: its mesh point, or the mesh's centre for the default
    // point.
    Vector3 GetMuzzleOffset(int32_t weaponIndex, WeaponBank bank, int32_t point) const;

    Entity& Owner() const { return owner_; }
    const WeaponList& Weapons() const { return weapons_; }
    WeaponList& GetWeapons() { return weapons_; }
    bool IsSetup() const { return isSetup_; }
    // The time of the first hit and the damage of the latest volley.
    float firstHitTime = 0.0f;
    float volleyDamage = 0.0f;

private:
    friend ArchivedFacetState<IWeaponOwner>;
    template <class Fields>
    void ArchiveState(Fields& fields);
    // The references and "IsSetup", after the count.
    template <class Fields>
    void ArchiveWeapons(Fields& fields, int32_t count);

    // After a volley at the commanded target: the target's buffs may make
    // the attacker drop it.
    void MayLoseUserTarget();

    // What a weapon's damage a second reads beside its definition and its
    // owner's research: the owner's cooldown buffs (through its buff sums,
    // unchanged while their stamp stands) and its cooldown and damage
    // multipliers (its level, a star base's upgrades), compared to the bit.
    struct DamageInputs {
        BuffSumsStamp buffs;
        FixedArray<float, 2> multipliers{};
        bool operator==(const DamageInputs& other) const;
    };
    DamageInputs CurrentDamageInputs() const;
    float SumDamagePerSecond() const;

    // The total damage a second, which the target choice asks of every
    // candidate. It is taken anew once the galaxy's count of changes to
    // what players answer has moved on (research, an owner), the weapon
    // list or a damage input differs from when it was taken, or a weapon
    // is bound again; a bound weapon's definition does not change. Kept
    // only while every weapon names this owner; never saved nor summed,
    // and outside a galaxy taken at every call.
    struct KeptDamagePerSecond {
        PlayerFactsStamp stamp;
        WeaponList weapons;
        DamageInputs inputs;
        float total = 0.0f;
    };

    Entity& owner_;
    WeaponList weapons_;
    mutable KeptDamagePerSecond keptDamage_;
    bool isSetup_ = false;
    FixedArray<FixedArray<BankPoints, kWeaponBankCount>, kMaxWeapons> points_{};
};

// The weapon count of the entity; 0 without the facet.
int32_t GetWeaponCount(const Entity& entity);

} // namespace Tarv
