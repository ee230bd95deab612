// The entity classes of players, their research subjects and quests, made
// from the definitions of tests/data/galaxy: the facets each answers, its
// saved state in order, its checksum and the line it prints to the sums.
#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityClass.h"
#include "entity/model/EntityDef.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/IArchive.h"
#include "facets/ICheckSum.h"
#include "facets/IPlayer.h"
#include "facets/IPlayerOwned.h"
#include "facets/IRelease.h"
#include "facets/production/IResearchSubject.h"
#include "files/OpenedFile.h"
#include "player/quests/IQuestDefinition.h"
#include "player/quests/IQuest.h"
#include "foundation/CheckSum.h"
#include "support/GalaxyScenario.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::RecordingArchive;
using TestKit::SavedLabels;

// Gives the text an entity prints to the sums: it prints into a file of a scratch folder, reads
// that file back and drops the first three bytes, which stand ahead of the printed line and are as
// long as a UTF-8 byte order mark. A file shorter than three bytes makes substr throw, so printing
// nothing at all cannot pass unnoticed.
std::string PrintedSums(Entity& entity)
{
    TestKit::ScratchFolder folder;
    OpenedFile* file = OpenFile(folder.WideFile("sums"), FileAccess::Write, FileMode::Text);
    entity.GetICheckSum()->PrintSums(file);
    // Closed before the read below, so the bytes read do not depend on what is still buffered.
    CloseFile(file);
    return TestKit::ReadFileBytes(folder.File("sums")).substr(3);
}

TEST(PlayerEntityClasses, APlayerAnswersItsFacetAndSavesItsComponentsInOrder)
{
    GalaxyScenario scenario;
    Entity* player = scenario.Create(u"PlayerSurveyor");
    EXPECT_NE(player->GetIPlayer(), nullptr);
    EXPECT_EQ(player->GetIPlayerOwned(), nullptr);
    // The player was made straight from its definition and has no place among the players, hence
    // -1.
    EXPECT_EQ(player->GetIPlayer()->GetPlayerIndex(), -1);
    const std::vector<std::string> labels = SavedLabels(*player);
    // The two slices below step nine labels from the front and ten back from the end; with fewer
    // than ten their iterators would leave the vector, so the test stops here first.
    ASSERT_GE(labels.size(), 10u);
    // Who it is, its alliances (no player yet), then its economy; at the
    // end its theme, picture and fleet icon.
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 9),
              (std::vector<std::string>{"index", "name", "scenarioName", "victoryStatus", "playerCount",
                                        "tradePartnerPlayers", "shareExternalVisionPlayers",
                                        "shareInternalVisionPlayers", "credits"}));
    EXPECT_EQ(std::vector<std::string>(labels.end() - 10, labels.end()),
              (std::vector<std::string>{"isThemeSelfColored", "themeRef", "themeIndex", "groupName", "}",
                                        "pictureRef", "pictureIndex", "groupName", "}", "nextFleetIconIndex"}));
    // The expected line is built from the entity's own sum, so this pins the wording and the line
    // end, not the value.
    const int32_t sum = player->GetICheckSum()->ComputeSum();
    EXPECT_EQ(PrintedSums(*player), "Player Checksum: " + std::to_string(sum) + "\r\n");
}

TEST(PlayerEntityClasses, AResearchSubjectSavesItsOwnerAndLevels)
{
    GalaxyScenario scenario;
    Entity* subject = scenario.Create(u"ResearchArmorPlating");
    EXPECT_NE(subject->GetIResearchSubject(), nullptr);
    ASSERT_NE(subject->GetIHUD(), nullptr);
    ASSERT_NE(subject->GetIPlayerOwned(), nullptr);
    EXPECT_EQ(subject->GetIPlayerOwned()->GetPlayerIndex(), -1);
    EXPECT_EQ(SavedLabels(*subject),
              (std::vector<std::string>{"playerIndex", "CurrentLevel", "QueuedLevels", "prevUpgradePerc",
                                        "nextUpgradePerc", "prevUpgradePercTime", "nextUpgradePercTime",
                                        "artifactOwnershipCount", "highestArtifactOwnershipCount"}));
    // An owner other than -1 makes its share of the sum visible: the facet's own sum leaves the
    // owner out, and the entity's sum is that plus 4.
    subject->GetIPlayerOwned()->SetPlayerIndex(4, false);
    const int32_t facetSum = subject->GetIResearchSubject()->ComputeCheckSum();
    EXPECT_EQ(facetSum, CheckSumTotal().AddFloat(0.0f).AddFloat(0.0f).AddFloat(0.0f).AddFloat(0.0f).Value());
    EXPECT_EQ(subject->GetICheckSum()->ComputeSum(), facetSum + 4);
    EXPECT_EQ(PrintedSums(*subject), "ResearchSubject:" + std::to_string(facetSum + 4) + "\r\n");
    // Read back, levels beyond what the subject has are cut to its three.
    RecordingArchive archive;
    // Saving first gives entries in the order checked above: entry 0 is the owner, 1 the current
    // level, 2 the queued levels.
    subject->GetIArchive()->SaveState(archive);
    // With three levels in all, a current level of 7 becomes 3, which leaves no room for the 2
    // queued ones, so they become 0.
    archive.Entries()[1].numbers = {7.0};
    archive.Entries()[2].numbers = {2.0};
    archive.Rewind();
    subject->GetIArchive()->LoadState(archive);
    // Loading must consume exactly the entries that saving wrote, or the state after this one
    // would be read from the wrong place.
    EXPECT_TRUE(archive.AtEnd());
    EXPECT_EQ(subject->GetIResearchSubject()->GetCurrentLevel(), 3);
    EXPECT_EQ(subject->GetIResearchSubject()->GetQueuedLevels(), 0);
}

TEST(PlayerEntityClasses, AQuestAnswersItsFacetAndSavesItsStateInOrder)
{
    EntitySystem system;
    DefinitionLoadOutcome outcome;
    std::unique_ptr<EntityDef> definition(
        system.LoadDefinitionFile(TestKit::Wide(std::string(TEST_DATA_DIR) + "/entity/Quest.entity"), &outcome));
    ASSERT_NE(definition, nullptr);
    // Made through the class table, without pool or manifest. The quest is declared after its
    // definition and is therefore destroyed before it.
    std::unique_ptr<Entity> quest(GetEntityClassTable()[TypeIndex(EntityType::Quest)].createEntity(*definition));
    EXPECT_NE(quest->GetIRelease(), nullptr);
    IQuest* facet = quest->GetIQuest();
    ASSERT_NE(facet, nullptr);
    EXPECT_EQ(facet->Definition().valueToKill, 6.0f);
    EXPECT_EQ(SavedLabels(*quest), (std::vector<std::string>{"isDone", "senderPlayerIndex", "receiverPlayerIndex",
                                                             "startTime", "targetPlayerIndex", "priceRemaining", "credits",
                                                             "metal", "crystal", "}", "valueToKillRemaining"}));
    // Five float sums of 0 and three indices of -1.
    EXPECT_EQ(quest->GetICheckSum()->ComputeSum(), 5 * FloatCheckSum(0.0f) - 3);
    facet->isDone = true;
    facet->senderPlayerIndex = 2;
    facet->startTime = 30.0f;
    facet->priceRemaining.metal = 250.0f;
    // Added as unsigned because the sum may wrap, which is undefined for signed integers. Credits,
    // crystal and the value left to kill are still 0; then come 1 for isDone, 2 for the sender,
    // and -2 for the receiver and target, each still -1.
    const int32_t sum = static_cast<int32_t>(3u * static_cast<uint32_t>(FloatCheckSum(0.0f)) +
                                             static_cast<uint32_t>(FloatCheckSum(30.0f)) +
                                             static_cast<uint32_t>(FloatCheckSum(250.0f)) + 1u + 2u - 2u);
    EXPECT_EQ(quest->GetICheckSum()->ComputeSum(), sum);
    EXPECT_EQ(PrintedSums(*quest), "Quest Checksum: " + std::to_string(sum) + "\r\n");
}

// A definition naming more constraints than a quest holds keeps the first
// eight, reports the rest and reads on past them.
TEST(PlayerEntityClasses, AQuestDefinitionKeepsEightConstraintsAndReadsOnPastTheRest)
{
    std::string text = TestKit::ReadFileBytes(std::string(TEST_DATA_DIR) + "/entity/Quest.entity");
    const std::string block = "TargetConstraint\r\n\ttype \"TargetDist\"\r\n\tmin 1.000000\r\n\tmax 2.000000\r\n";
    const size_t weight = text.find("weight ");
    ASSERT_NE(weight, std::string::npos);
    std::string extra;
    for (int32_t i = 0; i < 7; ++i)
        extra += block;
    // Placed just ahead of the weight, so that the new blocks follow the three already there. This
    // precedes the replacement below, which lengthens the text by one character and could shift
    // the position found.
    text.insert(weight, extra);
    // The 22 characters replaced are the whole of the old key and count; 3 blocks from the file
    // and 7 added make 10.
    text.replace(text.find("numTargetConstraints 3"), 22, "numTargetConstraints 10");
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("Many.entity"), text);
    TestKit::ReportCapture reports;
    EntitySystem system;
    DefinitionLoadOutcome outcome;
    std::unique_ptr<EntityDef> definition(system.LoadDefinitionFile(folder.WideFile("Many.entity"), &outcome));
    ASSERT_NE(definition, nullptr);
    std::unique_ptr<Entity> quest(GetEntityClassTable()[TypeIndex(EntityType::Quest)].createEntity(*definition));
    const IQuestDefinition& read = quest->GetIQuest()->Definition();
    // The eight kept are the file's three and the first five added, so index 7 is an added block.
    // The right weight after them shows that the last two blocks were read and dropped, not taken
    // for the next fields.
    ASSERT_EQ(read.targetConstraints.Count(), 8);
    EXPECT_EQ(read.targetConstraints[7].type, QuestConstraintType::TargetDist);
    EXPECT_EQ(read.weight, 2.5f);
    EXPECT_TRUE(reports.Contains("numTargetConstraints exceeds the maximum allowed. 10 requested but only 8 allowed."));
}

} // namespace
} // namespace Tarv
