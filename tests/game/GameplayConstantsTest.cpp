#include "game/GameplayConstantsSystem.h"

#include "archive/ArchiveTesting.h"
#include "files/FolderTable.h"
#include "files/Settings.h"
#include "files/WatchedFileRegistration.h"
#include "foundation/math/FloatMath.h"
#include "game/GameWatchedFiles.h"
#include "support/RenderTesting.h"
#include "support/ScopedSetting.h"
#include "support/SystemMessageCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::Encoding;
using TestKit::ReportCapture;

constexpr char kConstantsPath[] = "GameInfo/Gameplay.constants";

// Every record and label with a value of its own (floats 0.25, 0.5, ...
// and ints 1, 2, ... in file order), jumpAngle 180, and the lists below
// their capacities. Written in the text encoding's own form, so writing
// what was read gives these bytes again.
std::string CompleteFile()
{
    return TestKit::ReadFileBytes(std::string(TEST_DATA_DIR) + "/game/GameInfo/Gameplay.constants");
}

// A data root holding only what a test puts in it.
class ConstantsFileTest : public testing::Test {
protected:
    // Writes the bytes as the root's constants file and loads them into
    // `constants`.
    void Load(const std::string& bytes)
    {
        root.AddFile(kConstantsPath, bytes);
        system.Load();
    }
    std::string WrittenText(GameplayConstants& written) const
    {
        EXPECT_TRUE(TestKit::WriteArchiveFile(scratch.WideFile("written"), written, Encoding{},
                                              GameplayConstants::kLabel));
        return TestKit::ReadFileBytes(scratch.File("written"));
    }
    std::u16string RootPath(std::string_view relative) const
    {
        return root.Root() + u"/" + TestKit::Wide(relative);
    }

    TestKit::ScopedDataRoot root;
    TestKit::OnlyDataRoot only{TestKit::Narrow(root.Root())};
    TestKit::ScratchFolder scratch;
    GameplayConstants constants;
    GameplayConstantsSystem system{constants};
};

TEST_F(ConstantsFileTest, TheCompleteFileLoadsWithoutReportAndWritesBackItsOwnBytes)
{
    ReportCapture capture;
    Load(CompleteFile());
    EXPECT_TRUE(capture.Messages().empty()) << capture.Text();

    // A few values by hand from the file's numbering.
    EXPECT_EQ(constants.pingTime, 0.25f);
    EXPECT_EQ(constants.jumpAngle.radians, kPi); // 180 degrees
    EXPECT_EQ(constants.economy.buildCountSmallPerButtonPress, 1);
    EXPECT_EQ(constants.planet.GetBaseAllegianceAtDistance(-1), constants.planet.planetBaseAllegianceAtDistance[10]);
    EXPECT_EQ(constants.capitalShip.levelUpEffectName.name, u"LevelUpFlash");
    ASSERT_EQ(constants.damage.criticalHitEffectNames.Count(), 3);
    EXPECT_EQ(constants.damage.criticalHitSounds[1].name, u"Effect_CriticalHit1");
    ASSERT_EQ(constants.research.rebellionInfos.Count(), 2);
    EXPECT_EQ(constants.research.GetRebellionInfo(2)->spawnShips.randomEntities[1].type.View(), u"FrigateRandom11");
    EXPECT_EQ(constants.research.GetRebellionInfo(3), nullptr);
    EXPECT_EQ(constants.playerAISharedDef.GetCount(AIStyle::Random, AIBuildType::BuildShip), 0);
    EXPECT_EQ(constants.ai.aiRetreatThreshold, 72.75f); // the last float, 291 x 0.25

    // The file is the golden text of every record's keys.
    EXPECT_EQ(WrittenText(constants), CompleteFile());
}

TEST_F(ConstantsFileTest, WriteReadWriteGivesTheSameBytesInBothEncodings)
{
    Load(CompleteFile());
    for (const bool binary : {false, true}) {
        GameplayConstants fresh;
        TestKit::ExpectSameBytesAfterReading(constants, fresh, Encoding{binary});
    }
}

TEST_F(ConstantsFileTest, TheBinaryEncodingLoadsTheSameValues)
{
    Load(CompleteFile());
    ASSERT_TRUE(TestKit::WriteArchiveFile(RootPath(kConstantsPath), constants, Encoding{true},
                                          GameplayConstants::kLabel));
    GameplayConstants fromBinary;
    GameplayConstantsSystem binarySystem(fromBinary);
    ReportCapture capture;
    binarySystem.Load();
    EXPECT_TRUE(capture.Messages().empty()) << capture.Text();
    EXPECT_EQ(WrittenText(fromBinary), CompleteFile());
}

// The checksum is the archive's running sum of the values read: an int
// adds its value, so raising one lab count by 5 raises the sum by 5.
TEST_F(ConstantsFileTest, TheChecksumIsTheRunningSumOfTheValuesRead)
{
    Load(CompleteFile());
    GameplayConstants reread;
    const TestKit::ReadOutcome outcome =
        TestKit::ReadArchiveFile(RootPath(kConstantsPath), reread, false, GameplayConstants::kLabel);
    EXPECT_EQ(system.GetCheckSum(), outcome.checksum);
    EXPECT_NE(system.GetCheckSum(), 0);

    const int32_t before = system.GetCheckSum();
    const int32_t tier3 = constants.research.GetTierLabCount(3);
    Load(TestKit::Replaced(CompleteFile(), "tierLabCount-3 " + std::to_string(tier3),
                           "tierLabCount-3 " + std::to_string(tier3 + 5)));
    EXPECT_EQ(constants.research.GetTierLabCount(3), tier3 + 5);
    EXPECT_EQ(static_cast<uint32_t>(system.GetCheckSum()) - static_cast<uint32_t>(before), 5u);
}

TEST_F(ConstantsFileTest, WithoutAFileTheDefaultsStandAfterTheReport)
{
    ReportCapture capture;
    system.Load();
    EXPECT_EQ(capture.Messages(),
              (std::vector<std::u16string>{u"Failed to find data file 'Gameplay.constants'. (SubPath = " +
                                           std::u16string(GetFolderPath(kFolderGameInfo).View()) + u")\n"}));
    EXPECT_EQ(system.GetCheckSum(), 0);
    EXPECT_EQ(constants.buildSpeed[2].shipBuildRateGameSpeedScalar, 0.0f);
    EXPECT_EQ(constants.orbitBody.minStarToPlanetGravityDistance, -1.0f);
    EXPECT_EQ(constants.ai.aiRetreatThreshold, 0.25f);

    // A file of no known encoding changes nothing either.
    Load(CompleteFile());
    const int32_t checksum = system.GetCheckSum();
    capture.Clear();
    Load("neither header\r\npingTime 9.0\r\n");
    EXPECT_TRUE(capture.Contains("Could not detect if Archive File is Binary or Text: ")) << capture.Text();
    EXPECT_EQ(system.GetCheckSum(), checksum);
    EXPECT_EQ(constants.pingTime, 0.25f);
}

// Labels the file lacks keep their defaults, -1 where a value has no
// sensible zero, and each is reported.
TEST_F(ConstantsFileTest, MissingLabelsKeepTheDefaultsAndAreReported)
{
    ReportCapture capture;
    Load(TestKit::TextArchiveFile({"GameplayConstants", "\tpingTime 2.500000", "\tEconomyData",
                                   "\t\tDefaultSalvageRefundPercent 0.500000"}));
    EXPECT_EQ(constants.pingTime, 2.5f);
    EXPECT_EQ(constants.economy.defaultSalvageRefundPercent, 0.5f);
    for (const float value :
         {constants.economy.bountyPerExperiencePointMin, constants.economy.bountyPerExperiencePointMax,
          constants.economy.bountyThresholdMin, constants.economy.bountyThresholdMax,
          constants.economy.percOfBuildTimeForScuttleTime, constants.economy.minTimeBetweenResourcePickUps,
          constants.planet.healthRegenRatePercWhenBombed, constants.orbitBody.minStarToPlanetGravityDistance,
          constants.orbitBody.minInterPlanetGravityDistance, constants.orbitBody.maxInterPlanetGravityDistance,
          constants.starBase.friendlyOrbitBodyBuildTimeScalar, constants.starBase.neutralOrbitBodyBuildTimeScalar,
          constants.starBase.enemyOrbitBodyBuildTimeScalar, constants.damage.hullPointPercentageIncreasePerArmorPoint,
          constants.damage.inCombatHullRegenerationPenalty, constants.damage.considerBeingDamagedTime})
        EXPECT_EQ(value, -1.0f);
    EXPECT_EQ(constants.ai.aiRetreatThreshold, 0.25f);
    EXPECT_EQ(constants.research.GetTierLabCount(0), 0);
    for (const char* label : {"Label: bountyPerExperiencePointMin\n", "Label: PlanetData\n",
                              "Label: buildSpeedData-Slow\n", "Label: aiData\n"})
        EXPECT_TRUE(capture.Contains(label)) << label;
}

// The allegiance table is written whole; reading takes the count the file
// gives (every entry when it gives none) and keeps in step past a count
// above the table's eleven entries.
TEST_F(ConstantsFileTest, TheAllegianceTableIsWrittenWholeAndReadInStep)
{
    const std::string written = WrittenText(constants);
    EXPECT_NE(written.find("\t\tplanetBaseAllegianceAtDistanceCount 11\r\n" + [] {
        std::string lines;
        for (int32_t i = 0; i < 11; ++i)
            lines += "\t\tallegiance 0.000000\r\n";
        return lines;
    }() + "\t\tplanetCultureTakeOverPercWarning"),
              std::string::npos);

    const std::string complete = CompleteFile();
    const size_t first = complete.find("\t\tallegiance ");
    const size_t afterTable = complete.find("\t\tplanetCultureTakeOverPercWarning");
    const std::string table = complete.substr(first, afterTable - first);

    // Thirteen entries: the two past the table are reported and dropped.
    ReportCapture capture;
    Load(TestKit::Replaced(TestKit::Replaced(complete, "planetBaseAllegianceAtDistanceCount 11",
                                             "planetBaseAllegianceAtDistanceCount 13"),
                           table, table + "\t\tallegiance 99.000000\r\n\t\tallegiance 98.000000\r\n"));
    EXPECT_EQ(capture.Messages(),
              (std::vector<std::u16string>{u"planetBaseAllegianceAtDistanceCount exceeds the maximum allowed. 13 "
                                           u"requested but only 11 allowed. If a larger number is needed bug a "
                                           u"programmer!\n"}));
    EXPECT_EQ(WrittenText(constants), complete);

    // No count line: all eleven entries are read.
    capture.Clear();
    Load(TestKit::Replaced(complete, "\t\tplanetBaseAllegianceAtDistanceCount 11\r\n", ""));
    EXPECT_EQ(capture.Messages().size(), 1u) << capture.Text();
    EXPECT_TRUE(capture.Contains("Label: planetBaseAllegianceAtDistanceCount\n"));
    EXPECT_EQ(WrittenText(constants), complete);
}

// A counted list above its capacity is reported with its count's label;
// the first items are kept and the rest are read and dropped, so every
// value after the list still loads.
TEST_F(ConstantsFileTest, AListAboveItsCapacityIsCutAndTheReadingStaysInStep)
{
    using CopyList = void (*)(GameplayConstants& to, const GameplayConstants& from);
    struct Case {
        const char* countLabel;
        const char* itemStart; // the first line of an item
        const char* afterList; // the line after the list
        int32_t count;         // in the complete file
        int32_t capacity;
        CopyList copyList;
    };
    const Case cases[] = {
        {"NumCriticalHitEffectNames", "\t\tEffectName ", "\t\tNumCriticalHitEffectSoundIDs", 3, 3,
         [](GameplayConstants& to, const GameplayConstants& from) {
             to.damage.criticalHitEffectNames = from.damage.criticalHitEffectNames;
         }},
        {"NumCriticalHitEffectSoundIDs", "\t\tSoundID ", "\t\tNumPersistentHullDamageEffects", 2, 3,
         [](GameplayConstants& to, const GameplayConstants& from) {
             to.damage.criticalHitSounds = from.damage.criticalHitSounds;
         }},
        {"NumPersistentHullDamageEffects", "\t\tDefinition\r\n", "\t\tInCombatHullRegenerationPenalty", 2, 6,
         [](GameplayConstants& to, const GameplayConstants& from) {
             to.damage.persistentHullDamageEffects = from.damage.persistentHullDamageEffects;
         }},
        {"rebellionInfoCount", "\t\trebellionInfo\r\n", "\tVisibilityDistanceData", 2, 3,
         [](GameplayConstants& to, const GameplayConstants& from) {
             to.research.rebellionInfos = from.research.rebellionInfos;
         }},
    };
    const std::string complete = CompleteFile();
    Load(complete);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countLabel);
        // The list's last item, repeated up to two past the capacity.
        const size_t end = complete.find(c.afterList);
        const size_t lastItem = complete.rfind(c.itemStart, end);
        ASSERT_NE(lastItem, std::string::npos);
        const int32_t count = c.capacity + 2;
        std::string damaged = complete.substr(0, end);
        for (int32_t i = c.count; i < count; ++i)
            damaged += complete.substr(lastItem, end - lastItem);
        damaged += complete.substr(end);
        damaged = TestKit::Replaced(damaged, std::string(c.countLabel) + " " + std::to_string(c.count),
                                    std::string(c.countLabel) + " " + std::to_string(count));

        GameplayConstants cut;
        GameplayConstantsSystem cutSystem(cut);
        root.AddFile(kConstantsPath, damaged);
        ReportCapture capture;
        cutSystem.Load();
        const std::string expected = std::string(c.countLabel) + " exceeds the maximum allowed. " +
                                     std::to_string(count) + " requested but only " + std::to_string(c.capacity) +
                                     " allowed. If a larger number is needed bug a programmer!\n";
        EXPECT_EQ(capture.Text(), expected);
        // Everything but the list is as the complete file gives it.
        c.copyList(cut, constants);
        EXPECT_EQ(WrittenText(cut), complete);
    }
}

// Each attack type's armour types, by its bonus, highest first; equal
// bonuses keep the enumeration's order.
TEST(DamageData, ArmourTypesAreSortedByBonusStably)
{
    using A = ArmorType;
    DamageData damage;
    const float bonuses[] = {0.1f, 0.5f, 0.5f, 0.2f, 0.0f, 0.0f, 0.9f};
    for (int32_t armor = 0; armor < kArmorTypeCount; ++armor)
        damage.damageBonus[static_cast<int32_t>(AttackType::ANTIHEAVY)][armor] = bonuses[armor];
    damage.SortArmorTypes();

    const auto order = [&damage](AttackType attack) {
        const SortedArmorTypes* sorted = damage.GetSortedArmorTypes(attack);
        return std::vector<A>(sorted->begin(), sorted->end());
    };
    EXPECT_EQ(order(AttackType::ANTIHEAVY),
              (std::vector<A>{A::Module, A::VeryLight, A::Light, A::Medium, A::CapitalShip, A::Heavy, A::VeryHeavy}));
    EXPECT_EQ(order(AttackType::ANTILIGHT),
              (std::vector<A>{A::CapitalShip, A::VeryLight, A::Light, A::Medium, A::Heavy, A::VeryHeavy, A::Module}));
    EXPECT_EQ(damage.GetSortedArmorTypes(AttackType::Invalid), nullptr);
    EXPECT_EQ(damage.GetDamageBonus(AttackType::ANTIHEAVY, A::Module), 0.9f);
    EXPECT_EQ(damage.GetDamageBonus(AttackType::ANTIHEAVY, A::Invalid), 0.0f);
}

// The counter table is built in: the file holds its label alone, and
// nothing under that label is read.
TEST_F(ConstantsFileTest, TheCounterTableIsBuiltInAndNothingUnderItsLabelIsRead)
{
    using R = FrigateRoleType;
    const auto row = [this](int32_t kind) {
        const TargetTypeCounterData::TargetTypeCounters& counters = constants.targetTypeCounterData.counters[kind];
        return std::vector<R>(counters.begin(), counters.end());
    };
    ReportCapture capture;
    Load(TestKit::Replaced(CompleteFile(), "\ttargetTypeCounterData\r\n",
                           "\ttargetTypeCounterData\r\n\t\tcounterCount 1\r\n"));
    // The line under the label is left for the next label, which it is not.
    EXPECT_EQ(capture.Messages().size(), 1u);
    EXPECT_TRUE(capture.Contains("Label: aiData\nLine Number:514\nLine Contents:\t\tcounterCount 1\n"))
        << capture.Text();
    EXPECT_EQ(row(0), (std::vector<R>{R::Lrm, R::Heavy, R::Light}));
    EXPECT_EQ(row(4), (std::vector<R>{R::AntiFighter, R::Carrier, R::Carrier}));
    EXPECT_EQ(row(10), (std::vector<R>{R::AntiMine}));
    EXPECT_EQ(row(13), (std::vector<R>{R::Lrm, R::Carrier, R::AntiModule}));
    EXPECT_NE(WrittenText(constants).find("\ttargetTypeCounterData\r\n\taiData\r\n"), std::string::npos);
}

// A setting's value selects its record: 2 is the third, labelled Fast (or
// Large for fleet supply); values from damaged options stay on the table.
TEST_F(ConstantsFileTest, ASettingValueSelectsItsSpeedRecord)
{
    Load(CompleteFile());
    const auto valueAfter = [](const std::string& label) {
        const std::string complete = CompleteFile();
        const size_t line = complete.find(label);
        const size_t value = complete.find(' ', complete.find("\r\n", line) + 2) + 1;
        return std::stof(complete.substr(value));
    };
    EXPECT_EQ(constants.buildSpeed[2].shipBuildRateGameSpeedScalar, valueAfter("buildSpeedData-Fast"));
    EXPECT_EQ(constants.fleetSupply[2].fleetSupplyScalar, valueAfter("fleetSupplyData-Large"));
    EXPECT_EQ(constants.cultureSpeed[0].cultureConnectionReferenceLength, valueAfter("cultureSpeedData-Slow"));
    EXPECT_EQ(&constants.incomeSpeed[7], &constants.incomeSpeed[2]);
    EXPECT_EQ(&constants.incomeSpeed[-1], &constants.incomeSpeed[0]);
    EXPECT_EQ(&constants.capitalShip.GetExperienceLevel(12), &constants.capitalShip.GetExperienceLevel(9));
}

// With watched files on, an edited constants file is read again into the
// program's constants and announced; the running game sees the new value
// at once.
TEST_F(ConstantsFileTest, AnEditedFileIsReloadedInPlaceAndAnnounced)
{
    TestKit::ScopedSetting watching(kSettingIsWatchedFilesOn, true);
    TestKit::SystemMessageCapture chat;
    ReportCapture capture;
    root.AddFile("String/English.str", TestKit::TextArchiveFile({"NumStrings 0"}));
    root.AddFile(kConstantsPath, CompleteFile());
    GameplayConstantsSystem& program = GetGameplayConstantsSystem();
    program.Load();
    const int32_t before = program.GetCheckSum();
    const int32_t tier3 = GetGameplayConstants().research.GetTierLabCount(3);

    InstallGameWatchedFileSources();
    WatchedFilesHolder holder;
    RegisterWatchedFiles(holder);
    RemoveGameWatchedFileSources();
    holder.files.Start();
    const std::string path = TestKit::Narrow(RootPath(kConstantsPath));
    TestKit::WriteFileBytes(path + ".next", TestKit::Replaced(CompleteFile(), "tierLabCount-3 " + std::to_string(tier3),
                                                              "tierLabCount-3 " + std::to_string(tier3 + 1)));
    TestKit::MoveIntoPlaceLater(path + ".next", path);

    const std::string announced = "Gameplay Constants Reloaded: " + path;
    chat.WaitForMessages(holder.files, 1);
    holder.files.Clear();
    holder.Stop();

    EXPECT_EQ(chat.messages, std::vector<std::string>{announced});
    EXPECT_EQ(GetGameplayConstants().research.GetTierLabCount(3), tier3 + 1);
    EXPECT_EQ(static_cast<uint32_t>(program.GetCheckSum()) - static_cast<uint32_t>(before), 1u);
    EXPECT_TRUE(capture.Messages().empty()) << capture.Text();
    GetGameplayConstants() = GameplayConstants{};
}

} // namespace
} // namespace Tarv
