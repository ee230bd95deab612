// The definition parts of attacking, bombing, building, capital ships,
// frigates, fighters, squads and star bases, each alone: the keys each
// writes (the keys a choice calls for exactly where it calls for them) and
// a round trip through each encoding; then the level tables, the rules of
// a star-base stage's properties and the limits of their lists.

#include "archive/ArchiveTesting.h"
#include "facets/DefinitionRecordCases.h"
#include "facets/combat/IAttackerDefinition.h"
#include "facets/combat/IBombPlanetDefinition.h"
#include "facets/movement/IAutoRotateDef.h"
#include "facets/production/IBuildOverTimeDefinition.h"
#include "facets/production/IStarBaseDef.h"
#include "facets/production/IStarBaseUpgradeDef.h"
#include "facets/units/ExperienceLevelFloatTable.h"
#include "facets/units/ICapitalShipDefinition.h"
#include "facets/units/IFighterDefinition.h"
#include "facets/units/IFrigateDefinition.h"
#include "facets/units/ISquadDefinition.h"
#include "facets/units/ISquadOwnerDefinition.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::Case;
using TestKit::DefinitionRecord;
using TestKit::Join;
using TestKit::RecordCase;
using TestKit::RecordingArchive;
using TestKit::ReportCapture;

// An empty prerequisite list still writes its count, so each block that holds one has this line
// between its braces.
const std::vector<std::string> kNoPrerequisites = {"NumResearchPrerequisites 0"};
// What an untouched effects block writes. Both the muzzle sounds and the two hit sound lists
// appear as blocks with a count of 0, so nothing is left out for being empty.
const std::vector<std::string> kNoEffects = {
    "weaponType Invalid", "burstCount 0", "burstDelay 0", "muzzleEffectName ", "muzzleSoundMinRespawnTime 0",
    "muzzleSounds {", "soundCount 0", "}", "hitEffectName ", "hitHullEffectSounds {", "soundCount 0", "}",
    "hitShieldsEffectSounds {", "soundCount 0", "}"};

// The three damage values differ so that a case shows which levels were written. Population has
// only level 0 set, so the per-level form ends in two zeros, while the single-value form writes 30
// and 0.5 and leaves out 45 and 60.
void FillBombing(IBombPlanetDefinition& d, bool levels)
{
    d.canBomb = true;
    d.hasBombingLevels = levels;
    d.baseDamage.values[0] = 30.0f;
    d.baseDamage.values[1] = 45.0f;
    d.baseDamage.values[2] = 60.0f;
    d.basePopulationKilled.values[0] = 0.5f;
    d.bombingFreqTime = 8.0f;
    d.baseRange = 6000.0f;
    d.bombTransitTime = 2.5f;
    d.bombEffectCount = 3;
    d.bombEffectAngleVariance = 20.0f;
}

// The flag line is worked out from the number of value lines. The single-value form passes two
// lines, which gives hasBombingLevels 0; the per-level form passes two blocks of five lines, ten
// in all, which gives 1.
std::vector<std::string> BombingLines(std::vector<std::string> levelValues)
{
    return Join({{"canBomb 1", "hasBombingLevels " + std::string(levelValues.size() > 2 ? "1" : "0")},
                 levelValues,
                 {"bombingFreqTime 8", "baseRange 6000", "bombTransitTime 2.5", "bombEffectCount 3",
                  "bombEffectAngleVariance 20", "bombEffectsDef {"},
                 kNoEffects,
                 {"}"}});
}

// The numbers are passed as text and must be spelled as the recording archive prints them, for
// example 350 and not 350.0.
std::vector<std::string> ExperienceLines(const std::string& label, const std::string& start,
                                         const std::string& step)
{
    return {label + " {", "StartValue " + start, "ValueIncreasePerLevel " + step, "}"};
}

// Serves tables that hold the same value at all three levels. A table with differing levels, such
// as the hull points of FrigatePerLevel, has its lines written out in the case itself.
std::vector<std::string> LevelLines(const std::string& label, const std::string& value)
{
    return {label + " {", "Level:0 " + value, "Level:1 " + value, "Level:2 " + value, "}"};
}

const std::vector<std::string> kIconLines = {"hudIcon ", "smallHudIcon ", "infoCardIcon "};

// Values go into the slot of their type, so the order of the pairs is lost and a type given twice
// keeps its last value. The type's number is used as an index unchecked, so it must be one that
// has a slot.
StarBaseUpgradeStageDef Stage(std::vector<std::pair<StarBaseUpgradePropertyType, float>> values)
{
    StarBaseUpgradeStageDef stage;
    for (const auto& [type, value] : values)
        stage.properties[static_cast<int32_t>(type)] = value;
    return stage;
}

// The fixed keys of a stage come first, all at their defaults. The caller supplies everything from
// upgradePropertyCount on, and must pass both counts even when the lists are empty, because a
// stage writes them regardless.
std::vector<std::string> StageLines(std::vector<std::string> properties)
{
    return Join({{"price {", "credits 0", "metal 0", "crystal 0", "}", "upgradeTime 0", "nameStringID ",
                  "descStringID ", "researchPrerequisites {"},
                 kNoPrerequisites,
                 {"}"},
                 kIconLines,
                 properties});
}

// Each case gives a name, a function that changes a default-made part, and the exact lines
// expected in order. An empty function leaves the part as constructed, which pins its default
// values.
std::vector<RecordCase> ProductionPartCases()
{
    return {
        Case<IAttackerDefinition>("AttackerDefaults", {},
                                  {"defaultAutoAttackRange GravityWell", "defaultAutoAttackOn 1",
                                   "prefersToFocusFire 1", "usesFighterAttack 0"}),
        Case<IAttackerDefinition>("Attacker",
                                  [](IAttackerDefinition& d) {
                                      // The three fields set here all move away from the values
                                      // seen in AttackerDefaults. prefersToFocusFire is left alone
                                      // and still has to be written as 1.
                                      d.defaultAutoAttackRange = AutoAttackRangeType::None;
                                      d.defaultAutoAttackOn = false;
                                      d.usesFighterAttack = true;
                                  },
                                  {"defaultAutoAttackRange None", "defaultAutoAttackOn 0", "prefersToFocusFire 1",
                                   "usesFighterAttack 1"}),
        Case<IAutoRotateDef>("AutoRotateInDegrees",
                             [](IAutoRotateDef& d) {
                                 // The field holds radians but the archive holds degrees: 90 is
                                 // stored as about 1.5708 and has to come out as 90 again.
                                 d.angularSpeed.radians = AngleInDegrees::DegreesToRadians(90.0f);
                                 d.rotateSoundName = u"Effect_Rotate";
                                 d.rotateFacingType = RotateFacingType::AwayFromOrbitBody;
                                 d.rotateConstantly = true;
                             },
                             {"angularSpeed 90", "rotateSoundName Effect_Rotate",
                              "rotateFacingType AwayFromOrbitBody", "rotateConstantly 1"}),
        Case<IBuildOverTimeDefinition>("BuildOverTime",
                                       [](IBuildOverTimeDefinition& d) {
                                           d.baseBuildTime = 120.0f;
                                           d.buildEffectName.name = u"Construction";
                                       },
                                       {"baseBuildTime 120", "buildEffectName Construction"}),
        Case<IBombPlanetDefinition>("CannotBomb", [](IBombPlanetDefinition& d) { d.bombingFreqTime = 8.0f; },
                                    {"canBomb 0"}),
        Case<IBombPlanetDefinition>("BombsWithOneValueForEveryLevel",
                                    [](IBombPlanetDefinition& d) { FillBombing(d, false); },
                                    BombingLines({"baseDamage 30", "basePopulationKilled 0.5"})),
        Case<IBombPlanetDefinition>("BombsPerLevel", [](IBombPlanetDefinition& d) { FillBombing(d, true); },
                                    BombingLines({"baseDamage {", "Level:0 30", "Level:1 45", "Level:2 60", "}",
                                                  "basePopulationKilled {", "Level:0 0.5", "Level:1 0",
                                                  "Level:2 0", "}"})),
        Case<ExperienceLevelFloatTable>("ExperienceLevelTableDefaults", {},
                                        {"StartValue -1", "ValueIncreasePerLevel -1"}),
        Case<ICapitalShipDefinition>(
            "CapitalShip",
            [](ICapitalShipDefinition& d) {
                d.mainViewIcon.name = u"Icon";
                d.basePrice = Price(2000.0f, 600.0f, 300.0f);
                d.slotCount = 50.0f;
                d.buildTime = 90.0f;
                // Of the nine experience tables only this one is set. The other eight are still
                // written, with the default -1 for both the start value and the increase.
                d.maxHullPoints.startValue = 4000.0f;
                d.maxHullPoints.valueIncreasePerLevel = 350.0f;
                d.nameStringID = u"IDS_NAME";
                d.picture.name = u"Picture";
                d.roleType = CapitalShipRoleType::COLONY;
                d.statCountType = StatCountType::AllCapitalShips;
            },
            Join({{"mainViewIcon Icon", "basePrice {", "credits 2000", "metal 600", "crystal 300", "}",
                   "slotCount 50", "BuildTime 90"},
                  ExperienceLines("MaxHullPoints", "4000", "350"), ExperienceLines("MaxShieldPoints", "-1", "-1"),
                  ExperienceLines("HullPointRestoreRate", "-1", "-1"),
                  ExperienceLines("ShieldPointRestoreRate", "-1", "-1"),
                  ExperienceLines("ArmorPointsFromExperience", "-1", "-1"),
                  ExperienceLines("maxMitigation", "-1", "-1"), ExperienceLines("MaxAntiMatter", "-1", "-1"),
                  ExperienceLines("AntiMatterRestoreRate", "-1", "-1"),
                  ExperienceLines("CultureProtectRate", "-1", "-1"),
                  {"NameStringID IDS_NAME", "DescriptionStringID ", "picture Picture", "Prerequisites {"},
                  kNoPrerequisites,
                  {"}", "roleType COLONY", "statCountType AllCapitalShips"}})),
        Case<IFrigateDefinition>(
            "FrigateWithOneValueForEveryLevel",
            [](IFrigateDefinition& d) {
                // The roles are written as a count followed by one key for each entry, in the
                // order they were added: Siege comes before Heavy here because it was pushed
                // first.
                d.roleTypes.PushBack(FrigateRoleType::Siege);
                d.roleTypes.PushBack(FrigateRoleType::Heavy);
                d.statCountType = StatCountType::AllFrigates;
                d.counterDescriptionStringID = u"IDS_COUNTER";
                // hasLevels stays false, so each levelled table is written as one plain value
                // taken from level 0, with no braces: 800 for the hull points and 0.25 for the
                // mitigation.
                d.maxHullPoints.values[0] = 800.0f;
                d.maxMitigation.values[0] = 0.25f;
            },
            Join({{"typeCount 2", "frigateRoleType Siege", "frigateRoleType Heavy", "statCountType AllFrigates",
                   "mainViewIcon ", "picture ", "NameStringID ", "DescriptionStringID ",
                   "counterDescriptionStringID IDS_COUNTER", "basePrice {", "credits 0", "metal 0", "crystal 0",
                   "}", "slotCount 0", "BuildTime -1", "hasLevels 0", "ExperiencePointsForDestroying 0",
                   "MaxHullPoints 800", "MaxShieldPoints 0", "HullPointRestoreRate 0", "ShieldPointRestoreRate 0",
                   "BaseArmorPoints 0", "maxMitigation 0.25", "Prerequisites {"},
                  kNoPrerequisites,
                  {"}"}})),
        Case<IFrigateDefinition>(
            "FrigatePerLevel",
            [](IFrigateDefinition& d) {
                // With the flag set, every levelled table turns into a block of three lines,
                // including those that hold only zeros. The hull points become 700, 800 and 900,
                // so levels written in the wrong order would show.
                d.hasLevels = true;
                for (int32_t level = 0; level < BuffLevelFloatTable::kLevelCount; ++level)
                    d.maxHullPoints.values[level] = 700.0f + 100.0f * static_cast<float>(level);
            },
            Join({{"typeCount 0", "statCountType Invalid", "mainViewIcon ", "picture ", "NameStringID ",
                   "DescriptionStringID ", "counterDescriptionStringID ", "basePrice {", "credits 0", "metal 0",
                   "crystal 0", "}", "slotCount 0", "BuildTime -1", "hasLevels 1"},
                  LevelLines("ExperiencePointsForDestroying", "0"),
                  {"MaxHullPoints {", "Level:0 700", "Level:1 800", "Level:2 900", "}"},
                  LevelLines("MaxShieldPoints", "0"), LevelLines("HullPointRestoreRate", "0"),
                  LevelLines("ShieldPointRestoreRate", "0"), LevelLines("BaseArmorPoints", "0"),
                  LevelLines("maxMitigation", "0"),
                  {"Prerequisites {"},
                  kNoPrerequisites,
                  {"}"}})),
        Case<IFighterDefinition>("Fighter",
                                 [](IFighterDefinition& d) {
                                     d.nameStringID = u"IDS_FIGHTER";
                                     d.statCountType = StatCountType::FighterBomber;
                                     d.formationOffsetDistance = 40.0f;
                                 },
                                 {"nameStringID IDS_FIGHTER", "counterDescriptionStringID ",
                                  "statCountType FighterBomber", "formationOffsetDistance 40"}),
        Case<ISquadDefinition>(
            "Squad",
            [](ISquadDefinition& d) {
                // A scattering of fields is set and the rest stay at their defaults, so the
                // expected lines also show that empty names and zero times are written and not
                // skipped.
                d.fighterEntityDef = EntityDefName(u"FighterRaptor");
                d.fighterConstructionTime = 12.0f;
                d.decayWithoutOwnerRate = 0.05f;
                d.baseMaxNumFighters = 4;
                d.role = SquadRoleType::Bomber;
                d.dockIcon.name = u"Dock";
            },
            Join({{"fighterEntityDef FighterRaptor", "fighterIllusionEntityDef ", "scuttleTime 0",
                   "fighterConstructionTime 12", "decayWithoutOwnerRate 0.05", "baseMaxNumFighters 4",
                   "role Bomber", "statCountType Invalid", "mainViewIcon ", "picture ", "launchIcon ",
                   "dockIcon Dock", "nameStringID ", "descriptionStringID ", "researchPrerequisites {"},
                  kNoPrerequisites,
                  {"}"}})),
        Case<ISquadOwnerDefinition>("SquadOwnerTypeByType",
                                    [](ISquadOwnerDefinition& d) {
                                        // Slots 0 and 3 are filled and the two between them left
                                        // empty. This list has no count: every slot writes its
                                        // definition and cost under a key with its index, so a gap
                                        // keeps later squads in their own slots. Slot 3 has a name
                                        // but still costs 0.
                                        d.squadTypeEntityDefs[0] = EntityDefName(u"SquadA");
                                        d.squadAntiMatterCosts[0] = 60.0f;
                                        d.squadTypeEntityDefs[3] = EntityDefName(u"SquadD");
                                    },
                                    {"squadTypeEntityDef:0 SquadA", "squadAntiMatterCost:0 60",
                                     "squadTypeEntityDef:1 ", "squadAntiMatterCost:1 0", "squadTypeEntityDef:2 ",
                                     "squadAntiMatterCost:2 0", "squadTypeEntityDef:3 SquadD",
                                     "squadAntiMatterCost:3 0"}),
        Case<IStarBaseDef>("StarBase",
                           [](IStarBaseDef& d) {
                               d.experiencePointsForDestroying = 60.0f;
                               d.statCountType = StatCountType::AllStarbases;
                               d.creationSourceAbility = EntityDefName(u"AbilityBuild");
                               // This limit is independent of the list below it: 6 is written
                               // although only two upgrade types are given.
                               d.maxUpgradeLevelCount = 6;
                               d.upgradeTypes.PushBack(EntityDefName(u"UpgradeA"));
                               // An empty name is still an entry. It is counted, giving
                               // UpgradeTypeCount 2, and writes its key with nothing after it.
                               d.upgradeTypes.PushBack(EntityDefName(u""));
                           },
                           {"mainViewIcon ", "experiencePointsForDestroying 60", "nameStringID ", "picture ",
                            "statCountType AllStarbases", "creationSourceAbility AbilityBuild",
                            "maxUpgradeLevelCount 6", "UpgradeTypeCount 2", "UpgradeType UpgradeA",
                            "UpgradeType "}),
        Case<StarBaseUpgradeStageDef>("StageWithoutProperties", {},
                                      StageLines({"upgradePropertyCount 0", "upgradeBoolPropertyCount 0"})),
        Case<StarBaseUpgradeStageDef>(
            "StageWritesWhatItGivesInTypeOrder",
            [](StarBaseUpgradeStageDef& d) {
                // The types are given out of order on purpose, and the expected lines follow the
                // order of the enum. The negative mitigation shows that a property is written when
                // it is not 0, rather than when it is greater than 0.
                d = Stage({{StarBaseUpgradePropertyType::AbilityDLevel, 1.0f},
                           {StarBaseUpgradePropertyType::WeaponUpgradeLevel, 2.0f},
                           {StarBaseUpgradePropertyType::MaxShieldMitigation, -0.5f}});
                // Slot 1 is the flag that is written as CanPreventPlanetLossByBombing. Only flags
                // that are set are counted and named.
                d.boolProperties[1] = true;
            },
            StageLines({"upgradePropertyCount 3", "upgradeProperty {", "propertyType WeaponUpgradeLevel",
                        "value 2", "}", "upgradeProperty {", "propertyType MaxShieldMitigation", "value -0.5",
                        "}", "upgradeProperty {", "propertyType AbilityDLevel", "value 1", "}",
                        "upgradeBoolPropertyCount 1", "upgradeBoolProperty CanPreventPlanetLossByBombing"})),
        Case<IStarBaseUpgradeDef>(
            "UpgradeStages",
            [](IStarBaseUpgradeDef& d) {
                // A stage with nothing set still takes its place in the list and writes its whole
                // block. Skipping it would move Population from the second stage to the first.
                d.stages.PushBack(StarBaseUpgradeStageDef{});
                d.stages.PushBack(Stage({{StarBaseUpgradePropertyType::Population, 2.5f}}));
            },
            Join({{"stageCount 2", "stage {"},
                  StageLines({"upgradePropertyCount 0", "upgradeBoolPropertyCount 0"}),
                  {"}", "stage {"},
                  StageLines({"upgradePropertyCount 1", "upgradeProperty {", "propertyType Population", "value 2.5",
                              "}", "upgradeBoolPropertyCount 0"}),
                  {"}"}})),
    };
}

// Runs the DefinitionRecord tests once for each case. GoogleTest requires the generated names to
// be unique and made of letters, digits and underscores, so name a new case accordingly.
INSTANTIATE_TEST_SUITE_P(ProductionParts, DefinitionRecord, testing::ValuesIn(ProductionPartCases()),
                         TestKit::RecordCaseName);

// Golden bytes: a part that cannot bomb is its flag alone; a stage's
// property is its type by name and its value.
TEST(ProductionPartBytes, BombingFlagAndStageProperty)
{
    TestKit::ScratchFolder folder;
    IBombPlanetDefinition bombing;
    // Every bombing field is filled before the flag is cleared, so a writer that went on past the
    // flag would make the file longer than the five bytes expected.
    FillBombing(bombing, true);
    bombing.canBomb = false;
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("bomb"), bombing, TestKit::Encoding{true, false}));
    // The length is passed because the last byte is zero, and a string built from the literal
    // alone would stop before it. The bytes are the four of the BIN head and one for the flag.
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("bomb")), std::string("BIN\n\x00", 5));

    StarBaseUpgradeStageDef stage = Stage({{StarBaseUpgradePropertyType::Population, 2.5f}});
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("stage"), stage, TestKit::Encoding{true, false}));
    const std::string bytes = TestKit::ReadFileBytes(folder.File("stage"));
    // The tail is 4 bytes of count, 4 of name length, 20 for ten two-byte characters, 4 for the
    // value and 4 for the second count, 36 in all. A shorter file must stop the test here, since
    // the subtraction below would wrap round and substr would throw.
    ASSERT_GE(bytes.size(), 36u);
    EXPECT_EQ(bytes.substr(bytes.size() - 36), std::string("\x01\x00\x00\x00"          // upgradePropertyCount 1
                                                           "\x0a\x00\x00\x00"          // ten code units
                                                           "P\0o\0p\0u\0l\0a\0t\0i\0o\0n\0" // propertyType
                                                           "\x00\x00\x20\x40"          // value 2.5
                                                           "\x00\x00\x00\x00",         // upgradeBoolPropertyCount 0
                                                           36));
}

TEST(ProductionLevelTables, ExperienceLevelsGrowFromTheStartValue)
{
    ExperienceLevelFloatTable table;
    table.startValue = 4000.0f;
    table.valueIncreasePerLevel = 350.5f;
    EXPECT_EQ(table.GetValueForLevel(0), 4000.0f);
    // Levels count from 0, so level 0 adds nothing and level 9 adds nine increases: 4000 + 3154.5
    // = 7154.5. These numbers have exact float forms, which is why the comparison can be exact.
    EXPECT_EQ(table.GetValueForLevel(9), 4000.0f + 9.0f * 350.5f);
}

// One value for every level: read into all three levels, written from
// level 0 alone.
TEST(ProductionLevelTables, OneValueServesEveryLevel)
{
    RecordingArchive archive;
    IFrigateDefinition written;
    written.maxHullPoints.values[0] = 800.0f;
    written.Write(archive);
    IFrigateDefinition read;
    // A leftover value in the last level. It must become 800 too, which shows that reading a
    // single value overwrites all three levels and not just level 0.
    read.maxHullPoints.values[2] = 5.0f;
    read.Read(archive);
    // Reaching the end shows that the reader asked for exactly the keys that were written. One key
    // too few would leave entries behind.
    EXPECT_TRUE(archive.AtEnd());
    for (const float value : read.maxHullPoints.values)
        EXPECT_EQ(value, 800.0f);

    IBombPlanetDefinition bombing;
    // The source has 45 and 60 in the upper damage levels, but without levels only 30 is written.
    // Reading spreads it, so level 2 comes back as 30, and population level 1 as 0.5 where the
    // source had 0.
    FillBombing(bombing, false);
    RecordingArchive bombs;
    bombing.Write(bombs);
    IBombPlanetDefinition readBombs;
    readBombs.Read(bombs);
    EXPECT_TRUE(bombs.AtEnd());
    EXPECT_EQ(readBombs.baseDamage.GetValueForLevel(2), 30.0f);
    EXPECT_EQ(readBombs.basePopulationKilled.GetValueForLevel(1), 0.5f);
}

// A property record naming its type by any text.
struct PropertyRecord final : Archivable {
    // Kept as text and not as the enum, so that a test can write a name the enum does not have,
    // such as Morale.
    std::u16string type;
    float value = 0.0f;

    // These records are only ever written here; the reading is done by the stage under test.
    void Read(Archive&) override {}
    void Write(Archive& archive) override
    {
        // The keys and their order must match what a real stage writes for a property, or the
        // stage could not read these records back.
        archive.WriteString(u"propertyType", type.c_str(), kEnumNameCapacity);
        archive.WriteFloat(u"value", value);
    }
};

// A stage with nothing but the property records and flags given.
RecordingArchive StageProperties(std::vector<std::pair<std::u16string, float>> properties,
                                 std::vector<std::u16string> flags)
{
    RecordingArchive archive;
    StarBaseUpgradeStageDef empty;
    // Writing an empty stage supplies all the fixed keys that come before the lists, so this
    // helper need not repeat them.
    empty.Write(archive);
    std::vector<RecordingArchive::Entry>& entries = archive.Entries();
    // Each empty list is a single count entry, and the two counts are the last things a stage
    // writes. A key added after them in the stage's Write would make this cut the wrong entries.
    entries.resize(entries.size() - 2); // the two empty lists
    // The count is that of the records as given, with repeated, unknown and zero ones included,
    // because the reader has to step over all of them.
    archive.WriteInt(u"upgradePropertyCount", static_cast<int32_t>(properties.size()));
    for (const auto& [type, value] : properties) {
        PropertyRecord record;
        record.type = type;
        record.value = value;
        archive.WriteObject(u"upgradeProperty", record);
    }
    archive.WriteInt(u"upgradeBoolPropertyCount", static_cast<int32_t>(flags.size()));
    for (const std::u16string& flag : flags)
        archive.WriteString(u"upgradeBoolProperty", flag.c_str(), kEnumNameCapacity);
    return archive;
}

// A later record of a type replaces an earlier one, a type without a name
// known is reported and dropped, and what is written back is the values
// that are not 0, in type order, and each flag once.
TEST(StarBaseUpgradeStage, PropertiesAreKeptByTypeAndWrittenInTypeOrder)
{
    // Of these six records three survive: Population with its later value 4, MaxHullPoints and
    // WeaponUpgradeLevel. WeaponDamage is known but 0, so it is read without a report and not
    // written back; Morale has no enum value.
    RecordingArchive file = StageProperties({{u"Population", 3.0f},
                                             {u"WeaponDamage", 0.0f},
                                             {u"MaxHullPoints", 1000.0f},
                                             {u"Morale", 7.0f},
                                             {u"Population", 4.0f},
                                             {u"WeaponUpgradeLevel", 1.0f}},
                                            {u"CanPreventPlanetLossByBombing", u"CanPreventPlanetLossByBombing",
                                             u"Shiny"});
    StarBaseUpgradeStageDef stage;
    // Made before the read, so that the reports of the read land in it.
    ReportCapture capture;
    stage.Read(file);
    EXPECT_TRUE(file.AtEnd());
    // One report for each unknown name, in file order: the property first, then the flag. The
    // repeated Population and the repeated flag are accepted without a report.
    EXPECT_EQ(capture.Text(),
              "Failed to convert 'Morale' to an enum value.\nFailed to convert 'Shiny' to an enum value.\n");
    EXPECT_EQ(stage.GetProperty(StarBaseUpgradePropertyType::Population), 4.0f);
    EXPECT_EQ(stage.GetProperty(StarBaseUpgradePropertyType::MaxHullPoints), 1000.0f);
    // Asking for Invalid is allowed and answers 0, the same as a property the stage does not give.
    EXPECT_EQ(stage.GetProperty(StarBaseUpgradePropertyType::Invalid), 0.0f);
    EXPECT_TRUE(stage.HasBoolProperty(StarBaseUpgradeBoolPropertyType::CanPreventPlanetLossByBombing));
    EXPECT_FALSE(stage.HasBoolProperty(StarBaseUpgradeBoolPropertyType::CanPreventEnemyColonize));

    RecordingArchive written;
    stage.Write(written);
    const std::vector<std::string> lines = written.Lines();
    // The two lists take 15 lines: one count, three records of four lines each, the second count
    // and one flag. The fixed keys before them are left to the comparison of all lines at the end.
    const std::vector<std::string> tail(lines.end() - 15, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"upgradePropertyCount 3", "upgradeProperty {",
                                              "propertyType WeaponUpgradeLevel", "value 1", "}", "upgradeProperty {",
                                              "propertyType MaxHullPoints", "value 1000", "}", "upgradeProperty {",
                                              "propertyType Population", "value 4", "}", "upgradeBoolPropertyCount 1",
                                              "upgradeBoolProperty CanPreventPlanetLossByBombing"}));

    // What was written reads back to the same stage, silently.
    capture.Clear();
    StarBaseUpgradeStageDef again;
    again.Read(written);
    EXPECT_TRUE(written.AtEnd());
    EXPECT_EQ(capture.Text(), "");
    RecordingArchive rewritten;
    again.Write(rewritten);
    // All lines are compared, fixed keys included. Once the duplicates and unknown names are gone,
    // a further read and write changes nothing.
    EXPECT_EQ(rewritten.Lines(), lines);
}

// A property list promising more records than it holds ends at the first
// missing one; the records read are kept and the flags after it are read.
TEST(StarBaseUpgradeStage, AListCutShortKeepsWhatItHolds)
{
    RecordingArchive file = StageProperties({{u"MaxNumSquads", 2.0f}}, {u"CanPreventEnemyColonize"});
    for (RecordingArchive::Entry& entry : file.Entries()) {
        // Raises the promised count from 1 to 3 and leaves the entries alone. After the one real
        // record the reader meets upgradeBoolPropertyCount where a second record should be, and
        // must stop without using it up.
        if (entry.label == u"upgradePropertyCount")
            entry.numbers = {3.0};
    }
    StarBaseUpgradeStageDef stage;
    ReportCapture capture;
    stage.Read(file);
    EXPECT_TRUE(file.AtEnd());
    EXPECT_EQ(capture.Text(), "upgradePropertyCount is 3 but only 1 could be read.\n");
    EXPECT_EQ(stage.GetProperty(StarBaseUpgradePropertyType::MaxNumSquads), 2.0f);
    // The flag could not be found if the failed search for a second record had swallowed the count
    // in front of it.
    EXPECT_TRUE(stage.HasBoolProperty(StarBaseUpgradeBoolPropertyType::CanPreventEnemyColonize));
}

// The expected text of the report, newline included. count is what the file asks for and capacity
// what the list can hold, so 11 stages against room for 10 gives "11 requested but only 10
// allowed".
std::string LimitReport(const std::string& label, int32_t count, int32_t capacity)
{
    return label + " exceeds the maximum allowed. " + std::to_string(count) + " requested but only " +
           std::to_string(capacity) + " allowed. If a larger number is needed bug a programmer!\n";
}

// Lists beyond their capacity: the counted-array report, the surplus read
// and dropped, and the key after the list read in step.
TEST(ProductionPartCapacities, SurplusEntriesAreReportedReadAndDropped)
{
    {
        IStarBaseUpgradeDef upgrade;
        // Fills the list to its limit and numbers the stages through upgradeTime, so that the
        // check below can tell which ones were kept.
        for (int32_t i = 0; i < IStarBaseUpgradeDef::kMaxStages; ++i) {
            upgrade.stages.PushBack(StarBaseUpgradeStageDef{});
            upgrade.stages[i].upgradeTime = static_cast<float>(i);
        }
        RecordingArchive file;
        upgrade.Write(file);
        // The list is already full, so the extra stage is written straight to the archive behind
        // the ten others.
        StarBaseUpgradeStageDef eleventh;
        eleventh.upgradeTime = 10.0f;
        file.WriteObject(u"stage", eleventh);
        // The first entry is stageCount, the first key an upgrade writes. It still says 10 and is
        // raised to 11 to match the stage added by hand.
        file.Entries()[0].numbers = {11.0};
        // A marker behind the list. Reading it at the end succeeds only if the surplus stage was
        // read through and not left in the archive.
        file.WriteInt(u"next", 1);

        IStarBaseUpgradeDef read;
        ReportCapture capture;
        read.Read(file);
        EXPECT_EQ(capture.Text(), LimitReport("stageCount", 11, 10));
        ASSERT_EQ(read.stages.Count(), 10);
        // The last stage kept is number 9, so the surplus stage, whose time is 10, did not replace
        // it.
        EXPECT_EQ(read.stages[9].upgradeTime, 9.0f);
        int32_t next = 0;
        EXPECT_TRUE(file.ReadInt(u"next", next));
    }
    {
        RecordingArchive file;
        file.WriteInt(u"UpgradeTypeCount", 10);
        for (int32_t i = 0; i < 10; ++i)
            file.WriteString(u"UpgradeType", (u"Upgrade" + TestKit::Wide(std::to_string(i))).c_str(), 80);
        IStarBaseDef starBase;
        ReportCapture capture;
        // Reads the list alone through the field reader and not the whole definition, so the
        // archive needs only the count and the names.
        const FieldReader fields(file);
        fields(u"UpgradeTypeCount", u"UpgradeType", starBase.upgradeTypes);
        EXPECT_TRUE(file.AtEnd());
        EXPECT_EQ(capture.Text(), LimitReport("UpgradeTypeCount", 10, 9));
        ASSERT_EQ(starBase.upgradeTypes.Count(), 9);
        // Nine places hold Upgrade0 to Upgrade8; Upgrade9 is the one read and dropped.
        EXPECT_EQ(starBase.upgradeTypes[8].View(), u"Upgrade8");
    }
    {
        RecordingArchive file;
        // Five roles for a list of four. Each name is a real role, so the limit is the only thing
        // reported.
        file.WriteInt(u"typeCount", 5);
        for (const char16_t* role : {u"Scout", u"Light", u"Heavy", u"Siege", u"Cargo"})
            file.WriteString(u"frigateRoleType", role, kEnumNameCapacity);
        IFrigateDefinition frigate;
        ReportCapture capture;
        const FieldReader fields(file);
        fields(u"typeCount", u"frigateRoleType", frigate.roleTypes);
        EXPECT_TRUE(file.AtEnd());
        EXPECT_EQ(capture.Text(), LimitReport("typeCount", 5, 4));
        // Siege is fourth and takes the last place; Cargo, the fifth, is read but not kept.
        EXPECT_TRUE(frigate.HasRoleType(FrigateRoleType::Siege));
        EXPECT_FALSE(frigate.HasRoleType(FrigateRoleType::Cargo));
    }
}

} // namespace
} // namespace Tarv
