// The definition parts of movement, presentation and combat, each alone:
// the keys each writes (conditional keys exactly where the values before
// them call for them) and a round trip through each encoding; then the
// limits of their lists, the names they check while reading, and what the
// weapon owner derives from its weapons.

#include "archive/ArchiveTesting.h"
#include "facets/DefinitionRecordCases.h"
#include "facets/StarBaseLevelRequirements.h"
#include "facets/combat/IDamageDefinition.h"
#include "facets/combat/IShieldDefinition.h"
#include "facets/combat/IWeaponOwnerDefinition.h"
#include "facets/movement/IRigidBodyDefinition.h"
#include "facets/movement/IShipPhysicsDefinition.h"
#include "facets/orders/IFleetMemberDefinition.h"
#include "facets/orders/IFormationMemberDefinition.h"
#include "facets/presentation/IChangeMeshDef.h"
#include "facets/presentation/IRenderDefinition.h"
#include "facets/presentation/IUnitSoundDefinition.h"
#include "facets/presentation/IUserInterfaceDef.h"
#include "facets/spawned/CargoShipControllerDef.h"
#include "facets/spawned/ICannonShellDef.h"
#include "facets/spawned/ICargoShipDef.h"
#include "facets/spawned/IDebrisDef.h"
#include "facets/spawned/IEntryVehicleDefinition.h"
#include "facets/spawned/ISpaceMineDef.h"
#include "media/sound/SoundDataPool.h"
#include "media/sound/SoundSystem.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

using TestKit::Case;
using TestKit::DefinitionRecord;
using TestKit::Join;
using TestKit::RecordCase;
using TestKit::RecordingArchive;
using TestKit::ReportCapture;

// Turns the degrees that a file holds into the radians that the definitions keep. A field set to
// Degrees(45.0f) therefore appears as 45 in the golden lines.
float Degrees(float degrees)
{
    return AngleInDegrees::DegreesToRadians(degrees);
}

// A weapon whose volleys deal `damage` in the banks named, with the cooldown.
IWeaponDefinition Weapon(std::vector<WeaponBank> banks, float damage, float cooldown,
                         AttackType attackType = AttackType::ANTIMEDIUM)
{
    IWeaponDefinition weapon;
    // The value of a bank is its index in damagePerBank: FRONT 0, BACK 1, LEFT 2, RIGHT 3. Banks
    // that are not named keep their starting value of 0, and an empty list gives a weapon that
    // deals no damage.
    for (const WeaponBank bank : banks)
        weapon.damagePerBank[static_cast<int32_t>(bank)] = damage;
    weapon.preBuffCooldownTime = cooldown;
    // The attack type is ANTIMEDIUM unless the caller says otherwise, and kWeaponHead counts on
    // that.
    weapon.damageEnums.attackType = attackType;
    return weapon;
}

// What a weapon of Weapon({}, 0, 0) writes before and after its keys.
const std::vector<std::string> kWeaponHead = {
    "WeaponType Invalid", "damageEnums {",  "AttackType ANTIMEDIUM", "DamageAffectType Invalid",
    "DamageApplyType Invalid", "DamageType Invalid", "WeaponClassType Invalid", "}"};
// Effects of type Invalid end after the shield sounds, with no keys for beam, missile or
// projectile. The last two braces close hitShieldsEffectSounds and then WeaponEffects itself.
const std::vector<std::string> kWeaponTail = {
    "WeaponEffects {", "weaponType Invalid", "burstCount 0", "burstDelay 0", "muzzleEffectName ",
    "muzzleSoundMinRespawnTime 0", "muzzleSounds {", "soundCount 0", "}", "hitEffectName ",
    "hitHullEffectSounds {", "soundCount 0", "}", "hitShieldsEffectSounds {", "soundCount 0", "}", "}"};

// Puts the two parts that vary between fixed ones: the damage of each bank after the damage enums,
// the constraint and its conditional keys after the duration. The weapon must have a cooldown of
// 2, since that number is fixed here, and must otherwise be left at the defaults.
std::vector<std::string> WeaponLines(std::vector<std::string> perBank, std::vector<std::string> constraint)
{
    return Join({kWeaponHead,
                 perBank,
                 {"Range 0", "PreBuffCooldownTime 2", "CanFireAtFighter 0", "SynchronizedTargeting 0",
                  "PointStaggerDelay 0", "TravelSpeed 0", "Duration 0"},
                 constraint,
                 kWeaponTail});
}

// All four banks write a key even at 0, and the bank's name is part of that key.
const std::vector<std::string> kNoBankDamage = {"DamagePerBank:FRONT 0", "DamagePerBank:BACK 0",
                                                "DamagePerBank:LEFT 0", "DamagePerBank:RIGHT 0"};
// These counts are the ones Owner sets. BACK is not set there and still writes its 0.
const std::vector<std::string> kOwnerTail = {"TargetCountPerBank:FRONT 1", "TargetCountPerBank:BACK 0",
                                             "TargetCountPerBank:LEFT 2", "TargetCountPerBank:RIGHT 2",
                                             "canOnlyTargetStructures 0"};

// An owner of one weapon that deals 10 in the banks named.
IWeaponOwnerDefinition Owner(std::vector<WeaponBank> banks, FiringAlignmentType alignment)
{
    IWeaponOwnerDefinition owner;
    // 10 damage every 2 seconds gives 5 per second in each bank named. The cooldown has to be the
    // 2 that WeaponLines expects.
    owner.weapons.PushBack(Weapon(std::move(banks), 10.0f, 2.0f));
    // The alignment is stored just as it is given. What the owner derives from its weapons shows
    // only when it is written or read, so a case can start from a value that no read would
    // produce.
    owner.firingAlignmentType = alignment;
    // Indexed by bank like the damage: 0 is FRONT, 2 is LEFT and 3 is RIGHT.
    owner.targetCountPerBank[0] = 1;
    owner.targetCountPerBank[2] = 2;
    owner.targetCountPerBank[3] = 2;
    return owner;
}

// The lines of an owner made by Owner, whose one weapon has no fire constraint and so writes just
// "fireConstraintType Invalid". The alignment is passed as a list because TiltForward adds a
// second line with its angle.
std::vector<std::string> OwnerLines(std::vector<std::string> bankDamage, std::vector<std::string> alignment)
{
    return Join({{"NumWeapons 1", "Weapon {"},
                 WeaponLines(std::move(bankDamage), {"fireConstraintType Invalid"}),
                 {"}", "m_weaponIndexForRange 0"},
                 alignment,
                 kOwnerTail});
}

// For weapons that fire forward only. FRONT is then the best bank, and an alignment of Default or
// BroadSide is written as it stands.
const std::vector<std::string> kFrontDamage = {"DamagePerBank:FRONT 10", "DamagePerBank:BACK 0",
                                               "DamagePerBank:LEFT 0", "DamagePerBank:RIGHT 0"};
// Front and both sides deal the same 10, as the tilting owner is set up.
const std::vector<std::string> kSideDamage = {"DamagePerBank:FRONT 10", "DamagePerBank:BACK 0",
                                              "DamagePerBank:LEFT 10", "DamagePerBank:RIGHT 10"};

// Fills in both kinds of condition whatever the criteria are, so the cases show that criteriaType
// alone decides what is written. Research writes only the prerequisites, StarBaseUpgradeLevel only
// the level requirements, and None and Invalid neither.
MeshNameInfo<10> MeshChoice(MeshCriteriaType criteria, std::u16string_view mesh)
{
    MeshNameInfo<10> choice;
    choice.criteriaType = criteria;
    choice.meshName = mesh;
    // An entry with default values is added first and then filled in place; index 0 exists only
    // after this push.
    choice.prerequisites.entries.PushBack(ResearchPrerequisite{});
    choice.prerequisites.entries[0].subject = EntityDefName(u"ResearchHull");
    choice.prerequisites.entries[0].level = 2;
    choice.levelRequirements.requirements.PushBack({});
    choice.levelRequirements.requirements[0].upgradePropertyType = StarBaseUpgradePropertyType::CultureMeshLevel;
    choice.levelRequirements.requirements[0].upgradeLevel = 3;
    return choice;
}

// The prerequisites form a record of their own inside the mesh choice, so there are two closing
// braces: one for the entry and one for the record around it.
const std::vector<std::string> kPrerequisiteLines = {"prerequisites {", "NumResearchPrerequisites 1",
                                                     "ResearchPrerequisite {", "Subject ResearchHull", "Level 2",
                                                     "}", "}"};
// The counterpart for star base levels, with the property and level 3 that MeshChoice sets.
const std::vector<std::string> kLevelLines = {"levelRequirements {", "levelRequirementCount 1",
                                              "levelRequirement {", "upgradePropertyType CultureMeshLevel",
                                              "upgradeLevel 3", "}", "}"};

// The second table of the DefinitionRecord suite, built in the same way as RecordCases. Where a
// key is conditional, some case sets its value without meeting the condition, and its lines show
// that the key stays out.
std::vector<RecordCase> PartCases()
{
    return {
        Case<IRigidBodyDefinition>("RigidBody", [](auto& d) { d.mass = 12.5f; }, {"mass 12.5"}),
        Case<IShipPhysicsDefinition>("ShipPhysics",
                                     [](IShipPhysicsDefinition& d) {
                                         // The speed is set first but written sixth, after the
                                         // accelerations and decelerations. The record's own order
                                         // counts, not the order of these lines.
                                         d.maxSpeedLinear = 900.0f;
                                         d.maxAccelerationLinear = 300.0f;
                                         d.maxAccelerationStrafe = 75.0f;
                                         d.maxDecelerationLinear = 450.0f;
                                         // The four angles are set in radians, while the lines
                                         // show 45, 90, 15 and 30, so writing has to turn them
                                         // back into degrees.
                                         d.maxAccelerationAngular.radians = Degrees(45.0f);
                                         d.maxDecelerationAngular.radians = Degrees(90.0f);
                                         d.maxRollRate.radians = Degrees(15.0f);
                                         d.maxRollAngle.radians = Degrees(30.0f);
                                     },
                                     {"maxAccelerationLinear 300", "maxAccelerationStrafe 75",
                                      "maxDecelerationLinear 450", "maxAccelerationAngular 45",
                                      "maxDecelerationAngular 90", "maxSpeedLinear 900", "maxRollRate 15",
                                      "maxRollAngle 30"}),
        Case<IFleetMemberDefinition>("FleetMemberJoinsByDefault", {}, {"autoJoinFleetDefault 1"}),
        Case<IFormationMemberDefinition>("FormationMember", [](auto& d) { d.formationRank = 2; },
                                         {"formationRank 2"}),
        Case<IDamageDefinition>("DamageWithoutNamedDebris",
                                [](IDamageDefinition& d) {
                                    // No debris mesh is named here, only counted as 0. Reading
                                    // looks up each name and reports those it can't find, which
                                    // has its own test below.
                                    d.numRandomDebrisLarge = 3;
                                    d.numRandomDebrisSmall = 12;
                                    d.armorType = ArmorType::Heavy;
                                },
                                {"numRandomDebrisLarge 3", "numRandomDebrisSmall 12", "numSpecificDebris 0",
                                 "armorType Heavy"}),
        Case<IShieldDefinition>("ShieldRenderedByDefault", [](auto& d) { d.shieldMeshName = u"Shield_Dome"; },
                                {"ShieldMeshName Shield_Dome", "renderShield 1"}),
        Case<IWeaponDefinition>("WeaponThatCanAlwaysFire",
                                [](IWeaponDefinition& d) {
                                    d = Weapon({}, 0.0f, 2.0f);
                                    d.fireConstraintType = FireConstraintType::CanAlwaysFire;
                                    // The level is set to 4 but must not appear in the lines:
                                    // CanAlwaysFire has no further condition to write.
                                    d.requiredStarBaseWeaponLevel = 4;
                                },
                                WeaponLines(kNoBankDamage, {"fireConstraintType CanAlwaysFire"})),
        Case<IWeaponDefinition>("WeaponWaitingForResearch",
                                [](IWeaponDefinition& d) {
                                    // The two sides deal 12.5 and the other banks stay at 0, so
                                    // damage that went to a wrong bank would show.
                                    d = Weapon({WeaponBank::LEFT, WeaponBank::RIGHT}, 12.5f, 2.0f);
                                    d.fireConstraintType = FireConstraintType::Research;
                                    d.researchPrerequisites.entries.PushBack(ResearchPrerequisite{});
                                    d.researchPrerequisites.entries[0].subject = EntityDefName(u"ResearchIon");
                                    d.researchPrerequisites.entries[0].level = 1;
                                    // Left out again. Research brings the prerequisites block with
                                    // it, but not the star base level.
                                    d.requiredStarBaseWeaponLevel = 4;
                                },
                                WeaponLines({"DamagePerBank:FRONT 0", "DamagePerBank:BACK 0",
                                             "DamagePerBank:LEFT 12.5", "DamagePerBank:RIGHT 12.5"},
                                            {"fireConstraintType Research", "researchPrerequisites {",
                                             "NumResearchPrerequisites 1", "ResearchPrerequisite {",
                                             "Subject ResearchIon", "Level 1", "}", "}"})),
        Case<IWeaponDefinition>("WeaponWaitingForStarBaseLevel",
                                [](IWeaponDefinition& d) {
                                    d = Weapon({}, 0.0f, 2.0f);
                                    d.fireConstraintType = FireConstraintType::StarBaseUpgradeLevel;
                                    // The one constraint that writes the level, and no
                                    // prerequisites block goes with it.
                                    d.requiredStarBaseWeaponLevel = 4;
                                },
                                WeaponLines(kNoBankDamage, {"fireConstraintType StarBaseUpgradeLevel",
                                                            "requiredStarBaseWeaponLevel 4"})),
        Case<IWeaponOwnerDefinition>("WeaponOwnerFacingFront",
                                     [](auto& d) { d = Owner({WeaponBank::FRONT}, FiringAlignmentType::Default); },
                                     OwnerLines(kFrontDamage, {"firingAlignmentType Default"})),
        Case<IWeaponOwnerDefinition>(
            "WeaponOwnerWithADerivedBroadside",
            [](auto& d) {
                // With 10 in all three banks FRONT would be the best, because a tie keeps the
                // first bank, and BroadSide would be written as it is.
                d = Owner({WeaponBank::FRONT, WeaponBank::LEFT, WeaponBank::RIGHT}, FiringAlignmentType::BroadSide);
                // Lowers FRONT to 5 per 2 seconds, or 2.5 per second, against 5 on each side. LEFT
                // is now the best bank, so BroadSide is written as Default. Reading gives
                // BroadSide again from the weapons, which is why the round trip still ends with
                // the same bytes.
                d.weapons[0].damagePerBank[0] = 5.0f;
            },
            OwnerLines({"DamagePerBank:FRONT 5", "DamagePerBank:BACK 0", "DamagePerBank:LEFT 10",
                        "DamagePerBank:RIGHT 10"},
                       {"firingAlignmentType Default"})),
        Case<IWeaponOwnerDefinition>(
            "WeaponOwnerWithAStoredBroadside",
            [](auto& d) { d = Owner({WeaponBank::FRONT}, FiringAlignmentType::BroadSide); },
            OwnerLines(kFrontDamage, {"firingAlignmentType BroadSide"})),
        Case<IWeaponOwnerDefinition>("WeaponOwnerTiltingForward",
                                     [](IWeaponOwnerDefinition& d) {
                                         d = Owner({WeaponBank::FRONT, WeaponBank::LEFT, WeaponBank::RIGHT},
                                                   FiringAlignmentType::TiltForward);
                                         // TiltForward is the alignment that writes an angle; the
                                         // owners set to Default or BroadSide have no
                                         // firingTiltAngle line. 30 degrees are set here in
                                         // radians.
                                         d.firingTiltAngle.radians = Degrees(30.0f);
                                     },
                                     OwnerLines(kSideDamage, {"firingAlignmentType TiltForward",
                                                              "firingTiltAngle 30"})),
        Case<IRenderDefinition>("Render",
                                [](IRenderDefinition& d) {
                                    d.minShadow = 0.25f;
                                    d.maxShadow = 0.75f;
                                },
                                {"minShadow 0.25", "maxShadow 0.75"}),
        Case<IUserInterfaceDef>("UserInterface", [](auto& d) { d.minZoomDistanceMult = 2.5f; },
                                {"minZoomDistanceMult 2.5"}),
        Case<IUnitSoundDefinition>("UnitSoundsWithoutSounds", {},
                                   {"NumSoundsFor:ONATTACKORDERISSUED 0", "NumSoundsFor:ONCREATION 0",
                                    "NumSoundsFor:ONGENERALORDERISSUED 0", "NumSoundsFor:ONSELECTED 0",
                                    "NumSoundsFor:ONSTARTPHASEJUMP 0"}),
        Case<ICannonShellDef>("CannonShell",
                              [](ICannonShellDef& d) {
                                  d.acceleration = 1200.0f;
                                  d.startingSpeed = 250.0f;
                                  d.maxSpeed = 4000.0f;
                                  d.buffToApplyOnImpact = EntityDefName(u"BuffShellImpact");
                                  d.planetImpactEffectName.name = u"ShellImpact";
                                  // The sounds form a block with a count of their own between the
                                  // effect name and the camera shake values.
                                  d.planetImpactSounds.PushBack(SoundID(u"Impact0"));
                                  d.planetImpactCameraShakeMaxSize = 1500.0f;
                                  d.planetImpactCameraShakeStrength = 4.5f;
                                  d.planetImpactCameraShakeDuration = 1.25f;
                                  d.meshName = u"Shell";
                                  d.mainViewIcon.name = u"ShellIcon";
                                  d.picture.name = u"ShellPicture";
                                  d.nameStringID = u"IDS_SHELL_NAME";
                                  d.descStringID = u"IDS_SHELL_DESC";
                                  // A flag is written as a number, so true gives "renderMesh 1".
                                  d.renderMesh = true;
                              },
                              {"acceleration 1200", "startingSpeed 250", "maxSpeed 4000",
                               "buffToApplyOnImpact BuffShellImpact", "planetImpactEffectName ShellImpact",
                               "planetImpactSounds {", "soundCount 1", "sound Impact0", "}",
                               "planetImpactCameraShakeMaxSize 1500", "planetImpactCameraShakeStrength 4.5",
                               "planetImpactCameraShakeDuration 1.25", "meshName Shell", "mainViewIcon ShellIcon",
                               "picture ShellPicture", "nameStringID IDS_SHELL_NAME", "descStringID IDS_SHELL_DESC",
                               "renderMesh 1"}),
        Case<IEntryVehicleDefinition>("EntryVehicle",
                                      [](IEntryVehicleDefinition& d) {
                                          // This effect name is a plain string, while the one for
                                          // the surface impact sits in a reference. In the file
                                          // both are just the name after the key.
                                          d.atmosphereEntryEffectName = u"Entry";
                                          d.hasSurfaceImpactEffect = true;
                                          d.surfaceImpactEffectName.name = u"Impact";
                                          d.surfaceImpactSoundID.name = u"ImpactSound";
                                          d.launchSoundID.name = u"LaunchSound";
                                      },
                                      {"AtmosphereEntryEffectName Entry", "HasSurfaceImpactEffect 1",
                                       "SurfaceImpactEffectName Impact", "SurfaceImpactSoundID ImpactSound",
                                       "LaunchSoundID LaunchSound"}),
        Case<IDebrisDef>("Debris",
                         [](IDebrisDef& d) {
                             // The seven numbers all differ and are exact as floats, so swapped
                             // keys show and neither encoding has to round.
                             d.averageLifetime = 20.0f;
                             d.lifetimeVariancePerc = 0.25f;
                             d.minLinearSpeed = 15.0f;
                             d.maxLinearSpeed = 60.0f;
                             d.minAngularSpeed = 0.5f;
                             d.maxAngularSpeed = 1.5f;
                             d.dragRate = 0.125f;
                         },
                         {"averageLifetime 20", "lifetimeVariancePerc 0.25", "minLinearSpeed 15", "maxLinearSpeed 60",
                          "minAngularSpeed 0.5", "maxAngularSpeed 1.5", "dragRate 0.125"}),
        Case<ISpaceMineDef>("SpaceMine",
                            [](ISpaceMineDef& d) {
                                d.spawnActivationDelay = 5.0f;
                                d.targetStartFollowRange = 2000.0f;
                                d.targetMaxFollowRange = 3000.0f;
                                d.nameStringID = u"IDS_MINE_NAME";
                                // A price inside a record becomes a block with all three
                                // resources; the crystal of 0 is written like the others.
                                d.scuttleValue = Price(100.0f, 25.0f, 0.0f);
                                d.baseScuttleTime = 10.0f;
                            },
                            {"spawnActivationDelay 5", "targetStartFollowRange 2000", "targetMaxFollowRange 3000",
                             "nameStringID IDS_MINE_NAME", "scuttleValue {", "credits 100", "metal 25", "crystal 0",
                             "}", "baseScuttleTime 10"}),
        Case<ICargoShipDef>("CargoShipIsNoneByDefault", {}, {"cargoType Invalid", "maxCargoCapacity 0"}),
        Case<ICargoShipDef>("CargoShip",
                            [](ICargoShipDef& d) {
                                d.cargoType = CargoType::RefineryResources;
                                d.maxCargoCapacity = 40.0f;
                            },
                            {"cargoType RefineryResources", "maxCargoCapacity 40"}),
        Case<CargoShipControllerDef>("CargoShipController",
                                     [](CargoShipControllerDef& d) {
                                         d.cargoShipType = EntityDefName(u"FrigateTrader");
                                         d.maxCargoShipCount = 3;
                                         d.cargoShipRespawnTime = 45.0f;
                                     },
                                     {"cargoShipType FrigateTrader", "maxCargoShipCount 3",
                                      "cargoShipRespawnTime 45"}),
        Case<MeshNameInfo<10>>("MeshChoiceByResearch",
                               [](auto& d) { d = MeshChoice(MeshCriteriaType::Research, u"ShipB"); },
                               Join({{"meshName ShipB", "criteriaType Research"}, kPrerequisiteLines})),
        Case<MeshNameInfo<10>>("MeshChoiceByStarBaseLevel",
                               [](auto& d) { d = MeshChoice(MeshCriteriaType::StarBaseUpgradeLevel, u"BaseC"); },
                               Join({{"meshName BaseC", "criteriaType StarBaseUpgradeLevel"}, kLevelLines})),
        Case<MeshNameInfo<10>>("MeshChoiceAlways",
                               [](auto& d) { d = MeshChoice(MeshCriteriaType::None, u"ShipA"); },
                               {"meshName ShipA", "criteriaType None"}),
        Case<MeshNameInfo<10>>("MeshChoiceNever",
                               [](auto& d) { d = MeshChoice(MeshCriteriaType::Invalid, u"ShipZ"); },
                               {"meshName ShipZ", "criteriaType Invalid"}),
        Case<IChangeMeshDef<25>>("ChangeMesh",
                                 [](IChangeMeshDef<25>& d) {
                                     // The number in MeshNameInfo has to be the same as in
                                     // IChangeMeshDef, since the list holds that very type.
                                     d.meshNameInfos.PushBack(MeshNameInfo<25>{});
                                     // With None no condition follows, so the first entry closes
                                     // right after its criteriaType.
                                     d.meshNameInfos[0].criteriaType = MeshCriteriaType::None;
                                     d.meshNameInfos[0].meshName = u"BaseA";
                                     d.meshNameInfos.PushBack(MeshNameInfo<25>{});
                                     // Without any requirement the criteria still bring their
                                     // block, which then holds only "levelRequirementCount 0".
                                     d.meshNameInfos[1].criteriaType = MeshCriteriaType::StarBaseUpgradeLevel;
                                     d.meshNameInfos[1].meshName = u"BaseB";
                                     d.meshNameIncreasedEffectName.name = u"MeshUp";
                                     d.meshNameDecreasedEffectName.name = u"MeshDown";
                                 },
                                 {"MeshNameInfoCount 2", "MeshNameInfo {", "meshName BaseA", "criteriaType None", "}",
                                  "MeshNameInfo {", "meshName BaseB", "criteriaType StarBaseUpgradeLevel",
                                  "levelRequirements {", "levelRequirementCount 0", "}", "}",
                                  "meshNameIncreasedEffectName MeshUp", "meshNameDecreasedEffectName MeshDown"}),
    };
}

// This file has no TEST_P of its own. The cases run through the two bodies in
// DefinitionRecordsTest.cpp, so both files must be linked into the same test program. The prefix
// keeps these tests apart from those of the Records table.
INSTANTIATE_TEST_SUITE_P(MovementCombatParts, DefinitionRecord, testing::ValuesIn(PartCases()),
                         TestKit::RecordCaseName);

// Spells out the report of an overfull list, first the count asked for and then the room there is:
// "4 requested but only 3 allowed" for the weapons. The result is a narrow string that is compared
// with Text directly but needs Wide to be compared with an entry of Messages.
std::string CapacityReport(const std::string& label, int32_t count, int32_t capacity)
{
    return label + " exceeds the maximum allowed. " + std::to_string(count) + " requested but only " +
           std::to_string(capacity) + " allowed. If a larger number is needed bug a programmer!\n";
}

// Writes count items with `item`, then the key that follows the list.
template <class Item>
void WriteList(RecordingArchive& archive, std::u16string_view countLabel, int32_t count, Item item)
{
    // The count goes in front because a reader needs it before the items. A count of 0 writes
    // nothing else, which serves for the events without sounds.
    archive.WriteInt(countLabel, count);
    for (int32_t i = 0; i < count; ++i)
        item(archive, i);
}

// Writes Name0, Name1 and so on, so a test can tell from the number which entries were kept.
void WriteName(RecordingArchive& archive, std::u16string_view label, int32_t i)
{
    const std::u16string name = u"Name" + TestKit::Wide(std::to_string(i));
    archive.WriteString(label, name.c_str(), 256);
}

// Golden bytes: the engine limits as the file holds them, the angular ones
// in degrees, and the text of the same values.
TEST(MovementCombatPartBytes, ShipPhysicsInBothEncodings)
{
    // The values come in through a read and are not set directly, so the angles pass through both
    // conversions, from degrees to radians here and back to degrees in the files.
    RecordingArchive source;
    for (const auto& [label, value] :
         std::vector<std::pair<std::u16string, float>>{{u"maxAccelerationLinear", 2.0f},
                                                       {u"maxAccelerationStrafe", 0.5f},
                                                       {u"maxDecelerationLinear", -1.0f},
                                                       {u"maxAccelerationAngular", 64.0f},
                                                       {u"maxDecelerationAngular", 90.0f},
                                                       {u"maxSpeedLinear", 4.0f},
                                                       {u"maxRollRate", 0.0f},
                                                       {u"maxRollAngle", 30.0f}})
        source.WriteFloat(label, value);
    IShipPhysicsDefinition physics;
    physics.Read(source);
    // 64 degrees times pi / 180 is 1.1170107. The comparison is exact, so the conversion has to
    // give this very float.
    EXPECT_EQ(physics.maxAccelerationAngular.radians, 1.1170107f);
    EXPECT_EQ(physics.maxRollAngle.radians, 0.5235988f);

    TestKit::ScratchFolder folder;
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("bin"), physics, TestKit::Encoding{true, false}));
    // 4 bytes of header and eight floats of 4 bytes make 36. The 64, 90 and 30 stand here as exact
    // floats: if the way back to degrees were off in the last bit, these bytes would differ.
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("bin")), std::string("BIN\n"
                                                                       "\x00\x00\x00\x40" // maxAccelerationLinear 2
                                                                       "\x00\x00\x00\x3f" // maxAccelerationStrafe 0.5
                                                                       "\x00\x00\x80\xbf" // maxDecelerationLinear -1
                                                                       "\x00\x00\x80\x42" // maxAccelerationAngular 64
                                                                       "\x00\x00\xb4\x42" // maxDecelerationAngular 90
                                                                       "\x00\x00\x80\x40" // maxSpeedLinear 4
                                                                       "\x00\x00\x00\x00" // maxRollRate 0
                                                                       "\x00\x00\xf0\x41", // maxRollAngle 30
                                                                       36));
    // No record name is passed this time, and the text then has "Sample" on the line where the
    // price test above its fields has BaseCost.
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("txt"), physics, TestKit::Encoding{false, false}));
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("txt")),
              "\xEF\xBB\xBFTXT\r\nSample\r\n\tmaxAccelerationLinear 2.000000\r\n\tmaxAccelerationStrafe 0.500000\r\n"
              "\tmaxDecelerationLinear -1.000000\r\n\tmaxAccelerationAngular 64.000000\r\n"
              "\tmaxDecelerationAngular 90.000000\r\n\tmaxSpeedLinear 4.000000\r\n\tmaxRollRate 0.000000\r\n"
              "\tmaxRollAngle 30.000000\r\n");
}

// Lists beyond their capacity: the counted-array report, the surplus read
// and dropped, and the key after the list read in step.
TEST(MovementCombatPartCapacities, SurplusEntriesAreReportedReadAndDropped)
{
    {
        RecordingArchive archive;
        WriteList(archive, u"NumWeapons", 4, [](RecordingArchive& a, int32_t i) {
            // The damage is one more than the index, which marks each weapon: 1, 2, 3 and 4.
            IWeaponDefinition weapon = Weapon({WeaponBank::FRONT}, static_cast<float>(i + 1), 1.0f);
            a.WriteObject(u"Weapon", weapon);
        });
        // The key that follows the list in a weapon owner; it can be read only if all four weapons
        // were taken from the archive.
        archive.WriteInt(u"m_weaponIndexForRange", 2);
        IWeaponOwnerDefinition owner;
        ReportCapture capture;
        const FieldReader fields(archive);
        // Only the list is read. The archive ends after the index, without the alignment and
        // target counts that a whole owner has behind it.
        fields(u"NumWeapons", u"Weapon", owner.weapons);
        // Text is compared as a whole, so the overfull list must be the only thing reported.
        EXPECT_EQ(capture.Text(), CapacityReport("NumWeapons", 4, 3));
        ASSERT_EQ(owner.weapons.Count(), 3);
        // Index 2 is the last weapon kept, and its damage of 3 shows that the first three stayed
        // in order and the fourth was the one dropped.
        EXPECT_EQ(owner.weapons[2].damagePerBank[0], 3.0f);
        int32_t next = 0;
        EXPECT_TRUE(archive.ReadInt(u"m_weaponIndexForRange", next));
    }
    {
        RecordingArchive archive;
        // A whole damage definition is read in this part, so the keys in front of the list and the
        // armor type behind it must be there in the record's order.
        archive.WriteInt(u"numRandomDebrisLarge", 1);
        archive.WriteInt(u"numRandomDebrisSmall", 2);
        WriteList(archive, u"numSpecificDebris", 3,
                  [](RecordingArchive& a, int32_t i) { WriteName(a, u"specificDebrisMeshName", i); });
        archive.WriteString(u"armorType", u"Light", 256);
        IDamageDefinition damage;
        ReportCapture capture;
        damage.Read(archive);
        EXPECT_TRUE(archive.AtEnd());
        // Only the first message is compared, because the mesh names are looked up as well and can
        // add reports of their own. The one about the capacity has to come before them.
        EXPECT_EQ(capture.Messages().front(), TestKit::Wide(CapacityReport("numSpecificDebris", 3, 2)));
        ASSERT_EQ(damage.specificDebrisMeshNames.Count(), 2);
        // Name0 and Name1 fill the two places; Name2 is read and dropped.
        EXPECT_EQ(damage.specificDebrisMeshNames[1].View(), u"Name1");
        // The armor type stands behind the surplus name, so its value shows that the reader was
        // still in step.
        EXPECT_EQ(damage.armorType, ArmorType::Light);
    }
    {
        RecordingArchive archive;
        for (const char16_t* label : {u"NumSoundsFor:ONATTACKORDERISSUED", u"NumSoundsFor:ONCREATION",
                                      u"NumSoundsFor:ONGENERALORDERISSUED", u"NumSoundsFor:ONSELECTED",
                                      u"NumSoundsFor:ONSTARTPHASEJUMP"}) {
            // Gives the selection event 7 sounds, one more than it has room for, and the other
            // four none. The label is wrapped in a view because comparing the bare pointers would
            // compare addresses and not characters.
            const int32_t count = std::u16string_view(label) == u"NumSoundsFor:ONSELECTED" ? 7 : 0;
            WriteList(archive, label, count, [](RecordingArchive& a, int32_t i) { WriteName(a, u"SoundID", i); });
        }
        IUnitSoundDefinition sounds;
        ReportCapture capture;
        sounds.Read(archive);
        EXPECT_TRUE(archive.AtEnd());
        EXPECT_EQ(capture.Messages().front(), TestKit::Wide(CapacityReport("NumSoundsFor:ONSELECTED", 7, 6)));
        // Six of the seven are kept. The sound names are looked up too, so here again only the
        // first report is compared.
        EXPECT_EQ(sounds.GetSounds(OrderAcknowledgementType::ONSELECTED).Count(), 6);
    }
    {
        RecordingArchive archive;
        WriteList(archive, u"MeshNameInfoCount", 13, [](RecordingArchive& a, int32_t i) {
            // A nested record with a block of prerequisites inside it. The surplus one has to be
            // read through to its last brace for the two keys behind the list to be found.
            MeshNameInfo<10> choice = MeshChoice(MeshCriteriaType::Research, u"Ship");
            // Adds the index to the name, giving Ship0 to Ship12.
            choice.meshName.Append(TestKit::Wide(std::to_string(i)));
            a.WriteObject(u"MeshNameInfo", choice);
        });
        WriteName(archive, u"meshNameIncreasedEffectName", 1);
        WriteName(archive, u"meshNameDecreasedEffectName", 2);
        // The 10 in the type is not the room in this list, which holds 12 choices.
        IChangeMeshDef<10> meshes;
        ReportCapture capture;
        meshes.Read(archive);
        EXPECT_TRUE(archive.AtEnd());
        EXPECT_EQ(capture.Text(), CapacityReport("MeshNameInfoCount", 13, 12));
        ASSERT_EQ(meshes.meshNameInfos.Count(), 12);
        // Ship11 is the last of the twelve kept; Ship12 was dropped.
        EXPECT_EQ(meshes.meshNameInfos[11].meshName.View(), u"Ship11");
        // The last key of the record, so both effect names behind the list were read at their
        // places.
        EXPECT_EQ(meshes.meshNameDecreasedEffectName.name.View(), u"Name2");
    }
    {
        RecordingArchive archive;
        WriteList(archive, u"levelRequirementCount", 4, [](RecordingArchive& a, int32_t i) {
            StarBaseLevelRequirements::StarBaseLevelRequirement requirement;
            requirement.upgradePropertyType = StarBaseUpgradePropertyType::TradePortMeshLevel;
            // The levels are 0 to 3, so the third and last requirement kept must have level 2.
            requirement.upgradeLevel = i;
            a.WriteObject(u"levelRequirement", requirement);
        });
        StarBaseLevelRequirements requirements;
        ReportCapture capture;
        requirements.Read(archive);
        EXPECT_TRUE(archive.AtEnd());
        EXPECT_EQ(capture.Text(), CapacityReport("levelRequirementCount", 4, 3));
        ASSERT_EQ(requirements.requirements.Count(), 3);
        EXPECT_EQ(requirements.requirements[2].upgradeLevel, 2);
    }
}

// Names checked while reading: each one that is missing is reported, and
// every name is kept as read.
TEST(MovementCombatPartLookups, MissingDebrisMeshesAndSoundsAreReportedAndKept)
{
    TestKit::ScratchFolder folder;
    // An empty file is enough to keep Present.mesh out of the reports.
    TestKit::WriteFileBytes(folder.File("Present.mesh"), "");

    RecordingArchive archive;
    IDamageDefinition written;
    written.specificDebrisMeshNames.PushBack(IDamageDefinition::DebrisMeshName(folder.WideFile("Present.mesh")));
    written.specificDebrisMeshNames.PushBack(IDamageDefinition::DebrisMeshName(u"DebrisHull"));
    // Both definitions go into one archive, one behind the other, and have to be read back in the
    // same order.
    written.Write(archive);

    IUnitSoundDefinition sounds;
    // List 1 belongs to ONCREATION, which is how it is fetched at the end of this test.
    sounds.sounds[1].PushBack(SoundID(u"VoiceKnown"));
    sounds.sounds[1].PushBack(SoundID(u"VoiceUnknown"));
    // An empty name is looked up like any other, which gives the third report, with nothing after
    // the colon. List 4 belongs to ONSTARTPHASEJUMP, the last of the events.
    sounds.sounds[4].PushBack(SoundID(u""));
    sounds.Write(archive);

    // The pool comes from a global function and is not owned by this test. The known sound has to
    // be in it before the sounds are read, since the names are checked during that read.
    SoundDataPool& pool = GetSoundDataPool();
    SoundDataPool::SoundData* known = pool.Append();
    ASSERT_TRUE(known);
    known->name = u"VoiceKnown";
    ReportCapture capture;
    IDamageDefinition damage;
    damage.Read(archive);
    IUnitSoundDefinition readSounds;
    readSounds.Read(archive);
    // The pool is emptied before the checks. A failing ASSERT below leaves the test at once, and
    // the sound would then still be there for other tests.
    pool.Clear(GetSoundSystem().Device());

    // The order is that of the reads, debris first and then the sounds by event. Present.mesh and
    // VoiceKnown were found and so do not appear.
    EXPECT_EQ(capture.Messages(), (std::vector<std::u16string>{u"IDamage debris mesh does not exist: DebrisHull",
                                                               u"SoundData does not exists for: VoiceUnknown\n",
                                                               u"SoundData does not exists for: \n"}));
    ASSERT_EQ(damage.specificDebrisMeshNames.Count(), 2);
    // A name that was reported stays in the list unchanged; the check only reports and never
    // removes.
    EXPECT_EQ(damage.specificDebrisMeshNames[1].View(), u"DebrisHull");
    const auto& created = readSounds.GetSounds(OrderAcknowledgementType::ONCREATION);
    ASSERT_EQ(created.Count(), 2);
    EXPECT_EQ(created[1].name.View(), u"VoiceUnknown");
    // Invalid stands for no event, and asking for its sounds gives an empty list.
    EXPECT_EQ(readSounds.GetSounds(OrderAcknowledgementType::Invalid).Count(), 0);
}

// Four of the five counts are left out of the archive. Each event without one ends up with no
// sounds, and the entry that is there stays unread until its own label is asked for.
TEST(MovementCombatPartLookups, AnEventWithoutItsCountHasNoSounds)
{
    RecordingArchive archive;
    archive.WriteInt(u"NumSoundsFor:ONSELECTED", 1);
    archive.WriteString(u"SoundID", u"VoiceSelected", 256);
    IUnitSoundDefinition sounds;
    ReportCapture capture;
    sounds.Read(archive);
    EXPECT_TRUE(archive.AtEnd());
    // Event 3 is ONSELECTED, the only one with a count. The index is added to the message so that
    // a failure tells which event it was.
    for (int32_t event = 0; event < IUnitSoundDefinition::kEventCount; ++event)
        EXPECT_EQ(sounds.sounds[event].Count(), event == 3 ? 1 : 0) << event;
    // The counts that were not found cause no report; the one message is about the sound, which is
    // not in the pool.
    EXPECT_EQ(capture.Messages(), std::vector<std::u16string>{u"SoundData does not exists for: VoiceSelected\n"});
}

// One row of the table below: the weapon's banks and the stored text go in, and the alignment
// after reading and the text written back come out.
struct AlignmentCase {
    const char* name;
    std::vector<WeaponBank> banks; // where the one weapon deals damage
    const char16_t* stored;        // the alignment in the file
    // What the owner holds after the first read, and again after reading its own output.
    FiringAlignmentType read;
    // Differs from the stored text in one row only, BroadSideLeft, where BroadSide is written back
    // as Default.
    const char16_t* written;
};

// The alignment a file gives, what reading makes of it with the weapons
// given, and what is written back; writing again gives the same.
TEST(WeaponOwnerAlignment, ADefaultAlignmentBecomesBroadsideUnlessTheBestBankIsFront)
{
    // Reading turns Default into BroadSide when the best bank is not FRONT, and an owner without
    // damage has no best bank, so that counts too. Writing goes the other way under the same
    // condition. A stored BroadSide with FRONT as best bank is kept as it is, because Default
    // would be read back as Default. Invalid passes through unchanged.
    const std::vector<AlignmentCase> cases = {
        {"DefaultFront", {WeaponBank::FRONT}, u"Default", FiringAlignmentType::Default, u"Default"},
        {"DefaultLeft", {WeaponBank::LEFT}, u"Default", FiringAlignmentType::BroadSide, u"Default"},
        {"DefaultNoDamage", {}, u"Default", FiringAlignmentType::BroadSide, u"Default"},
        {"BroadSideLeft", {WeaponBank::LEFT}, u"BroadSide", FiringAlignmentType::BroadSide, u"Default"},
        {"BroadSideFront", {WeaponBank::FRONT}, u"BroadSide", FiringAlignmentType::BroadSide, u"BroadSide"},
        {"Invalid", {WeaponBank::LEFT}, u"Invalid", FiringAlignmentType::Invalid, u"Invalid"},
    };
    for (const AlignmentCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Written with Invalid, which stays as it is, only to get all the other keys of an owner
        // into the archive.
        IWeaponOwnerDefinition source = Owner(test.banks, FiringAlignmentType::Invalid);
        RecordingArchive file;
        source.Write(file);
        // The stored text is put into the entries by hand because Write can't produce every row:
        // an owner with BroadSide and its damage on the left would write Default.
        for (RecordingArchive::Entry& entry : file.Entries()) {
            if (entry.label == u"firingAlignmentType")
                entry.text = test.stored;
        }
        IWeaponOwnerDefinition read;
        read.Read(file);
        EXPECT_EQ(read.firingAlignmentType, test.read);

        RecordingArchive written;
        read.Write(written);
        const std::vector<std::string> lines = written.Lines();
        // Looks for the whole line among all the lines, since its position is not at issue here.
        // If it isn't found, find returns the end and the check fails.
        EXPECT_NE(std::find(lines.begin(), lines.end(), "firingAlignmentType " + TestKit::Narrow(test.written)),
                  lines.end());
        // Reads the written text once more. For BroadSideLeft the file now says Default, and the
        // weapons on the left make it BroadSide again, so nothing is lost by writing the shorter
        // form.
        IWeaponOwnerDefinition again;
        again.Read(written);
        EXPECT_EQ(again.firingAlignmentType, test.read);
    }
}

TEST(WeaponOwnerAlignment, ATiltAngleIsReadInRadiansAndWrittenInDegrees)
{
    // The alignment has to be TiltForward, or the angle would not be written at all.
    IWeaponOwnerDefinition owner = Owner({WeaponBank::FRONT}, FiringAlignmentType::TiltForward);
    owner.firingTiltAngle.radians = Degrees(30.0f);
    RecordingArchive file;
    owner.Write(file);
    IWeaponOwnerDefinition read;
    read.Read(file);
    // 0.5235988 radians go out as 30 degrees and must come back as the same float. A read that
    // took the number as it stands would leave 30 here.
    EXPECT_EQ(read.firingTiltAngle.radians, 0.5235988f);
}

TEST(WeaponOwnerDerivations, BestBankMainAttackTypeAndFighters)
{
    IWeaponOwnerDefinition owner;
    // 10 per 2 s in FRONT and LEFT; 30 per 3 s in LEFT: LEFT deals 15 per second.
    owner.weapons.PushBack(Weapon({WeaponBank::FRONT, WeaponBank::LEFT}, 10.0f, 2.0f, AttackType::ANTIHEAVY));
    // This weapon is second in the list, yet its type wins the tie checked below. Ties therefore
    // go by the order of the attack types and not by the order of the weapons.
    owner.weapons.PushBack(Weapon({WeaponBank::LEFT}, 30.0f, 3.0f, AttackType::ANTILIGHT));
    // Only one of the weapons can fire at fighters, which is enough for the flag that is checked
    // after the read.
    owner.weapons[1].canFireAtFighter = true;
    EXPECT_EQ(owner.GetBankDamagePerSecond(WeaponBank::FRONT), 5.0f);
    // Each weapon's rate is worked out first and then added: 10 / 2 + 30 / 3 = 15. Dividing the
    // summed damage by the summed cooldowns would give 40 / 5 = 8.
    EXPECT_EQ(owner.GetBankDamagePerSecond(WeaponBank::LEFT), 15.0f);
    EXPECT_EQ(owner.GetBestBank(), WeaponBank::LEFT);
    // ANTIHEAVY: 20 per 2 s, ANTILIGHT: 30 per 3 s; a tie keeps the first type.
    EXPECT_EQ(owner.GetMainAttackType(), AttackType::ANTILIGHT);
    // Index 2 is LEFT. The light weapon now deals 20 per 3 seconds, about 6.7 per second, and the
    // heavy one, with 10 in each of two banks per 2 seconds, leads with 10.
    owner.weapons[1].damagePerBank[2] = 20.0f;
    EXPECT_EQ(owner.GetMainAttackType(), AttackType::ANTIHEAVY);

    // A weapon without damage or cooldown, and one of no attack type, leave
    // the figures of the others alone.
    owner.weapons.PushBack(Weapon({}, 0.0f, 0.0f, AttackType::Invalid));
    // The third weapon has a cooldown of 0, and 0 / 0 would turn the whole sum into a value that
    // equals nothing. The expected figure is still 5 + 6.67, about 11.67.
    EXPECT_EQ(owner.GetBankDamagePerSecond(WeaponBank::LEFT), 5.0f + 20.0f / 3.0f);
    EXPECT_EQ(owner.GetMainAttackType(), AttackType::ANTIHEAVY);
    // 1000 per second without an attack type: the damage counts for the bank, which makes BACK the
    // best, but not for any type, so ANTIHEAVY stays the main one.
    owner.weapons[2] = Weapon({WeaponBank::BACK}, 1000.0f, 1.0f, AttackType::Invalid);
    EXPECT_EQ(owner.GetBestBank(), WeaponBank::BACK);
    EXPECT_EQ(owner.GetMainAttackType(), AttackType::ANTIHEAVY);

    RecordingArchive file;
    owner.Write(file);
    // The two values checked next have no keys among an owner's golden lines. In this new owner
    // they can only have been worked out during the read, from the weapons it had just read.
    IWeaponOwnerDefinition read;
    read.Read(file);
    EXPECT_TRUE(read.anyWeaponCanFireAtFighters);
    EXPECT_EQ(read.mainAttackType, AttackType::ANTIHEAVY);

    // Ties between banks keep the first; nothing above 0 is no bank.
    IWeaponOwnerDefinition even;
    // RIGHT is named first and both banks deal 4 per second, yet LEFT is chosen: the order of the
    // banks decides, not the order in which they were given.
    even.weapons.PushBack(Weapon({WeaponBank::RIGHT, WeaponBank::LEFT}, 4.0f, 1.0f));
    EXPECT_EQ(even.GetBestBank(), WeaponBank::LEFT);
    // FRONT is now at -4 per second and the other banks are at 0. A bank has to be above 0 to be
    // chosen, so none is, and the same holds for the attack type.
    even.weapons[0] = Weapon({WeaponBank::FRONT}, -4.0f, 1.0f);
    EXPECT_EQ(even.GetBestBank(), WeaponBank::Invalid);
    EXPECT_EQ(even.GetMainAttackType(), AttackType::Invalid);
}

} // namespace
} // namespace Tarv
