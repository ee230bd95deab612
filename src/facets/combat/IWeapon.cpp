/*
 * Works out one weapon's cooldown, damage and range from its definition, its owner's research and
 * buffs, and turns the target lists of the four banks into TakeDamage calls. Init or Bind has to
 * name the definition first; until then the getters give 0 and the weapon refuses to fire. Fire
 * tests a bank's cooldown, range and arc and deals its points out among the targets, and FireShots
 * then sends the shots and spawns their effects. The two share lastFireTime, which is saved, and
 * the owner's facet, which supplies points and multipliers and collects the volley's damage.
 */
#include "facets/combat/IWeapon.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityLists.h"
#include "facets/BuffCombatQueries.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeaponDefinition.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/combat/WeaponEffects.h"
#include "facets/OwnedByPlayer.h"
#include "facets/movement/SpatialQueries.h"
#include "archive/Archive.h"
#include "foundation/CheckSum.h"
#include "foundation/Core.h"
#include "foundation/GameClock.h"
#include "foundation/math/FloatMath.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

namespace {

// The general research and that of the weapon's own class.
float Research(const Entity* owner, const IWeaponDefinition& definition, ResearchFloatModifier modifier)
{
    return owner ? OwnerWeaponResearch(*owner, modifier, definition.damageEnums.weaponClassType) : 0.0f;
}

// The length of a muzzle sound's slot within a staggered volley.
constexpr float kMuzzleSoundSlot = 0.17f;

// One bank's record in the saved state.
class BankInfo final : public ArchivedRecord<BankInfo> {
public:
    // Holds a reference, so the same record reads into and writes from a bank's time in place; the
    // float must outlive it.
    explicit BankInfo(float& lastFireTime) : lastFireTime_(lastFireTime) {}

private:
    friend ArchivedRecord<BankInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"lastFireTime", lastFireTime_);
    }

    float& lastFireTime_;
};

} // namespace

// The owner and definition are set before GetCooldown is asked, as it would otherwise return 0 or
// leave out research and buffs. Backdating by one cooldown lets a new weapon start with that wait
// already behind it.
void IWeapon::Init(const IWeaponDefinition& definition, int32_t index, Entity& owner)
{
    owner_ = &owner;
    Bind(definition, index);
    randomTimeOffset = 0.0f;
    const float now = GameTimer::Now();
    const float cooldown = GetCooldown();
    for (float& fired : lastFireTime)
        fired = now - cooldown;
}

void IWeapon::Bind(const IWeaponDefinition& definition, int32_t index)
{
    definition_ = &definition;
    index_ = index;
    // The kept research belongs to the weapon class of the previous definition, and the stamp
    // alone would not notice the change.
    ownerResearch_.stamp.Forget();
}

// Needs a bound definition, which Research reads unchecked; the callers return early without one.
// The three values are taken together, so one stamp covers them.
const IWeapon::KeptResearch& IWeapon::CurrentOwnerResearch() const
{
    if (!ownerResearch_.stamp.Holds(owner_)) {
        using enum ResearchFloatModifier;
        ownerResearch_.rateOfFire = Research(owner_, *definition_, WeaponRateOfFireAdjustment);
        ownerResearch_.damage = Research(owner_, *definition_, WeaponDamageAdjustment);
        ownerResearch_.range = Research(owner_, *definition_, WeaponRangeAdjustment);
    }
    return ownerResearch_;
}

IWeaponOwner* IWeapon::OwnerFacet() const
{
    return owner_ ? owner_->GetIWeaponOwner() : nullptr;
}

float IWeapon::GetCooldown() const
{
    if (!definition_)
        return 0.0f;
    // Rate of fire divides the time while the buff factors below multiply it: 6 seconds at a rate
    // factor of 1.5 and a buff factor of 0.5 give 6 / 1.5 * 0.5 = 2 seconds.
    const float rateOfFire = ModifierFactor(CurrentOwnerResearch().rateOfFire);
    float cooldown = definition_->preBuffCooldownTime / rateOfFire;
    if (owner_) {
        using enum BuffEntityModifierType;
        const DamageType type = definition_->damageEnums.damageType;
        // Energy and physical weapons have a cooldown modifier of their own on top of the general
        // one; other damage types take the general one alone.
        if (type == DamageType::ENERGY || type == DamageType::PHYSICAL) {
            const BuffEntityModifierType modifier =
                type == DamageType::ENERGY ? EnergyWeaponCooldown : PhysicalWeaponCooldown;
            cooldown *= GetBuffModifierFactor(*owner_, modifier);
        }
        cooldown *= GetBuffModifierFactor(*owner_, WeaponCooldown);
    }
    const IWeaponOwner* facet = OwnerFacet();
    return cooldown * (facet ? facet->GetCooldownMultiplier() : 1.0f);
}

float IWeapon::GetDamagePerBank(WeaponBank bank) const
{
    if (!definition_)
        return 0.0f;
    const IWeaponOwner* facet = OwnerFacet();
    return definition_->GetDamagePerBank(bank) * (facet ? facet->GetDamageMultiplier() : 1.0f);
}

// GetDamagePerBank leaves the damage research out, so it is multiplied in here. Banks that add up
// to 50, with a factor of 1.2 and a cooldown of 4 seconds, give 15. A cooldown of 0 gives 0 and
// not a division by zero.
float IWeapon::GetDamagePerSecond() const
{
    const float cooldown = GetCooldown();
    if (!definition_ || cooldown <= 0.0f)
        return 0.0f;
    float volley = 0.0f;
    for (int32_t bank = 0; bank < kWeaponBankCount; ++bank)
        volley += GetDamagePerBank(static_cast<WeaponBank>(bank));
    return volley * ModifierFactor(CurrentOwnerResearch().damage) / cooldown;
}

float IWeapon::GetRange() const
{
    if (!definition_)
        return 0.0f;
    return definition_->range *
           ModifierFactor(CurrentOwnerResearch().range) *
           (owner_ ? GetBuffModifierFactor(*owner_, BuffEntityModifierType::WeaponRange) : 1.0f);
}

// Whatever cannot be established counts as blocked: no definition, no owning player, no
// weapon-owner facet or an unknown constraint.
bool IWeapon::IsBlocked() const
{
    if (!definition_)
        return true;
    switch (definition_->fireConstraintType) {
    case FireConstraintType::CanAlwaysFire: return false;
    case FireConstraintType::Research: {
        const Entity* player = owner_ ? GetEntityPlayer(*owner_) : nullptr;
        const IPlayer* research = player ? player->GetIPlayer() : nullptr;
        return !research || !research->ArePrerequisitesMet(definition_->researchPrerequisites, false, false);
    }
    case FireConstraintType::StarBaseUpgradeLevel: {
        const IWeaponOwner* weapons = owner_ ? owner_->GetIWeaponOwner() : nullptr;
        return !weapons || weapons->GetUpgradeWeaponLevel() < definition_->requiredStarBaseWeaponLevel;
    }
    default:
        return true;
    }
}

float IWeapon::GetTravelTime(float distance) const
{
    if (!definition_ || definition_->travelSpeed <= 0.0f)
        return 0.0f;
    // Other weapon types hit without travel even if their definition has a speed. A missile with
    // speed 300 needs 2 seconds for a distance of 600.
    const bool travels = definition_->weaponType == WeaponType::Missile ||
                         definition_->weaponType == WeaponType::Projectile;
    return travels ? distance / definition_->travelSpeed : 0.0f;
}

float IWeapon::GetBeamDuration() const
{
    return definition_ && definition_->weaponType == WeaponType::Beam ? definition_->duration : 0.0f;
}

bool IWeapon::IsFighterTargetRefused(const Entity& target) const
{
    return target.GetIFighter() && !definition_->canFireAtFighter;
}

// Reads owner_ unchecked; both callers have found an owner facet by then, which implies an owner.
bool IWeapon::IsInRangeAndArc(const Entity& target, WeaponBank bank) const
{
    if (!target.GetISpatial() || std::max(0.0f, GetEntityDistance(target, *owner_, true)) > GetRange())
        return false;
    return IsDirectionInBank(*owner_, bank, GetDirectionTo(*owner_, target));
}

// Answers for reach alone: neither the cooldown nor IsBlocked is asked, so a true here does not
// mean that Fire would shoot now.
bool IWeapon::CanFireAt(const Entity* target) const
{
    const IWeaponOwner* facet = OwnerFacet();
    if (!target || !facet || !definition_ || IsFighterTargetRefused(*target))
        return false;
    for (int32_t bank = 0; bank < kWeaponBankCount; ++bank) {
        const auto side = static_cast<WeaponBank>(bank);
        if (facet->GetBankPoints(index_, side).Count() > 0 && IsInRangeAndArc(*target, side))
            return true;
    }
    return false;
}

// One waiting bank is enough. The plain cooldown is used, without the jitter of Fire: at a
// cooldown of 5, a bank that fired 4.5 seconds ago still counts as cooling down, though a jitter
// of 0.8 would let it fire after 4.
bool IWeapon::IsBankCoolingDown() const
{
    const float now = GameTimer::Now();
    const float cooldown = GetCooldown();
    return std::any_of(lastFireTime.begin(), lastFireTime.end(),
                       [&](float fired) { return now - fired < cooldown; });
}

bool IWeapon::Fire(const BankTargetLists& targets, const Entity* commandedTarget)
{
    IWeaponOwner* facet = OwnerFacet();
    if (!facet || !definition_)
        return false;
    bool firedAtCommanded = false;
    const float now = GameTimer::Now();
    for (int32_t bank = 0; bank < kWeaponBankCount; ++bank) {
        const auto side = static_cast<WeaponBank>(bank);
        const EntityList& list = targets[bank];
        const int32_t points = facet->GetBankPoints(index_, side).Count();
        if (list.IsEmpty() || points == 0)
            continue;
        const float waited = now - lastFireTime[bank];
        // Spreads the wait between 0.8 and 1.2 cooldowns for a draw from 0 to 1. The draw comes
        // before the readiness test, so a bank with targets and points uses up one number per
        // call, ready or not; moving it would shift the shared random sequence.
        const float jitter = 0.8f + 0.4f * GetCore().SynchronisedRandom().NextFloat();
        if (GetCooldown() * jitter > waited || IsBlocked())
            continue;
        // Seven points for three targets give two shots each, as the windows 0-1, 2-3 and 4-5;
        // point 6 stays idle. If the first target is refused, only last moves on, and the second
        // gets 0-3.
        const int32_t shots = std::max(1, points / list.Count());
        int32_t first = 0;
        int32_t last = shots - 1;
        for (Entity* target : list) {
            if (target && !IsFighterTargetRefused(*target) && IsInRangeAndArc(*target, side)) {
                DamageInfo record;
                record.m_enums = definition_->damageEnums;
                // Divided by the size of the window, so a target's shots together carry the bank's
                // volley: 120 over four points is 30 a shot.
                record.m_damageAmount = GetDamagePerBank(side) / static_cast<float>(last - first + 1);
                FireShots(side, first, last, points, *target, record,
                          std::max(0.0f, GetEntityDistance(*target, *owner_, true)));
                // The cooldown was tested before the loop over the targets, so setting the time
                // here does not stop the rest of this volley.
                lastFireTime[bank] = now;
                firedAtCommanded = firedAtCommanded || (commandedTarget && target == commandedTarget);
                first += shots;
            }
            // The points of a target passed over go to the next one.
            last += shots;
        }
    }
    return firedAtCommanded;
}

// Fires the points from first to last, cut off at the bank's point count, and books each hit on
// the owner's facet. The caller has checked definition_, and a facet implies an owner.
void IWeapon::FireShots(WeaponBank bank, int32_t first, int32_t last, int32_t pointCount, Entity& target,
                        const DamageInfo& record, float distance)
{
    IDamage* damage = target.GetIDamage();
    IWeaponOwner* facet = OwnerFacet();
    if (!damage || !facet)
        return;
    int32_t begin = first;
    int32_t end = std::min(last + 1, pointCount);
    // A target of one point takes exactly that point, wrapped.
    if (first == last) {
        // With two points and five targets each window is one point wide, and the third target's
        // point 2 wraps to point 0.
        begin = first % pointCount;
        end = begin + 1;
    }
    WeaponVolleyAim aim;
    aim.Init(owner_, &target, end - begin, definition_->synchronizedTargeting);
    aim.PickHitPoint(false);
    const float stagger = definition_->pointStaggerDelay;
    // Negative means no hit yet, since 0 is a valid delay.
    float firstHitDelay = -1.0f;
    for (int32_t point = begin; point < end; ++point) {
        // Counted by the point's place in the bank, not in the window, so the stagger runs on
        // across targets: at 0.1 seconds, point 4 waits 0.4 seconds.
        const float delay = stagger * static_cast<float>(point) + randomTimeOffset;
        const float timeToDamage = GetTravelTime(distance) + delay;
        const IDamage::HitResult hit =
            damage->TakeDamage(owner_, record, timeToDamage, GetBeamDuration(), false, true, true);
        if (!hit.hullHit && !hit.shieldHit)
            continue;
        if (firstHitDelay < 0.0f)
            firstHitDelay = timeToDamage;
        // Holds the time of the first hit's call, not of its arrival, and stays until something
        // sets it back to 0 or less.
        if (facet->firstHitTime <= 0.0f)
            facet->firstHitTime = GameTimer::Now();
        facet->volleyDamage += record.m_damageAmount;
        WeaponEffectRequest effect;
        effect.effects = &definition_->weaponEffects;
        effect.owner = owner_;
        effect.target = &target;
        effect.hullHit = hit.hullHit;
        effect.shieldHit = hit.shieldHit;
        effect.aim = &aim;
        effect.muzzleOffset = facet->GetMuzzleOffset(index_, bank, point);
        effect.delay = timeToDamage;
        effect.travelSpeed = definition_->travelSpeed;
        effect.duration = definition_->duration;
        // A muzzle sound for the first point and each point that opens a new
        // slot of 0.17 seconds.
        effect.muzzleSound = point == 0 || std::floor(stagger * static_cast<float>(point) / kMuzzleSoundSlot) >
                                               std::floor(stagger * static_cast<float>(point - 1) / kMuzzleSoundSlot);
        SpawnWeaponEffects(effect);
        // Picks the aim for the next shot, after the effect has used the current one through its
        // pointer. A shot without a hit leaves the aim as it was.
        aim.PickHitPoint(hit.shieldHit);
    }
    // Told once per target and not per shot, with the delay of the first shot that hit.
    if (firstHitDelay >= 0.0f)
        TellBuffsOfWeaponFired(*owner_, definition_->damageEnums.weaponClassType, &target, firstHitDelay);
}

template <class Fields>
void IWeapon::ArchiveState(Fields& fields)
{
    // The definition and index are not stored, so a loaded weapon needs Bind before it can fire.
    ArchiveNestedEntityReference(fields, u"owner", owner_);
    int32_t bankCount = kWeaponBankCount;
    fields.NotSummed(u"bankCount", bankCount);
    if constexpr (Fields::kReading) {
        // Banks past the four are read to stay in step and dropped.
        Archive& archive = fields.GetArchive();
        const int32_t stored = CheckArchivedCount(archive, u"bankCount", bankCount, kWeaponBankCount);
        ReadListItems(archive, u"bankCount", stored, [this, &fields](int32_t bank) {
            float dropped = 0.0f;
            // The record reads through its reference, either into the bank's own time or into a
            // local that is thrown away.
            BankInfo info(bank < kWeaponBankCount ? lastFireTime[bank] : dropped);
            return fields(u"bank", info);
        });
    } else {
        for (float& time : lastFireTime) {
            BankInfo info(time);
            fields(u"bank", info);
        }
    }
    fields(u"RandomTimeOffset", randomTimeOffset);
}

TARV_SUMMED_STATE(IWeapon)

} // namespace Tarv
