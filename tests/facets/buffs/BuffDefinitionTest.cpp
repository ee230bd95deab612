// Buff and ability definitions: which keys each choice of type, trigger,
// count type, condition, level source, cast rule and cost writes (a key
// appears exactly where the values before it call for it), a round trip
// through each file encoding for every case, the reports on reading, angles
// in degrees, and the per-level value queries.

#include "archive/ArchiveTesting.h"
#include "facets/buffs/AbilityEnums.h"
#include "facets/buffs/AbilityNames.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/buffs/IBuffDef.h"
#include "facets/planets/IPlanetBonusDefinition.h"
#include "foundation/text/Utf.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv {
namespace {

using TestKit::Encoding;
using TestKit::RecordingArchive;
using TestKit::ReportCapture;

using Keys = std::vector<std::string>;

// The first flag selects the binary form, which the golden byte test below relies on. The second
// is off in both.
const Encoding kEncodings[] = {Encoding{false, false}, Encoding{true, false}};

// The labels of a record's own lines, without what nested blocks hold.
Keys TopLevelKeys(const std::vector<std::string>& lines)
{
    Keys keys;
    // Counts the open blocks. Lines are kept only while it is 0.
    int depth = 0;
    for (const std::string& line : lines) {
        // Handled before anything else, so that a closing brace lowers the depth and isn't itself
        // taken for a key.
        if (line == "}") {
            --depth;
            continue;
        }
        // The depth rises only after this, so the label that opens a block still counts as a key
        // of the outer record. For "effectInfo {", a line inside and "}", the result is just
        // effectInfo.
        if (depth == 0)
            keys.push_back(line.substr(0, line.find(' ')));
        // A block is recognised by its line ending in a space and a brace, so a text value with
        // that ending would be counted as one.
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, " {") == 0)
            ++depth;
    }
    return keys;
}

// Gives the labels in the order written, repeats included. Values are dropped, so a test that
// cares about them has to look at the archive's lines.
template <class T>
Keys WrittenKeys(T& record)
{
    RecordingArchive archive;
    record.Write(archive);
    return TopLevelKeys(archive.Lines());
}

// Puts key lists end to end, so that a shared run such as the weapon block can be set between a
// type's own keys.
Keys Join(std::initializer_list<Keys> parts)
{
    Keys keys;
    for (const Keys& part : parts)
        keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

// Writes a filled record and reads it into a fresh one, once per encoding. The comparison is of
// written bytes, so members that the record's type leaves out don't matter. Callers name T
// themselves, because it can't be deduced from a lambda passed as a std::function.
template <class T>
void ExpectRoundTrips(const std::function<void(T&)>& fill)
{
    for (const Encoding encoding : kEncodings) {
        T written;
        fill(written);
        T read;
        TestKit::ExpectSameBytesAfterReading(written, read, encoding);
    }
}

// Each level doubles the one before, so Levels(50) holds 50, 100 and 200. Three different values
// let a swapped or repeated level show up.
BuffLevelFloatTable Levels(float first)
{
    BuffLevelFloatTable table;
    table.values[0] = first;
    table.values[1] = first * 2.0f;
    table.values[2] = first * 4.0f;
    return table;
}

// An action whose every member holds a value of its own, so that whatever
// its type writes is visible and survives a round trip.
void Fill(BuffInstantAction& action, BuffInstantActionType type,
          InstantActionTriggerType trigger = InstantActionTriggerType::AlwaysPerform)
{
    action.actionType = type;
    action.triggerType = trigger;
    // Stored by the OnDelay trigger alone, so with the default trigger it is set but not written.
    action.delayTime = 1.5f;
    // Two classes, so that the repeated weapon class key appears twice and a list cut to one entry
    // would be noticed.
    action.weaponClasses.PushBack(WeaponClassType::ION);
    action.weaponClasses.PushBack(WeaponClassType::WAVE);
    // With the OnWeaponFired trigger this table is written as passiveWeaponEffectChance.
    action.chance = Levels(0.25f);
    action.targetFilter.ownerships.PushBack(TargetOwnershipType::Enemy);
    action.targetFilter.objects.PushBack(TargetObjectType::Frigate);
    action.buffType = EntityDefName(u"BuffShieldsDown");
    action.entityTypeToCreate = EntityDefName(u"FrigateDecoy");
    action.matchOwnerDamageState = true;
    // A count shared by several types under different keys. For SpawnResourceExtractors it answers
    // the number of extractors, which is 4 at level 1.
    action.count = Levels(2.0f);
    // Serves DoDamage, DoDamageToPlanet and the percentage of the current hull alike. The action
    // type decides what the number means.
    action.damage = Levels(50.0f);
    action.damageRetaliationPerc = Levels(0.1f);
    action.antiMatterFromDamagePerc = Levels(0.3f);
    action.population = Levels(5.0f);
    action.damageAffectType = DamageAffectType::AFFECTS_ONLY_SHIELDS;
    action.damageType = DamageType::PHYSICAL;
    action.isDamageShared = true;
    // One table for restoring, removing and stealing antimatter, and also for removing a
    // percentage of it. Giving one of these a table of its own would mean changing the value
    // queries too.
    action.antiMatter = Levels(40.0f);
    action.hull = Levels(100.0f);
    action.shields = Levels(75.0f);
    action.range = Levels(3000.0f);
    action.effectInfo.effectAttachInfo.attachType = BuffEffectAttachType::Aura;
    action.effectInfo.smallEffectName.name = u"Buff_Small";
    action.effectInfo.largeEffectName.name = u"Buff_Large";
    action.effectInfo.soundID.name = u"BuffApplied";
    action.travelTime = 2.5f;
    action.travelSpeed = 1200.0f;
    action.impulse = 80.0f;
    action.force = 35.0f;
    action.teleportDistance = 4000.0f;
    action.minRandomAngularSpeed = 0.25f;
    action.maxRandomAngularSpeed = 0.75f;
    action.minLinearSpeed = 10.0f;
    action.maxLinearSpeed = 20.0f;
    // The member holds radians, so the 30 degrees are converted on the way in.
    action.angle = AngleInDegrees(AngleInDegrees::DegreesToRadians(30.0f));
    action.expiryTime = Levels(30.0f);
    action.fighterCount = Levels(3.0f);
    action.spawnSound.name = u"Spawned";
    action.debrisCleanupSounds.PushBack(SoundID(u"DebrisGone"));
    action.maxTargetCount = Levels(4.0f);
    // Read as the bounty by RetaliateBounty, whose value at level 1 is twice this, 300.
    action.amount = Levels(150.0f);
    action.resourceToSteal = ResourceType::Crystal;
    // Must be on for the rest of the weapon block to be written. When it is off, the block ends
    // after this switch.
    action.hasWeaponEffects = true;
    action.weaponEffectAttachInfo.attachType = BuffEffectAttachType::Ability;
    action.weaponEffectAttachInfo.abilityIndex = 2;
    action.targetCentricEffectPointSpawnInfo.spawnType = EffectPointSpawnType::CompletelyRandom;
    action.targetCentricEffectPointSpawnInfo.minRadius = 50.0f;
    action.targetCentricEffectPointSpawnInfo.maxRadius = 90.0f;
    // With RandomMesh the two hit flags below are meaningful, so reading a filled action back
    // gives no report about them.
    action.weaponEffectImpactOffsetType = WeaponEffectImpactOffsetType::RandomMesh;
    action.canWeaponEffectHitHull = true;
    action.canWeaponEffectHitShields = true;
    action.weaponEffectsDef.weaponType = WeaponType::Projectile;
    action.weaponEffectsDef.projectileTravelEffectName.name = u"Slug";
    SpawnShipsWithInternalFleetPoints ships;
    ships.minFleetPoints = 10.0f;
    ships.maxFleetPoints = 20.0f;
    ships.requiredEntities.PushBack(SpawnShipsRequiredEntity{});
    ships.requiredEntities[0].type = EntityDefName(u"FrigateScout");
    ships.requiredEntities[0].minCount = 1;
    ships.requiredEntities[0].maxCount = 2;
    ships.randomEntities.PushBack(SpawnShipsRandomEntity{});
    ships.randomEntities[0].type = EntityDefName(u"FrigateHeavy");
    ships.randomEntities[0].weight = 3;
    action.spawnShips.PushBack(ships);
    // A second, default entry makes the spawnShips key appear twice and covers a level whose lists
    // of entities are empty.
    action.spawnShips.PushBack(SpawnShipsWithInternalFleetPoints{});
    action.spawnShipsArrivalDelayTime = 8.0f;
    action.spawnShipsHyperspaceSpawnType = HyperspaceSpawnType::Rebellion;
    action.effectDelay = 0.2f;
    action.effectCount = 6;
    action.toggleStateOnNameStringID = u"IDS_TOGGLE_ON_NAME";
    action.toggleStateOnDescStringID = u"IDS_TOGGLE_ON_DESC";
    // Targetter makes the block carry weaponEffectAttachInfo. With Target it would carry
    // targetCentricEffectPointSpawnInfo instead.
    action.weaponEffectOriginType = WeaponEffectOriginType::Targetter;
}

// Holds for an action as Fill leaves it, with weapon effects on and the origin at Targetter.
// Another origin or a switched-off block needs a different list.
const Keys kWeaponBlock = {"hasWeaponEffects",        "weaponEffectOriginType",    "weaponEffectAttachInfo",
                           "weaponEffectImpactOffsetType", "canWeaponEffectHitHull", "canWeaponEffectHitShields",
                           "weaponEffectsDef"};

// The keys after the type and the trigger, by action type.
struct TypeKeys {
    // Raw enum values that share one key list, with -1 standing for Invalid.
    std::vector<int32_t> types;
    Keys keys;
};

// The expected keys for every action type. A type number belongs in exactly one row, and the order
// of the keys is the order in the file, so types with the same keys in another order need rows of
// their own. Nested blocks count as one key, whatever they hold.
std::vector<TypeKeys> InstantActionTypeKeys()
{
    // In the row for type 73, spawnShips stands twice because Fill adds two entries. The last row
    // lists the types that write nothing beyond their type and trigger.
    return {
        {{0, 5}, {"buffType", "effectInfo"}},
        {{1, 12}, {"buffType", "targetFilter"}},
        {{2}, {"buffType", "effectInfo", "toggleStateOnNameStringID", "toggleStateOnDescStringID"}},
        {{3, 6}, {"buffType", "targetFilter", "range", "effectInfo"}},
        {{4, 10, 19, 22, 24}, {"buffType", "targetFilter", "effectInfo"}},
        {{7},
         {"buffType", "targetFilter", "range", "entryVehicleType", "numEntryVehicles", "travelTime",
          "entryVehicleLaunchInfo"}},
        {{8}, Join({{"buffType", "targetFilter", "range", "travelSpeed"}, kWeaponBlock})},
        {{9, 21}, Join({{"buffType", "travelSpeed"}, kWeaponBlock})},
        {{11, 20}, {"buffType"}},
        {{13}, {"buffType", "targetFilter", "maxTargetCount", "effectInfo"}},
        {{14}, {"buffType", "targetFilter", "columnRadius", "maxTargetCount", "effectInfo"}},
        {{15}, {"buffType", "targetFilter", "range", "maxTargetCount", "effectInfo"}},
        {{16},
         Join({{"buffType", "targetFilter", "range", "maxTargetCount", "effectInfo", "travelSpeed",
                "effectStaggerDelay"},
               kWeaponBlock})},
        {{17}, Join({{"buffType", "targetFilter", "range", "maxTargetCount", "chainDelay"}, kWeaponBlock})},
        {{18},
         Join({{"buffType", "targetFilter", "range", "maxTargetCount", "travelSpeed", "effectStaggerDelay"},
               kWeaponBlock})},
        {{23}, Join({{"buffType", "targetFilter", "travelSpeed"}, kWeaponBlock})},
        {{25}, {"impulse"}},
        {{26}, {"force"}},
        {{27}, {"populationAdded"}},
        {{28}, {"range", "travelSpeed"}},
        {{30},
         {"targetFilter", "range", "delayUntilColonization", "entryVehicleType", "numEntryVehicles", "travelTime",
          "entryVehicleLaunchInfo", "afterColonizeBuffType"}},
        {{31}, {"damageType", "antiMatterFromDamagePerc"}},
        {{32}, {"range", "hullPerDebris", "debrisCleanupSounds"}},
        {{33}, {"spaceMineType", "expiryTime"}},
        {{34}, {"numFrigates", "impulse", "expiryTime", "spawnFrigateSoundID"}},
        {{35},
         {"frigateType", "numFrigates", "matchOwnerDamageState", "impulse", "expiryTime", "spawnFrigateSoundID",
          "postSpawnBuff"}},
        {{36},
         {"frigateType", "numFrigates", "impulse", "expiryTime", "spawnFrigateSoundID", "targetFilter", "range"}},
        {{37}, {"spaceMineType", "numMines", "impulse", "angleVariance", "expiryTime", "spawnMineSoundID"}},
        {{38}, {"squadType", "expiryTime", "spawnSquadSoundID"}},
        {{39}, {"starBaseType", "placementRadius"}},
        {{40}, {"numFighters", "expiryTime", "effectInfo"}},
        {{41}, {"cannonShellType", "effectInfo"}},
        {{42}, {"damage", "damageAffectType", "damageType", "isDamageShared"}},
        {{43}, {"hullDamagePerc", "damageAffectType", "damageType", "isDamageShared"}},
        {{44}, {"damage", "populationKilled"}},
        {{49}, {"minRandomAngularSpeed", "maxRandomAngularSpeed", "minRandomLinearSpeed", "maxRandomLinearSpeed"}},
        {{50}, {"minLinearSpeed", "maxLinearSpeed"}},
        {{52}, {"targetFilter", "range", "maxTargetCount"}},
        {{54}, {"buffTypeToRemove"}},
        {{55, 66}, {"antiMatter"}},
        {{56}, {"antiMatterPerc"}},
        {{59}, {"antiMatter", "effectInfo"}},
        {{60}, {"hull"}},
        {{61}, {"shields"}},
        {{62}, {"bountyAmount"}},
        {{63}, {"damageRetaliationPerc"}},
        {{67}, {"resourceToSteal", "resourceAmount"}},
        {{69, 70}, {"effectInfo"}},
        {{71}, kWeaponBlock},
        {{72}, {"effectInfo", "range", "numEffects", "delayBetweenEffects"}},
        {{73}, {"spawnShipsLevelCount", "spawnShips", "spawnShips", "spawnShipsArrivalDelayTime",
                "spawnShipsHyperspaceSpawnType"}},
        {{74}, {"numExtractors"}},
        {{75}, {"teleportDistance"}},
        {{76}, {"teleportStopOffset"}},
        {{77}, {"angleOffset"}},
        {{-1, 29, 45, 46, 47, 48, 51, 53, 57, 58, 64, 65, 68}, {}},
    };
}

TEST(BuffInstantActionKeys, EveryTypeWritesItsKeysInOrderAndRoundTrips)
{
    const std::vector<TypeKeys> table = InstantActionTypeKeys();
    // One flag per enumerator, ticked as the table is walked, so that the loop at the end can tell
    // which types have no row.
    std::vector<bool> covered(EnumCount<BuffInstantActionType>(), false);
    for (const TypeKeys& row : table) {
        for (const int32_t number : row.types) {
            const auto type = static_cast<BuffInstantActionType>(number);
            SCOPED_TRACE(number);
            // Invalid is tested like the others but has no flag, because -1 would index in front
            // of the list.
            if (number >= 0)
                covered[number] = true;
            BuffInstantAction action;
            Fill(action, type);
            // Fill's default trigger, AlwaysPerform, adds no keys, so the type's own keys follow
            // the two leading ones directly.
            EXPECT_EQ(WrittenKeys(action), Join({{"buffInstantActionType", "instantActionTriggerType"}, row.keys}));
            ExpectRoundTrips<BuffInstantAction>([type](BuffInstantAction& a) { Fill(a, type); });
        }
    }
    // A type added to the enum without a row fails here with its number, instead of going
    // untested.
    for (size_t number = 0; number < covered.size(); ++number)
        EXPECT_TRUE(covered[number]) << "type " << number << " is not in the table";
}

TEST(BuffInstantActionKeys, EachTriggerWritesItsKeysBeforeTheType)
{
    using T = InstantActionTriggerType;
    // Four of the ten triggers would be expected to need data by their names, but the table is
    // what counts: only OnChance, OnDelay and OnWeaponFired store keys. OnWeaponFired repeats its
    // class key once for each of the two classes from Fill.
    const std::vector<std::pair<T, Keys>> table = {
        {T::OnAbilityUsed, {}},
        {T::OnChance, {"buffApplyChance"}},
        {T::OnDamageTaken, {}},
        {T::OnDelay, {"delayTime"}},
        {T::OnOwnerDeath, {}},
        {T::OnBuffFinish, {}},
        {T::OnHyperspaceExit, {}},
        {T::OnWeaponFired,
         {"numWeaponClasses", "weaponClassForWeaponPassive", "weaponClassForWeaponPassive",
          "passiveWeaponEffectChance"}},
        {T::AlwaysPerform, {}},
        {T::Invalid, {}},
    };
    for (const auto& [trigger, keys] : table) {
        SCOPED_TRACE(std::string(ToUtf8(EnumName(trigger))));
        BuffInstantAction action;
        // This action type writes the single key populationAdded, so whatever stands between the
        // two leading keys and that one comes from the trigger.
        Fill(action, BuffInstantActionType::AddPopulationToPlanet, trigger);
        EXPECT_EQ(WrittenKeys(action),
                  Join({{"buffInstantActionType", "instantActionTriggerType"}, keys, {"populationAdded"}}));
        // The trigger is copied into a capture of its own, because C++17 doesn't let a lambda
        // capture a structured binding by name.
        ExpectRoundTrips<BuffInstantAction>(
            [trigger = trigger](BuffInstantAction& a) { Fill(a, BuffInstantActionType::AddPopulationToPlanet, trigger); });
    }

    // Without weapon classes the chance follows the count directly.
    BuffInstantAction action;
    // MakeDead has no keys of its own, so the record ends with what the trigger wrote.
    Fill(action, BuffInstantActionType::MakeDead, T::OnWeaponFired);
    // Cleared after Fill, which has just added two classes.
    action.weaponClasses.Clear();
    RecordingArchive archive;
    action.Write(archive);
    // Full lines are compared here, so the chance's values show as well: 0.25 doubled twice gives
    // 0.5 and 1.
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"buffInstantActionType MakeDead",
                                                         "instantActionTriggerType OnWeaponFired",
                                                         "numWeaponClasses 0", "passiveWeaponEffectChance {",
                                                         "Level:0 0.25", "Level:1 0.5", "Level:2 1", "}"}));
}

TEST(BuffInstantActionKeys, TheWeaponBlockFollowsItsSwitchAndOrigin)
{
    struct WeaponCase {
        bool hasWeaponEffects;
        WeaponEffectOriginType origin;
        Keys keys;
    };
    // The keys that follow the origin's own part, whichever origin was chosen.
    const Keys tail = {"weaponEffectImpactOffsetType", "canWeaponEffectHitHull", "canWeaponEffectHitShields",
                       "weaponEffectsDef"};
    // With the switch off, nothing follows it. With it on, the origin chooses between the attach
    // info and the spawn info, and an Invalid origin writes neither but still writes the tail.
    const std::vector<WeaponCase> table = {
        {false, WeaponEffectOriginType::Targetter, {"hasWeaponEffects"}},
        {true, WeaponEffectOriginType::Targetter,
         Join({{"hasWeaponEffects", "weaponEffectOriginType", "weaponEffectAttachInfo"}, tail})},
        {true, WeaponEffectOriginType::Target,
         Join({{"hasWeaponEffects", "weaponEffectOriginType", "targetCentricEffectPointSpawnInfo"}, tail})},
        {true, WeaponEffectOriginType::Invalid, Join({{"hasWeaponEffects", "weaponEffectOriginType"}, tail})},
    };
    for (const WeaponCase& test : table) {
        const auto fill = [&test](BuffInstantAction& a) {
            // Fill comes first because it sets both members that the next two lines change. The
            // other way round, every case would test the same block.
            Fill(a, BuffInstantActionType::PlayPersistantBeamEffect);
            a.hasWeaponEffects = test.hasWeaponEffects;
            a.weaponEffectOriginType = test.origin;
        };
        BuffInstantAction action;
        fill(action);
        EXPECT_EQ(WrittenKeys(action), Join({{"buffInstantActionType", "instantActionTriggerType"}, test.keys}));
        ExpectRoundTrips<BuffInstantAction>(fill);
    }
}

TEST(BuffInstantActionReading, HitFlagsOffTheMeshAreReportedAndKept)
{
    using Offset = WeaponEffectImpactOffsetType;
    // Compared in full, so a change to the wording of the report has to be made here as well.
    const std::string report = "'canWeaponEffectHitHull' and 'canWeaponEffectHitShields' only make sense whent then "
                               "ImpactOffsetType is 'RandomMesh'. If the impact isn't on the mesh then these values "
                               "are ignored.";
    struct HitCase {
        Offset offset;
        bool hull;
        bool shields;
        bool reported;
    };
    // A report needs two things: an offset other than RandomMesh and CenterOffsetBySpatialRadius,
    // and at least one hit flag set. Center with both flags off therefore stays silent, while
    // Invalid with both on is reported.
    for (const HitCase& test : {HitCase{Offset::RandomMesh, true, true, false},
                                HitCase{Offset::CenterOffsetBySpatialRadius, true, false, false},
                                HitCase{Offset::Center, false, true, true}, HitCase{Offset::RandomSpatialRadius, true,
                                                                                     false, true},
                                HitCase{Offset::Invalid, true, true, true}, HitCase{Offset::Center, false, false, false}}) {
        SCOPED_TRACE(std::string(ToUtf8(EnumName(test.offset))));
        BuffInstantAction action;
        Fill(action, BuffInstantActionType::PlayPersistantBeamEffect);
        action.weaponEffectImpactOffsetType = test.offset;
        action.canWeaponEffectHitHull = test.hull;
        action.canWeaponEffectHitShields = test.shields;
        RecordingArchive archive;
        action.Write(archive);

        BuffInstantAction read;
        // Set up after the action was written, so that it holds what reading reports.
        ReportCapture capture;
        read.Read(archive);
        EXPECT_EQ(capture.Text(), test.reported ? report : "");
        // The report is a notice only. The flags come back as stored, even where the offset makes
        // them meaningless.
        EXPECT_EQ(read.canWeaponEffectHitHull, test.hull);
        EXPECT_EQ(read.canWeaponEffectHitShields, test.shields);
    }
}

TEST(BuffOverTimeActionKeys, EveryTypeWritesItsRatesInOrder)
{
    using T = BuffOverTimeActionType;
    // Types with the same keys share a row, and each type stands in the table once, which the
    // count at the end relies on. Note that DoDamage and DoDamageToTarget write the same keys and
    // differ only in the type.
    const std::vector<std::pair<std::vector<T>, Keys>> table = {
        {{T::DoDamage, T::DoDamageToTarget}, {"damageRate", "damageAffectType", "damageType", "isDamageShared"}},
        {{T::DoDamageToPlanet, T::DoPercOfMaxDamageToPlanet}, {"damageRate", "populationKillRate"}},
        {{T::DoModuleConstruction}, {"buildRate", "moduleCostFraction"}},
        {{T::DrainAntiMatter}, {"drainAntiMatterRate"}},
        {{T::DrainAntiMatterAndDoDamage}, {"drainAntiMatterRate", "damageRate", "isDamageShared"}},
        {{T::EarnCredits, T::EarnResources}, {"earnRate"}},
        {{T::RestoreAntiMatter}, {"antiMatterRestoreRate"}},
        {{T::RestoreShields}, {"shieldRestoreRate"}},
        {{T::RestoreHull}, {"hullRestoreRate"}},
        {{T::Magnetize}, {"targetFilter", "range", "maxNumTargets", "damagePerImpact", "pullForceMagnitude"}},
        {{T::StealPlanetProduction}, {"stolenPlanetProductionPerc"}},
        {{T::Invalid}, {}},
    };
    int32_t covered = 0;
    for (const auto& [types, keys] : table) {
        for (const T type : types) {
            SCOPED_TRACE(std::string(ToUtf8(EnumName(type))));
            // Invalid has no place in the enum's count, so it is tested but not counted.
            covered += type == T::Invalid ? 0 : 1;
            const auto fill = [type](BuffOverTimeAction& a) {
                a.actionType = type;
                a.targetFilter.spaces.PushBack(TargetSpaceType::Phase);
                // The rates all get the same values, so this test proves which keys are written
                // and in what order, not which table stands behind a key. The value queries
                // further down use a different number for each rate.
                for (BuffLevelFloatTable* rate :
                     {&a.range, &a.maxNumTargets, &a.earnRate, &a.damageRate, &a.populationKillRate,
                      &a.drainAntiMatterRate, &a.antiMatterRestoreRate, &a.shieldRestoreRate, &a.hullRestoreRate,
                      &a.damagePerImpact, &a.buildRate, &a.moduleCostFraction, &a.stolenPlanetProductionPerc})
                    *rate = Levels(1.5f);
                a.damageAffectType = DamageAffectType::AFFECTS_SHIELDS_AND_HULL;
                a.damageType = DamageType::ENERGY;
                a.isDamageShared = true;
                a.pullForceMagnitude = 12.0f;
            };
            BuffOverTimeAction action;
            fill(action);
            EXPECT_EQ(WrittenKeys(action), Join({{"buffOverTimeActionType"}, keys}));
            ExpectRoundTrips<BuffOverTimeAction>(fill);
        }
    }
    // Equal only when the table has as many valid types as the enum, so a new type without a row
    // fails here.
    EXPECT_EQ(covered, EnumCount<T>());
}

TEST(BuffFinishConditionKeys, EveryConditionWritesWhatItUses)
{
    using C = FinishConditionType;
    int32_t covered = 0;
    // Starts at -1 to take in Invalid, which writes its type and nothing else.
    for (int32_t number = -1; number < EnumCount<C>(); ++number) {
        const auto condition = static_cast<C>(number);
        SCOPED_TRACE(std::string(ToUtf8(EnumName(condition))));
        Keys keys;
        // Conditions that fall to the default need no data. The two spawner conditions share one
        // key, the buff whose spawner is watched.
        switch (condition) {
        case C::TimeElapsed: keys = {"time"}; break;
        case C::DamageTaken: keys = {"damageNeeded", "typeOfDamageNeeded"}; break;
        case C::FightersKilled: keys = {"fightersKilled"}; break;
        case C::FirstSpawnerNoLongerHasBuff:
        case C::LastSpawnerNoLongerHasBuff: keys = {"buffTypeToQuery"}; break;
        case C::ResearchNotMet: keys = {"researchPrerequisites"}; break;
        default: break;
        }
        // Counts the conditions that have keys of their own.
        covered += keys.empty() ? 0 : 1;
        // Fills the data of all conditions, whatever the chosen one, so that a key written for the
        // wrong condition would appear.
        const auto fill = [condition](BuffFinishCondition& c) {
            c.conditionType = condition;
            c.time = Levels(10.0f);
            c.damageNeeded = Levels(300.0f);
            c.fightersKilled = Levels(2.0f);
            c.typeOfDamageNeeded = DamageAffectType::AFFECTS_ONLY_HULL;
            c.buffTypeToQuery = EntityDefName(u"BuffLinked");
            c.researchPrerequisites.entries.PushBack(ResearchPrerequisite{});
            c.researchPrerequisites.entries[0].subject = EntityDefName(u"ResearchShields");
            c.researchPrerequisites.entries[0].level = 2;
        };
        BuffFinishCondition finish;
        fill(finish);
        EXPECT_EQ(WrittenKeys(finish), Join({{"finishConditionType"}, keys}));
        ExpectRoundTrips<BuffFinishCondition>(fill);
    }
    // Time, damage, fighters, the two spawner conditions and research make six. A lower count
    // would mean that one of them lies outside the range walked above.
    EXPECT_EQ(covered, 6);
}

TEST(BuffPeriodicActionKeys, OnlyAnInfiniteCountTypeLeavesOutTheCount)
{
    using C = ActionCountType;
    // The action's keys stand directly in the periodic record, not in a block of their own, and so
    // count as its own top-level keys.
    const Keys action = {"buffInstantActionType", "instantActionTriggerType", "hull"};
    // The count is left out for Infinite alone. Invalid writes it just as Finite does, so the rule
    // is "not Infinite" and not "is Finite".
    for (const auto& [countType, keys] :
         std::vector<std::pair<C, Keys>>{{C::Infinite, Join({{"actionCountType", "actionIntervalTime"}, action})},
                                         {C::Finite, Join({{"actionCountType", "actionCount", "actionIntervalTime"},
                                                           action})},
                                         {C::Invalid, Join({{"actionCountType", "actionCount", "actionIntervalTime"},
                                                            action})}}) {
        const auto fill = [countType = countType](BuffPeriodicAction& p) {
            p.actionCountType = countType;
            p.actionCount = Levels(3.0f);
            p.actionIntervalTime = Levels(0.5f);
            Fill(p.instantAction, BuffInstantActionType::RestoreHullPoints);
        };
        BuffPeriodicAction periodic;
        fill(periodic);
        EXPECT_EQ(WrittenKeys(periodic), keys);
        ExpectRoundTrips<BuffPeriodicAction>(fill);
    }
}

TEST(TargetCentricSpawnInfoKeys, TheSpawnTypeDecidesTheRadiiAndTheAngle)
{
    using S = EffectPointSpawnType;
    // Both random kinds store the radii and only RandomFromUp adds the angle. Invalid stores its
    // type alone. The lines include values, so the angle is seen to be written in degrees.
    for (const auto& [spawnType, lines] : std::vector<std::pair<S, std::vector<std::string>>>{
             {S::CompletelyRandom, {"spawnType CompletelyRandom", "minRadius 50", "maxRadius 90"}},
             {S::RandomFromUp, {"spawnType RandomFromUp", "minRadius 50", "maxRadius 90", "angleVariance 45"}},
             {S::Invalid, {"spawnType Invalid"}}}) {
        const auto fill = [spawnType = spawnType](TargetCentricEffectPointSpawnInfo& info) {
            info.spawnType = spawnType;
            info.minRadius = 50.0f;
            info.maxRadius = 90.0f;
            // Set for each spawn type, so leaving it out for CompletelyRandom and Invalid is the
            // record's own choice.
            info.angleVariance = AngleInDegrees(AngleInDegrees::DegreesToRadians(45.0f));
        };
        TargetCentricEffectPointSpawnInfo info;
        fill(info);
        RecordingArchive archive;
        info.Write(archive);
        EXPECT_EQ(archive.Lines(), lines);
        ExpectRoundTrips<TargetCentricEffectPointSpawnInfo>(fill);
    }
}

TEST(BuffDefinitionKeys, TheFirstSpawnerRuleIsStoredOnlyWithAStackingLimit)
{
    // The lists of an empty buff, each reduced to its count of zero, in file order.
    const Keys lists = {"numInstantActions",  "numPeriodicActions",     "numOverTimeActions",
                        "numEntityModifiers", "numEntityBoolModifiers", "numFinishConditions"};
    // Covers both sides of the border: -1 and 0 leave the key out, 1 and 3 write it.
    for (const int32_t limit : {-1, 0, 1, 3}) {
        SCOPED_TRACE(limit);
        IBuffDef buff;
        buff.stackingLimit = limit;
        Keys expected = {"onReapplyDuplicateType", "buffStackingLimitType", "stackingLimit"};
        // The key comes straight after stackingLimit, the value it depends on, so a reader already
        // knows whether to expect it.
        if (limit > 0)
            expected.push_back("allowFirstSpawnerToStack");
        expected.insert(expected.end(), {"buffExclusivityForAIType", "isInterruptable", "isChannelling"});
        EXPECT_EQ(WrittenKeys(buff), Join({expected, lists}));
        ExpectRoundTrips<IBuffDef>([limit](IBuffDef& b) {
            b.stackingLimit = limit;
            // Set for all four limits. Where the limit isn't above 0 the value isn't written, and
            // the bytes still have to match after reading.
            b.allowFirstSpawnerToStack = true;
        });
    }
}

// Only the two action counts vary. The other lists get a fixed number of entries: one over-time
// action, one modifier, two bool modifiers and one finish condition. These stand after the actions
// in the file, which lets a test see whether reading stayed in step.
void FillBuff(IBuffDef& buff, int32_t instantCount, int32_t periodicCount)
{
    buff.onReapplyDuplicateType = OnReapplyDuplicateType::PrioritizeNewBuffs;
    buff.stackingLimitType = BuffStackingLimitType::PerPlayer;
    buff.stackingLimit = 2;
    buff.exclusivityForAIType = BuffExclusivityForAIType::NotExclusive;
    buff.isInterruptable = true;
    for (int32_t i = 0; i < instantCount; ++i)
        Fill(buff.instantActions.PushBack(), BuffInstantActionType::RestoreShieldPoints);
    for (int32_t i = 0; i < periodicCount; ++i) {
        // PushBack returns the new element, which is then filled in place.
        BuffPeriodicAction& periodic = buff.periodicActions.PushBack();
        periodic.actionCountType = ActionCountType::Finite;
        Fill(periodic.instantAction, BuffInstantActionType::DoDamage);
    }
    buff.overTimeActions.PushBack().actionType = BuffOverTimeActionType::EarnCredits;
    buff.entityModifiers.PushBack().modifierType = BuffEntityModifierType::WeaponRange;
    buff.entityModifiers[0].value = Levels(0.1f);
    buff.entityBoolModifiers.PushBack(BuffEntityBoolModifierType::PhaseOut);
    // The second entry is the one that the reading test looks up by index.
    buff.entityBoolModifiers.PushBack(BuffEntityBoolModifierType::DisableWeapons);
    buff.finishConditions.PushBack().conditionType = FinishConditionType::OwnerChanged;
}

TEST(BuffDefinitionReading, ActionsBeyondTheRunningRoomAreReadWholeAndReported)
{
    struct CountCase {
        int32_t instant;
        int32_t periodic;
        std::string reports;
    };
    // The running limits are 5 instant and 2 periodic actions. Exactly 5 and 2 give no report, one
    // more of either gives one, and with both exceeded the instant report comes first.
    for (const CountCase& test :
         {CountCase{5, 2, ""}, CountCase{6, 2, "Too many instant actions (6). Can only support 5\n"},
          CountCase{0, 3, "Too many periodic actions (3). Can only support 2\n"},
          CountCase{7, 4,
                    "Too many instant actions (7). Can only support 5\n"
                    "Too many periodic actions (4). Can only support 2\n"}}) {
        SCOPED_TRACE(test.reports);
        IBuffDef buff;
        FillBuff(buff, test.instant, test.periodic);
        RecordingArchive archive;
        buff.Write(archive);

        IBuffDef read;
        ReportCapture capture;
        read.Read(archive);
        // The surplus actions have to be read in full. If they were skipped, the lists behind them
        // would be read from the wrong place.
        EXPECT_TRUE(archive.AtEnd());
        EXPECT_EQ(capture.Text(), test.reports);
        // The surplus is also kept: seven stored actions give seven in memory, so code that runs
        // them must apply the limit itself.
        EXPECT_EQ(read.instantActions.Count(), test.instant);
        EXPECT_EQ(read.periodicActions.Count(), test.periodic);
        // An assertion and not an expectation, because the next line indexes the second entry.
        ASSERT_EQ(read.entityBoolModifiers.Count(), 2);
        EXPECT_EQ(read.entityBoolModifiers[1], BuffEntityBoolModifierType::DisableWeapons);
        ASSERT_EQ(read.finishConditions.Count(), 1);
        EXPECT_EQ(read.finishConditions[0].conditionType, FinishConditionType::OwnerChanged);
    }
}

TEST(BuffDefinitionReading, AListReadReplacesWhatTheDefinitionHeld)
{
    IBuffDef stored;
    FillBuff(stored, 0, 0);
    RecordingArchive archive;
    stored.Write(archive);

    IBuffDef read;
    // Gives the target three instant actions and one periodic one, so that leftovers would be seen
    // after reading.
    FillBuff(read, 3, 1);
    read.Read(archive);
    EXPECT_TRUE(archive.AtEnd());
    EXPECT_EQ(read.instantActions.Count(), 0);
    EXPECT_EQ(read.periodicActions.Count(), 0);
    // Both definitions held one over-time action. The count of 1 shows that the list was replaced,
    // since adding to it would give 2.
    EXPECT_EQ(read.overTimeActions.Count(), 1);
}

// The degrees a file gives come back to the bit, also where converting
// them to radians and back would not (16, 29, 64); memory holds radians.
TEST(BuffAngles, DegreesInTheFileRadiansInMemory)
{
    BuffInstantAction tilt;
    // For this type the angle is the last key written, which is what lets the loop reach it
    // through back().
    Fill(tilt, BuffInstantActionType::TiltUpVectorInTargetDirection);
    TargetCentricEffectPointSpawnInfo spawn;
    // RandomFromUp is the spawn type that stores an angle, again as its last key.
    spawn.spawnType = EffectPointSpawnType::RandomFromUp;
    // The casts give both records one type, so that a single loop can write and read them through
    // the base.
    for (Archivable* record : {static_cast<Archivable*>(&tilt), static_cast<Archivable*>(&spawn)}) {
        for (const float degrees : {0.0f, 30.0f, 45.0f, 90.0f, -90.0f, 180.0f, 360.0f, 22.5f, 16.0f, 29.0f, 64.0f,
                                    -256.0f, 0.5f}) {
            SCOPED_TRACE(degrees);
            RecordingArchive stored;
            record->Write(stored);
            // Replaces the stored angle with the degrees under test, so that the value read is
            // exactly the one in the file and hasn't come from radians first.
            stored.Entries().back().numbers[0] = degrees;
            record->Read(stored);
            const float radians = AngleInDegrees::DegreesToRadians(degrees);
            // Memory must hold what one direct conversion gives, compared without tolerance.
            EXPECT_EQ(record == &tilt ? tilt.angle.radians : spawn.angleVariance.radians, radians);

            // The second half goes through a real file: the record is written, read back into
            // itself and written once more to an archive that can be inspected.
            for (const Encoding encoding : kEncodings) {
                SCOPED_TRACE(TestKit::EncodingName(encoding));
                TestKit::ScratchFolder folder;
                ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("first"), *record, encoding));
                // Asserted like the writing above it, because after a failed read the record would
                // still hold the right angle and the check below would pass for nothing.
                ASSERT_TRUE(TestKit::ReadArchiveFile(folder.WideFile("first"), *record).closed);
                RecordingArchive written;
                record->Write(written);
                // Exact equality is the point here. A file that is loaded and saved again must not
                // drift, not even in the last bit.
                EXPECT_EQ(written.Entries().back().numbers[0], degrees);
            }
        }
    }
}

// Puts a zero byte after each character, which is little-endian UTF-16 for plain ASCII: "On"
// becomes four bytes. Other characters would come out wrong.
std::string Utf16(std::string_view ascii)
{
    std::string bytes;
    for (const char c : ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

TEST(BuffAngles, GoldenBytesHoldDegrees)
{
    BuffInstantAction tilt;
    tilt.actionType = BuffInstantActionType::TiltUpVectorInTargetDirection;
    // OnDelay adds a second float in front of the angle, so the order of trigger data and type
    // data is pinned too.
    tilt.triggerType = InstantActionTriggerType::OnDelay;
    tilt.delayTime = 2.0f;
    tilt.angle = AngleInDegrees(AngleInDegrees::DegreesToRadians(45.0f));
    TestKit::ScratchFolder folder;
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("tilt"), tilt, Encoding{true, false}));
    // The binary form has no labels: each enum is its name in UTF-16 behind a four-byte count of
    // characters, 29 and 7 here, and the floats follow bare. The strings with zero bytes are built
    // with an explicit length, since they would otherwise end at the first zero.
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("tilt")),
              "BIN\n" + std::string("\x1d\x00\x00\x00", 4) + Utf16("TiltUpVectorInTargetDirection") +
                  std::string("\x07\x00\x00\x00", 4) + Utf16("OnDelay") +
                  std::string("\x00\x00\x00\x40"   // delayTime 2.0
                              "\x00\x00\x34\x42",  // angleOffset 45.0
                              8));
}

TEST(BuffAngles, TheMineSpreadIsStoredAsItIs)
{
    BuffInstantAction mines;
    Fill(mines, BuffInstantActionType::CreateSpaceMine);
    // Written straight into the radians member. The mine type stores that number unconverted, so
    // the file shows 30, where the tilt type would write about 1719 degrees for the same value.
    mines.angle.radians = 30.0f;
    RecordingArchive archive;
    mines.Write(archive);
    const std::vector<std::string> lines = archive.Lines();
    // Looks for the whole line, label and value, wherever it stands among the other keys.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "angleVariance 30"), lines.end());
    BuffInstantAction read;
    read.Read(archive);
    // Reading doesn't convert either, so both directions have to change together if one does.
    EXPECT_EQ(read.angle.radians, 30.0f);
}

TEST(BuffValueQueries, InstantActionsAnswerTheTableTheirTypeFills)
{
    using T = BuffInstantActionType;
    using K = InstantActionValueKind;
    struct QueryCase {
        K kind;
        T type;
        float levelOne; // the value at level 1, or 0 when the type does not answer
    };
    // Fill gives each table a first value of its own; level 1 doubles it.
    const std::vector<QueryCase> table = {
        {K::Damage, T::DoDamage, 100.0f},
        {K::Damage, T::DoDamageToPlanet, 100.0f},
        {K::Damage, T::DoDamagePercOfCurrentHull, 0.0f},
        {K::HullDamagePerc, T::DoDamagePercOfCurrentHull, 100.0f},
        {K::HullDamagePerc, T::DoDamage, 0.0f},
        {K::DamageRetaliationPerc, T::RetaliateDamage, 0.2f},
        {K::PopulationKilled, T::DoDamageToPlanet, 10.0f},
        {K::PopulationKilled, T::AddPopulationToPlanet, 0.0f},
        {K::RemoveAntiMatterPerc, T::RemoveAntiMatterPerc, 80.0f},
        {K::RemoveAntiMatterPerc, T::RemoveAntiMatter, 0.0f},
        {K::RestoreAntiMatter, T::RestoreAntiMatter, 80.0f},
        {K::RemoveAntiMatter, T::RemoveAntiMatter, 80.0f},
        {K::StealAntiMatter, T::StealAntiMatterForFirstSpawner, 80.0f},
        {K::AntiMatterFromDamagePerc, T::ConvertDamageToAntiMatter, 0.6f},
        {K::RestoreHull, T::RestoreHullPoints, 200.0f},
        {K::RestoreHull, T::ConvertNearbyDebrisToHull, 0.0f},
        {K::RestoreShields, T::RestoreShieldPoints, 150.0f},
        {K::RetaliateBounty, T::RetaliateBounty, 300.0f},
        {K::RetaliateBounty, T::StealResources, 0.0f},
        {K::ResourceExtractors, T::SpawnResourceExtractors, 4.0f},
        {static_cast<K>(13), T::DoDamage, 0.0f},
        {static_cast<K>(-1), T::DoDamage, 0.0f},
    };
    // Related kinds don't answer for one another: a query for damage gives 0 for the type that
    // takes a percentage of the hull, and the other way round. Kinds 13 and -1 aren't known and
    // give 0 for any type tried here.
    for (const QueryCase& test : table) {
        SCOPED_TRACE(static_cast<int>(test.kind));
        BuffInstantAction action;
        Fill(action, test.type);
        // Compared with a small tolerance, since values such as 0.1 and 0.3 have no exact binary
        // form.
        EXPECT_FLOAT_EQ(GetInstantActionValueForLevel(1, test.kind, action), test.levelOne);
        // A level below 0 answers 0 even when the type matches the kind.
        EXPECT_EQ(GetInstantActionValueForLevel(-1, test.kind, action), 0.0f);
    }
}

TEST(BuffValueQueries, OverTimeActionsAnswerTheRateTheirTypeUses)
{
    using T = BuffOverTimeActionType;
    using K = OverTimeActionValueKind;
    // One action serves all the cases. The rates stay as they are and only the type changes, so a
    // rate that is present but belongs to another type must answer 0.
    BuffOverTimeAction action;
    // The first values run from 1 to 7, so an answer tells which table it came from.
    action.earnRate = Levels(1.0f);
    action.damageRate = Levels(2.0f);
    action.populationKillRate = Levels(3.0f);
    action.drainAntiMatterRate = Levels(4.0f);
    action.antiMatterRestoreRate = Levels(5.0f);
    action.shieldRestoreRate = Levels(6.0f);
    action.hullRestoreRate = Levels(7.0f);
    struct QueryCase {
        K kind;
        T type;
        float levelZero;
    };
    // Using a rate isn't enough for an answer. EarnResources uses earnRate but gives nothing for
    // EarnCredits, DoDamageToTarget doesn't count as Damage, and DrainAntiMatterAndDoDamage
    // answers for Damage but not for DrainAntiMatter. Unused and the unknown kind 12 answer 0.
    for (const QueryCase& test : {QueryCase{K::EarnCredits, T::EarnCredits, 1.0f},
                                  QueryCase{K::EarnCredits, T::EarnResources, 0.0f},
                                  QueryCase{K::Damage, T::DoDamage, 2.0f},
                                  QueryCase{K::Damage, T::DrainAntiMatterAndDoDamage, 2.0f},
                                  QueryCase{K::Damage, T::DoDamageToTarget, 0.0f},
                                  QueryCase{K::DamageToPlanet, T::DoDamageToPlanet, 2.0f},
                                  QueryCase{K::PercOfMaxDamageToPlanet, T::DoPercOfMaxDamageToPlanet, 2.0f},
                                  QueryCase{K::PercOfMaxPopulationKilled, T::DoPercOfMaxDamageToPlanet, 3.0f},
                                  QueryCase{K::PercOfMaxPopulationKilled, T::DoDamageToPlanet, 0.0f},
                                  QueryCase{K::DamageToTarget, T::DoDamageToTarget, 2.0f},
                                  QueryCase{K::DrainAntiMatter, T::DrainAntiMatter, 4.0f},
                                  QueryCase{K::DrainAntiMatter, T::DrainAntiMatterAndDoDamage, 0.0f},
                                  QueryCase{K::Unused, T::DoDamage, 0.0f},
                                  QueryCase{K::EarnResources, T::EarnResources, 1.0f},
                                  QueryCase{K::RestoreAntiMatter, T::RestoreAntiMatter, 5.0f},
                                  QueryCase{K::RestoreShields, T::RestoreShields, 6.0f},
                                  QueryCase{K::RestoreHull, T::RestoreHull, 7.0f},
                                  QueryCase{static_cast<K>(12), T::RestoreHull, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(test.kind));
        action.actionType = test.type;
        EXPECT_EQ(GetOverTimeActionValueForLevel(0, test.kind, action), test.levelZero);
        // Level 3 is one past the last, and answers 0 for matching types as well.
        EXPECT_EQ(GetOverTimeActionValueForLevel(3, test.kind, action), 0.0f);
    }
}

// The ability's own keys after its instant action, with one choice changed
// from a base case.
struct AbilityCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores, as GoogleTest asks.
    std::string name;
    // Runs after FillAbility and changes one choice.
    std::function<void(IAbilityDefinition&)> choose;
    // This list and the next two hold the keys that depend on the choices. AbilityKeys sets them
    // into the fixed ones.
    Keys levelSource;
    Keys autoCast;
    Keys useCost;
};

// The base case picks the choices that add no keys: FixedLevel0, Anytime, Any and Passive. Each
// case then changes one of them, and the extra keys can come only from that change. The data for
// the other choices is filled in as well, so that it is there to be written once a case calls for
// it.
void FillAbility(IAbilityDefinition& ability)
{
    // The ability starts with the keys of an instant action, and this trigger adds none to them.
    Fill(ability, BuffInstantActionType::ApplyBuffToTarget, InstantActionTriggerType::OnAbilityUsed);
    ability.needsToFaceTarget = true;
    ability.moveThruTarget = true;
    ability.isUltimateAbility = true;
    ability.maxNumLevels = 3;
    ability.levelSourceType = LevelSourceType::FixedLevel0;
    ability.baseSourceResearchSubject = EntityDefName(u"ResearchBase");
    ability.improveSourceResearchSubject = EntityDefName(u"ResearchImprove");
    ability.minExperienceLevelRequired = Levels(1.0f);
    ability.sourcePropertyType = StarBaseUpgradePropertyType::AbilityBLevel;
    ability.aiUseTime = AIUseTime::Anytime;
    ability.totalHullDamageThreshold = Levels(500.0f);
    ability.aiUseTargetCondition = AIUseTargetCondition::Any;
    ability.isAutoCastAvailable = true;
    ability.pickRandomPlanetToExploreForAutoCastTarget = true;
    ability.ignoreNonCombatShipsForAutoCastTarget = false;
    ability.damageTakenThreshold = 0.4f;
    ability.thresholdDistance = 2500.0f;
    ability.targetCountThreshold = Levels(3.0f);
    ability.targetHullDamageThreshold = Levels(200.0f);
    ability.targetShieldDamageThreshold = Levels(100.0f);
    ability.useCostType = UseCostType::Passive;
    // Costs, cooldown and acknowledgement stay out of the file while the cost type is Passive.
    ability.antiMatterCost = Levels(50.0f);
    ability.resourceCost = Price(100.0f, 50.0f, 25.0f);
    ability.cooldownTime = Levels(60.0f);
    ability.orderAcknowledgementType = OrderAcknowledgementType::ONATTACKORDERISSUED;
    ability.researchPrerequisites.entries.PushBack(ResearchPrerequisite{});
    ability.researchPrerequisites.entries[0].subject = EntityDefName(u"ResearchAbility");
    ability.researchPrerequisites.entries[0].level = 1;
    ability.nameStringID = u"IDS_ABILITY_NAME";
    ability.descStringID = u"IDS_ABILITY_DESC";
}

// Gives the full key list in file order. Each variable part follows the choice that governs it:
// the level source keys come after levelSourceType, the automatic cast keys after aiUseTime and
// the cost keys after useCostType.
Keys AbilityKeys(const AbilityCase& test)
{
    return Join({{"buffInstantActionType", "instantActionTriggerType", "buffType", "targetFilter", "range",
                  "effectInfo", "needsToFaceTarget", "canCollideWithTarget", "moveThruTarget", "isUltimateAbility",
                  "maxNumLevels", "levelSourceType"},
                 test.levelSource,
                 {"aiUseTime"},
                 test.autoCast,
                 {"isAutoCastAvailable", "isAutoCastOnByDefault", "pickRandomPlanetToExploreForAutoCastTarget",
                  "ignoreNonCombatShipsForAutoCastTarget", "onlyAutoCastWhenDamageTakenExceedsPerc", "useCostType"},
                 test.useCost,
                 {"researchPrerequisites", "nameStringID", "descStringID"}});
}

std::vector<AbilityCase> AbilityCases()
{
    std::vector<AbilityCase> cases;
    // Takes its arguments by value and moves them into the case, so callers can pass both shared
    // lists and temporaries.
    const auto add = [&cases](std::string name, std::function<void(IAbilityDefinition&)> choose, Keys levelSource,
                              Keys autoCast, Keys useCost) {
        cases.push_back(AbilityCase{std::move(name), std::move(choose), std::move(levelSource), std::move(autoCast),
                                    std::move(useCost)});
    };
    // What stands after aiUseTime when neither the use time nor the target condition adds a key.
    const Keys noTarget = {"aiUseTargetCondition"};
    using L = LevelSourceType;
    // ResearchWithBase stores two subjects and ResearchWithoutBase only the one for improvement.
    // FixedLevel0 and Invalid store nothing.
    for (const auto& [source, keys] : std::vector<std::pair<L, Keys>>{
             {L::Intrinsic, {"minExperienceLevelRequired"}},
             {L::FixedLevel0, {}},
             {L::ResearchWithBase, {"baseSourceResearchSubject", "improveSourceResearchSubject"}},
             {L::ResearchWithoutBase, {"improveSourceResearchSubject"}},
             {L::StarBaseUpgradeLevel, {"sourcePropertyType"}},
             {L::Invalid, {}}})
        add(std::string("Level") + ToUtf8(EnumName(source)), [source = source](auto& a) { a.levelSourceType = source; }, keys,
            noTarget, {});
    // Walks the whole enum and Invalid, so a new use time is tested at once, with the expectation
    // that it adds no key.
    for (int32_t number = -1; number < EnumCount<AIUseTime>(); ++number) {
        const auto time = static_cast<AIUseTime>(number);
        Keys keys;
        // Use times 15, 13 and 11 each bring one threshold. These are raw values, so inserting an
        // enumerator before them shifts what is expected here.
        if (number == 15)
            keys = {"thresholdDistance"};
        else if (number == 13)
            keys = {"onlyAutoCastWhenTotalHullDamageExceedsAmount"};
        else if (number == 11)
            keys = {"onlyAutoCastWhenTargetCountExceedsAmount"};
        // Added last because the use time's threshold comes before the target condition, whereas
        // the condition's own threshold follows it.
        keys.push_back("aiUseTargetCondition");
        // The prefix keeps the names apart: all four choices have an Invalid case, and GoogleTest
        // rejects duplicate names.
        add(std::string("Time") + ToUtf8(EnumName(time)), [time](auto& a) { a.aiUseTime = time; }, {}, keys, {});
    }
    for (int32_t number = -1; number < EnumCount<AIUseTargetCondition>(); ++number) {
        const auto condition = static_cast<AIUseTargetCondition>(number);
        Keys keys = {"aiUseTargetCondition"};
        // Condition 1 adds the hull threshold and condition 2 the shield one. The other conditions
        // need no number.
        if (number == 1)
            keys.push_back("onlyAutoCastWhenTargetHullDamageExceedsAmount");
        else if (number == 2)
            keys.push_back("onlyAutoCastWhenTargetShieldDamageExceedsAmount");
        add(std::string("Target") + ToUtf8(EnumName(condition)),
            [condition](auto& a) { a.aiUseTargetCondition = condition; }, {}, keys, {});
    }
    using U = UseCostType;
    // None saves the cost itself but still has a cooldown and an acknowledgement. Passive has
    // neither, since it writes nothing after the cost type, and Invalid does the same.
    for (const auto& [cost, keys] : std::vector<std::pair<U, Keys>>{
             {U::AntiMatter, {"antiMatterCost", "cooldownTime", "orderAcknowledgementType"}},
             {U::None, {"cooldownTime", "orderAcknowledgementType"}},
             {U::Passive, {}},
             {U::Resources, {"resourceCost", "cooldownTime", "orderAcknowledgementType"}},
             {U::Invalid, {}}})
        add(std::string("Cost") + ToUtf8(EnumName(cost)), [cost = cost](auto& a) { a.useCostType = cost; }, {}, noTarget,
            keys);
    return cases;
}

class AbilityDefinitionKeys : public testing::TestWithParam<AbilityCase> {};

TEST_P(AbilityDefinitionKeys, WritesWhatItsChoicesCallForAndRoundTrips)
{
    // No capture is needed, because GetParam is a static member of the fixture.
    const auto fill = [](IAbilityDefinition& a) {
        FillAbility(a);
        // Last, so that the case's choice isn't overwritten by the base case.
        GetParam().choose(a);
    };
    IAbilityDefinition ability;
    fill(ability);
    EXPECT_EQ(WrittenKeys(ability), AbilityKeys(GetParam()));
    ExpectRoundTrips<IAbilityDefinition>(fill);
}

// Passes the case's own name on, so that a failure names the choice and not just an index.
INSTANTIATE_TEST_SUITE_P(Choices, AbilityDefinitionKeys, testing::ValuesIn(AbilityCases()),
                         [](const testing::TestParamInfo<AbilityCase>& info) { return info.param.name; });

TEST(AbilityDefinitionReading, AnUnknownChoiceReadsNoneOfItsKeys)
{
    RecordingArchive archive;
    IAbilityDefinition stored;
    FillAbility(stored);
    // Chosen because it stores exactly one extra key, improveSourceResearchSubject, which the read
    // below must then leave alone.
    stored.levelSourceType = LevelSourceType::ResearchWithoutBase;
    stored.Write(archive);
    // The value is spoiled after writing, which leaves the extra key in the archive behind a level
    // source that no longer matches an enumerator.
    for (RecordingArchive::Entry& entry : archive.Entries()) {
        if (entry.label == u"levelSourceType")
            entry.text = u"Researched";
    }

    IAbilityDefinition read;
    ReportCapture capture;
    read.Read(archive);
    // An unknown name becomes Invalid, and Invalid calls for no keys. The stored subject therefore
    // isn't taken in, although it is in the file.
    EXPECT_EQ(read.levelSourceType, LevelSourceType::Invalid);
    EXPECT_FALSE(read.improveSourceResearchSubject.IsSet());
    // The subject now stands where aiUseTime is expected, and the archive doesn't count as read
    // cleanly.
    EXPECT_FALSE(archive.ReadCleanly());
    // Looks for this report among any others, since the entries out of step may cause reports of
    // their own.
    EXPECT_TRUE(capture.Contains("Failed to convert 'Researched' to an enum value.\n"));
}

TEST(AbilityEnumerations, EachStatusHasItsStringID)
{
    // Listed in the order of the enum's values, because the loop uses the status number as the
    // index.
    const char* const ids[] = {"CANUSE",
                               "ISPASSIVE",
                               "INVALIDLEVEL",
                               "DISABLEDBYBUFFS",
                               "NOTENOUGHANTIMATTER",
                               "NOTENOUGHRESOURCES",
                               "OWNERNOTBUILT",
                               "COOLDOWNNOTEXPIRED",
                               "RESEARCHPREREQUISITESNOTMET",
                               "ISSQUADNOTIN3DSPACE",
                               "MINEISNOTACTIVATED",
                               "MINELIMITREACHED"};
    for (int32_t status = 0; status < 12; ++status)
        EXPECT_EQ(ToUtf8(GetCanUseAbilityStatusStringID(static_cast<CanUseAbilityStatus>(status))),
                  std::string("IDS_CANUSEABILITYSTATUS_") + ids[status]);
    // The first number past the end and Invalid give null instead of a made-up id.
    EXPECT_EQ(GetCanUseAbilityStatusStringID(static_cast<CanUseAbilityStatus>(12)), nullptr);
    EXPECT_EQ(GetCanUseAbilityStatusStringID(CanUseAbilityStatus::Invalid), nullptr);
    // The two counts are pinned because the ability cases above name use times and conditions by
    // number.
    EXPECT_EQ(EnumCount<AIUseTime>(), 16);
    EXPECT_EQ(EnumName(AIUseTime::OnlyWhenMovingThresholdDistance), u"OnlyWhenMovingThresholdDistance");
    EXPECT_EQ(EnumCount<AIUseTargetCondition>(), 7);
    EXPECT_EQ(EnumName(AIUseTargetCondition::HasAbilityInCooldown), u"HasAbilityInCooldown");
}

TEST(AbilityNamesRecord, FiveSlotsEachUnderItsOwnLabel)
{
    AbilityNames names;
    names.names[0] = EntityDefName(u"AbilityRepair");
    names.names[3] = EntityDefName(u"AbilityMines");
    RecordingArchive archive;
    names.Write(archive);
    // Unset slots are written too, as a label with an empty text. A slot's place is thus fixed by
    // its index, and setting slots 0 and 3 doesn't pull them together.
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"ability:0 AbilityRepair", "ability:1 ", "ability:2 ",
                                                         "ability:3 AbilityMines", "ability:4 "}));
    // The text "Invalid" must read as an unset name, just like an empty one, and not as an ability
    // of that name.
    archive.Entries()[1].text = u"Invalid";

    AbilityNames read;
    // A name left over from before, which the empty fifth entry has to clear.
    read.names[4] = EntityDefName(u"Stale");
    read.Read(archive);
    EXPECT_TRUE(archive.AtEnd());
    EXPECT_EQ(read.Span()[0].View(), u"AbilityRepair");
    EXPECT_FALSE(read.Span()[1].IsSet());
    EXPECT_EQ(read.Span()[3].View(), u"AbilityMines");
    EXPECT_FALSE(read.Span()[4].IsSet());
    ExpectRoundTrips<AbilityNames>([](AbilityNames& n) { n.names[2] = EntityDefName(u"AbilityCloak"); });
}

TEST(PlanetBonusDefinitionRecord, EveryBonusTypeIsStoredZerosIncluded)
{
    IPlanetBonusDefinition bonus;
    bonus.minUpgradeLevelNeeded = 1;
    bonus.maxUpgradeLevelNeeded = 3;
    bonus.nameStringID = u"IDS_PLANETBONUS_NAME";
    // Bonuses are addressed by their enum value, not added to a list, so a type that isn't set
    // stays at 0.
    bonus.floatBonuses[static_cast<int32_t>(PlanetBonusFloatType::AdditivePopulation)] = 25.0f;
    bonus.floatBonuses[static_cast<int32_t>(PlanetBonusFloatType::PopulationGrowthPerc)] = 0.5f;
    bonus.intBonuses[static_cast<int32_t>(PlanetBonusIntType::SpacePonies)] = 1;
    RecordingArchive archive;
    bonus.Write(archive);
    // All fifteen float bonuses and both int bonuses are written with their names in the label,
    // whether or not they are zero. The unset description is an empty text after its label.
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"minUpgradeLevelNeeded 1",
                                                         "maxUpgradeLevelNeeded 3",
                                                         "nameStringID IDS_PLANETBONUS_NAME",
                                                         "descStringID ",
                                                         "floatBonus:AdditiveCultureSpreadPerc 0",
                                                         "floatBonus:AdditivePopulation 25",
                                                         "floatBonus:AdditivePlanetHealth 0",
                                                         "floatBonus:AdditiveSlotsCivilian 0",
                                                         "floatBonus:AdditiveSlotsTactical 0",
                                                         "floatBonus:AdditiveTaxIncome 0",
                                                         "floatBonus:AdditiveTradeIncomePerc 0",
                                                         "floatBonus:MetalIncomePerc 0",
                                                         "floatBonus:CrystalIncomePerc 0",
                                                         "floatBonus:GravityWellRadiusPerc 0",
                                                         "floatBonus:ModuleBuildCostPerc 0",
                                                         "floatBonus:ModuleBuildRatePerc 0",
                                                         "floatBonus:PlanetUpgradeBuildCostPerc 0",
                                                         "floatBonus:PlanetUpgradeBuildRatePerc 0",
                                                         "floatBonus:PopulationGrowthPerc 0.5",
                                                         "intBonus:ModuleConstructors 0",
                                                         "intBonus:SpacePonies 1"}));
    EXPECT_EQ(bonus.GetFloatBonus(PlanetBonusFloatType::AdditivePopulation), 25.0f);
    // Types outside the arrays answer 0, so a query for Invalid reads like a bonus that isn't
    // there. The int query with 2, one past the last type, does the same.
    EXPECT_EQ(bonus.GetFloatBonus(PlanetBonusFloatType::Invalid), 0.0f);
    EXPECT_EQ(bonus.GetIntBonus(PlanetBonusIntType::SpacePonies), 1);
    EXPECT_EQ(bonus.GetIntBonus(static_cast<PlanetBonusIntType>(2)), 0);
    ExpectRoundTrips<IPlanetBonusDefinition>([](IPlanetBonusDefinition& b) {
        // A negative bonus at index 9, the tenth in the list above, checks that the sign and the
        // position survive in both encodings.
        b.floatBonuses[9] = -0.25f;
        b.intBonuses[0] = 2;
    });
}

} // namespace
} // namespace Tarv
