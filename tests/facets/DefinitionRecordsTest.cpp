// The small records of the definition files, each alone: golden lines that
// show which keys a record writes (conditional keys exactly where the
// values before them call for them), and a round trip through each file
// encoding that gives the same bytes again.

#include "archive/ArchiveTesting.h"
#include "facets/BuffLevelFloatTable.h"
#include "facets/DefinitionRecordCases.h"
#include "facets/PointInfo.h"
#include "facets/Price.h"
#include "facets/ResearchPrerequisite.h"
#include "facets/buffs/BuffEffectAttachInfo.h"
#include "facets/combat/DamageInfo.h"
#include "facets/combat/TargetFilter.h"
#include "facets/combat/WeaponEffectsDef.h"
#include "facets/orders/IMissionDefinition.h"
#include "facets/presentation/IHUDDefinition.h"
#include "facets/production/IResearchSubjectDefinition.h"
#include "media/brushes/BrushLayout.h"
#include "media/sound/SoundID.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::AnyRecord;
using TestKit::Case;
using TestKit::DefinitionRecord;
using TestKit::Encoding;
using TestKit::Join;
using TestKit::RecordCase;
using TestKit::RecordingArchive;
using TestKit::ReportCapture;

// A record holding one single-line reference under a label.
template <class Reference>
struct Referring final : ArchivedRecord<Referring<Reference>> {
    // A fresh record holds a default reference, so after a read its name can only have come from
    // the archive.
    Reference reference;

    // One field list serves both writing and reading, which keeps the key and its place the same
    // in both directions. Fields stands for whichever of the two is under way.
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // This label is the key in the golden lines, as in "reference ShieldHit", so a change here
        // has to be made in the four cases that use Referring too.
        fields(u"reference", reference);
    }
};

// Builds one entry for the ResearchPrerequisites case and for the capacity test. Nothing is
// checked on the way in: an empty subject with level -1 gives the lines "Subject " and "Level -1".
ResearchPrerequisite Prerequisite(std::u16string_view subject, int32_t level)
{
    ResearchPrerequisite prerequisite;
    prerequisite.subject = EntityDefName(subject);
    prerequisite.level = level;
    return prerequisite;
}

// Sets all three linked values whatever the type is, so that the type alone decides what a case
// writes. PlanetPopulationCapAdjustment lets only linkedPlanetType through, WeaponDamageAdjustment
// only linkedWeaponClass, and CultureSpreadRateAdjustment none of them.
ResearchFloatModifierTable FloatTable(ResearchFloatModifier type)
{
    ResearchFloatModifierTable table;
    table.modifierType = type;
    // 0.5 and 0.25 are exact as floats and within six decimals, so the text encoding gives back
    // the same values it was given.
    table.baseValue = 0.5f;
    table.perLevelValue = 0.25f;
    // The linked values differ from Invalid, which a table holds when its file has no such key.
    // The round trip compares bytes and not fields, so a value that its type leaves out makes no
    // difference there.
    table.linkedPlanetType = PlanetType::Ice;
    table.linkedPlanetUpgradeType = PlanetUpgradePathType::Home;
    table.linkedWeaponClass = WeaponClassType::ION;
    return table;
}

// The lines each float table writes between its type and a linked key. They repeat the numbers set
// in FloatTable, and ResearchSubjectDefinitionBoolsBeforeFloats spells them out once more, so all
// three places change together.
const std::vector<std::string> kTableValues = {"baseValue 0.5", "perLevelValue 0.25"};

// Fills in the values of beam, missile and projectile together and leaves the choice to the type.
// With Beam, for example, MissileBody and Slug are set but must stay out of the lines; with
// Invalid the lines end after the common head.
void FillWeaponEffects(WeaponEffectsDef& effects, WeaponType type)
{
    effects.weaponType = type;
    effects.burstCount = 3;
    effects.burstDelay = 0.25f;
    effects.muzzleEffectName.name = u"MuzzleFlash";
    effects.muzzleSoundMinRespawnTime = 0.5f;
    // Sounds are written in the order they were added, so MuzzleA has to come before MuzzleB here
    // as it does in kWeaponEffectsHead.
    effects.muzzleSounds.PushBack(SoundID(u"MuzzleA"));
    effects.muzzleSounds.PushBack(SoundID(u"MuzzleB"));
    effects.hitEffectName.name = u"HitSpark";
    // hitHullEffectSounds gets nothing, so the head also covers an empty list between two filled
    // ones: its braces hold "soundCount 0" and no "sound" line.
    effects.hitShieldsEffectSounds.PushBack(SoundID(u"ShieldHit"));
    // The values from here to the tiling rate reach the file for Beam only.
    effects.beamEffectSounds.PushBack(SoundID(u"BeamHum"));
    effects.beamGlowTextureName = u"BeamGlow";
    effects.beamCoreTextureName = u"BeamCore";
    effects.beamWidth = 4.0f;
    // Together the two colors tell most components apart: the glow has 0.5 second and 0 third, the
    // core has 0.5 last. They are written in the order given here, as "1 0.5 0 1" and "1 1 1 0.5".
    effects.beamGlowColor = Color{1.0f, 0.5f, 0.0f, 1.0f};
    effects.beamCoreColor = Color{1.0f, 1.0f, 1.0f, 0.5f};
    effects.beamTilingRate = 2.0f;
    // The four missile values are written for Missile only, and the projectile name after them for
    // Projectile only.
    effects.missileTravelEffectName.name = u"MissileBody";
    effects.missileStartTurningDistance = 100.0f;
    effects.missileSlowTurnRate = 1.5f;
    effects.missileMaxSlowTurnTime = 2.0f;
    effects.projectileTravelEffectName.name = u"Slug";
}

// What every weapon type writes after its weaponType line, Invalid included. The type line differs
// from case to case, so Join puts it in front, and the keys of the one type, if it has some, go
// behind. The values are those of FillWeaponEffects.
const std::vector<std::string> kWeaponEffectsHead = {
    "burstCount 3",          "burstDelay 0.25",       "muzzleEffectName MuzzleFlash",
    "muzzleSoundMinRespawnTime 0.5",                  "muzzleSounds {",
    "soundCount 2",          "sound MuzzleA",         "sound MuzzleB",
    "}",                     "hitEffectName HitSpark", "hitHullEffectSounds {",
    "soundCount 0",          "}",                     "hitShieldsEffectSounds {",
    "soundCount 1",          "sound ShieldHit",       "}",
};

// Each entry runs through both TEST_P bodies below. Its name becomes part of the test name, so it
// must be unique in the table and made of letters and digits. A new conditional key needs one case
// where it is written and one where its value is set but left out.
std::vector<RecordCase> RecordCases()
{
    using Float = ResearchFloatModifier;
    // The record type is spelled out for each Case because it can't be deduced from a lambda; the
    // generic lambdas get their parameter type from it. An empty {} in place of a lambda leaves
    // the record at its defaults, since Make calls the fill only if there is one.
    return {
        Case<Price>("Price", [](Price& p) { p = Price(1500.0f, 250.5f, -3.0f); },
                    {"credits 1500", "metal 250.5", "crystal -3"}),
        Case<Referring<BrushRef>>("BrushRef", [](auto& r) { r.reference.name = u"IconResearchHull"; },
                                  {"reference IconResearchHull"}),
        Case<Referring<LoadOnDemandBrushRef>>("LoadOnDemandBrushRef",
                                              [](auto& r) { r.reference.name = u"LobbyPortrait"; },
                                              {"reference LobbyPortrait"}),
        Case<Referring<SoundID>>("SoundID", [](auto& r) { r.reference.name = u"ShieldHit"; },
                                 {"reference ShieldHit"}),
        Case<Referring<ParticleSimulationDefinitionRef>>(
            "ParticleSimulationDefinitionRef", [](auto& r) { r.reference.name = u"Explosion_Small"; },
            {"reference Explosion_Small"}),
        Case<SoundIDVector>("SoundIDVector",
                            [](SoundIDVector& v) {
                                v.PushBack(SoundID(u"A"));
                                // An empty name is an entry like any other: the count is 2 and the
                                // second line is "sound " with nothing after the blank.
                                v.PushBack(SoundID(u""));
                            },
                            {"soundCount 2", "sound A", "sound "}),
        Case<BrushLayout>("BrushLayout",
                          [](BrushLayout& l) {
                              // No two numbers in this layout are equal, so a pair of swapped
                              // keys, such as width and height, shows in the lines.
                              l.textureName = u"PipIcons";
                              l.startTopLeft = Point{10, 20};
                              l.width = 32;
                              l.height = 16;
                              l.rowItemCount = 2;
                              l.horizontalStride = 40;
                              l.verticalStride = 50;
                          },
                          {"textureName PipIcons", "startTopLeft 10 20", "width 32", "height 16", "rowItemCount 2",
                           "horizontalStride 40", "verticalStride 50"}),
        Case<IHUDDefinition>("IHUDDefinition",
                             [](IHUDDefinition& h) {
                                 // smallHudIcon stays unset to show that an empty name still
                                 // writes its key, in its place between the other two.
                                 h.hudIcon.name = u"Hud";
                                 h.infoCardIcon.name = u"Card";
                             },
                             {"hudIcon Hud", "smallHudIcon ", "infoCardIcon Card"}),
        Case<DamageInfo>("DamageInfo",
                         [](DamageInfo& d) {
                             // The enums form a nested record, so their five lines stand between
                             // "m_enums {" and "}". The DamageInfoEnums case after this one writes
                             // the same five keys without the braces, because there the record
                             // stands alone.
                             d.m_enums.attackType = AttackType::ANTIHEAVY;
                             d.m_enums.damageAffectType = DamageAffectType::AFFECTS_SHIELDS_AND_HULL;
                             d.m_enums.damageApplyType = DamageApplyType::OVERTIME;
                             d.m_enums.damageType = DamageType::ENERGY;
                             d.m_enums.weaponClassType = WeaponClassType::PHASEMISSILE;
                             d.m_damageAmount = 42.5f;
                         },
                         {"m_enums {", "AttackType ANTIHEAVY", "DamageAffectType AFFECTS_SHIELDS_AND_HULL",
                          "DamageApplyType OVERTIME", "DamageType ENERGY", "WeaponClassType PHASEMISSILE", "}",
                          "m_damageAmount 42.5"}),
        Case<DamageInfoEnums>("DamageInfoEnumsInvalid", {},
                              {"AttackType Invalid", "DamageAffectType Invalid", "DamageApplyType Invalid",
                               "DamageType Invalid", "WeaponClassType Invalid"}),
        Case<BuffLevelFloatTable>("BuffLevelFloatTable",
                                  [](BuffLevelFloatTable& t) {
                                      // The level is part of the key: values[1] = 2.5 becomes
                                      // "Level:1 2.5". No count goes in front of the levels.
                                      t.values[0] = 1.0f;
                                      t.values[1] = 2.5f;
                                      t.values[2] = -4.0f;
                                  },
                                  {"Level:0 1", "Level:1 2.5", "Level:2 -4"}),
        Case<BuffEffectAttachInfo>("BuffEffectAttachInfoAbility",
                                   [](BuffEffectAttachInfo& a) {
                                       a.attachType = BuffEffectAttachType::Ability;
                                       // Ability is the type that calls for the index, so it is
                                       // written here.
                                       a.abilityIndex = 3;
                                   },
                                   {"attachType Ability", "abilityIndex 3"}),
        Case<BuffEffectAttachInfo>("BuffEffectAttachInfoAura",
                                   [](BuffEffectAttachInfo& a) {
                                       a.attachType = BuffEffectAttachType::Aura;
                                       // The index is set to 3 as in the Ability case, yet Aura
                                       // writes no abilityIndex. Reading must follow the same
                                       // rule, or it would look for a key that isn't there.
                                       a.abilityIndex = 3;
                                   },
                                   {"attachType Aura"}),
        Case<WeaponEffectsDef>("WeaponEffectsBeam", [](auto& e) { FillWeaponEffects(e, WeaponType::Beam); },
                               Join({{"weaponType Beam"},
                                     kWeaponEffectsHead,
                                     {"beamEffectSounds {", "soundCount 1", "sound BeamHum", "}",
                                      "beamGlowTextureName BeamGlow", "beamCoreTextureName BeamCore", "beamWidth 4",
                                      "beamGlowColor 1 0.5 0 1", "beamCoreColor 1 1 1 0.5", "beamTilingRate 2"}})),
        Case<WeaponEffectsDef>("WeaponEffectsMissile", [](auto& e) { FillWeaponEffects(e, WeaponType::Missile); },
                               Join({{"weaponType Missile"},
                                     kWeaponEffectsHead,
                                     {"missileTravelEffectName MissileBody", "missileStartTurningDistance 100",
                                      "missileSlowTurnRate 1.5", "missileMaxSlowTurnTime 2"}})),
        Case<WeaponEffectsDef>("WeaponEffectsProjectile",
                               [](auto& e) { FillWeaponEffects(e, WeaponType::Projectile); },
                               Join({{"weaponType Projectile"}, kWeaponEffectsHead, {"projectileTravelEffectName Slug"}})),
        Case<WeaponEffectsDef>("WeaponEffectsInvalid", [](auto& e) { FillWeaponEffects(e, WeaponType::Invalid); },
                               Join({{"weaponType Invalid"}, kWeaponEffectsHead})),
        Case<PointInfo>("PointInfo",
                        [](PointInfo& p) {
                            // The rows are written one after another, which gives "0 1 0", "-1 0
                            // 0" and "0 0 1" on one line. The matrix is not symmetric, so writing
                            // it by columns would start with "0 -1 0" and the case would fail.
                            p.rot.SetRow(0, Vector3{0.0f, 1.0f, 0.0f});
                            p.rot.SetRow(1, Vector3{-1.0f, 0.0f, 0.0f});
                            p.rot.SetRow(2, Vector3{0.0f, 0.0f, 1.0f});
                            p.pos = Vector3{1.5f, -2.0f, 30.0f};
                        },
                        {"rot 0 1 0 -1 0 0 0 0 1", "pos 1.5 -2 30"}),
        Case<TargetFilter>("TargetFilter",
                           [](TargetFilter& f) {
                               // Each list writes its own count and then its entries, in the order
                               // ownerships, objects, spaces, constraints. The spaces stay empty
                               // and still write "numSpaces 0", which keeps the reader in step
                               // with the lists behind them.
                               f.ownerships.PushBack(TargetOwnershipType::Enemy);
                               f.ownerships.PushBack(TargetOwnershipType::NoOwner);
                               f.objects.PushBack(TargetObjectType::StarBase);
                               f.constraints.PushBack(TargetConstraintType::HasHullDamage);
                           },
                           {"numOwnerships 2", "ownership Enemy", "ownership NoOwner", "numObjects 1",
                            "object StarBase", "numSpaces 0", "numConstraints 1", "constraint HasHullDamage"}),
        Case<IMissionDefinition>("IMissionDefinition",
                                 [](IMissionDefinition& m) { m.missionType = MissionType::BuildMines; },
                                 {"missionType BuildMines"}),
        Case<ResearchPrerequisites>("ResearchPrerequisites",
                                    [](ResearchPrerequisites& p) {
                                        p.entries.PushBack(Prerequisite(u"ResearchHull", 2));
                                        // An entry without a subject counts too: the list says 2,
                                        // and this one is stored with its braces, an empty
                                        // "Subject " and "Level -1".
                                        p.entries.PushBack(Prerequisite(u"", -1));
                                    },
                                    {"NumResearchPrerequisites 2", "ResearchPrerequisite {", "Subject ResearchHull",
                                     "Level 2", "}", "ResearchPrerequisite {", "Subject ", "Level -1", "}"}),
        Case<ResearchFloatModifierTable>(
            "FloatModifierPlainType", [](auto& t) { t = FloatTable(Float::CultureSpreadRateAdjustment); },
            Join({{"modifierType CultureSpreadRateAdjustment"}, kTableValues})),
        Case<ResearchFloatModifierTable>(
            "FloatModifierPopulationCap", [](auto& t) { t = FloatTable(Float::PlanetPopulationCapAdjustment); },
            Join({{"modifierType PlanetPopulationCapAdjustment"}, kTableValues, {"linkedPlanetType Ice"}})),
        Case<ResearchFloatModifierTable>(
            "FloatModifierUpgradeBuildRate", [](auto& t) { t = FloatTable(Float::PlanetUpgradeBuildRateAdjustment); },
            Join({{"modifierType PlanetUpgradeBuildRateAdjustment"}, kTableValues, {"linkedPlanetUpgradeType Home"}})),
        Case<ResearchFloatModifierTable>(
            "FloatModifierUpgradeCost", [](auto& t) { t = FloatTable(Float::PlanetUpgradeCostAdjustment); },
            Join({{"modifierType PlanetUpgradeCostAdjustment"}, kTableValues, {"linkedPlanetUpgradeType Home"}})),
        Case<ResearchFloatModifierTable>(
            "FloatModifierWeaponDamage", [](auto& t) { t = FloatTable(Float::WeaponDamageAdjustment); },
            Join({{"modifierType WeaponDamageAdjustment"}, kTableValues, {"linkedWeaponClass ION"}})),
        Case<ResearchFloatModifierTable>(
            "FloatModifierWeaponRange", [](auto& t) { t = FloatTable(Float::WeaponRangeAdjustment); },
            Join({{"modifierType WeaponRangeAdjustment"}, kTableValues, {"linkedWeaponClass ION"}})),
        Case<ResearchFloatModifierTable>(
            "FloatModifierRateOfFire", [](auto& t) { t = FloatTable(Float::WeaponRateOfFireAdjustment); },
            Join({{"modifierType WeaponRateOfFireAdjustment"}, kTableValues, {"linkedWeaponClass ION"}})),
        Case<ResearchFloatModifierTable>(
            "FloatModifierBeforeTheWeapons", [](auto& t) { t = FloatTable(Float::TradeGoodsValueAdjustment); },
            Join({{"modifierType TradeGoodsValueAdjustment"}, kTableValues})),
        Case<ResearchFloatModifierTable>("FloatModifierInvalid", [](auto& t) { t = FloatTable(Float::Invalid); },
                                         Join({{"modifierType Invalid"}, kTableValues})),
        Case<ResearchBoolModifierTable>("BoolModifierColonizable",
                                        [](ResearchBoolModifierTable& t) {
                                            t.modifierType = ResearchBoolModifier::PlanetIsColonizable;
                                            // PlanetIsColonizable concerns one type of planet, so
                                            // the linked planet follows it in the lines.
                                            t.linkedPlanetType = PlanetType::Desert;
                                        },
                                        {"modifierType PlanetIsColonizable", "linkedPlanetType Desert"}),
        Case<ResearchBoolModifierTable>("BoolModifierPlain",
                                        [](ResearchBoolModifierTable& t) {
                                            t.modifierType = ResearchBoolModifier::PlanetsDetectedByCulture;
                                            // Desert is set here as well but must not be written,
                                            // because PlanetsDetectedByCulture has no linked
                                            // planet.
                                            t.linkedPlanetType = PlanetType::Desert;
                                        },
                                        {"modifierType PlanetsDetectedByCulture"}),
        Case<IResearchSubjectDefinition>(
            "ResearchSubjectDefinitionWithoutModifiers", {},
            {"NameStringID ", "DescriptionStringID ", "researchWindowLocation {", "block 0", "pos 0 0", "}",
             "ResearchField Invalid", "Prerequisites {", "NumResearchPrerequisites 0", "}", "MinimumArtifactLevel -1",
             "BaseUpgradeTime -1", "PerLevelUpgradeTime -1", "BaseCost {", "credits 0", "metal 0", "crystal 0", "}",
             "PerLevelCostIncrease {", "credits 0", "metal 0", "crystal 0", "}", "Tier -1",
             "onlyWorksIfTierLabsExist 0", "MaxNumResearchLevels 0", "priority 0", "researchBoolModifiers 0",
             "researchFloatModifiers 0", "artifactPicture "}),
        Case<IResearchSubjectDefinition>(
            "ResearchSubjectDefinitionBoolsBeforeFloats",
            [](IResearchSubjectDefinition& d) {
                // Fields not set here keep the defaults that the case above lists, such as -1 for
                // the tier and the upgrade times and 0 for the costs.
                d.researchField = ResearchField::Fleet;
                // The float table is added before the bool table, yet researchBoolModifiers comes
                // first in the lines: the record's field list sets the order, not the order of
                // filling.
                d.floatModifiers.PushBack(FloatTable(Float::RebellionLevel));
                d.boolModifiers.PushBack(ResearchBoolModifierTable{});
                // AllowGalaxyTravel has no linked planet, so this table's block is the single line
                // "modifierType AllowGalaxyTravel" between its braces.
                d.boolModifiers.Back().modifierType = ResearchBoolModifier::AllowGalaxyTravel;
                d.artifactPicture.name = u"Relic";
            },
            {"NameStringID ", "DescriptionStringID ", "researchWindowLocation {", "block 0", "pos 0 0", "}",
             "ResearchField Fleet", "Prerequisites {", "NumResearchPrerequisites 0", "}", "MinimumArtifactLevel -1",
             "BaseUpgradeTime -1", "PerLevelUpgradeTime -1", "BaseCost {", "credits 0", "metal 0", "crystal 0", "}",
             "PerLevelCostIncrease {", "credits 0", "metal 0", "crystal 0", "}", "Tier -1",
             "onlyWorksIfTierLabsExist 0", "MaxNumResearchLevels 0", "priority 0", "researchBoolModifiers 1",
             "researchModifier {", "modifierType AllowGalaxyTravel", "}", "researchFloatModifiers 1",
             "researchModifier {", "modifierType RebellionLevel", "baseValue 0.5", "perLevelValue 0.25", "}",
             "artifactPicture Relic"}),
    };
}

// Runs once for each case of every table that instantiates the suite, PartCases in
// MovementCombatPartsTest.cpp included. The whole list of lines is compared, so a key that is
// absent, added or out of place fails the case.
TEST_P(DefinitionRecord, WritesItsKeysInOrder)
{
    // Each call of filled makes a new record. The holder owns it and Get refers into it, so the
    // pointer has to live as long as the record is in use.
    const std::unique_ptr<AnyRecord> record = GetParam().filled();
    RecordingArchive archive;
    record->Get().Write(archive);
    EXPECT_EQ(archive.Lines(), GetParam().lines);

    // Read back from the same entries, the record takes exactly what it wrote.
    const std::unique_ptr<AnyRecord> read = GetParam().fresh();
    // Writing leaves the read position at the first entry, so this first read needs no Rewind.
    read->Get().Read(archive);
    // Entries left over would mean that a key was written and then not asked for. The values
    // themselves are not compared here; the round trip below does that through the bytes.
    EXPECT_TRUE(archive.AtEnd());
    EXPECT_TRUE(archive.ReadCleanly());
}

// The filled record is written and read into a fresh one, and that one must write the same bytes.
// A field that the read passes over keeps its default and so shows up as a difference, provided
// the case set it to something else.
TEST_P(DefinitionRecord, RoundTripsThroughEachEncoding)
{
    // The first flag picks the form: false gives the text file and true the binary one, as the
    // golden bytes further down show.
    for (const Encoding encoding : {Encoding{false, false}, Encoding{true, false}}) {
        const std::unique_ptr<AnyRecord> written = GetParam().filled();
        // Both records are made anew for each encoding. If the second pass reused this one, values
        // from the text pass would still be in it and would hide a key that the binary read left
        // out.
        const std::unique_ptr<AnyRecord> read = GetParam().fresh();
        TestKit::ExpectSameBytesAfterReading(written->Get(), read->Get(), encoding);
    }
}

// The last argument names the tests after their cases, so one of them runs as
// Records/DefinitionRecord.WritesItsKeysInOrder/Price.
INSTANTIATE_TEST_SUITE_P(Records, DefinitionRecord, testing::ValuesIn(RecordCases()), TestKit::RecordCaseName);

// Golden bytes of a record in each encoding, field by field.
TEST(DefinitionRecordBytes, PriceAndMission)
{
    TestKit::ScratchFolder folder;
    // All three values are exact as floats and easy to follow into the bytes: 1.0 is 0x3f800000,
    // stored low byte first as 00 00 80 3f.
    Price price(1.0f, -2.0f, 0.5f);
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("price"), price, Encoding{true, false}));
    // The binary form holds neither keys nor a record name: 4 bytes of header and three floats of
    // 4 bytes make 16. The length must be passed because the literal contains zero bytes, and a
    // string built without it would end at the first one.
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("price")), std::string("BIN\n"
                                                                         "\x00\x00\x80\x3f" // credits 1.0
                                                                         "\x00\x00\x00\xc0" // metal -2.0
                                                                         "\x00\x00\x00\x3f", // crystal 0.5
                                                                         16));
    // The same file is written again and must be replaced, not added to. The extra argument is the
    // name the text form puts on the line above the fields, which are indented by a tab and carry
    // six decimals.
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("price"), price, Encoding{false, false}, u"BaseCost"));
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("price")),
              "\xEF\xBB\xBFTXT\r\nBaseCost\r\n\tcredits 1.000000\r\n\tmetal -2.000000\r\n\tcrystal 0.500000\r\n");

    IMissionDefinition mission;
    mission.missionType = MissionType::Raid;
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("mission"), mission, Encoding{true, false}));
    // The enum goes in by name: a four-byte count, then two bytes for each character with no
    // terminator, so 4 + 4 + 8 = 16. The zeros are written as \0 because \x00 in front of the "a"
    // or "d" would take that letter as another hex digit.
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("mission")),
              std::string("BIN\n"
                          "\x04\x00\x00\x00" // four code units
                          "R\0a\0i\0d\0",
                          16));
}

// Lists beyond their capacity: the counted-array report, the surplus read
// and dropped, and the key after the list read in step.
TEST(DefinitionRecordCapacities, SurplusEntriesAreReportedReadAndDropped)
{
    RecordingArchive archive;
    // Three entries are stored for a list with room for two. A reader that stopped after two would
    // meet the third ResearchPrerequisite where it expects MinimumArtifactLevel.
    archive.WriteInt(u"NumResearchPrerequisites", 3);
    for (ResearchPrerequisite entry : {Prerequisite(u"A", 1), Prerequisite(u"B", 2), Prerequisite(u"C", 3)})
        archive.WriteObject(u"ResearchPrerequisite", entry);
    archive.WriteInt(u"MinimumArtifactLevel", 4);
    // The second list holds plain names instead of nested records, so the same rule is tried on
    // both kinds of item.
    archive.WriteInt(u"numSpaces", 3);
    for (const char16_t* space : {u"Phase", u"Normal", u"Phase"})
        archive.WriteString(u"space", space, kEnumNameCapacity);

    // Made before the first read so that it collects the reports of both lists, which are compared
    // in order at the end.
    ReportCapture capture;
    ResearchPrerequisites prerequisites;
    prerequisites.Read(archive);
    int32_t level = 0;
    EXPECT_TRUE(archive.ReadInt(u"MinimumArtifactLevel", level));
    EXPECT_EQ(level, 4);
    // An ASSERT, because the next line reads entry 1 and needs it to exist.
    ASSERT_EQ(prerequisites.entries.Count(), 2);
    EXPECT_EQ(prerequisites.entries[1].subject.View(), u"B");

    TargetFilter filter;
    const FieldReader fields(archive);
    // The list is read by itself through a FieldReader. The archive has none of the filter's other
    // keys, and a whole TargetFilter would start with its ownerships.
    fields(u"numSpaces", u"space", filter.spaces);
    EXPECT_EQ(filter.spaces.Count(), 2);
    // Nothing is left, so the third space was taken from the archive although only two are kept.
    EXPECT_TRUE(archive.AtEnd());
    EXPECT_EQ(capture.Messages(),
              (std::vector<std::u16string>{
                  u"NumResearchPrerequisites exceeds the maximum allowed. 3 requested but only 2 allowed. If a larger "
                  u"number is needed bug a programmer!\n",
                  u"numSpaces exceeds the maximum allowed. 3 requested but only 2 allowed. If a larger number is needed "
                  u"bug a programmer!\n"}));
}

// Reading replaces what a filter held before: Player gives way to Allied, and NotSelf goes
// although the stored count of constraints is 0.
TEST(DefinitionRecordReading, ATargetFilterIsLoadedAndReplacesItsLists)
{
    RecordingArchive archive;
    archive.WriteInt(u"numOwnerships", 1);
    archive.WriteString(u"ownership", u"Allied", kEnumNameCapacity);
    archive.WriteInt(u"numObjects", 1);
    // Moon is no name of this enum. The entry is reported and kept as Invalid, so the list still
    // has the one entry its count promised.
    archive.WriteString(u"object", u"Moon", kEnumNameCapacity);
    archive.WriteInt(u"numSpaces", 0);
    archive.WriteInt(u"numConstraints", 0);

    TargetFilter filter;
    filter.ownerships.PushBack(TargetOwnershipType::Player);
    filter.constraints.PushBack(TargetConstraintType::NotSelf);
    ReportCapture capture;
    filter.Read(archive);
    // The lines of the TargetFilter case have no key for this flag, so it does not come from the
    // file.
    EXPECT_TRUE(filter.isLoaded);
    ASSERT_EQ(filter.ownerships.Count(), 1);
    EXPECT_EQ(filter.ownerships[0], TargetOwnershipType::Allied);
    ASSERT_EQ(filter.objects.Count(), 1);
    EXPECT_EQ(filter.objects[0], TargetObjectType::Invalid);
    EXPECT_TRUE(filter.constraints.IsEmpty());
    EXPECT_EQ(capture.Messages(), std::vector<std::u16string>{u"Failed to convert 'Moon' to an enum value.\n"});
}

// Shows that a stored table is read into one with default values and not over the table that stood
// at its place before.
TEST(DefinitionRecordReading, ModifierListsEndWithTheStoredTablesEachFromItsDefaults)
{
    IResearchSubjectDefinition definition;
    // The old table has Ice, Home and ION set. If one of them were still there after the read, it
    // could only have come from this table.
    definition.floatModifiers.PushBack(FloatTable(ResearchFloatModifier::WeaponRangeAdjustment));
    RecordingArchive archive;
    archive.WriteInt(u"researchFloatModifiers", 1);
    ResearchFloatModifierTable stored;
    // RebellionLevel writes no linked key, so the file says nothing about the three linked values.
    stored.modifierType = ResearchFloatModifier::RebellionLevel;
    stored.baseValue = 1.0f;
    stored.perLevelValue = 0.0f;
    archive.WriteObject(u"researchModifier", stored);

    const FieldReader fields(archive);
    fields(u"researchFloatModifiers", u"researchModifier", definition.floatModifiers);
    // A count of 2 would mean that the stored table had been added behind the old one, as
    // EntityReferenceList does with its ids.
    ASSERT_EQ(definition.floatModifiers.Count(), 1);
    const ResearchFloatModifierTable& read = definition.floatModifiers[0];
    EXPECT_EQ(read.modifierType, ResearchFloatModifier::RebellionLevel);
    // All three are back at Invalid, which no key in the archive could have caused.
    EXPECT_EQ(read.linkedPlanetType, PlanetType::Invalid);
    EXPECT_EQ(read.linkedPlanetUpgradeType, PlanetUpgradePathType::Invalid);
    EXPECT_EQ(read.linkedWeaponClass, WeaponClassType::Invalid);
}

} // namespace
} // namespace Tarv
