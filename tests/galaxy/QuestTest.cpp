// Quests between the players of a galaxy: player 1, a computer player,
// sends player 0 (the local human) a quest against player 2. Its progress
// from resources given, ships destroyed and planets bombed, its
// completion's reward, happiness, message and statistics, its saved state,
// and the constraints that choose receivers and targets.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "entitytypes/system/EntitySystem.h"
#include "entitytypes/definitions/QuestDef.h"
#include "facets/ICheckSum.h"
#include "facets/PlayerMiscStat.h"
#include "facets/ResearchEnums.h"
#include "facets/events/GameEventType.h"
#include "player/quests/IQuestDefinition.h"
#include "player/PlayerFacet.h"
#include "player/quests/IQuest.h"
#include "player/quests/QuestDiplomacyCallback.h"
#include "player/quests/QuestTargetValidation.h"
#include "support/GalaxyScenario.h"
#include "support/RecordedGameEvents.h"
#include "support/RecordingArchive.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

// The three roles are indices of the three players that QuestWorld places, so a role above 2 would
// need more players there.
constexpr int32_t kQuestReceiver = 0;
constexpr int32_t kQuestSender = 1;
constexpr int32_t kQuestTarget = 2;

// Happiness kept per pair of players, as the computer players' diplomacy
// keeps it, and a distance a test sets.
class RecordingDiplomacy final : public QuestDiplomacyCallback {
public:
    // Construction registers the object with the game and destruction clears the registration, so
    // one instance at a time can serve. Destroying a second one would leave no callback at all,
    // even for the first.
    RecordingDiplomacy() { SetQuestDiplomacy(this); }
    ~RecordingDiplomacy() { SetQuestDiplomacy(nullptr); }
    float GetHappiness(int32_t from, int32_t toward) const override
    {
        // Pairs are ordered: what 1 feels toward 0 is kept apart from what 0 feels toward 1. A
        // pair never set reads as 0 and is not added to the map.
        const auto found = happiness.find({from, toward});
        return found == happiness.end() ? 0.0f : found->second;
    }
    void SetHappiness(int32_t from, int32_t toward, float value) override { happiness[{from, toward}] = value; }
    // Both players are ignored, so every pair is equally far apart.
    float GetDistanceMeasure(int32_t, int32_t) const override { return distance; }

    std::map<std::pair<int32_t, int32_t>, float> happiness;
    // Starts as "not known", which fails a distance constraint until a test sets a real value.
    float distance = -1.0f;
};

class QuestWorld : public testing::Test {
protected:
    QuestWorld()
    {
        scenario.LoadStrings();
        scenario.PlaceTravellingPlayers(3);
        // The middle of the range from 0 to 1 leaves room for a plain success (to 0.7) and a plain
        // failure (to 0.2) without reaching either end.
        diplomacy.happiness[{kQuestSender, kQuestReceiver}] = 0.5f;
    }

    // Creates a quest entity and fills in by hand who takes part and what is left to do. The quest
    // belongs to its entity in the scenario, so the reference must not outlive it. Each call makes
    // a separate quest, even for the same definition.
    IQuest& Send(std::u16string_view definition)
    {
        Entity* entity = scenario.Create(definition);
        scenario.Flush();
        IQuest& quest = *entity->GetIQuest();
        quest.senderPlayerIndex = kQuestSender;
        quest.receiverPlayerIndex = kQuestReceiver;
        quest.targetPlayerIndex = kQuestTarget;
        // The remaining amounts are copied from the definition as it is now, so a test that edits
        // a definition must do so before calling Send. Progress is then taken off these copies.
        quest.priceRemaining = quest.Definition().priceDemanded;
        quest.valueToKillRemaining = quest.Definition().valueToKill;
        return quest;
    }

    // Every call places its own star and puts the ship there, so two ships of a test do not share
    // one.
    Entity* Ship(int32_t owner)
    {
        Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition());
        scenario.Flush();
        return scenario.PlaceShip(u"FrigateLancer", *star, {1000.0f, 0.0f, 0.0f}, owner);
    }

    // The sender's feeling toward the receiver, the one direction that a quest's outcome is
    // expected to move.
    float Happiness() const { return diplomacy.GetHappiness(kQuestSender, kQuestReceiver); }
    // Quest counts are read from the receiver, the player who carries the quest out.
    float Stat(PlayerMiscStat stat) { return scenario.PlayerAt(kQuestReceiver).stats.playerMiscStats[stat]; }

    // Declared before the scenario, so it is registered before the galaxy is built and cleared
    // only after the galaxy is gone. Swapping the two members would break that order.
    RecordingDiplomacy diplomacy;
    GalaxyScenario scenario;
};

TEST_F(QuestWorld, ATributeOfMetalIgnoresCreditsAndCompletesOnceWithItsReward)
{
    TestKit::RecordedGameEvents posted;
    IQuest& quest = Send(u"QuestTribute");
    // Taken before anything is given, so the later checks measure the reward alone.
    const float credits = scenario.PlayerAt(kQuestReceiver).economy.credits.value;
    // Credits, and metal from a player who is not the receiver, count
    // nothing toward the 300 metal demanded.
    quest.OnResourcesGiven(Price(1000.0f, 0.0f, 0.0f), kQuestReceiver);
    // 500 is more than the whole demand, so the quest would complete here if the giver were not
    // checked.
    quest.OnResourcesGiven(Price(0.0f, 500.0f, 0.0f), kQuestTarget);
    EXPECT_FALSE(quest.isDone);
    EXPECT_EQ(quest.priceRemaining.metal, 300.0f);
    EXPECT_EQ(std::u16string(quest.GetRemainingText()), u"300");
    quest.OnResourcesGiven(Price(0.0f, 120.4f, 0.0f), kQuestReceiver);
    // 300 - 120.4 leaves 179.6, shown as a whole number. Cutting off the fraction would give 179.
    EXPECT_EQ(std::u16string(quest.GetRemainingText()), u"180");
    // Overpaid: every remaining amount is 0 and the quest is done.
    quest.OnResourcesGiven(Price(0.0f, 500.0f, 0.0f), kQuestReceiver);
    EXPECT_TRUE(quest.isDone);
    EXPECT_EQ(quest.priceRemaining.credits, 0.0f);
    // Without the stop at 0 the metal would stand at 179.6 - 500 = -320.4.
    EXPECT_EQ(quest.priceRemaining.metal, 0.0f);
    // 500 credits of reward; happiness 0.5 + 0.2.
    EXPECT_FLOAT_EQ(scenario.PlayerAt(kQuestReceiver).economy.credits.value, credits + 500.0f);
    EXPECT_FLOAT_EQ(Happiness(), 0.7f);
    EXPECT_EQ(Stat(PlayerMiscStat::QuestsCompleted), 1.0f);
    const std::u16string text = u"" + std::u16string(scenario.PlayerAt(kQuestSender).name.View()) +
                                u" counts our quest as done.";
    // Comparing the whole list also proves that the message was posted once, not just that it was
    // posted.
    EXPECT_EQ(posted.Texts(GameEventType::QuestCompleted), std::vector<std::u16string>{text});
    EXPECT_EQ(posted.events.back().focusAction.action, GameEventFocusActionType::OpenPlayerWindow);
    EXPECT_EQ(posted.events.back().focusAction.playerIndex, kQuestSender);
    // Completing again, either way, changes nothing.
    quest.Complete(false);
    quest.Complete(true);
    EXPECT_FLOAT_EQ(scenario.PlayerAt(kQuestReceiver).economy.credits.value, credits + 500.0f);
    EXPECT_FLOAT_EQ(Happiness(), 0.7f);
    EXPECT_EQ(Stat(PlayerMiscStat::QuestsCompleted), 1.0f);
    EXPECT_EQ(Stat(PlayerMiscStat::QuestsFailed), 0.0f);
    // This counts events of every type, so a failure message from the late Complete(false) would
    // show here too.
    EXPECT_EQ(posted.events.size(), 1u);
    EXPECT_EQ(std::u16string(quest.GetDescription()), u"Send metal as tribute.");
}

TEST_F(QuestWorld, AHuntCountsOnlyTheReceiversKillsOfTheTargetsShips)
{
    IQuest& quest = Send(u"QuestHunt");
    const float metal = scenario.PlayerAt(kQuestReceiver).economy.metal.value;
    Entity* targetShip = Ship(kQuestTarget);
    Entity* otherShip = Ship(kQuestSender);
    Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition());
    scenario.Flush();
    // Each of these three calls breaks one condition: the wrong killer, a ship of the wrong owner,
    // and an entity that is no ship of the target.
    quest.OnEntityDestroyed(*targetShip, kQuestSender);
    quest.OnEntityDestroyed(*otherShip, kQuestReceiver);
    quest.OnEntityDestroyed(*star, kQuestReceiver);
    EXPECT_EQ(quest.valueToKillRemaining, 2.0f);
    quest.OnEntityDestroyed(*targetShip, kQuestReceiver);
    EXPECT_EQ(std::u16string(quest.GetRemainingText()), u"1");
    EXPECT_FALSE(quest.isDone);
    // The calls only report a loss and the ship itself is still there, so one ship can be counted
    // twice: 2, then 1, then 0.
    quest.OnEntityDestroyed(*targetShip, kQuestReceiver);
    EXPECT_TRUE(quest.isDone);
    EXPECT_EQ(quest.valueToKillRemaining, 0.0f);
    EXPECT_FLOAT_EQ(scenario.PlayerAt(kQuestReceiver).economy.metal.value, metal + 200.0f);
}

TEST_F(QuestWorld, ABombingByAThirdPlayerFailsTheQuestAndLowersHappiness)
{
    TestKit::RecordedGameEvents posted;
    IQuest& raze = Send(u"QuestRaze");
    // A second quest of the same kind, told of bombings separately, so it is still open after the
    // first has failed.
    IQuest& other = Send(u"QuestRaze");
    // A bombing of another player's planet changes nothing.
    raze.OnPlanetBombed(kQuestSender, kQuestReceiver);
    EXPECT_FALSE(raze.isDone);
    // The first argument is the planet's owner, the second the bomber. The right planet bombed by
    // the wrong player can no longer be the receiver's deed, so the quest fails.
    raze.OnPlanetBombed(kQuestTarget, kQuestSender);
    EXPECT_TRUE(raze.isDone);
    // 0.5 - 0.3. The success below starts from this value and ends at 0.2 + 0.2 = 0.4.
    EXPECT_FLOAT_EQ(Happiness(), 0.2f);
    EXPECT_EQ(Stat(PlayerMiscStat::QuestsFailed), 1.0f);
    EXPECT_EQ(posted.Texts(GameEventType::QuestFailed).size(), 1u);
    // The receiver's own bombing succeeds.
    other.OnPlanetBombed(kQuestTarget, kQuestReceiver);
    EXPECT_TRUE(other.isDone);
    EXPECT_FLOAT_EQ(Happiness(), 0.4f);
}

TEST_F(QuestWorld, HappinessChangesFollowTheReceiversResearchAndStayWithinZeroAndOne)
{
    struct Case {
        float adjustment;
        float startHappiness;
        bool success;
        float expected;
    };
    // Success adds 0.2 × (1 + adjustment), failure -0.3 × (1 + adjustment);
    // no change once the factor is not above 0.
    const Case cases[] = {
        {0.0f, 0.5f, true, 0.7f},  {0.5f, 0.5f, true, 0.8f},  {-1.0f, 0.5f, true, 0.5f}, {-2.0f, 0.5f, false, 0.5f},
        {0.0f, 0.95f, true, 1.0f}, {0.0f, 0.1f, false, 0.0f}, {1.0f, 0.9f, false, 0.3f},
    };
    // With adjustment 0.5 a success adds 0.2 × 1.5 = 0.3, giving 0.8. With 1.0 a failure takes 0.3
    // × 2 = 0.6 from 0.9. With -2.0 the factor is -1, and without the rule a failure would raise
    // happiness to 0.8.
    for (const Case& c : cases) {
        PlayerFacet& receiver = scenario.PlayerAt(kQuestReceiver);
        // Success and failure read different research totals; only the one that belongs to the
        // outcome is set.
        const ResearchFloatModifier modifier = c.success ? ResearchFloatModifier::QuestRewardHappinessAdjustment
                                                         : ResearchFloatModifier::QuestFailureHappinessAdjustment;
        receiver.research.SetCurrentTotal(modifier, c.adjustment);
        diplomacy.happiness[{kQuestSender, kQuestReceiver}] = c.startHappiness;
        // A finished quest ignores Complete, so every case needs a new one.
        IQuest& quest = Send(u"QuestRaze");
        quest.Complete(c.success);
        EXPECT_NEAR(Happiness(), c.expected, 1e-6f) << c.adjustment << " " << c.startHappiness;
        // Put back so that no adjustment carries over into a later case.
        receiver.research.SetCurrentTotal(modifier, 0.0f);
    }
}

TEST_F(QuestWorld, ASenderOutOfTheGameLeavesTheQuestDoneWithoutRewardOrMessage)
{
    TestKit::RecordedGameEvents posted;
    IQuest& quest = Send(u"QuestTribute");
    scenario.PlayerAt(kQuestSender).victoryStatus = 2;
    const float credits = scenario.PlayerAt(kQuestReceiver).economy.credits.value;
    // Exactly the 300 demanded: paying in full is enough, without overpaying.
    quest.OnResourcesGiven(Price(0.0f, 300.0f, 0.0f), kQuestReceiver);
    EXPECT_TRUE(quest.isDone);
    EXPECT_EQ(scenario.PlayerAt(kQuestReceiver).economy.credits.value, credits);
    EXPECT_FLOAT_EQ(Happiness(), 0.5f);
    EXPECT_TRUE(posted.events.empty());
    EXPECT_EQ(Stat(PlayerMiscStat::QuestsCompleted), 0.0f);
}

TEST_F(QuestWorld, CandidatesAreNeverTheSenderOrTheReceiverAndMustMeetEveryConstraint)
{
    IQuestDefinition definition;
    IQuestDefinition::MinMax happy;
    happy.type = QuestConstraintType::TargetHappiness;
    happy.min = 0.25f;
    happy.max = 0.75f;
    definition.receiverConstraints.PushBack(happy);
    IQuestDefinition::MinMax near;
    near.type = QuestConstraintType::TargetDist;
    near.max = 3.0f;
    definition.targetConstraints.PushBack(near);
    // Captures by reference, so constraints, happiness and distance changed between calls take
    // effect. The flag chooses between the receiver and the target constraints.
    const auto valid = [&](int32_t candidate, bool forReceiver) {
        return IsValidQuestTarget(
            QuestTargetValidationForPlayer(kQuestSender, kQuestReceiver, candidate, scenario.World()), definition,
            forReceiver);
    };
    // Without constraints the sender and receiver still never pass.
    EXPECT_FALSE(valid(kQuestSender, true));
    EXPECT_FALSE(valid(kQuestReceiver, false));
    // Exactly the minimum, which still passes; 0.76 below is just past the maximum.
    diplomacy.happiness[{kQuestSender, kQuestTarget}] = 0.25f;
    EXPECT_TRUE(valid(kQuestTarget, true));
    diplomacy.happiness[{kQuestSender, kQuestTarget}] = 0.76f;
    EXPECT_FALSE(valid(kQuestTarget, true));
    // No distance known (-1) lies below 0.
    EXPECT_FALSE(valid(kQuestTarget, false));
    // Exactly the maximum, so the upper bound is included as well.
    diplomacy.distance = 3.0f;
    EXPECT_TRUE(valid(kQuestTarget, false));
    // A type of no measure gives -1.
    IQuestDefinition::MinMax invalid;
    // A range of just -1 accepts that measure. The distance constraint stays in the list and must
    // be met too.
    invalid.min = -1.0f;
    invalid.max = -1.0f;
    definition.targetConstraints.PushBack(invalid);
    EXPECT_TRUE(valid(kQuestTarget, false));
}

TEST_F(QuestWorld, EachQuestShowsTheIconOfItsKindOrOfItsLastDemandedResource)
{
    EXPECT_EQ(Send(u"QuestTribute").GetIconKind(), UIBrushType::ResourceHUDIconMetal);
    EXPECT_EQ(Send(u"QuestHunt").GetIconKind(), UIBrushType::QuestStatusIconKillShips);
    EXPECT_EQ(Send(u"QuestRaze").GetIconKind(), UIBrushType::QuestStatusIconBombAnyPlanet);
    // A tribute of metal and crystal shows crystal; one of nothing, no icon.
    EntityDefName name(u"QuestTribute");
    // The definition is edited in place, so the changes apply to the tributes sent after this
    // point in the test.
    IQuestDefinition& tribute = static_cast<QuestDef*>(scenario.Definitions().FindDefinition(name))->questDefinition;
    tribute.priceDemanded.crystal = 50.0f;
    EXPECT_EQ(Send(u"QuestTribute").GetIconKind(), UIBrushType::ResourceHUDIconCrystal);
    tribute.priceDemanded = Price();
    IQuest& nothing = Send(u"QuestTribute");
    EXPECT_EQ(nothing.GetIconKind(), UIBrushType::Invalid);
    // With nothing demanded both the icon and the text are null, so a caller must check before
    // using them.
    EXPECT_EQ(nothing.GetIcon(), nullptr);
    EXPECT_EQ(nothing.GetRemainingText(), nullptr);
}

// Saved quest state is outside data: what it holds comes back as read.
TEST_F(QuestWorld, ItsStateComesBackThroughASaveInBothEncodings)
{
    IQuest& quest = Send(u"QuestTribute");
    quest.startTime = 42.5f;
    // Leaves 200 of 300, so a load that refilled the amount from the definition would be noticed.
    quest.OnResourcesGiven(Price(0.0f, 100.0f, 0.0f), kQuestReceiver);
    // Id and checksum are noted before the first reload; afterwards the quest is looked up by id
    // instead of through the old reference.
    const int32_t questId = quest.Owner().id;
    const int32_t sum = quest.Owner().GetICheckSum()->ComputeSum();
    // Text first, then binary. The second turn saves what the first one loaded, so the sum must
    // hold through both.
    for (const bool binary : {false, true}) {
        ASSERT_TRUE(scenario.Reload(binary));
        Entity* loaded = scenario.World().FindEntityByID(questId);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetICheckSum()->ComputeSum(), sum);
        EXPECT_EQ(loaded->GetIQuest()->priceRemaining.metal, 200.0f);
    }
}

} // namespace
} // namespace Tarv
