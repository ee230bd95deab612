/*
 * Holds the data of an instant action and maps it to and from its archive. One template,
 * ArchiveFields, serves reading and writing: it handles the action type and the trigger first,
 * then switches on both to reach the keys that go with them, through small helpers for the groups
 * that several types share. Reading ends with a check of the weapon hit flags. The enum and
 * function at the end let other code ask for one of the tables by kind without knowing which type
 * fills which member.
 */
#pragma once
// One thing a buff or an ability does at once: its type, the trigger that
// sets it off, and the values its type needs. One member often serves
// several types under a different key each ("damage" and "hullDamagePerc"
// fill the same table), and a file holds only the keys its type and
// trigger call for, so the members of other types keep their defaults.
//
// Abilities begin with an action of this form and add their own fields
// after it (IAbilityDefinition); periodic actions embed one.

#include "archive/AngleInDegrees.h"
#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityDefName.h"
#include "facets/BuffLevelFloatTable.h"
#include "facets/SpawnShips.h"
#include "facets/buffs/BuffEffectAttachInfo.h"
#include "facets/buffs/BuffEffectInfo.h"
#include "facets/buffs/BuffEnums.h"
#include "facets/buffs/TargetCentricEffectPointSpawnInfo.h"
#include "facets/combat/TargetFilter.h"
#include "facets/combat/WeaponEffectsDef.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/text/FixedString.h"
#include "media/sound/SoundID.h"

#include <cstdint>

namespace Tarv {

class BuffInstantAction : public ArchivedRecord<BuffInstantAction> {
public:
    virtual ~BuffInstantAction() = default;

    BuffInstantActionType actionType = BuffInstantActionType::Invalid;
    InstantActionTriggerType triggerType = InstantActionTriggerType::Invalid;
    // Seconds.
    float delayTime = 0.0f;
    // The weapon classes whose shots set off an OnWeaponFired action.
    DynamicVector<WeaponClassType> weaponClasses;
    // Filled under one key for OnChance and another for OnWeaponFired. RollChance compares it with
    // a random draw, so 0.25 lets a draw of 0.2 through and stops one of 0.3.
    BuffLevelFloatTable chance;
    TargetFilter targetFilter;
    // The buff to apply, or for RemoveBuffOfType the one to take off; ColonizePlanet and
    // CreateFrigate name a follow-up buff here.
    EntityDefName buffType;
    // One member for entry vehicles, frigates, mines, squads, star bases and cannon shells; the
    // action type tells which kind of definition the name must be.
    EntityDefName entityTypeToCreate;
    bool matchOwnerDamageState = false;
    BuffLevelFloatTable count;
    // Points for DoDamage and DoDamageToPlanet, a fraction of the owner's current hull for
    // DoDamagePercOfCurrentHull: 0.1 at 800 hull points asks for 80.
    BuffLevelFloatTable damage;
    // Share of the event's damage sent back at its source: 0.15 of 200 gives 30. Zero or less
    // sends nothing.
    BuffLevelFloatTable damageRetaliationPerc;
    // Multiplies hull and shield damage taken together: 60 and 40 at 0.2 add 20 antimatter.
    BuffLevelFloatTable antiMatterFromDamagePerc;
    // Added by AddPopulationToPlanet but killed by DoDamageToPlanet; the table itself does not say
    // which, only the type does.
    BuffLevelFloatTable population;
    DamageAffectType damageAffectType = DamageAffectType::Invalid;
    // What DoDamage and DoDamagePercOfCurrentHull deal, but for ConvertDamageToAntiMatter the type
    // that incoming damage must have to be converted.
    DamageType damageType = DamageType::Invalid;
    bool isDamageShared = false;
    // Points, except for RemoveAntiMatterPerc, where it is a fraction of what the pool holds at
    // that moment: 0.25 of 200 removes 50.
    BuffLevelFloatTable antiMatter;
    // Points restored, or for ConvertNearbyDebrisToHull the points each piece of debris is worth.
    BuffLevelFloatTable hull;
    BuffLevelFloatTable shields;
    // A search radius for area types, the column's radius for ApplyBuffToTargetsInColumn and the
    // placement radius for CreateStarBase. Several ways of applying a buff also pass it on with
    // the buff.
    BuffLevelFloatTable range;
    BuffInstantActionState::BuffEffectInfo effectInfo;
    float travelTime = 0.0f;
    // Divides the distance to give a travelling buff its delay, so ApplyBuffWithTravel does
    // nothing at zero or below.
    float travelSpeed = 0.0f;
    // Acts along the line from the last spawner to the owner for ApplyImpulseFromSpawner: positive
    // pushes the owner away, negative pulls it in, zero is skipped.
    float impulse = 0.0f;
    float force = 0.0f;
    // The length of the jump for TeleportTowardsMoveTarget, but the offset to stop at for
    // TeleportTowardsTarget, which fills it under another key.
    float teleportDistance = 0.0f;
    float minRandomAngularSpeed = 0.0f;
    float maxRandomAngularSpeed = 0.0f;
    float minLinearSpeed = 0.0f;
    float maxLinearSpeed = 0.0f;
    // A tilt, degrees in the file and radians held; a space mine's spread
    // is held in the same float as the file gives it.
    AngleInDegrees angle;
    BuffLevelFloatTable expiryTime;
    BuffLevelFloatTable fighterCount;
    SoundID spawnSound;
    SoundIDVector debrisCleanupSounds;
    BuffLevelFloatTable maxTargetCount;
    BuffLevelFloatTable amount;
    ResourceType resourceToSteal = ResourceType::Invalid;
    // False leaves the weapon members below unread at their defaults, and makes WeaponEffectOrigin
    // answer the owner's centre without a random draw.
    bool hasWeaponEffects = false;
    BuffEffectAttachInfo weaponEffectAttachInfo;
    TargetCentricEffectPointSpawnInfo targetCentricEffectPointSpawnInfo;
    // With a Target origin, any value but Center adds the target's radius to the drawn distance.
    WeaponEffectImpactOffsetType weaponEffectImpactOffsetType = WeaponEffectImpactOffsetType::Invalid;
    bool canWeaponEffectHitHull = false;
    bool canWeaponEffectHitShields = false;
    WeaponEffectsDef weaponEffectsDef;
    // One list per level.
    DynamicVector<SpawnShipsWithInternalFleetPoints> spawnShips;
    float spawnShipsArrivalDelayTime = 0.0f;
    HyperspaceSpawnType spawnShipsHyperspaceSpawnType = HyperspaceSpawnType::Invalid;
    // Three meanings by type: the upper limit of a random stagger, the wait per hop in a chain, or
    // the pause between detached effects. In the first case only the visuals wait; in the second
    // the buffs do too.
    float effectDelay = 0.0f;
    int32_t effectCount = 0;
    FixedString<256> toggleStateOnNameStringID;
    FixedString<256> toggleStateOnDescStringID;
    WeaponEffectOriginType weaponEffectOriginType = WeaponEffectOriginType::Invalid;

protected:
    friend ArchivedRecord<BuffInstantAction>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // Both selectors come first, because the two switches below branch on them and while
        // reading they hold their defaults until these lines have run.
        fields(u"buffInstantActionType", actionType);
        fields(u"instantActionTriggerType", triggerType);
        ArchiveTriggerFields(fields);
        ArchiveTypeFields(fields);
        // Reading only, and last, since the flags it tests are filled by ArchiveTypeFields.
        if constexpr (Fields::kReading)
            CheckWeaponEffectHits();
    }

private:
    // Reports hit flags that the impact offset makes meaningless; the
    // flags are kept.
    void CheckWeaponEffectHits() const;

    // Matches ShouldPerformInstantAction: the keys handled for a trigger are the ones that
    // function tests. A new trigger with data needs a case in both places.
    template <class Fields>
    void ArchiveTriggerFields(Fields& fields)
    {
        switch (triggerType) {
        case InstantActionTriggerType::OnChance:
            fields(u"buffApplyChance", chance);
            break;
        case InstantActionTriggerType::OnDelay:
            fields(u"delayTime", delayTime);
            break;
        case InstantActionTriggerType::OnWeaponFired:
            // A shot sets the action off only when its class is in this list, and then only if the
            // chance below holds; an empty list matches no shot.
            fields(u"numWeaponClasses", u"weaponClassForWeaponPassive", weaponClasses);
            fields(u"passiveWeaponEffectChance", chance);
            break;
        default:
            break;
        }
    }

    // Used by the travelling types and PlayPersistantBeamEffect. The flag is handled first, so an
    // action without weapon effects has that one key and nothing more from here.
    template <class Fields>
    void ArchiveWeaponFields(Fields& fields)
    {
        fields(u"hasWeaponEffects", hasWeaponEffects);
        if (!hasWeaponEffects)
            return;
        fields(u"weaponEffectOriginType", weaponEffectOriginType);
        // Each of these two origins has its own block of data; for another origin neither is
        // expected, and WeaponEffectOrigin then answers the owner's centre.
        if (weaponEffectOriginType == WeaponEffectOriginType::Targetter)
            fields(u"weaponEffectAttachInfo", weaponEffectAttachInfo);
        else if (weaponEffectOriginType == WeaponEffectOriginType::Target)
            fields(u"targetCentricEffectPointSpawnInfo", targetCentricEffectPointSpawnInfo);
        fields(u"weaponEffectImpactOffsetType", weaponEffectImpactOffsetType);
        fields(u"canWeaponEffectHitHull", canWeaponEffectHitHull);
        fields(u"canWeaponEffectHitShields", canWeaponEffectHitShields);
        fields(u"weaponEffectsDef", weaponEffectsDef);
    }

    // Buff, filter, range and effect, as far as the type uses them.
    template <class Fields>
    void ArchiveBuffFields(Fields& fields, bool filter, bool ranged, bool effect)
    {
        // The order is fixed: buff, filter, range, effect. With filter and range set but not
        // effect, the first three keys are handled and the caller can place effectInfo later
        // itself.
        fields(u"buffType", buffType);
        if (filter)
            fields(u"targetFilter", targetFilter);
        if (ranged)
            fields(u"range", range);
        if (effect)
            fields(u"effectInfo", effectInfo);
    }

    // The launch effect sits in effectInfo, so types that use this helper have no room for an
    // effect of their own.
    template <class Fields>
    void ArchiveEntryVehicleFields(Fields& fields)
    {
        fields(u"entryVehicleType", entityTypeToCreate);
        fields(u"numEntryVehicles", count);
        fields(u"travelTime", travelTime);
        fields(u"entryVehicleLaunchInfo", effectInfo);
    }

    // The label is the only difference between points and a fraction of hull: both land in the
    // same table, and actionType alone tells them apart afterwards.
    template <class Fields>
    void ArchiveDamageFields(Fields& fields, std::u16string_view damageLabel)
    {
        fields(damageLabel, damage);
        fields(u"damageAffectType", damageAffectType);
        fields(u"damageType", damageType);
        fields(u"isDamageShared", isDamageShared);
    }

    template <class Fields>
    void ArchiveTypeFields(Fields& fields)
    {
        using enum BuffInstantActionType;
        // Each case lists the keys its type fills. A member left out keeps its default for that
        // type, so code that performs an action and starts to use another member needs the key
        // added here as well.
        switch (actionType) {
        case ApplyBuffToSelf:
        case ApplyTargettedBuffToSelfNoFilterNoRange:
            ArchiveBuffFields(fields, false, false, true);
            break;
        case ApplyBuffToSelfWithFilter:
        case ApplyBuffToTargetOnWeaponFired:
            ArchiveBuffFields(fields, true, false, false);
            break;
        case ApplyOrRemoveBuffToSelf:
            ArchiveBuffFields(fields, false, false, true);
            fields(u"toggleStateOnNameStringID", toggleStateOnNameStringID);
            fields(u"toggleStateOnDescStringID", toggleStateOnDescStringID);
            break;
        case ApplyTargettedBuffToSelf:
        case ApplyBuffToTarget:
            ArchiveBuffFields(fields, true, true, true);
            break;
        case ApplyTargettedBuffToSelfNoRange:
        case ApplyBuffToTargetNoRange:
        case ApplyBuffToTargetsLinked:
        case ApplyBuffToLocalOrbitBody:
        case ApplyBuffToIncomingHyperspacers:
            ArchiveBuffFields(fields, true, false, true);
            break;
        case ApplyBuffToTargetWithEntryVehicles:
            ArchiveBuffFields(fields, true, true, false);
            ArchiveEntryVehicleFields(fields);
            break;
        case ApplyBuffToTargetWithTravel:
            ArchiveBuffFields(fields, true, true, false);
            fields(u"travelSpeed", travelSpeed);
            ArchiveWeaponFields(fields);
            break;
        case ApplyBuffToTargetWithTravelNoFilterNoRange:
        case ApplyBuffToLastSpawnerWithTravelNoFilterNoRange:
            ArchiveBuffFields(fields, false, false, false);
            fields(u"travelSpeed", travelSpeed);
            ArchiveWeaponFields(fields);
            break;
        case ApplyBuffToTargetNoFilterNoRange:
        case ApplyBuffToLastSpawnerNoFilterNoRange:
            ArchiveBuffFields(fields, false, false, false);
            break;
        case ApplyBuffToTargetsAtOrbitBody:
            ArchiveBuffFields(fields, true, false, false);
            fields(u"maxTargetCount", maxTargetCount);
            // Placed by hand, not through the helper, to keep it after maxTargetCount; the cases
            // below do the same.
            fields(u"effectInfo", effectInfo);
            break;
        case ApplyBuffToTargetsInColumn:
            ArchiveBuffFields(fields, true, false, false);
            fields(u"columnRadius", range);
            fields(u"maxTargetCount", maxTargetCount);
            fields(u"effectInfo", effectInfo);
            break;
        case ApplyBuffToTargetsInRadius:
            ArchiveBuffFields(fields, true, true, false);
            fields(u"maxTargetCount", maxTargetCount);
            fields(u"effectInfo", effectInfo);
            break;
        case ApplyBuffToTargetsInRadiusWithTravel:
            ArchiveBuffFields(fields, true, true, false);
            fields(u"maxTargetCount", maxTargetCount);
            fields(u"effectInfo", effectInfo);
            fields(u"travelSpeed", travelSpeed);
            // Spreads the shown effects at random between zero and this delay; the time at which
            // the buff lands comes from distance and travelSpeed alone.
            fields(u"effectStaggerDelay", effectDelay);
            ArchiveWeaponFields(fields);
            break;
        case ApplyBuffToTargetsInRadiusWithChainTravel:
            ArchiveBuffFields(fields, true, true, false);
            fields(u"maxTargetCount", maxTargetCount);
            fields(u"chainDelay", effectDelay);
            ArchiveWeaponFields(fields);
            break;
        case ApplyBuffToTargetsInRadiusOfTargetWithTravel:
            ArchiveBuffFields(fields, true, true, false);
            fields(u"maxTargetCount", maxTargetCount);
            fields(u"travelSpeed", travelSpeed);
            fields(u"effectStaggerDelay", effectDelay);
            ArchiveWeaponFields(fields);
            break;
        case ApplyBuffToLocalOrbitBodyWithTravel:
            ArchiveBuffFields(fields, true, false, false);
            fields(u"travelSpeed", travelSpeed);
            ArchiveWeaponFields(fields);
            break;
        case ApplyImpulseFromSpawner:
            fields(u"impulse", impulse);
            break;
        case ApplyForceFromSpawner:
            fields(u"force", force);
            break;
        case AddPopulationToPlanet:
            fields(u"populationAdded", population);
            break;
        case AttractDebris:
            fields(u"range", range);
            fields(u"travelSpeed", travelSpeed);
            break;
        case ColonizePlanet:
            fields(u"targetFilter", targetFilter);
            fields(u"range", range);
            fields(u"delayUntilColonization", delayTime);
            ArchiveEntryVehicleFields(fields);
            fields(u"afterColonizeBuffType", buffType);
            break;
        case ConvertDamageToAntiMatter:
            fields(u"damageType", damageType);
            fields(u"antiMatterFromDamagePerc", antiMatterFromDamagePerc);
            break;
        case ConvertNearbyDebrisToHull:
            fields(u"range", range);
            fields(u"hullPerDebris", hull);
            fields(u"debrisCleanupSounds", debrisCleanupSounds);
            break;
        case ConvertSquadMembersToMines:
            fields(u"spaceMineType", entityTypeToCreate);
            fields(u"expiryTime", expiryTime);
            break;
        case CreateClonedFrigate:
            fields(u"numFrigates", count);
            fields(u"impulse", impulse);
            fields(u"expiryTime", expiryTime);
            fields(u"spawnFrigateSoundID", spawnSound);
            break;
        case CreateFrigate:
            fields(u"frigateType", entityTypeToCreate);
            fields(u"numFrigates", count);
            fields(u"matchOwnerDamageState", matchOwnerDamageState);
            fields(u"impulse", impulse);
            fields(u"expiryTime", expiryTime);
            fields(u"spawnFrigateSoundID", spawnSound);
            fields(u"postSpawnBuff", buffType);
            break;
        case CreateFrigateAtTarget:
            fields(u"frigateType", entityTypeToCreate);
            fields(u"numFrigates", count);
            fields(u"impulse", impulse);
            fields(u"expiryTime", expiryTime);
            fields(u"spawnFrigateSoundID", spawnSound);
            fields(u"targetFilter", targetFilter);
            fields(u"range", range);
            break;
        case CreateSpaceMine:
            fields(u"spaceMineType", entityTypeToCreate);
            fields(u"numMines", count);
            fields(u"impulse", impulse);
            // Passes the bare float, so the value is held as it stands in the file; passing angle
            // itself, as TiltUpVectorInTargetDirection does, would convert it from degrees.
            fields(u"angleVariance", angle.radians);
            fields(u"expiryTime", expiryTime);
            fields(u"spawnMineSoundID", spawnSound);
            break;
        case CreateSquad:
            fields(u"squadType", entityTypeToCreate);
            fields(u"expiryTime", expiryTime);
            fields(u"spawnSquadSoundID", spawnSound);
            break;
        case CreateStarBase:
            fields(u"starBaseType", entityTypeToCreate);
            fields(u"placementRadius", range);
            break;
        case CreateIllusionFighters:
            fields(u"numFighters", fighterCount);
            fields(u"expiryTime", expiryTime);
            fields(u"effectInfo", effectInfo);
            break;
        case CreateCannonShell:
            fields(u"cannonShellType", entityTypeToCreate);
            fields(u"effectInfo", effectInfo);
            break;
        case DoDamage:
            ArchiveDamageFields(fields, u"damage");
            break;
        case DoDamagePercOfCurrentHull:
            ArchiveDamageFields(fields, u"hullDamagePerc");
            break;
        case DoDamageToPlanet:
            // Planet damage has no affect type, damage type or shared flag, so it does not go
            // through ArchiveDamageFields and those members stay at their defaults.
            fields(u"damage", damage);
            fields(u"populationKilled", population);
            break;
        case InitializeRandomMotion:
            fields(u"minRandomAngularSpeed", minRandomAngularSpeed);
            fields(u"maxRandomAngularSpeed", maxRandomAngularSpeed);
            fields(u"minRandomLinearSpeed", minLinearSpeed);
            fields(u"maxRandomLinearSpeed", maxLinearSpeed);
            break;
        case InitializeMovementTowardLastSpawner:
            fields(u"minLinearSpeed", minLinearSpeed);
            fields(u"maxLinearSpeed", maxLinearSpeed);
            break;
        case PropagateWeaponDamageReceivedToTargetsInRadius:
            fields(u"targetFilter", targetFilter);
            fields(u"range", range);
            fields(u"maxTargetCount", maxTargetCount);
            break;
        case RemoveBuffOfType:
            fields(u"buffTypeToRemove", buffType);
            break;
        case RemoveAntiMatter:
        case StealAntiMatterForFirstSpawner:
            fields(u"antiMatter", antiMatter);
            break;
        case RemoveAntiMatterPerc:
            fields(u"antiMatterPerc", antiMatter);
            break;
        case RestoreAntiMatter:
            fields(u"antiMatter", antiMatter);
            fields(u"effectInfo", effectInfo);
            break;
        case RestoreHullPoints:
            fields(u"hull", hull);
            break;
        case RestoreShieldPoints:
            fields(u"shields", shields);
            break;
        case RetaliateBounty:
            fields(u"bountyAmount", amount);
            break;
        case RetaliateDamage:
            fields(u"damageRetaliationPerc", damageRetaliationPerc);
            break;
        case StealResources:
            fields(u"resourceToSteal", resourceToSteal);
            fields(u"resourceAmount", amount);
            break;
        // The same data for both: the first is shown by the effect step of PerformInstantAction,
        // the second by PerformOwnerAction, so the effect is played once either way.
        case PlayAttachedEffect:
        case PlayPersistantAttachedEffect:
            fields(u"effectInfo", effectInfo);
            break;
        case PlayPersistantBeamEffect:
            ArchiveWeaponFields(fields);
            break;
        case PlayDetachedEffectsInRadius:
            fields(u"effectInfo", effectInfo);
            fields(u"range", range);
            fields(u"numEffects", effectCount);
            fields(u"delayBetweenEffects", effectDelay);
            break;
        case SpawnShipsAtPlanet:
            fields(u"spawnShipsLevelCount", u"spawnShips", spawnShips);
            fields(u"spawnShipsArrivalDelayTime", spawnShipsArrivalDelayTime);
            fields(u"spawnShipsHyperspaceSpawnType", spawnShipsHyperspaceSpawnType);
            break;
        case SpawnResourceExtractors:
            fields(u"numExtractors", count);
            break;
        case TeleportTowardsMoveTarget:
            fields(u"teleportDistance", teleportDistance);
            break;
        case TeleportTowardsTarget:
            fields(u"teleportStopOffset", teleportDistance);
            break;
        case TiltUpVectorInTargetDirection:
            fields(u"angleOffset", angle);
            break;
        default:
            // The other types need nothing beyond their trigger.
            break;
        }
    }
};
// Read and Write are made in BuffInstantAction.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(BuffInstantAction)

// What an info card or a buff's sums ask of an instant action: one of its
// tables at a level, when its type uses that table for the kind asked.
enum class InstantActionValueKind : int32_t {
    // Each kind has its own case in FindInstantValueTable; a kind added without one would answer 0
    // for every action.
    Damage = 0,
    HullDamagePerc = 1,
    DamageRetaliationPerc = 2,
    // AddPopulationToPlanet fills the same table but gives 0 for this kind.
    PopulationKilled = 3,
    RemoveAntiMatterPerc = 4,
    RestoreAntiMatter = 5,
    RemoveAntiMatter = 6,
    StealAntiMatter = 7,
    AntiMatterFromDamagePerc = 8,
    RestoreHull = 9,
    RestoreShields = 10,
    RetaliateBounty = 11,
    // Reads count for SpawnResourceExtractors alone; frigates, mines and entry vehicles give 0.
    ResourceExtractors = 12,
};

// 0 when the action's type does not fill that table, and for a kind
// outside the list.
float GetInstantActionValueForLevel(int32_t level, InstantActionValueKind kind, const BuffInstantAction& action);

} // namespace Tarv
