// The research subject facet of one player's subject, in a real galaxy:
// its prices and times, the queue status in its order with the messages
// each step posts, cancelling with its refunds, and the lab and artifact
// rules of its effective level.
#include "entity/model/Entity.h"
#include "entitytypes/definitions/ResearchSubjectDef.h"
#include "facets/production/IResearchSubject.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

class ResearchSubjectTest : public testing::Test {
protected:
    ResearchSubjectTest()
    {
        scenario.LoadStrings();
        scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human, 1, -1, Price(1000.0f, 200.0f, 0.0f)}});
        scenario.World().Start();
    }

    PlayerFacet& Player() { return scenario.PlayerAt(0); }
    Entity& SubjectEntity(std::u16string_view name)
    {
        EntityDefName definition(name);
        return *Player().research.FindResearchSubject(definition);
    }
    IResearchSubject& Subject(std::u16string_view name) { return *SubjectEntity(name).GetIResearchSubject(); }
    // The definition every subject of the name shares, to vary in a test.
    IResearchSubjectDefinition& Definition(std::u16string_view name)
    {
        return static_cast<ResearchSubjectDef&>(*SubjectEntity(name).definition).researchSubjectDefinition;
    }
    PlayerResearch::FloatTotalHandle Modifier(ResearchFloatModifier modifier)
    {
        return Player().research.WritableTotal(modifier);
    }

    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
};

// Base 100 credits and 50 more a level; the cost adjustment is a plain
// factor that stops at nothing: (100 + 2 x 50) x 0.8 = 160.
TEST_F(ResearchSubjectTest, PricesTakeTheCostAdjustmentAsAPlainFactor)
{
    const struct {
        float adjustment;
        int32_t level;
        float credits;
        float metal;
    } cases[] = {{0.0f, 0, 100.0f, 0.0f}, {-0.2f, 2, 160.0f, 16.0f}, {-1.5f, 2, 0.0f, 0.0f}, {0.5f, 1, 225.0f, 15.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.adjustment);
        Modifier(ResearchFloatModifier::ResearchCostAdjustment) = c.adjustment;
        const Price price = Subject(u"ResearchArmorPlating").GetPriceForLevel(c.level);
        EXPECT_FLOAT_EQ(price.credits, c.credits);
        EXPECT_FLOAT_EQ(price.metal, c.metal);
    }
}

// (30 n + 60) s divided by the factors of the game's research speed and of
// the owner's ResearchBuildRateAdjustment: -1 halves the rate, so level 1
// takes 180 s.
TEST_F(ResearchSubjectTest, TimesDivideByTheSpeedAndBuildRateFactors)
{
    IResearchSubjectDefinition& definition = Definition(u"ResearchArmorPlating");
    definition.baseUpgradeTime = 60.0f;
    definition.perLevelUpgradeTime = 30.0f;
    const struct {
        float speed;
        float buildRate;
        int32_t level;
        float seconds;
    } cases[] = {{0.0f, -1.0f, 1, 180.0f}, {0.0f, 0.0f, 0, 60.0f}, {0.0f, 1.0f, 2, 60.0f}, {1.0f, -1.0f, 1, 90.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        constants->researchSpeed.records[1].researchRateGameSpeedScalar = c.speed;
        Modifier(ResearchFloatModifier::ResearchBuildRateAdjustment) = c.buildRate;
        EXPECT_FLOAT_EQ(Subject(u"ResearchArmorPlating").GetUpgradeTimeForLevel(c.level), c.seconds);
    }
}

// Queued at tick 50 and a quarter done by the pass at tick 100: the level
// under way gives back the part not done; a level not begun comes back
// whole.
TEST_F(ResearchSubjectTest, CancellingRefundsWhatIsNotDone)
{
    IResearchSubject& armor = Subject(u"ResearchArmorPlating");
    PlayerEconomy& economy = Player().economy;
    scenario.actions = [&armor](GalaxyScenario&, int32_t tick) {
        if (tick == 50)
            armor.QueueUpgrade();
    };
    scenario.RunTicks(200);
    EXPECT_EQ(economy.credits.value, 900.0f);
    EXPECT_EQ(armor.GetUpgradePerc(), 0.25f);
    armor.CancelQueuedUpgrade();
    EXPECT_EQ(economy.credits.value, 975.0f);
    EXPECT_EQ(armor.GetQueuedLevels(), 0);
    EXPECT_TRUE(Player().research.upgradeQueues[static_cast<int32_t>(ResearchField::Combat)].IsEmpty());

    // Two queued: the second, not begun, costs 150 and 10 metal and comes
    // back in full.
    armor.QueueUpgrade();
    armor.QueueUpgrade();
    EXPECT_EQ(economy.credits.value, 975.0f - 100.0f - 150.0f);
    armor.CancelQueuedUpgrade();
    EXPECT_EQ(economy.credits.value, 975.0f - 100.0f);
    EXPECT_EQ(economy.metal.value, 200.0f);
    EXPECT_EQ(armor.GetQueuedLevels(), 1);
    EXPECT_EQ(Player().research.upgradeQueues[static_cast<int32_t>(ResearchField::Combat)].Count(), 1);
}

TEST_F(ResearchSubjectTest, QueueStatusTestsInItsOrderAndPostsEachStepsMessage)
{
    TestKit::RecordingGameEvents events;
    using enum CanQueueResearchStatus;
    // No level left: the last level is level 0.
    Definition(u"ResearchArmorPlating").maxNumResearchLevels = 0;
    EXPECT_EQ(Subject(u"ResearchArmorPlating").GetCanQueueUpgradeStatus(true, false, true), AlreadyMaxLevel);
    // Every level queued.
    Definition(u"ResearchArmorPlating").maxNumResearchLevels = 1;
    Subject(u"ResearchArmorPlating").QueueUpgrade();
    EXPECT_EQ(Subject(u"ResearchArmorPlating").GetCanQueueUpgradeStatus(true, false, true), MaxLevelQueued);
    // Trade Routes needs a level of Efficient Labs.
    EXPECT_EQ(Subject(u"ResearchTradeRoutes").GetCanQueueUpgradeStatus(true, false, true), PrerequisitesNotMet);
    // Tier 0 asks one lab; the player has none.
    constants->research.tierLabCounts[0] = 1;
    EXPECT_EQ(Subject(u"ResearchEfficientLabs").GetCanQueueUpgradeStatus(true, false, true), NotEnoughLabModules);
    constants->research.tierLabCounts[0] = 0;
    Player().economy.credits.value = 199.0f;
    EXPECT_EQ(Subject(u"ResearchEfficientLabs").GetCanQueueUpgradeStatus(true, false, true), CannotAfford);
    Player().economy.credits.value = 200.0f;
    EXPECT_EQ(Subject(u"ResearchEfficientLabs").GetCanQueueUpgradeStatus(true, false, true), Ok);
    // The race names no lab module, so the lab message has no text.
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"ResearchAlreadyMaxLevel: Armor Plating has no further level.",
                                                        "ResearchMaxLevelQueued: Every level of Armor Plating is queued.",
                                                        "ResearchNeedPrerequisite: First 1 level of Efficient Labs.",
                                                        "ResearchNeedMoreLabModules: ",
                                                        "BuyNoCredits: Too few credits."}));
    // The research update asks without messages, prices or queued levels.
    events.events.clear();
    Player().economy.credits.value = 0.0f;
    EXPECT_EQ(Subject(u"ResearchEfficientLabs").GetCanQueueUpgradeStatus(false, true, false), Ok);
    EXPECT_TRUE(events.events.empty());
}

// A subject that works only with its tier's labs stands at 0 while they
// are missing; its level is kept.
TEST_F(ResearchSubjectTest, MissingTierLabsDisableTheLevelsButKeepThem)
{
    IResearchSubjectDefinition& definition = Definition(u"ResearchArmorPlating");
    definition.tier = 1;
    definition.onlyWorksIfTierLabsExist = true;
    definition.baseUpgradeTime = 1.0f;
    definition.perLevelUpgradeTime = 0.0f;
    Player().research.UpdateFieldLabCounts();
    IResearchSubject& armor = Subject(u"ResearchArmorPlating");
    scenario.actions = [&armor](GalaxyScenario&, int32_t tick) {
        if (tick == 0)
            for (int32_t i = 0; i < 3; ++i)
                armor.QueueUpgrade();
    };
    scenario.RunTicks(300);
    EXPECT_EQ(armor.GetCurrentLevel(), 3);
    EXPECT_EQ(armor.GetEffectiveLevel(), 3);
    EXPECT_FLOAT_EQ(Player().GetResearchFloatModifier(ResearchFloatModifier::HullPointsMaxAdjustment), 0.35f);

    // The last tier whose count is reached counts: every tier above 0 now
    // asks two labs.
    for (int32_t tier = 1; tier < ResearchData::kTierCount; ++tier)
        constants->research.tierLabCounts[tier] = 2;
    Player().research.UpdateFieldLabCounts();
    Player().research.RecomputeModifiers(false);
    EXPECT_EQ(Player().research.GetFieldInfo(ResearchField::Combat).currentTier, 0);
    EXPECT_EQ(armor.GetCurrentLevel(), 3);
    EXPECT_EQ(armor.GetEffectiveLevel(), 0);
    EXPECT_TRUE(armor.AreLevelsDisabledByMissingLabs());
    // At level 0 the base value still counts.
    EXPECT_FLOAT_EQ(Player().GetResearchFloatModifier(ResearchFloatModifier::HullPointsMaxAdjustment), 0.05f);
}

TEST_F(ResearchSubjectTest, AnArtifactSubjectFollowsItsArtifacts)
{
    Definition(u"ResearchArmorPlating").researchField = ResearchField::Artifact;
    IResearchSubject& relic = Subject(u"ResearchArmorPlating");
    Player().economy.credits.value = 0.0f;
    EXPECT_EQ(relic.GetCanQueueUpgradeStatus(true, false, true), CanQueueResearchStatus::ArtifactNotOwned);
    EXPECT_TRUE(relic.IsUnavailableArtifact());
    relic.ChangeArtifactOwnership(true);
    EXPECT_EQ(relic.GetEffectiveLevel(), 3);
    EXPECT_TRUE(relic.IsMaxLevelReachedWithQueued(false));
    relic.ChangeArtifactOwnership(false);
    EXPECT_EQ(relic.GetEffectiveLevel(), 0);
    // Once owned, it stays known.
    EXPECT_FALSE(relic.IsUnavailableArtifact());
    EXPECT_EQ(relic.GetHighestArtifactOwnershipCount(), 1);
}

} // namespace
} // namespace Tarv
