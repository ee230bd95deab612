#include "entity/model/EntityType.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReadFileBytes;
using TestKit::RunDravix;

std::string EntityFixture(const std::string& name)
{
    return std::string(TEST_DATA_DIR) + "/entity/" + name;
}

std::string TextArchive(std::string_view lines)
{
    return "\xEF\xBB\xBFTXT\r\n" + std::string(lines);
}

// The fixture's text file converts to its binary file and back, and each
// to itself, byte for byte.
void ExpectConvertsByteForByte(const std::string& fixture)
{
    const std::string text = EntityFixture(fixture + ".entity");
    const std::string binary = EntityFixture(fixture + ".bin");
    TestKit::ScratchFolder folder;

    const TestKit::ProcessResult toBinary = RunDravix({"entity", text, "out.bin"}, folder.Path());
    EXPECT_EQ(toBinary.exitCode, 0) << toBinary.err;
    EXPECT_EQ(toBinary.err, "");
    EXPECT_EQ(ReadFileBytes(folder.File("out.bin")), ReadFileBytes(binary));

    const TestKit::ProcessResult toText = RunDravix({"entity", "out.bin", "back.entity", "txt"}, folder.Path());
    EXPECT_EQ(toText.exitCode, 0) << toText.err;
    EXPECT_EQ(ReadFileBytes(folder.File("back.entity")), ReadFileBytes(text));

    const TestKit::ProcessResult textToText = RunDravix({"entity", text, "same.entity", "txt"}, folder.Path());
    EXPECT_EQ(textToText.exitCode, 0);
    EXPECT_EQ(ReadFileBytes(folder.File("same.entity")), ReadFileBytes(text));

    const TestKit::ProcessResult binaryToBinary = RunDravix({"entity", binary, "same.bin"}, folder.Path());
    EXPECT_EQ(binaryToBinary.exitCode, 0);
    EXPECT_EQ(ReadFileBytes(folder.File("same.bin")), ReadFileBytes(binary));
}

// Every entity type, by its name in the type table, has a fixture
// (tests/data/entity/<type>.entity): a type with classes converts it to
// its .bin and back; the two module types without classes are refused, and
// nothing is written.
class EveryEntityType : public testing::TestWithParam<std::string> {};

TEST_P(EveryEntityType, ConvertsItsFixtureOrIsRefusedForHavingNoClasses)
{
    const std::string& name = GetParam();
    if (EntityTypeHasClasses(EntityTypeFromName(TestKit::Wide(name)))) {
        ExpectConvertsByteForByte(name);
        return;
    }
    const std::string file = name + ".entity";
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File(file), ReadFileBytes(EntityFixture(file)));
    for (const char* format : {"txt", "bin"}) {
        const TestKit::ProcessResult result = RunDravix({"entity", file, "out", format}, folder.Path());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "'" + file + "' was not converted: entity type '" + name + "' has no definition class.\n");
        EXPECT_FALSE(TestKit::PathExists(folder.File("out")));
    }
}

std::vector<std::string> EveryEntityTypeName()
{
    std::vector<std::string> names;
    for (int32_t type = 0; type < kEntityTypeCount; ++type)
        names.push_back(TestKit::Narrow(GetEntityTypeName(type)));
    return names;
}

// The research subject's brush names name no loaded brush: the converter
// loads no brush sets, and the names pass through unchanged and unreported.
// The entry vehicle's angular limits include degrees (64, 116) that a
// conversion to radians and back would move in the last place, as does the
// star base's turn rate (64).
INSTANTIATE_TEST_SUITE_P(Types, EveryEntityType, testing::ValuesIn(EveryEntityTypeName()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// examples/ shows every entity type that has classes (scripts/run-example.sh
// converts each one, and the output record holds what it gives).
TEST(EntityExamples, EveryTypeWithClassesHasOne)
{
    std::set<std::string> shown;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(EXAMPLES_DIR)) {
        if (entry.path().extension() != ".entity")
            continue;
        const std::string text = ReadFileBytes(entry.path().string());
        const size_t start = text.find("entityType \"");
        if (start != std::string::npos)
            shown.insert(text.substr(start + 12, text.find('"', start + 12) - start - 12));
    }
    for (const std::string& name : EveryEntityTypeName()) {
        if (EntityTypeHasClasses(EntityTypeFromName(TestKit::Wide(name)))) {
            EXPECT_TRUE(shown.count(name)) << name;
        }
    }
}

// Files of a type with more to show than its type's fixture.
class EntityConversion : public testing::TestWithParam<std::string> {};

TEST_P(EntityConversion, GoesToBinaryAndBackByteForByte)
{
    ExpectConvertsByteForByte(GetParam());
}

// The frigate with weapon levels scales its level-0 weapons by 2 and their
// cooldown by 0.5 when it is read; the file keeps them as written.
INSTANTIATE_TEST_SUITE_P(Variants, EntityConversion, testing::Values("FrigateWeaponLevels"));

// A space mine naming debris meshes and unit sounds: the converter loads no
// data folders, so each name is reported as it is read, and every name is
// written back as read.
TEST(EntityLookups, NamesNotFoundAreReportedAndKept)
{
    const std::string reports = "IDamage debris mesh does not exist: DebrisMineShellA\n"
                                "IDamage debris mesh does not exist: DebrisMineShellB\n"
                                "SoundData does not exists for: Voice_MineDeployed\n"
                                "SoundData does not exists for: Voice_MineReady\n"
                                "SoundData does not exists for: Voice_MineSelected\n";
    TestKit::ScratchFolder folder;
    const TestKit::ProcessResult toBinary =
        RunDravix({"entity", EntityFixture("SpaceMineNamed.entity"), "out.bin"}, folder.Path());
    EXPECT_EQ(toBinary.exitCode, 0);
    EXPECT_EQ(toBinary.err, reports);
    EXPECT_EQ(ReadFileBytes(folder.File("out.bin")), ReadFileBytes(EntityFixture("SpaceMineNamed.bin")));

    const TestKit::ProcessResult toText = RunDravix({"entity", "out.bin", "back.entity", "txt"}, folder.Path());
    EXPECT_EQ(toText.exitCode, 0);
    EXPECT_EQ(toText.err, reports);
    EXPECT_EQ(ReadFileBytes(folder.File("back.entity")), ReadFileBytes(EntityFixture("SpaceMineNamed.entity")));
}

// Files the converter reads whole but writes back changed, as the engine
// reads them: each change is reported on stderr and the file converts.
struct Normalisation {
    std::string name;
    std::string source;   // the file's lines
    std::string written;  // the lines written back as text
    std::string reports;  // stderr
};

void PrintTo(const Normalisation& normalisation, std::ostream* out)
{
    *out << normalisation.name;
}

class EntityNormalisation : public testing::TestWithParam<Normalisation> {};

TEST_P(EntityNormalisation, ConvertsAndReportsWhatChanged)
{
    const Normalisation& test = GetParam();
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File(test.name), TextArchive(test.source));
    const TestKit::ProcessResult toText = RunDravix({"entity", test.name, "out.entity", "txt"}, folder.Path());
    EXPECT_EQ(toText.exitCode, 0) << toText.err;
    EXPECT_EQ(toText.err, test.reports);
    EXPECT_EQ(ReadFileBytes(folder.File("out.entity")), TextArchive(test.written));

    // What was written is read as it stands: a second conversion changes
    // nothing more.
    const TestKit::ProcessResult again = RunDravix({"entity", "out.entity", "again.entity", "txt"}, folder.Path());
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(ReadFileBytes(folder.File("again.entity")), TextArchive(test.written));
}

const std::string kPrerequisiteReport =
    "NumResearchPrerequisites exceeds the maximum allowed. 3 requested but only 2 allowed. If a larger number is "
    "needed bug a programmer!\n";

// A research subject with everything before the prerequisites at its
// defaults; `tail` follows them.
std::string ResearchSubjectLines(std::string_view prerequisites, std::string_view tail)
{
    return "entityType \"ResearchSubject\"\r\nhudIcon \"\"\r\nsmallHudIcon \"\"\r\ninfoCardIcon \"\"\r\n"
           "NameStringID \"\"\r\nDescriptionStringID \"\"\r\nresearchWindowLocation\r\n\tblock 0\r\n"
           "\tpos [ 0 , 0 ]\r\nResearchField \"Combat\"\r\nPrerequisites\r\n" +
           std::string(prerequisites) +
           "MinimumArtifactLevel -1\r\nBaseUpgradeTime -1.000000\r\nPerLevelUpgradeTime -1.000000\r\n"
           "BaseCost\r\n\tcredits 0.000000\r\n\tmetal 0.000000\r\n\tcrystal 0.000000\r\n"
           "PerLevelCostIncrease\r\n\tcredits 0.000000\r\n\tmetal 0.000000\r\n\tcrystal 0.000000\r\n"
           "Tier -1\r\nonlyWorksIfTierLabsExist FALSE\r\nMaxNumResearchLevels 3\r\npriority 0.000000\r\n" +
           std::string(tail);
}

std::string Prerequisite(std::string_view subject, int level)
{
    return "\tResearchPrerequisite\r\n\t\tSubject \"" + std::string(subject) + "\"\r\n\t\tLevel " +
           std::to_string(level) + "\r\n";
}

const std::string kNoModifiers = "researchBoolModifiers 0\r\nresearchFloatModifiers 0\r\nartifactPicture \"\"\r\n";

// A star-base upgrade of `count` stages that each hold `properties`.
std::string UpgradeLines(int count, std::string_view properties)
{
    std::string stage = "stage\r\n\tprice\r\n\t\tcredits 0.000000\r\n\t\tmetal 0.000000\r\n\t\tcrystal 0.000000\r\n"
                        "\tupgradeTime 0.000000\r\n\tnameStringID \"\"\r\n\tdescStringID \"\"\r\n"
                        "\tresearchPrerequisites\r\n\t\tNumResearchPrerequisites 0\r\n\thudIcon \"\"\r\n"
                        "\tsmallHudIcon \"\"\r\n\tinfoCardIcon \"\"\r\n" +
                        std::string(properties);
    std::string lines = "entityType \"StarBaseUpgrade\"\r\nstageCount " + std::to_string(count) + "\r\n";
    for (int i = 0; i < count; ++i)
        lines += stage;
    return lines;
}

std::string Property(std::string_view type, std::string_view value)
{
    return "\tupgradeProperty\r\n\t\tpropertyType \"" + std::string(type) + "\"\r\n\t\tvalue " + std::string(value) +
           "\r\n";
}

const std::string kNoProperties = "\tupgradePropertyCount 0\r\n\tupgradeBoolPropertyCount 0\r\n";

// A quest of the kind named, with `receivers` and `targets` constraints.
std::string QuestLines(std::string_view kind, int receivers, int targets)
{
    const std::string price = "\tcredits 0.000000\r\n\tmetal 0.000000\r\n\tcrystal 0.000000\r\n";
    const auto constraints = [](std::string_view label, int count) {
        std::string lines;
        for (int i = 0; i < count; ++i) {
            lines += std::string(label) + "\r\n\ttype \"TargetDist\"\r\n\tmin " + std::to_string(i) +
                     ".000000\r\n\tmax 100.000000\r\n";
        }
        return lines;
    };
    return "entityType \"Quest\"\r\ntitleStringId \"\"\r\ninfoCardDescStringId \"\"\r\nquestType \"" +
           std::string(kind) +
           "\"\r\nduration 0.000000\r\nhappinessChangeForSuccess 0.000000\r\nhappinessChangeForFailure 0.000000\r\n"
           "reward\r\n" +
           price + "priceDemanded\r\n" + price + "valueToKill 0.000000\r\nnumReceiverConstraints " +
           std::to_string(receivers) + "\r\n" + constraints("ReceiverConstraint", receivers) +
           "numTargetConstraints " + std::to_string(targets) + "\r\n" + constraints("TargetConstraint", targets) +
           "weight 0.000000\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Sources, EntityNormalisation,
    testing::Values(
        Normalisation{"ThreePrerequisites.entity",
                      ResearchSubjectLines("\tNumResearchPrerequisites 3\r\n" + Prerequisite("ResearchA", 1) +
                                               Prerequisite("ResearchB", 2) + Prerequisite("ResearchC", 3),
                                           kNoModifiers),
                      ResearchSubjectLines("\tNumResearchPrerequisites 2\r\n" + Prerequisite("ResearchA", 1) +
                                               Prerequisite("ResearchB", 2),
                                           kNoModifiers),
                      kPrerequisiteReport},
        Normalisation{"UnknownNames.entity",
                      ResearchSubjectLines("\tNumResearchPrerequisites 0\r\n",
                                           "researchBoolModifiers 0\r\nresearchFloatModifiers 1\r\n"
                                           "researchModifier\r\n\tmodifierType \"WeaponRangeAdjustment\"\r\n"
                                           "\tbaseValue 0.000000\r\n\tperLevelValue 0.100000\r\n"
                                           "\tlinkedWeaponClass \"Autocannon\"\r\nartifactPicture \"\"\r\n"),
                      ResearchSubjectLines("\tNumResearchPrerequisites 0\r\n",
                                           "researchBoolModifiers 0\r\nresearchFloatModifiers 1\r\n"
                                           "researchModifier\r\n\tmodifierType \"WeaponRangeAdjustment\"\r\n"
                                           "\tbaseValue 0.000000\r\n\tperLevelValue 0.100000\r\n"
                                           "\tlinkedWeaponClass \"Invalid\"\r\nartifactPicture \"\"\r\n"),
                      "Failed to convert 'Autocannon' to an enum value.\n"},
        Normalisation{"UnknownMission.entity", "entityType \"MissionRaid\"\r\nmissionType \"Pillage\"\r\n",
                      "entityType \"MissionRaid\"\r\nmissionType \"Invalid\"\r\n",
                      "Failed to convert 'Pillage' to an enum value.\n"},
        // A stage's properties are kept by type: zeros go, a later value of
        // a type replaces an earlier one, and they are written in type
        // order; a flag is written once.
        Normalisation{"StageProperties.entity",
                      UpgradeLines(1, "\tupgradePropertyCount 5\r\n" + Property("Population", "3.000000") +
                                          Property("WeaponDamage", "0.000000") +
                                          Property("MaxHullPoints", "500.000000") + Property("Invalid", "9.000000") +
                                          Property("Population", "4.500000") +
                                          "\tupgradeBoolPropertyCount 2\r\n"
                                          "\tupgradeBoolProperty \"CanPreventEnemyColonize\"\r\n"
                                          "\tupgradeBoolProperty \"CanPreventEnemyColonize\"\r\n"),
                      UpgradeLines(1, "\tupgradePropertyCount 2\r\n" + Property("MaxHullPoints", "500.000000") +
                                          Property("Population", "4.500000") +
                                          "\tupgradeBoolPropertyCount 1\r\n"
                                          "\tupgradeBoolProperty \"CanPreventEnemyColonize\"\r\n"),
                      ""},
        Normalisation{"UnknownProperty.entity",
                      UpgradeLines(1, "\tupgradePropertyCount 1\r\n" + Property("Morale", "2.000000") +
                                          "\tupgradeBoolPropertyCount 0\r\n"),
                      UpgradeLines(1, kNoProperties), "Failed to convert 'Morale' to an enum value.\n"},
        Normalisation{"ElevenStages.entity", UpgradeLines(11, kNoProperties), UpgradeLines(10, kNoProperties),
                      "stageCount exceeds the maximum allowed. 11 requested but only 10 allowed. If a larger number "
                      "is needed bug a programmer!\n"},
        // Constraints beyond the eight of each list are read in step and
        // dropped; the weight after them still reads.
        Normalisation{"CrowdedQuest.entity", TestKit::Replaced(QuestLines("Escort", 9, 12), "weight 0.0", "weight 3.0"),
                      TestKit::Replaced(QuestLines("Invalid", 8, 8), "weight 0.0", "weight 3.0"),
                      "Failed to convert 'Escort' to an enum value.\n"
                      "numReceiverConstraints exceeds the maximum allowed. 9 requested but only 8 allowed. If a larger "
                      "number is needed bug a programmer!\n"
                      "numTargetConstraints exceeds the maximum allowed. 12 requested but only 8 allowed. If a larger "
                      "number is needed bug a programmer!\n"}),
    [](const testing::TestParamInfo<Normalisation>& info) {
        return info.param.name.substr(0, info.param.name.find('.'));
    });

struct Refusal {
    std::string name;
    std::string source; // the file's bytes
    std::string errorEnd; // what stderr ends with
};

void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class EntityRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(EntityRefusal, WritesNothingSaysWhyAndExitsOne)
{
    const Refusal& refusal = GetParam();
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File(refusal.name), refusal.source);
    for (const char* format : {"txt", "bin"}) {
        const TestKit::ProcessResult result = RunDravix({"entity", refusal.name, "out", format}, folder.Path());
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        ASSERT_GE(result.err.size(), refusal.errorEnd.size()) << result.err;
        EXPECT_EQ(result.err.substr(result.err.size() - refusal.errorEnd.size()), refusal.errorEnd) << result.err;
        EXPECT_FALSE(TestKit::PathExists(folder.File("out")));
    }
}

const std::string kLongName(80, 'L');

INSTANTIATE_TEST_SUITE_P(
    Sources, EntityRefusal,
    testing::Values(
        Refusal{"Unknown.entity", TextArchive("entityType \"Bogus\"\r\n"),
                "Failed to convert 'Bogus' to an enum value.\n"
                "'Unknown.entity' was not converted: entity type 'Bogus' has no definition class.\n"},
        Refusal{"Lower.entity", TextArchive("entityType \"weapon\"\r\n"),
                "Failed to convert 'weapon' to an enum value.\n"
                "'Lower.entity' was not converted: entity type 'weapon' has no definition class.\n"},
        // The name runs to the end of its line, line feed included; the last
        // line still is one line.
        Refusal{"Unclosed.entity", TextArchive("entityType \"Fleet\r\n"),
                "\n' to an enum value.\n"
                "'Unclosed.entity' was not converted: entity type 'Fleet\\n' has no definition class.\n"},
        Refusal{"Invalid.entity", TextArchive("entityType \"Invalid\"\r\n"),
                "'Invalid.entity' was not converted: entity type 'Invalid' has no definition class.\n"},
        Refusal{"Untyped.entity", TextArchive(""),
                "Label: entityType\nLine Number:1\nLine Contents:\nFailed to convert '' to an enum value.\n"
                "'Untyped.entity' was not converted: the file names no entity type.\n"},
        Refusal{kLongName + ".entity", TextArchive("entityType \"Weapon\"\r\n"),
                "EntityDefName is too long: " + kLongName + "\n'" + kLongName +
                    ".entity' was not converted: its file name is too long for a definition name.\n"},
        Refusal{"Extra.entity", TextArchive("entityType \"Weapon\"\r\nspeed 5\r\n"),
                "'Extra.entity' was not converted: it holds values that its type 'Weapon' does not read.\n"},
        Refusal{"Cut.bin", std::string("BIN\n\x05\x00\x00\x00" "F\0l\0e\0e\0t\0\x03\x00\x00\x00" "F\0a\0", 24),
                "desired read bytes = 3, actual read bytes = 1.\nFailed to convert '' to an enum value.\n"
                "'Cut.bin' was not converted: reading it found the file cut short.\n"},
        Refusal{"Garbage.entity", "not an archive",
                "Could not detect if Archive File is Binary or Text: Garbage.entity\n"
                "'Garbage.entity' was not converted: it could not be opened as an archive file.\n"}),
    [](const testing::TestParamInfo<Refusal>& info) {
        return info.param.name.size() > 40 ? std::string("LongName") : info.param.name.substr(0, info.param.name.find('.'));
    });

TEST(EntityRefusal, AMissingSourceIsNamed)
{
    TestKit::ScratchFolder folder;
    const TestKit::ProcessResult result = RunDravix({"entity", "missing.entity", "out"}, folder.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("missing.entity"), std::string::npos);
    EXPECT_FALSE(TestKit::PathExists(folder.File("out")));
}

// Six instant and three periodic actions, more than a running buff keeps:
// read and written whole, with the surplus reported on every read.
TEST(EntityConversion, ABuffBeyondTheRunningRoomConvertsWholeAndIsReported)
{
    const std::string reports =
        "Too many instant actions (6). Can only support 5\nToo many periodic actions (3). Can only support 2\n";
    const std::string source = EntityFixture("BuffBeyondRoom.entity");
    TestKit::ScratchFolder folder;

    const TestKit::ProcessResult toBinary = RunDravix({"entity", source, "out.bin"}, folder.Path());
    EXPECT_EQ(toBinary.exitCode, 0);
    EXPECT_EQ(toBinary.err, reports);

    const TestKit::ProcessResult toText = RunDravix({"entity", "out.bin", "back.entity", "txt"}, folder.Path());
    EXPECT_EQ(toText.exitCode, 0);
    EXPECT_EQ(toText.err, reports);
    EXPECT_EQ(ReadFileBytes(folder.File("back.entity")), ReadFileBytes(source));
}

// `text` with `count` more copies of the block that starts at the last
// `block` before `end` and runs to `end`.
std::string WithCopies(const std::string& text, const std::string& block, const std::string& end, int count)
{
    const size_t stop = text.find(end);
    const size_t start = text.rfind(block, stop);
    if (stop == std::string::npos || start == std::string::npos)
        return "no block " + block;
    std::string copies;
    for (int i = 0; i < count; ++i)
        copies += text.substr(start, stop - start);
    return text.substr(0, stop) + copies + text.substr(stop);
}

// A planet with more looks, skybox scalars and stages of a path than it
// keeps, and a research planet type of no name: the surplus is read in
// step (a surplus stage as a stage of its path) and dropped, the type is
// written as "Invalid", each reported.
TEST(EntityConversion, APlanetBeyondItsListsConvertsWithTheSurplusDropped)
{
    const std::string planet = ReadFileBytes(EntityFixture("Planet.entity"));
    const auto grown = [&planet](int looks, int scalars, int stages, const std::string& type) {
        std::string text = WithCopies(planet, "meshInfo\r\n", "minZoomDistanceMult", looks - 2);
        text = TestKit::Replaced(text, "meshInfoCount 2", "meshInfoCount " + std::to_string(looks));
        text = WithCopies(text, "skyboxScalars\r\n", "requiredPlanetBonusesCount", scalars - 2);
        text = TestKit::Replaced(text, "skyboxScalarsCount 2", "skyboxScalarsCount " + std::to_string(scalars));
        text = WithCopies(text, "\t\tstage\r\n", "\tpath:CivilianModules", stages - 3);
        text = TestKit::Replaced(text, "\t\tstageCount 3", "\t\tstageCount " + std::to_string(stages));
        return TestKit::Replaced(text, "planetTypeForResearch \"Terran\"", "planetTypeForResearch " + type);
    };
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("Crowded.entity"), grown(7, 11, 12, "\"Tundra\""));

    const TestKit::ProcessResult result = RunDravix({"entity", "Crowded.entity", "out.entity", "txt"}, folder.Path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err,
              "meshInfoCount exceeds the maximum allowed. 7 requested but only 5 allowed. If a larger number is needed "
              "bug a programmer!\n"
              "stageCount exceeds the maximum allowed. 12 requested but only 10 allowed. If a larger number is needed "
              "bug a programmer!\n"
              "Failed to convert 'Tundra' to an enum value.\n"
              "skyboxScalarsCount exceeds the maximum allowed. 11 requested but only 10 allowed. If a larger number "
              "is needed bug a programmer!\n");
    EXPECT_EQ(ReadFileBytes(folder.File("out.entity")), grown(5, 10, 10, "\"Invalid\""));
}

// A race naming twelve large debris meshes, four research fields more than
// it keeps and a build page of eleven names: the surplus of each is read in
// step, reported and dropped.
TEST(EntityConversion, ARaceBeyondItsListsConvertsWithTheSurplusDropped)
{
    const std::string race = ReadFileBytes(EntityFixture("Player.entity"));
    const auto grown = [&race](int meshes, int fields, int modules) {
        std::string text = WithCopies(race, "\trandomMeshName", "\tnumRandomMeshNamesSmall", meshes - 2);
        text = TestKit::Replaced(text, "numRandomMeshNamesLarge 2", "numRandomMeshNamesLarge " + std::to_string(meshes));
        text = WithCopies(text, "field ", "playerThemeGroupName", fields - 5);
        text = TestKit::Replaced(text, "numResearchFields 5", "numResearchFields " + std::to_string(fields));
        text = WithCopies(text, "\t\t\tentityDefName", "\tcapitalShipInfo", modules - 2);
        return TestKit::Replaced(text, "\t\tPage:1\r\n\t\t\tcount 2",
                                 "\t\tPage:1\r\n\t\t\tcount " + std::to_string(modules));
    };
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("Crowded.entity"), grown(12, 9, 11));

    const TestKit::ProcessResult result = RunDravix({"entity", "Crowded.entity", "out.entity", "txt"}, folder.Path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err,
              "count exceeds the maximum allowed. 11 requested but only 9 allowed. If a larger number is needed bug a "
              "programmer!\n"
              "numRandomMeshNamesLarge exceeds the maximum allowed. 12 requested but only 10 allowed. If a larger "
              "number is needed bug a programmer!\n"
              "numResearchFields exceeds the maximum allowed. 9 requested but only 5 allowed. If a larger number is "
              "needed bug a programmer!\n");
    EXPECT_EQ(ReadFileBytes(folder.File("out.entity")), grown(10, 5, 9));
}

// The keys a misspelt level source would have read stay in the file,
// unread, and the keys after them are then missing where they are looked
// for: the ability is refused rather than written without them.
TEST(EntityRefusal, AnUnknownChoiceLeavesTheKeysItCallsForUnread)
{
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("Misspelt.entity"),
                            TestKit::Replaced(ReadFileBytes(EntityFixture("Ability.entity")),
                                              "\"ResearchWithBase\"", "\"ResearchedWithBase\""));

    const TestKit::ProcessResult result = RunDravix({"entity", "Misspelt.entity", "out"}, folder.Path());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Failed to convert 'ResearchedWithBase' to an enum value.\n"), std::string::npos);
    const std::string refusal = "'Misspelt.entity' was not converted: reading it found 14 missing labels.\n";
    ASSERT_GE(result.err.size(), refusal.size());
    EXPECT_EQ(result.err.substr(result.err.size() - refusal.size()), refusal);
    EXPECT_FALSE(TestKit::PathExists(folder.File("out")));
}

} // namespace
} // namespace Tarv
