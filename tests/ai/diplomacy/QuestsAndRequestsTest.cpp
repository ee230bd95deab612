// A computer player's quests, its answers to its allies' requests, its
// taunts and its saved diplomacy, in a small galaxy of three players.
#include "ai/diplomacy/AllyRequestManager.h"
#include "ai/diplomacy/DiplomacyWorld.h"
#include "ai/diplomacy/PlayerDiplomacyAI.h"
#include "ai/diplomacy/QuestManager.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityDef.h"
#include "entitytypes/definitions/QuestDef.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/PlayerMiscStat.h"
#include "facets/orders/IMission.h"
#include "game/commands/DiplomacyCommands.h"
#include "player/quests/IQuest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::DiplomacyWorld;

// --- Quests ------------------------------------------------------------------------------

class ComputerQuests : public DiplomacyWorld {
protected:
    // Only the tribute (300 metal; 500 credits and 100 crystal, and +0.2
    // happiness, in reward) keeps a weight, so the draw among the three
    // quests of the data must take it.
    ComputerQuests() { KeepOnlyQuest(u"QuestTribute"); }

    void KeepOnlyQuest(std::u16string_view kept)
    {
        for (const char16_t* name : {u"QuestRaze", u"QuestHunt", u"QuestTribute"}) {
            EntityDefName defName(name);
            static_cast<QuestDef*>(scenario.Definitions().FindDefinition(defName))->questDefinition.weight =
                kept == name ? 1.0f : 0.0f;
        }
    }

    const EntityList& Sent() { return Computer().ai.diplomacy.sentQuests; }

    void GiveMetal(float amount)
    {
        TradeResourceCommand gift;
        gift.senderPlayerIndex = kHuman;
        gift.traderPlayerIndex = kHuman;
        gift.tradeePlayerIndex = kComputer;
        gift.resource = 1;
        gift.delta = amount;
        gift.Execute(&scenario.World());
    }
};

// The quest pass is due at the computer's first update (tick 201); the
// human is the one player it knows that the computer does not play. The
// gift completes the quest at once; the next update (a thousand ticks on)
// sweeps it out and restarts the human's wait.
TEST_F(ComputerQuests, ATributeIsGivenTrackedAndRewarded)
{
    ASSERT_EQ(RunUntil(1000, [this] { return !Sent().IsEmpty(); }), 201);
    ASSERT_EQ(Sent().Count(), 1);
    Entity* entity = Sent().Front();
    IQuest& quest = *entity->GetIQuest();
    EXPECT_EQ(quest.Definition().questType, QuestType::GiveResources);
    EXPECT_EQ(quest.senderPlayerIndex, kComputer);
    EXPECT_EQ(quest.receiverPlayerIndex, kHuman);
    EXPECT_EQ(quest.targetPlayerIndex, kComputer);
    EXPECT_EQ(quest.priceRemaining.metal, 300.0f);
    EXPECT_EQ(QuestManager(Computer()).FindSentQuest(kHuman), entity);
    EXPECT_EQ(Player(kHuman).stats.playerMiscStats[PlayerMiscStat::QuestsReceived], 1.0f);

    // Tracked: a part of the tribute leaves the rest owed.
    GiveMetal(100.0f);
    EXPECT_EQ(quest.priceRemaining.metal, 200.0f);
    EXPECT_FALSE(quest.isDone);
    const float creditsBefore = Player(kHuman).economy.GetResource(0, false);
    const float crystalBefore = Player(kHuman).economy.GetResource(2, false);
    GiveMetal(200.0f);
    EXPECT_TRUE(quest.isDone);
    EXPECT_EQ(Player(kHuman).economy.GetResource(0, false), creditsBefore + 500.0f);
    EXPECT_EQ(Player(kHuman).economy.GetResource(2, false), crystalBefore + 100.0f);
    EXPECT_FLOAT_EQ(Computer().ai.diplomacy.GetHappiness(kHuman), 0.2f);

    // Swept out by the update of the 1,201st tick, at 12 seconds.
    const int32_t questId = entity->id;
    ASSERT_EQ(RunUntil(1000, [this] { return Sent().IsEmpty(); }), 1000);
    EXPECT_NEAR(Computer().ai.diplomacy.sentQuestTimes[kHuman], 12.0f, 1e-3f);
    EXPECT_EQ(scenario.World().FindEntityByID(questId), nullptr);
}

// The raid quest (bomb any planet of the target; 250 credits) forced on
// the human names the rival, the one player neither sender nor receiver;
// a bomb from the human's side on the rival's planet ends it in success.
TEST_F(ComputerQuests, ABombingEndsARaidQuest)
{
    KeepOnlyQuest(u"QuestRaze");
    QuestManager(Computer()).ForceQuest(kHuman);
    ASSERT_EQ(Sent().Count(), 1);
    IQuest& quest = *Sent().Front()->GetIQuest();
    EXPECT_EQ(quest.Definition().questType, QuestType::BombAnyPlanet);
    EXPECT_EQ(quest.targetPlayerIndex, kRival);
    const float creditsBefore = Player(kHuman).economy.GetResource(0, false);
    rivalHome->GetIPlanet()->TakeBombingDamage(humanHome, 1.0f, 0.0f);
    EXPECT_TRUE(quest.isDone);
    EXPECT_EQ(Player(kHuman).economy.GetResource(0, false), creditsBefore + 250.0f);
}

TEST_F(ComputerQuests, NoneWithTwoPlayersInTheGameNorToComputers)
{
    Player(kRival).victoryStatus = static_cast<int32_t>(PlayerVictoryStatus::Out);
    QuestManager(Computer()).SendQuests();
    EXPECT_TRUE(Sent().IsEmpty());
    Player(kRival).victoryStatus = 0;
    EXPECT_FALSE(QuestManager(Computer()).Qualifies(kRival));
    EXPECT_TRUE(QuestManager(Computer()).Qualifies(kHuman));
}

// --- Ally requests and their taunts ------------------------------------------------------------

struct RequestCase {
    std::string name;
    int32_t requestType;
    float happinessWithHuman;
    float happinessWithRival;
    bool ceaseFireWithRival;
    TauntType answer;
    // The chat line the answer shows; empty for a kind the race has no
    // text for.
    std::string line;
};

void PrintTo(const RequestCase& row, std::ostream* out)
{
    *out << row.name;
}

// The human asks the computer about the rival's planet: to attack it needs
// happiness 0.75 and 0.25 more than with the rival, who must not be a
// friend; to defend it the rival must be a friend.
const std::vector<RequestCase> kRequestCases = {
    {"AttackAtExactlyTheNeededHappiness", 0, 0.75f, 0.0f, false, TauntType::AllyRequestAccept,
     "1: Our fleets are on their way."},
    {"AttackJustShort", 0, 0.74f, 0.0f, false, TauntType::AllyRequestRejectionNotHappyEnough,
     "1: Earn our trust first."},
    {"AttackOnAnAlmostEquallyLikedRival", 0, 0.8f, 0.6f, false, TauntType::AllyRequestRejectionNotHappyEnough,
     "1: Earn our trust first."},
    {"AttackOnAFriend", 0, 0.9f, 0.0f, true, TauntType::AllyRequestRejectionAttackingFriend,
     "1: They are our friends."},
    {"DefendAnEnemy", 1, 0.9f, 0.0f, false, TauntType::AllyRequestRejectionDefendingEnemy, ""},
    {"DefendAFriend", 1, 0.6f, 0.0f, true, TauntType::AllyRequestAccept, "1: Our fleets are on their way."},
};

class AllyRequests : public DiplomacyWorld, public testing::WithParamInterface<RequestCase> {};

TEST_P(AllyRequests, AreAnsweredByTheRules)
{
    const RequestCase& row = GetParam();
    // Taunts need a time later than their last receipt (none: 0).
    scenario.Clock().seconds = 100.0;
    Computer().ai.diplomacy.SetHappiness(kHuman, row.happinessWithHuman);
    Computer().ai.diplomacy.SetHappiness(kRival, row.happinessWithRival);
    if (row.ceaseFireWithRival)
        scenario.Ally(kComputer, kRival, AllianceType::CeaseFire);
    PingAllyRequestCommand request;
    request.senderPlayerIndex = kHuman;
    request.requesterPlayerID = kHuman;
    request.requesteePlayerID = kComputer;
    request.requestType = row.requestType;
    request.targetEntityID = rivalHome->id;
    request.Execute(&scenario.World());
    const std::vector<std::string> expectedLines =
        row.line.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.line};
    EXPECT_EQ(chat.lines, expectedLines);
    Entity* held = AllyRequestManager(Computer()).HeldMission();
    if (row.answer != TauntType::AllyRequestAccept) {
        EXPECT_EQ(held, nullptr);
        return;
    }
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetIMission()->sourcePlayerIndex, kHuman);
    EXPECT_EQ(held->GetIMission()->target, rivalHome);
    EXPECT_EQ(GetMissionPlanner().GetRequestedTarget(kComputer), rivalHome);
    // Withdrawn by the human: the mission stops.
    request.requestType = 2;
    request.Execute(&scenario.World());
    EXPECT_EQ(AllyRequestManager(Computer()).HeldMission(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, AllyRequests, testing::ValuesIn(kRequestCases),
                         [](const testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

// --- Taunts ----------------------------------------------------------------------------------

using Taunts = DiplomacyWorld;

// HostileFleetArrived has a minute's cool-down, and a sender's taunts with
// a cool-down come a minute after its last taunt of any kind; a kind
// without one needs only a later time than its last receipt.
TEST_F(Taunts, KeepTheirCoolDowns)
{
    // RandomThreat's own cool-down (300 s) has run from 0 by then.
    PlayerDiplomacyAI diplomacy(Computer());
    scenario.Clock().seconds = 400.0;
    EXPECT_TRUE(diplomacy.TrySendTaunt(TauntType::HostileFleetArrived, u"Vesta"));
    scenario.Clock().seconds = 430.0;
    EXPECT_FALSE(diplomacy.TrySendTaunt(TauntType::RandomThreat, {}));
    EXPECT_TRUE(diplomacy.TrySendTaunt(TauntType::AllianceAcceptCeaseFire, {}));
    EXPECT_FALSE(diplomacy.TrySendTaunt(TauntType::AllianceAcceptCeaseFire, {}));
    // Every taunt sent restarts the sender's minute: 430 + 60 = 490.
    scenario.Clock().seconds = 489.5;
    EXPECT_FALSE(diplomacy.TrySendTaunt(TauntType::RandomThreat, {}));
    scenario.Clock().seconds = 490.5;
    EXPECT_TRUE(diplomacy.TrySendTaunt(TauntType::RandomThreat, {}));
    EXPECT_EQ(chat.lines, (std::vector<std::string>{"1: We are at Vesta.", "1: Very well: our guns fall silent.",
                                                    "1: Your worlds will be ours."}));
}

TEST_F(Taunts, GoOnlyFromAComputerThatKnowsTheLocalPlayer)
{
    scenario.Clock().seconds = 100.0;
    Player(kRival).GetSensorInfo()->SetPlayerCount(scenario.World().Players().GetPlayerCount());
    EXPECT_FALSE(PlayerDiplomacyAI(Player(kRival)).TrySendTaunt(TauntType::RandomThreat, {}));
    Computer().ai.isPlayerAIControlActive = false;
    EXPECT_FALSE(PlayerDiplomacyAI(Computer()).TrySendTaunt(TauntType::RandomThreat, {}));
    EXPECT_TRUE(chat.lines.empty());
}

// A gift from the local player thanks; one between computers does not
// reach the local player's chat.
TEST_F(Taunts, ThankTheLocalPlayerForAGift)
{
    scenario.Clock().seconds = 100.0;
    Player(kRival).economy.GiveResources(kResourceCredits, kComputer, 100.0f);
    EXPECT_TRUE(chat.lines.empty());
    Player(kHuman).economy.GiveResources(kResourceCredits, kComputer, 100.0f);
    EXPECT_EQ(chat.lines, std::vector<std::string>{"1: Your gift is noted, friend."});
}

// A bounty of 2000 on the computer (placed by the other computer, not the
// local player) is announced once more than a second has passed since it
// was placed, and the computer answers it.
TEST_F(Taunts, AnswerABountyOnTheirHeads)
{
    scenario.Clock().seconds = 100.0;
    Player(kRival).economy.PlaceBounty(kComputer, 2000.0f, false);
    Computer().economy.CheckBountyAnnouncement();
    EXPECT_TRUE(chat.lines.empty());
    Computer().economy.bounty.lastIncreaseTime -= 2.0f;
    Computer().economy.CheckBountyAnnouncement();
    EXPECT_EQ(chat.lines, std::vector<std::string>{"1: A price on our heads? Come and collect it."});
}

TEST(TauntText, TakesTheArgumentAsTextNeverAsAFormat)
{
    EXPECT_EQ(PlayerDiplomacyAI::FillTauntText(u"We are at %s.", u"%d%n"), u"We are at %d%n.");
    EXPECT_EQ(PlayerDiplomacyAI::FillTauntText(u"No mark here.", u"Vesta"), u"No mark here.");
    EXPECT_EQ(PlayerDiplomacyAI::FillTauntText(std::u16string(300, u'a'), u"").size(), 255u);
    EXPECT_EQ(PlayerDiplomacyAI::GetTreatyTaunt(TreatyTaunt::Break, AllianceType::Trade),
              TauntType::AllianceBreakTrade);
    EXPECT_EQ(PlayerDiplomacyAI::GetTreatyTaunt(TreatyTaunt::Offer, AllianceType::ExternalVision),
              TauntType::AllianceOfferExternalVision);
}

// --- Happiness and the take-over ---------------------------------------------------------------

TEST_F(Taunts, HappinessStaysWithinItsRange)
{
    PlayerDiplomacyRecord& record = Computer().ai.diplomacy;
    record.SetHappiness(kHuman, 0.1f);
    record.AddHappinessForEvent(kComputer, kHuman, static_cast<int32_t>(HappinessEvent::CapitalShipDestroyed));
    EXPECT_EQ(record.GetHappiness(kHuman), 0.0f);
    record.SetHappiness(kHuman, 7.0f);
    EXPECT_EQ(record.GetHappiness(kHuman), 1.0f);
    record.SetHappiness(-1, 0.5f);
    record.SetHappiness(99, 0.5f);
    record.AddHappiness(kComputer, kComputer, 0.5f);
    EXPECT_EQ(record.GetHappiness(kComputer), 0.0f);
}

// The human leaves: the computer plays its slot at hard difficulty and is
// as happy with the rival as their cease-fire's threshold (0.5).
TEST_F(Taunts, ALeavingHumansSlotIsTakenOverWithHappinessFromItsTreaties)
{
    scenario.Ally(kHuman, kRival, AllianceType::CeaseFire);
    PlayerFacet& human = Player(kHuman);
    human.HandToComputer();
    EXPECT_TRUE(human.ai.isPlayerAIControlActive);
    EXPECT_TRUE(human.ai.isUnitAIControlActive);
    EXPECT_EQ(human.GetSetupSlot()->aiDifficulty, static_cast<int32_t>(PlayerAIDifficulty::Hard));
    EXPECT_EQ(human.ai.diplomacy.GetHappiness(kRival), kOfferThreshold);
    EXPECT_EQ(human.ai.diplomacy.GetHappiness(kComputer), 0.0f);
}

// --- Saved state -------------------------------------------------------------------------------

using SavedDiplomacy = DiplomacyWorld;

TEST_F(SavedDiplomacy, ComesBackWholeInEitherEncoding)
{
    const int32_t rivalHomeId = rivalHome->id;
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        PlayerDiplomacyRecord& record = Computer().ai.diplomacy;
        record.SetHappiness(kHuman, 0.25f);
        record.playerInfos[kRival].lastOfferTime = 12.5f;
        record.tauntTime[3] = 40.0f;
        record.lastTauntTime = 41.0f;
        record.nextTimeToUpdateAlliances = 7.0f;
        record.nextTimeToUpdateQuestsAndTaunts = 8.0f;
        record.sentQuestTimes[kHuman] = 90.0f;
        record.SetHappiness(kHuman, 0.9f);
        AllyRequestManager(Computer()).HandleRequest(kHuman, 0, scenario.World().FindEntityByID(rivalHomeId));
        ASSERT_NE(record.allyRequestMission, nullptr);
        const int32_t missionId = record.allyRequestMission->id;
        record.SetHappiness(kHuman, 0.25f);
        scenario.Flush();
        ASSERT_TRUE(scenario.Reload(binary)) << reports.Text();
        const PlayerDiplomacyRecord& loaded = Computer().ai.diplomacy;
        EXPECT_EQ(loaded.playerInfos.Count(), 10);
        EXPECT_EQ(loaded.GetHappiness(kHuman), 0.25f);
        EXPECT_EQ(loaded.playerInfos[kRival].lastOfferTime, 12.5f);
        EXPECT_EQ(loaded.tauntTime[3], 40.0f);
        EXPECT_EQ(loaded.lastTauntTime, 41.0f);
        EXPECT_EQ(loaded.nextTimeToUpdateAlliances, 7.0f);
        EXPECT_EQ(loaded.nextTimeToUpdateQuestsAndTaunts, 8.0f);
        EXPECT_EQ(loaded.sentQuestTimes[kHuman], 90.0f);
        EXPECT_EQ(loaded.sentQuestTimes[kRival], -1.0f);
        ASSERT_NE(loaded.allyRequestMission, nullptr);
        EXPECT_EQ(loaded.allyRequestMission->id, missionId);
    }
}

// Ids naming nothing, or naming what is no quest or mission of the player,
// become null; happiness out of range is brought back into it.
TEST_F(SavedDiplomacy, OutsideIdsAndValuesAreChecked)
{
    Computer().ai.diplomacy.SetHappiness(kHuman, 0.9f);
    AllyRequestManager(Computer()).HandleRequest(kHuman, 0, rivalHome);
    Entity* mission = Computer().ai.diplomacy.allyRequestMission;
    ASSERT_NE(mission, nullptr);
    QuestManager(Computer()).ForceQuest(kHuman);
    scenario.Flush();
    ASSERT_EQ(Computer().ai.diplomacy.sentQuests.Count(), 1);
    const int32_t questId = Computer().ai.diplomacy.sentQuests.Front()->id;
    std::string saved = scenario.Save(false);
    ASSERT_TRUE(TestKit::ReplaceSavedIds(saved, "sentQuests", {humanHome->id, 987654, questId, questId}));
    const std::string missionLine = "mission " + std::to_string(mission->id);
    const size_t at = saved.find(missionLine);
    ASSERT_NE(at, std::string::npos);
    saved.replace(at, missionLine.size(), "mission " + std::to_string(humanHome->id));
    // 0.9 and 7 as the text encoding writes floats, with their bits.
    const std::string happinessLine = "happiness 0.90 Bits=1063675494";
    const size_t happinessAt = saved.find(happinessLine);
    ASSERT_NE(happinessAt, std::string::npos);
    saved.replace(happinessAt, happinessLine.size(), "happiness 7.00 Bits=1088421888");
    scenario.Load(saved);
    const PlayerDiplomacyRecord& loaded = Computer().ai.diplomacy;
    ASSERT_EQ(loaded.sentQuests.Count(), 1);
    EXPECT_EQ(loaded.sentQuests.Front()->id, questId);
    EXPECT_EQ(loaded.allyRequestMission, nullptr);
    EXPECT_EQ(loaded.GetHappiness(kHuman), 1.0f);
}

} // namespace
} // namespace Tarv
