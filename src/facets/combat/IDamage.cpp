/*
 * Carries a hit from an attacker to the loss of shield and hull points, and on to death and its
 * rewards. TakeDamage rolls for a hit, divides off a shared part and queues a delivery whose
 * amount is fixed at that moment; FastUpdate walks the queue, and ApplyDamageNow splits what lands
 * by the shields, mitigation and armour of the moment it lands. A hull at 0 leads to DestroyBy,
 * after which updates deliver nothing more. SlowUpdate restores points over time. The hit and
 * shield-ignoring rolls draw from one synchronised sequence, so their order is part of the result.
 */
#include "facets/combat/IDamage.h"

#include "archive/CheckSumFields.h"
#include "archive/SavedRange.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "entity/model/EntityNamer.h"
#include "entity/model/EntityUIDMap.h"
#include "facets/BuffCombatQueries.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayer.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PerNormalPlayerArray.h"
#include "facets/PlayerMiscStat.h"
#include "facets/PlayerCombat.h"
#include "facets/SquadCombatQueries.h"
#include "facets/PlayerQueries.h"
#include "facets/Price.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IDamageDefinition.h"
#include "facets/combat/IStats.h"
#include "facets/combat/UnderAttackMessages.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/units/IExperience.h"
#include "foundation/Core.h"
#include "foundation/GameClock.h"
#include "foundation/math/FloatMath.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IDamage::DamageApplier)

namespace {

// The rooms (of 8 KB each) made with the first record: more than the
// records alive at once over the hour of the four computer players' game
// (294 at the most, prototypes included).
constexpr size_t kFirstApplierRooms = 320;

using ApplierRoom = DynamicVector<IDamage::DamageApplier>;

// Ships and modules are made and given up all game: the room of a record
// given up waits here for the next one and is kept, so a new record
// allocates only while more records are alive at once than ever before
// (2.5 MB at the first record). The spare list keeps a place for every room
// made, grown as they are made, so that giving rooms back, a mass death's
// all at once, allocates nothing. Never destroyed, so that records given
// up at exit still find it.
class ApplierRooms {
public:
    ApplierRooms() : spare_(kFirstApplierRooms), made_(kFirstApplierRooms)
    {
        for (ApplierRoom& room : spare_)
            room.Reserve(IDamage::kAppliersReserved, false);
    }

    // Expects an empty list: whatever storage it held is swapped into the spare entry and dropped
    // with it.
    void Take(ApplierRoom& room)
    {
        // With no spare left a new room is made, and the spare list grows now rather than in
        // GiveBack. With room for 320 entries, making the 321st room reserves 642 places.
        if (spare_.empty()) {
            room.Reserve(IDamage::kAppliersReserved, false);
            if (++made_ > spare_.capacity())
                spare_.reserve(made_ * 2);
            return;
        }
        room.Swap(spare_.back());
        spare_.pop_back();
    }
    void GiveBack(ApplierRoom& room)
    {
        // The entries go first, so the next owner starts with an empty list. The swap then leaves
        // the caller with the fresh, unreserved list and the spare entry with the storage.
        room.Clear();
        spare_.emplace_back().Swap(room);
    }

private:
    std::vector<ApplierRoom> spare_;
    size_t made_;
};

ApplierRooms& TheApplierRooms()
{
    static auto* rooms = new ApplierRooms;
    return *rooms;
}

// A shield impact is shown while more than this fraction of the shields is
// left.
constexpr float kShieldImpactFraction = 0.05f;

// Takes one number from the synchronised sequence. Adding, skipping or reordering a call shifts
// the numbers that later draws receive.
float NextSimulationFloat()
{
    return GetCore().SynchronisedRandom().NextFloat();
}

float Research(const Entity& entity, ResearchFloatModifier modifier)
{
    return OwnerResearchFloat(entity, modifier);
}

IPlayer* OwnerPlayer(const Entity& entity)
{
    Entity* player = GetEntityPlayer(entity);
    return player ? player->GetIPlayer() : nullptr;
}

bool HasOwnerPlayer(const Entity& entity)
{
    return GetEntityPlayer(entity) != nullptr;
}

// The research of the owner's player; 0 for none (null).
float PlayerResearchOrNone(const Entity* player, ResearchFloatModifier modifier)
{
    return player ? PlayerResearchFloat(*player, modifier) : 0.0f;
}

// The research of the owner's player (null for none), plus its star-base
// research for a star base.
float PlayerResearchWithStarBase(const Entity& entity, const Entity* player, ResearchFloatModifier modifier,
                                 ResearchFloatModifier starBaseModifier)
{
    const float value = PlayerResearchOrNone(player, modifier);
    return entity.GetIStarBase() ? value + PlayerResearchOrNone(player, starBaseModifier) : value;
}

// Held between 0 and 1, with 0 for a maximum of 0 or less: 150 of 200 gives 0.75, 250 of 200 gives
// 1.
float Fraction(float value, float maximum)
{
    return maximum > 0.0f ? std::clamp(value / maximum, 0.0f, 1.0f) : 0.0f;
}

// Whether the player of the index counts the other index as friendly
// (itself included).
bool IsPlayerFriendlyTo(const Entity& anyEntity, int32_t playerIndex, int32_t otherIndex)
{
    // A negative index means no player, who counts nobody as friendly; it must not reach the
    // galaxy's player lookup.
    if (!anyEntity.galaxy || playerIndex < 0)
        return false;
    const PlayerQueries* queries = GetPlayerQueries(anyEntity.galaxy->GetPlayerEntity(playerIndex));
    return queries && queries->IsFriendlyToPlayerIndex(otherIndex);
}

} // namespace

// --- Queued deliveries ----------------------------------------------------------

IDamage::DamageApplier::DamageApplier()
{
    // The negative amount marks a record that has not been filled in yet; QueueDamage overwrites
    // it. Both timers run from the making of the record, so the delay counts from the hit.
    damageInfo.m_damageAmount = -1.0f;
    timeToDamageTimer.Start();
    damageDurationTimer.Start();
}

// One body serves reading, writing and summing, so the fields keep the same names and order in all
// three. Changing either changes the saved form.
template <class Fields>
void IDamage::DamageApplier::ArchiveFields(Fields& fields)
{
    ArchiveNestedEntityReference(fields, u"DamageDealer", dealer);
    fields(u"damageDealt", damageDealt);
    fields(u"ignoresShields", ignoresShields);
    fields(u"DamageInfo", damageInfo);
    fields(u"TimeToDamage", timeToDamage);
    fields(u"TimeToDamageTimer", timeToDamageTimer);
    fields(u"DamageDuration", damageDuration);
    fields(u"DamageDurationTimer", damageDurationTimer);
    fields(u"canDamagePropagate", canPropagate);
    // An amount that is no number would land in the hull.
    if constexpr (Fields::kReading)
        KeepSavedFloatFinite(u"DamageApplier", u"damageDealt", damageDealt, 0.0f);
}

// The template's body is visible in this source alone, so the three kinds of fields used from
// elsewhere must be instantiated here by name, or linking fails.
template void IDamage::DamageApplier::ArchiveFields<FieldReader>(FieldReader&);
template void IDamage::DamageApplier::ArchiveFields<FieldWriter>(FieldWriter&);
template void IDamage::DamageApplier::ArchiveFields<SumFields>(SumFields&);

// Returns true when the delivery is finished and its entry can be removed. The facet may die
// during the call, so the caller must check for that afterwards.
bool IDamage::DamageApplier::Update(IDamage& facet, float elapsed)
{
    // While the hit is still under way the duration timer is restarted on each update, so it
    // measures from the last update before landing. The comparison includes equality: even a delay
    // of 0 waits until some time has passed.
    if (timeToDamageTimer.GetElapsedSeconds() <= timeToDamage) {
        damageDurationTimer.Start();
        return false;
    }
    // Whether the shields are ignored was rolled when the hit was queued, so all slices of one
    // delivery share that answer.
    const auto deliver = [&](float amount) {
        facet.ApplyDamageNow(dealer, amount, ignoresShields, canPropagate, damageInfo);
    };
    switch (damageInfo.m_enums.damageApplyType) {
    case DamageApplyType::BACKLOADED:
        deliver(damageDealt);
        return true;
    case DamageApplyType::OVERTIME: {
        // A duration of none (saved state is outside data) lands whole, not
        // as a rate over nothing.
        if (elapsed > damageDuration || !(damageDuration > 0.0f)) {
            deliver(damageDealt);
            return true;
        }
        // For example, 100 damage over 4 seconds runs at 25 a second. Updates 0.6 seconds apart
        // deliver 15 six times, 90 in all, by 3.6 seconds. The seventh finds the timer at 4.2,
        // which is 0.2 too far, and delivers 25 * 0.4 = 10, for a total of 100.
        const float rate = damageDealt / damageDuration;
        const float running = damageDurationTimer.GetElapsedSeconds();
        if (running > damageDuration) {
            // The last slice is cut so that the total is the damage dealt.
            deliver(rate * std::max(0.0f, elapsed - (running - damageDuration)));
            return true;
        }
        deliver(rate * elapsed);
        return false;
    }
    default:
        return false;
    }
}

// --- The facet ------------------------------------------------------------------

IDamage::IDamage(Entity& owner, const IDamageDefinition& definition) : owner_(owner), definition_(definition)
{
    // Room for the deliveries of a ship under the focused fire of a crowded
    // planet (60 at most in a battle of 160 ships a planet), so that a
    // battle's ticks seldom make more.
    TheApplierRooms().Take(appliers_);
    // The update times begin at the present, or the first update would count all the game time
    // before this facet was made as elapsed.
    expiryTimer.Start();
    lastFastUpdateTime = GameTimer::Now();
    lastSlowUpdateTime = GameTimer::Now();
}

IDamage::~IDamage()
{
    // A list that has outgrown its first reservation is left to free its own storage, so the spare
    // rooms keep one common size.
    if (appliers_.Capacity() != kAppliersReserved)
        return;
    TheApplierRooms().GiveBack(appliers_);
}

// Removal is queued with the galaxy on each call; the elapsed time plays no part, and without a
// galaxy nothing happens.
void IDamage::UpdateDying(float)
{
    if (owner_.galaxy)
        owner_.galaxy->QueueEntityRemoval(&owner_);
}

IDamage::HitResult IDamage::TakeDamage(Entity* attacker, const DamageInfo& record, float timeToDamage, float duration,
                                       bool forceHit, bool allowSharing, bool canPropagate)
{
    // A chance of 0.7 hits on draws up to 0.7. A forced hit short-circuits the test and takes no
    // draw, while a chance of 1 still takes one. A miss returns an empty result and queues
    // nothing.
    if (!forceHit && GetChanceToHit(record, attacker) < NextSimulationFloat())
        return {};
    const float share = GetBuffModifierSum(owner_, BuffEntityModifierType::DamageSharing);
    if (!allowSharing || share <= 0.0f)
        return QueueDamage(attacker, record, timeToDamage, duration, canPropagate);
    DamageInfo kept = record;
    // A share of 0.3 splits 100 damage into 70 kept here and 30 passed to the sharer. The split is
    // made on the raw amount, so each target then applies its own armour type, buffs and shields.
    kept.m_damageAmount = record.m_damageAmount * (1.0f - share);
    const HitResult result = QueueDamage(attacker, kept, timeToDamage, duration, canPropagate);
    // The shared part goes to the sharing buff's first spawner, or is lost.
    Entity* sharer = GetBuffDamageSharer(owner_);
    if (IDamage* other = sharer ? sharer->GetIDamage() : nullptr) {
        DamageInfo passed = record;
        passed.m_damageAmount = record.m_damageAmount * share;
        // The hit was already rolled, so it is forced on the sharer, and sharing is switched off
        // so that two entities sharing with each other cannot pass damage back and forth without
        // end.
        other->TakeDamage(attacker, passed, timeToDamage, duration, true, false, canPropagate);
    }
    // The result describes this entity's own part; the sharer's hit is not reported to the caller.
    return result;
}

IDamage::HitResult IDamage::QueueDamage(Entity* attacker, const DamageInfo& record, float timeToDamage,
                                        float duration, bool canPropagate)
{
    DamageApplier applier;
    // Bonuses, research and buffs are settled now, so the dealer may change or vanish before the
    // hit lands without changing the amount. Mitigation and armour are left for the landing.
    applier.damageDealt = ComputeDamageDealt(attacker, record, applier.ignoresShields);
    applier.damageInfo = record;
    applier.timeToDamage = timeToDamage;
    applier.damageDuration = duration;
    applier.canPropagate = canPropagate;
    applier.dealer = attacker;
    // The raw amount is added here and taken off again in ApplyDamageNow as the slices land, so
    // IsDoomedByPendingDamage can see damage that is still on its way.
    totalPendingDamage += applier.damageDealt;

    float shieldPart = 0.0f;
    float hullPart = 0.0f;
    // This split is a forecast from the present shields and chooses which impact to show; no
    // points are taken yet.
    SplitShieldDamage(record, applier.damageDealt, shieldPart, hullPart);
    HitResult result;
    result.hullHit = applier.ignoresShields || hullPart > 0.0f;
    result.shieldHit = !applier.ignoresShields && shieldPart > 0.0f && GetShieldFraction() > kShieldImpactFraction;
    // A list being walked takes nothing, nor do the weapons of an attacker
    // whose buffs make them harmless (abilities still hurt); the pending
    // total keeps the amount until the list is next empty.
    const bool harmless = attacker && HasBuffFlag(*attacker, BuffEntityBoolModifierType::WeaponsDealNoDamage) &&
                          record.m_enums.weaponClassType != WeaponClassType::CAPITALABILITY;
    // Pushing during the walk could also move the storage under the entry whose Update is running.
    if (!updatingAppliers_ && !harmless) {
        appliers_.PushBack(applier);
        NoteEntityNamed(EntityNamer::DamageTaker, owner_, attacker);
    }
    return result;
}

float IDamage::GetChanceToHit(const DamageInfo& record, const Entity* attacker) const
{
    const auto attack = static_cast<int32_t>(record.m_enums.attackType);
    const int32_t column = GetHitTargetType(owner_);
    // A record of no attack type, or a target of no column, is not rolled
    // against: it hits.
    if (attack < 0 || attack >= kAttackTypeCount || column < 0)
        return 1.0f;
    const FloatPerTargetType& row = GetGameplayConstants().damage.chanceToHit[attack];
    float chance = column == 0 ? row.capitalShip : column == 1 ? row.interceptor : row.bomber;
    if (attacker)
        chance *= GetBuffModifierFactor(*attacker, BuffEntityModifierType::ChanceToHitAsDamageDealer);
    chance *= GetBuffModifierFactor(owner_, BuffEntityModifierType::ChanceToHitAsDamageTarget);
    return std::clamp(chance, 0.0f, 1.0f);
}

// Gives the amount before shields, mitigation and hull armour, and rolls whether the shields are
// ignored. The factors multiply, so their order does not matter, but the roll takes one draw on
// each call.
float IDamage::ComputeDamageDealt(Entity* attacker, const DamageInfo& record, bool& ignoresShields) const
{
    float damage =
        record.m_damageAmount * GetGameplayConstants().damage.GetDamageBonus(record.m_enums.attackType,
                                                                              definition_.armorType);
    // Research is the sole source of a chance to ignore shields. The buffs further down multiply
    // it, so without an owned attacker the chance stays 0 whatever they are.
    float ignoreChance = 0.0f;
    if (attacker && HasOwnerPlayer(*attacker)) {
        const WeaponClassType weaponClass = record.m_enums.weaponClassType;
        damage *=
            ModifierFactor(OwnerWeaponResearch(*attacker, ResearchFloatModifier::WeaponDamageAdjustment, weaponClass));
        ignoreChance =
            OwnerWeaponResearch(*attacker, ResearchFloatModifier::WeaponIgnoresShieldsAdjustment, weaponClass);
    }
    // Damage that is neither energy nor physical skips the buffs for its type on both sides but
    // still meets the general ones.
    const bool energy = record.m_enums.damageType == DamageType::ENERGY;
    const bool physical = record.m_enums.damageType == DamageType::PHYSICAL;
    using enum BuffEntityModifierType;
    if (attacker) {
        if (energy || physical)
            damage *= GetBuffModifierFactor(*attacker,
                                            energy ? EnergyDamageAsDamageDealer : PhysicalDamageAsDamageDealer);
        damage *= GetBuffModifierFactor(*attacker, DamageAsDamageDealer);
    }
    if (energy || physical)
        damage *= GetBuffModifierFactor(owner_, energy ? EnergyDamageAsDamageTarget : PhysicalDamageAsDamageTarget);
    damage *= GetBuffModifierFactor(owner_, DamageAsDamageTarget);
    damage *= FrontalDamageFactor(attacker);
    ignoreChance *= GetBuffModifierFactor(owner_, ChanceToIgnoreShieldsAsDamageTarget);
    if (attacker)
        ignoreChance *= GetBuffModifierFactor(*attacker, ChanceToIgnoreShieldsAsDamageDealer);
    // The draw is taken even when the chance is 0, which keeps the sequence independent of it.
    // Research of 0.2 with a buff factor of 1.5 ignores the shields on draws below 0.3.
    ignoresShields = NextSimulationFloat() < ignoreChance;
    return damage;
}

// Scales the modifier by the cosine of the angle between this entity's forward axis and the
// attacker. With a sum of -0.4, an attacker dead ahead passes on -0.4, one 60 degrees to the side
// -0.2, and one abeam or behind leaves the damage unchanged.
float IDamage::FrontalDamageFactor(const Entity* attacker) const
{
    const float frontal = GetBuffModifierSum(owner_, BuffEntityModifierType::DamageAsDamageTargetFromForward);
    // Returning on a sum of 0 avoids the vector work, and a missing attacker or position leaves no
    // direction to measure.
    if (frontal == 0.0f || !attacker || !attacker->GetISpatial() || !owner_.GetISpatial())
        return 1.0f;
    // How squarely the attacker stands in front of this entity.
    const Vector3 toAttacker = NormalizedVector3(GetEntityOffset(owner_, *attacker));
    const float facing = Dot(toAttacker, owner_.GetISpatial()->GetBasis().orientation.Row(2));
    return facing > 0.0f ? ModifierFactor(facing * frontal) : 1.0f;
}

void IDamage::SplitShieldDamage(const DamageInfo& record, float amount, float& shieldPart, float& hullPart) const
{
    // Damage meant for the hull alone passes both the shields and their mitigation.
    if (record.m_enums.damageAffectType == DamageAffectType::AFFECTS_ONLY_HULL) {
        shieldPart = 0.0f;
        hullPart = amount;
        return;
    }
    const float mitigation = GetShieldMitigation();
    // Full mitigation stops the whole amount, hull included. Without this return a value above 1
    // would make the remainder negative and add points.
    if (mitigation >= 1.0f) {
        shieldPart = 0.0f;
        hullPart = 0.0f;
        return;
    }
    // Mitigation reduces the amount before the shields take their part, even when no shield points
    // are left. With 100 damage, a mitigation of 0.25 and 50 shield points, 75 gets through: 50
    // falls on the shields and 25 on the hull.
    const float reaching = (1.0f - mitigation) * amount;
    if (shieldPoints < reaching) {
        shieldPart = shieldPoints;
        hullPart = reaching - shieldPoints;
    } else {
        shieldPart = reaching;
        hullPart = 0.0f;
    }
}

bool IDamage::CanBeDamagedNow() const
{
    if (dead || IsSparedDamage() || IsBuffUndamageable(owner_))
        return false;
    const IHyperspace* hyperspace = owner_.GetIHyperspace();
    // A ship charging its jump can still be hit; in the other hyperspace states it cannot. An
    // entity without the facet is not protected by this rule.
    return !hyperspace || hyperspace->state == IHyperspace::kNone || hyperspace->state == IHyperspace::kCharging;
}

void IDamage::ApplyDamageNow(Entity* attacker, float amount, bool ignoresShields, bool canPropagate,
                             const DamageInfo& record)
{
    // An amount landing while the entity cannot be damaged is lost. It stays in totalPendingDamage
    // until FastUpdate finds the queue empty.
    if (!CanBeDamagedNow())
        return;
    lastTimeDamaged = GameTimer::Now();
    totalPendingDamage -= amount;
    // When the shields are ignored the whole amount goes to the hull and mitigation is skipped
    // too; armour still applies below.
    float hullPart = amount;
    float shieldPart = 0.0f;
    if (!ignoresShields)
        SplitShieldDamage(record, amount, shieldPart, hullPart);
    float hullDamage = 0.0f;
    // For damage that affects shields alone, the part the shields could not hold is dropped
    // instead of reaching the hull.
    if (record.m_enums.damageAffectType != DamageAffectType::AFFECTS_ONLY_SHIELDS)
        hullDamage = (1.0f - GetArmorDamageReduction()) * hullPart;
    // The split hands out no more than the shield points left, so this cannot take a sound value
    // below 0.
    shieldPoints -= shieldPart;
    // The bonus grows after the split, so a delivery is not softened by the mitigation it builds
    // up itself. It grows by the raw amount, not by the points lost.
    GrowShieldBonus(amount);
    // Capped at the points left, so the hull ends at exactly 0 and the statistics and buffs hear
    // of the damage really done, not of the overkill.
    hullDamage = std::min(hullDamage, hullPoints);
    hullPoints -= hullDamage;
    RecordDelivery(attacker, shieldPart, hullDamage);
    TellBuffsOfDamage(owner_, attacker, hullDamage, shieldPart, amount, canPropagate, record);
    // The kill notice and the attack noted against the attacker's player
    // go to computer players, which come later.
    if (hullPoints <= 0.0f)
        DestroyBy(attacker, true);
    PostUnderAttackMessages(owner_);
}

// Counts the points for the two entities and then for their players, as taken on one side and done
// on the other. A side without a player is skipped, and the attacker may be null.
void IDamage::RecordDelivery(Entity* attacker, float shieldDamage, float hullDamage)
{
    AddDamageStatistics(attacker, &owner_, shieldDamage, StatType::ShieldDamageTaken, StatType::ShieldDamageDone);
    AddDamageStatistics(attacker, &owner_, hullDamage, StatType::HullDamageTaken, StatType::HullDamageDone);
    if (IPlayer* target = OwnerPlayer(owner_)) {
        target->AddMiscStat(static_cast<int32_t>(PlayerMiscStat::ShieldDamageTaken), shieldDamage);
        target->AddMiscStat(static_cast<int32_t>(PlayerMiscStat::HullDamageTaken), hullDamage);
    }
    if (IPlayer* dealer = attacker ? OwnerPlayer(*attacker) : nullptr) {
        dealer->AddMiscStat(static_cast<int32_t>(PlayerMiscStat::ShieldDamageDone), shieldDamage);
        dealer->AddMiscStat(static_cast<int32_t>(PlayerMiscStat::HullDamageDone), hullDamage);
    }
}

// --- Values -----------------------------------------------------------------------

const IDamage::KeptResearch& IDamage::CurrentOwnerResearch() const
{
    // The research is read again when the stamp no longer holds for this owner; otherwise the kept
    // figures are returned, which spares the lookups on each hit and update.
    if (!ownerResearch_.stamp.Holds(&owner_)) {
        using enum ResearchFloatModifier;
        const Entity* player = GetEntityPlayer(owner_);
        const auto withStarBase = [&](ResearchFloatModifier modifier, ResearchFloatModifier starBaseModifier) {
            return PlayerResearchWithStarBase(owner_, player, modifier, starBaseModifier);
        };
        KeptResearch& kept = ownerResearch_;
        // Tells an owner whose research is 0 from no owner at all; the maximums and the mitigation
        // ask for it.
        kept.owned = player != nullptr;
        kept.armor = withStarBase(ArmorBaseAdjustment, StarBaseArmorAdjustment);
        kept.maxHull = withStarBase(HullPointsMaxAdjustment, StarBaseHullPointsMaxAdjustment);
        kept.maxShields = withStarBase(ShieldPointsMaxAdjustment, StarBaseShieldPointsMaxAdjustment);
        kept.shieldRegen = withStarBase(ShieldPointsRegenAdjustment, StarBaseShieldPointsRegenAdjustment);
        kept.hullRegen = PlayerResearchOrNone(player, HullPointsRegenAdjustment);
        kept.mitigation = PlayerResearchOrNone(player, ShieldMaxMitigationAdjustment);
        kept.mitigationPerCulture = PlayerResearchOrNone(player, CultureShieldMitigationAdjustment);
    }
    return ownerResearch_;
}

// Adds up fractions: a bonus of 0.15, buffs of 0.1 and research of 0.05 make 0.3, so 70 percent of
// a hit gets through. The sum is not clamped here; SplitShieldDamage deals with 1 and above, and a
// negative sum enlarges the hit.
float IDamage::GetShieldMitigation() const
{
    const KeptResearch& research = CurrentOwnerResearch();
    float mitigation = shieldBonus + GetBuffModifierSum(owner_, BuffEntityModifierType::ShieldMitigation);
    if (research.owned)
        mitigation += research.mitigation + GetOwnerCultureBonus(owner_, research.mitigationPerCulture);
    return mitigation;
}

float IDamage::GetArmorPoints() const
{
    return GetBaseArmorPoints() + CurrentOwnerResearch().armor +
           GetBuffModifierSum(owner_, BuffEntityModifierType::ArmorAsDamageTarget);
}

float IDamage::GetArmorDamageReduction() const
{
    const float armor = GetArmorPoints();
    const float perPoint = GetGameplayConstants().damage.hullPointPercentageIncreasePerArmorPoint;
    // With 0.05 per point, 10 armour points give 0.5 / 1.5, about 0.33: the hull lasts 1.5 times
    // as long, and the reduction approaches 1 without reaching it. At -10 points the result is -(1
    // - 0.95^10), about -0.40, so the hull takes 1.4 times the damage.
    if (armor >= 0.0f)
        return armor * perPoint / (1.0f + armor * perPoint);
    // Negative armour makes the hull take more.
    return -(1.0f - Pow(1.0f - perPoint, -armor));
}

// Research scales the base alone and buff points are added afterwards: a base of 1000 with a
// factor of 1.2 and 50 from buffs gives 1250.
float IDamage::GetMaxHullPoints() const
{
    float maximum = GetBaseMaxHullPoints();
    const KeptResearch& research = CurrentOwnerResearch();
    if (maximum > 0.0f && research.owned)
        maximum *= ModifierFactor(research.maxHull);
    return maximum + GetBuffModifierSum(owner_, BuffEntityModifierType::MaxHullPoints);
}

float IDamage::GetMaxShieldPoints() const
{
    float maximum = GetBaseMaxShieldPoints();
    const KeptResearch& research = CurrentOwnerResearch();
    // A base of 0 stays 0 under any research, so an entity without shields gets them from buffs
    // alone.
    if (maximum > 0.0f && research.owned)
        maximum *= ModifierFactor(research.maxShields);
    return maximum + GetBuffModifierSum(owner_, BuffEntityModifierType::MaxShieldPoints);
}

float IDamage::GetHullRestoreRate() const
{
    float rate = GetBaseHullRestoreRate() *
                 GetBuffModifierFactor(owner_, BuffEntityModifierType::HullPointRestoreRate) *
                 ModifierFactor(CurrentOwnerResearch().hullRegen);
    const IAttacker* attacker = owner_.GetIAttacker();
    // The combat factor applies to the hull alone; GetShieldRestoreRate has no such term.
    if (attacker && attacker->IsInCombat())
        rate *= GetGameplayConstants().damage.inCombatHullRegenerationPenalty;
    return rate;
}

float IDamage::GetShieldRestoreRate() const
{
    return GetBaseShieldRestoreRate() * GetBuffModifierFactor(owner_, BuffEntityModifierType::ShieldPointRestoreRate) *
           ModifierFactor(CurrentOwnerResearch().shieldRegen);
}

float IDamage::GetHullFraction() const
{
    return Fraction(hullPoints, GetMaxHullPoints());
}

float IDamage::GetShieldFraction() const
{
    return Fraction(shieldPoints, GetMaxShieldPoints());
}

namespace {

// Mitigation of 1 or more lets no delivery through the shields (see
// SplitShieldDamage): no number of points wears such a target down, and
// the quotient would be infinite or negative.
float EffectiveHitPoints(float shields, float hull, float armorReduction, float mitigation)
{
    // The negated comparison also catches a mitigation that is NaN.
    if (!(mitigation < 1.0f))
        return kLargestFloat;
    // Asks how much raw damage wears the target down. With 300 shield points, 500 hull points, an
    // armour reduction of 0.5 and a mitigation of 0.2, the hull counts as 1000 and the total is
    // 1300 / 0.8 = 1625.
    const float points = (shields + hull / (1.0f - armorReduction)) / (1.0f - mitigation);
    // A reduction of 1 divides the hull by 0. The infinity, or the NaN for an empty hull, fails
    // this comparison and becomes the largest float.
    return points < kLargestFloat ? points : kLargestFloat;
}

} // namespace

float IDamage::GetEffectiveHitPoints() const
{
    return EffectiveHitPoints(shieldPoints, hullPoints, GetArmorDamageReduction(), GetShieldMitigation());
}

float IDamage::GetEffectiveMaxHitPoints() const
{
    return EffectiveHitPoints(GetMaxShieldPoints(), GetMaxHullPoints(), GetArmorDamageReduction(),
                              GetShieldMitigation());
}

// With a per-point increase in [0, 1] the armour's reduction is at most 1, or
// NaN, whatever the armour: 1 - reduction is never negative, so points that
// are not negative give effective points that are not negative (or NaN).
namespace {
bool ArmorReductionAtMostOne()
{
    const float perPoint = GetGameplayConstants().damage.hullPointPercentageIncreasePerArmorPoint;
    // A NaN constant fails both comparisons and so keeps IsDoomedByPendingDamage on its full
    // calculation.
    return perPoint >= 0.0f && perPoint <= 1.0f;
}
} // namespace

bool IDamage::IsDoomedByPendingDamage() const
{
    // Three quarters of the pending damage is counted, which leaves a margin: with 1000 pending, a
    // target worth 700 effective points is doomed and one worth 800 is not.
    const float pending = 0.75f * totalPendingDamage;
    // Nothing pending, points not negative and a share of the hull's left by
    // armour not negative: the effective points are not negative, NaN or the
    // largest float (mitigation past all), whatever the mitigation, so never
    // below it: neither armour nor mitigation need be asked.
    if (pending <= 0.0f && shieldPoints >= 0.0f && hullPoints >= 0.0f && ArmorReductionAtMostOne())
        return false;
    return GetEffectiveHitPoints() < pending;
}

bool IDamage::WasRecentlyDamaged() const
{
    // A time of 0 or less means no damage so far, so the age test must not run on it.
    return lastTimeDamaged > 0.0f &&
           GameTimer::Now() - lastTimeDamaged < GetGameplayConstants().damage.considerBeingDamagedTime;
}

void IDamage::AddHullPoints(float amount)
{
    // Just the upper end is held. A hull above its maximum, say after a buff on the maximum has
    // ended, would be pulled down to it even by adding 0; SlowUpdate therefore tests first.
    hullPoints = std::min(hullPoints + amount, GetMaxHullPoints());
}

void IDamage::AddShieldPoints(float amount)
{
    shieldPoints = std::min(shieldPoints + amount, GetMaxShieldPoints());
}

void IDamage::RestoreToMaximum()
{
    // The maximums are read at the time of the call, so research and buffs have to be in place
    // before it.
    hullPoints = GetMaxHullPoints();
    shieldPoints = GetMaxShieldPoints();
}

void IDamage::GrowShieldBonus(float rawAmount)
{
    const PlayerCombat* player = GetOwnerCombat(owner_);
    // Without shields, or without an owner whose figures give the growth, the bonus stays as it
    // is.
    if (!player || GetMaxShieldPoints() <= 0.0f)
        return;
    // A growth of 0.001 per point and a raw hit of 100 raise a bonus of 0.15 to 0.25, unless the
    // maximum mitigation is lower.
    shieldBonus = std::min(GetMaxShieldMitigation(),
                           shieldBonus + player->GetShieldFigures().absorbGrowthPerDamage * rawAmount);
}

void IDamage::DecayShieldBonus(float elapsed)
{
    const PlayerCombat* player = GetOwnerCombat(owner_);
    if (!player)
        return;
    const PlayerShieldFigures figures = player->GetShieldFigures();
    // The floor works both ways: a bonus above it sinks towards it, and one below it, such as 0
    // where the floor is higher, is lifted to it at once. At a rate of 0.02, half a second takes
    // 0.25 to 0.24.
    shieldBonus = std::max(figures.absorbBaseMin, shieldBonus - figures.absorbDecayRate * elapsed);
}

// --- Updates ----------------------------------------------------------------------

void IDamage::FastUpdate()
{
    const float now = GameTimer::Now();
    // The time is measured before any early return, so each call accounts for its own stretch of
    // time once.
    const float elapsed = now - lastFastUpdateTime;
    lastFastUpdateTime = now;
    persistentEffects_.Trim(GetUnclampedHullFraction());
    // A negative expiry time means the entity does not expire. Expiring marks it dead, so the
    // check that follows leaves before deliveries.
    if (expiryTime >= 0.0f && expiryTimer.GetElapsedSeconds() >= expiryTime)
        Destroy();
    if (dead)
        return;
    // Landing a delivery calls into buffs and other entities, which may bring new damage to this
    // facet. The flag keeps the list from growing or being walked a second time meanwhile.
    if (!updatingAppliers_) {
        updatingAppliers_ = true;
        for (int32_t i = 0; i < appliers_.Count();) {
            // After a removal the index stays, because another entry has moved into its place;
            // advancing would skip that entry.
            if (appliers_[i].Update(*this, elapsed))
                appliers_.RemoveAt(i);
            else
                ++i;
            // A delivery that killed leaves the rest queued, as a dead
            // facet takes nothing more.
            if (dead)
                break;
        }
        // An empty queue has nothing pending, so the reset clears rounding left by the slices as
        // well as amounts that were refused or lost.
        if (appliers_.Count() == 0)
            totalPendingDamage = 0.0f;
        updatingAppliers_ = false;
    }
    if (dead)
        return;
    // The decay follows the deliveries, so hits landing in this update still meet the bonus built
    // up before it.
    DecayShieldBonus(elapsed);
}

void IDamage::SlowUpdate()
{
    const float now = GameTimer::Now();
    const float elapsed = now - lastSlowUpdateTime;
    // The time moves on even when regeneration is barred, so the barred stretch is not paid out in
    // one lump once it is allowed again.
    lastSlowUpdateTime = now;
    if (!CanRegenerate())
        return;
    // Points at or above the maximum are left alone, since AddHullPoints would cut a surplus away.
    if (GetMaxHullPoints() > hullPoints)
        AddHullPoints(GetHullRestoreRate() * elapsed);
    if (GetMaxShieldPoints() > shieldPoints)
        AddShieldPoints(GetShieldRestoreRate() * elapsed);
}

// --- Death and rewards --------------------------------------------------------------

float IDamage::GetUnclampedHullFraction() const
{
    const float maximum = GetMaxHullPoints();
    // May exceed 1 when the hull stands above its maximum, and counts an entity without a maximum
    // as whole, unlike GetHullFraction, which gives 0 there.
    return maximum > 0.0f ? hullPoints / maximum : 1.0f;
}

void IDamage::SpawnPersistentDamageEffect(float delay, EffectParent* parent, const Vector3& hitOffset)
{
    if (HasPersistentDamageEffects())
        persistentEffects_.Spawn(GetUnclampedHullFraction(), delay, parent, hitOffset);
}

void IDamage::DestroyBy(Entity* killer, bool withDeathEffects)
{
    if (dead)
        return;
    // Set before the callbacks below, so a second call that comes out of one of them returns at
    // once and rewards are not paid twice.
    dead = true;
    playDeathEffects = withDeathEffects;
    if (owner_.galaxy)
        owner_.galaxy->OnEntityDied(owner_);
    OnDestroyed(killer);
    if (withDeathEffects) {
        const bool mineLike = IsSpaceMineEntity(owner_);
        // A mine counts as destroyed when someone killed it. Anything else counts unless it had an
        // expiry time, so a timed entity leaves no record even if it was shot.
        const bool recorded = mineLike ? killer != nullptr : expiryTime < 0.0f;
        // The owner's side records the loss. For an entity without one, the killer's side takes
        // over, if there is a killer.
        PlayerCombat* recorder = GetOwnerCombat(owner_);
        if (!recorder && killer)
            recorder = GetOwnerCombat(*killer);
        if (recorded && recorder)
            recorder->RecordDestroyed(owner_, killer);
    }
    // Bounty and experience do not depend on the death effects, just on a killer whose owner has a
    // combat part.
    if (killer) {
        if (PlayerCombat* winner = GetOwnerCombat(*killer)) {
            winner->PayBounty(owner_);
            AwardKillExperience(OwnerIndexOf(*killer));
        }
    }
    detachPending = true;
}

void IDamage::AwardKillExperience(int32_t killerPlayerIndex)
{
    const float experience = GetExperienceForDestroying();
    if (experience <= 0.0f)
        return;
    // Judged from the dead entity's side: if its owner counts the killer's player as friendly,
    // nobody gains experience.
    if (IsPlayerFriendlyTo(owner_, OwnerIndexOf(owner_), killerPlayerIndex))
        return;
    Entity* body = GetEntityOrbitBody(&owner_);
    const IParent* parent = body ? body->GetIParent() : nullptr;
    if (!parent)
        return;
    // Those who gain are living entities at the same orbit body that have experience and whose
    // owner the killer's player counts as friendly. The killer gets no special share and must be
    // there to gain.
    const auto gains = [&](const Entity& child) {
        return child.GetIExperience() && IsEntityAlive(child) &&
               IsPlayerFriendlyTo(owner_, killerPlayerIndex, OwnerIndexOf(child));
    };
    // The gainers are counted first because the share depends on their number; the second pass
    // must use the same test, or the shares would not match the count.
    int32_t count = 0;
    for (const Entity* child : parent->Children())
        count += gains(*child) ? 1 : 0;
    if (count == 0)
        return;
    // For example, 120 experience among 4 gainers is 30 each. The research of the gainer's owner
    // then scales its share, so the sum handed out can differ from 120.
    const float share = experience / static_cast<float>(count);
    for (Entity* child : parent->Children()) {
        if (gains(*child))
            child->GetIExperience()->AddExperience(
                share * ModifierFactor(Research(*child, ResearchFloatModifier::ExperienceAwardedAdjustment)));
    }
}

void IDamage::AwardSalvage(float fraction, const Price& price)
{
    Entity* body = GetEntityOrbitBody(&owner_);
    const IParent* parent = body ? body->GetIParent() : nullptr;
    if (!parent || !owner_.galaxy)
        return;
    const int32_t ownerIndex = OwnerIndexOf(owner_);
    for (int32_t player = 0; player < kNormalPlayerCount; ++player) {
        if (player == ownerIndex)
            continue;
        Entity* playerEntity = owner_.galaxy->GetPlayerEntity(player);
        PlayerCombat* combat = GetPlayerCombat(playerEntity);
        if (!combat)
            continue;
        // One living capital ship or frigate at the body is enough, and more ships do not raise
        // the share.
        const bool hasShip = std::any_of(parent->Children().begin(), parent->Children().end(), [&](Entity* child) {
            return (child->GetICapitalShip() || child->GetIFrigate()) && OwnerIndexOf(*child) == player &&
                   IsEntityAlive(*child);
        });
        if (!hasShip)
            continue;
        const IPlayer* research = playerEntity->GetIPlayer();
        // A fraction of 0.5 and salvage research of 0.2 give a share of 0.1, or 100 of a price of
        // 1000 credits. Players are paid independently, so one player's salvage does not reduce
        // another's.
        const float share =
            fraction * (research ? research->GetResearchFloatModifier(ResearchFloatModifier::SalvageWreckagePercent)
                                 : 0.0f);
        combat->AddSalvage(Price(price.credits * share, price.metal * share, price.crystal * share));
    }
}

// Clears the pointer but keeps the deliveries, which still land without a dealer and credit no
// one. It has to run before the entity is destroyed, or the queue would hold a dangling pointer.
void IDamage::ForgetDealer(const Entity* entity)
{
    for (int32_t i = 0; i < appliers_.Count(); ++i) {
        if (appliers_[i].dealer == entity)
            appliers_[i].dealer = nullptr;
    }
}

// --- Saved state and checksum ---------------------------------------------------------

// The storage grows as appliers are read, not by their count, so a count
// beyond the data costs only what is there; the references read into the
// appliers before move with them.
void IDamage::MakeRoomForReadApplier()
{
    if (appliers_.Count() < appliers_.Capacity())
        return;
    // The old address and size are noted before the storage moves, since the references waiting to
    // be resolved point into that block. Afterwards the address serves for comparison and is not
    // read through.
    const DamageApplier* before = appliers_.Data();
    const size_t bytes = static_cast<size_t>(appliers_.Count()) * sizeof(DamageApplier);
    // The added 1 lets a list without any capacity grow too: 0 becomes 1, and 64 becomes 129.
    appliers_.Reserve(appliers_.Capacity() * 2 + 1);
    if (EntityUIDMap* map = GetEntityUIDMap())
        map->MoveFixUps(before, bytes, appliers_.Data());
}

template <class Fields>
void IDamage::ArchiveAppliers(Fields& fields)
{
    int32_t count = appliers_.Count();
    if constexpr (Fields::kSumming) {
        // Each applier's own sum.
        fields(u"NumDamageAppliers", u"DamageApplier", appliers_);
    } else if constexpr (Fields::kReading) {
        Archive& archive = fields.GetArchive();
        // If the count cannot be read, the list stays as it was; it is cleared after a successful
        // read.
        if (!fields(u"NumDamageAppliers", count))
            return;
        appliers_.Clear();
        // Appliers past the room are read to stay in step, their references
        // set aside.
        const int32_t stored = CheckArchivedCount(archive, u"NumDamageAppliers", count, kMaxSavedAppliers);
        ReadListItems(archive, u"NumDamageAppliers", stored, [this, &fields, &archive](int32_t i) {
            if (i < kMaxSavedAppliers) {
                // Room must be made before PushBack, so that the storage does not move without its
                // references being moved along.
                MakeRoomForReadApplier();
                return TakeBackIfAbsent(archive, appliers_, fields(u"DamageApplier", appliers_.PushBack()));
            }
            const EntityUIDMapSetAside setAside;
            DamageApplier dropped;
            return fields(u"DamageApplier", dropped);
        });
    } else {
        // The count goes first, because the reading branch needs it before the entries.
        fields(u"NumDamageAppliers", count);
        for (int32_t i = 0; i < count; ++i)
            fields(u"DamageApplier", appliers_[i]);
    }
}

template <class Fields>
void IDamage::ArchiveState(Fields& fields)
{
    fields(u"CurrentHullPoints", hullPoints);
    fields(u"CurrentShieldPoints", shieldPoints);
    ArchiveAppliers(fields);
    fields(u"IsDead", dead);
    fields(u"GalaxyDetachFromDeadEntity", detachPending);
    fields(u"shieldBonus", shieldBonus);
    fields(u"ExpiryTimer", expiryTimer);
    fields(u"ExpiryTime", expiryTime);
    fields(u"lastTimeDamaged", lastTimeDamaged);
    fields(u"totalPendingDamage", totalPendingDamage);
    fields(u"lastFastUpdateTime", lastFastUpdateTime);
    fields(u"lastSlowUpdateTime", lastSlowUpdateTime);
    fields(u"shouldPlayDeathEffects", playDeathEffects);
    // Checked after the last field has been read, and when reading alone: writing and summing must
    // not alter the values.
    if constexpr (Fields::kReading)
        KeepSavedValuesSound();
}

void IDamage::KeepSavedValuesSound()
{
    // Each is carried into the hull or the shield by the updates: the times
    // through the seconds elapsed since them. The hull itself is held at the
    // end of the load, against its maximum.
    constexpr std::u16string_view kRecord = u"IDamage";
    // A value that is not finite becomes 0, which for the bonus and the pending total means none.
    // For the update times, 0 makes the next elapsed stretch long but finite.
    const std::pair<std::u16string_view, float*> values[] = {{u"CurrentShieldPoints", &shieldPoints},
                                                             {u"shieldBonus", &shieldBonus},
                                                             {u"totalPendingDamage", &totalPendingDamage},
                                                             {u"lastFastUpdateTime", &lastFastUpdateTime},
                                                             {u"lastSlowUpdateTime", &lastSlowUpdateTime}};
    for (const auto& [label, value] : values)
        KeepSavedFloatFinite(kRecord, label, *value, 0.0f);
    // Never, as in a new facet.
    KeepSavedFloatFinite(kRecord, u"ExpiryTime", expiryTime, -1.0f);
    // With -1 WasRecentlyDamaged answers no, as for an entity that has not been hit.
    KeepSavedFloatFinite(kRecord, u"lastTimeDamaged", lastTimeDamaged, -1.0f);
}

TARV_SUMMED_STATE(IDamage)

// --- Free functions -----------------------------------------------------------------

bool IsEntityAlive(const Entity& entity)
{
    const IDamage* damage = entity.GetIDamage();
    // An entity without a damage facet cannot die by damage and counts as alive.
    return !damage || !damage->IsDying();
}

ArmorType GetArmorType(const Entity& entity)
{
    // A squad is armoured as its fighters are.
    const Entity* fighter = entity.GetISquad() ? GetSquadFighterPrototype(entity) : nullptr;
    // A squad without a fighter prototype falls back to its own damage facet, and with no facet at
    // all the type is Invalid.
    const IDamage* damage = (fighter ? *fighter : entity).GetIDamage();
    return damage ? damage->Definition().armorType : ArmorType::Invalid;
}

} // namespace Tarv
