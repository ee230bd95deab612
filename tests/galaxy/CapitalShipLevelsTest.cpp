// Capital-ship experience, levels, ability points and bought levels on a
// cruiser (the "Pioneer") of player 0, the local player, at a planet. The
// experience table of these tests: level L + 1 starts at
// 100, 250, 450, 700, 1000, 1400, 1900, 2500, 3200 and 4000 experience;
// level L + 1 costs 100 x (L + 1) credits; a bought level takes 10 s.
#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/PlayerMiscStat.h"
#include "facets/ICheckSum.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "entitytypes/definitions/CapitalShipDef.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IChild.h"
#include "facets/units/ICapitalShip.h"
#include "files/OpenedFile.h"
#include "foundation/CheckSum.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"
#include "support/RecordedGameEvents.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

// Takes one capital ship through earning, buying and spending levels and pins the numbers that
// come out. The fixture writes its own price and experience tables first and then builds the
// galaxy around the ship, so the expected values follow from those tables. Tests change the ship
// mostly through its ICapitalShip facet and read the effect on its hull, shields, weapons and
// abilities, on the owner's credits and statistics, and in the recorded events. A bought level
// arrives only while ticks run, whereas earned or directly raised levels take effect within the
// call. Code counts levels from 0, the messages from 1.
const GalaxyPosition kLevelsStar(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

// GoogleTest makes a new object of this class for every test, so the ship's level, the credits and
// the recorded events do not carry over from one test to the next.
class CapitalShipLevels : public ::testing::Test {
protected:
    void SetUp() override
    {
        CapitalShipData& data = constants->capitalShip;
        // Entry L is the total experience at which level L + 1 starts, not the amount to add: 260
        // experience passes 100 and 250 and gives level 2. The loop below reads one entry per
        // level, so the array must hold at least kLevelCount entries.
        const float needed[] = {100, 250, 450, 700, 1000, 1400, 1900, 2500, 3200, 4000};
        for (int32_t level = 0; level < ICapitalShip::kLevelCount; ++level) {
            data.experienceLevels[level].experienceNeededForNextLevel = needed[level];
            data.experienceLevels[level].upgradePriceForNextLevel = 100.0f * static_cast<float>(level + 1);
        }
        data.purchaseNextLevelTime = 10.0f;
        // The refund tests depend on this rate: the used part of a running purchase comes back at
        // one half.
        constants->economy.defaultSalvageRefundPercent = 0.5f;
        // Several tests compare whole message texts, such as "Pioneer has reached level 2.", which
        // need the strings.
        scenario.LoadStrings();
        scenario.PlaceTravellingPlayers(2);
        Entity* star = scenario.PlaceStar(u"StarYellow", kLevelsStar);
        Entity* planet = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
        ship = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {0.0f, 0.0f, 2500.0f});
        scenario.Flush();
        Levels().Initialize(0);
        scenario.Flush();
        scenario.World().Start();
        // Prices and refunds are checked against this exact amount, so a change here shifts the
        // expected credits of every purchase test.
        Player().economy.credits.value = 5000.0f;
    }

    // These shorthands dereference without a check; they rely on the fixture's ship having the
    // facet.
    ICapitalShip& Levels() const { return *ship->GetICapitalShip(); }
    IDamage& Damage() const { return *ship->GetIDamage(); }
    PlayerFacet& Player() { return scenario.PlayerAt(0); }
    float Credits() { return Player().economy.credits.value; }
    // The handle is returned by value, yet assigning to it writes the player's total, as in
    // Research(modifier) = 1.0f.
    PlayerResearch::FloatTotalHandle Research(ResearchFloatModifier modifier)
    {
        return Player().research.WritableTotal(modifier);
    }
    float MiscStat(PlayerMiscStat stat) { return Player().stats.playerMiscStats[stat]; }
    std::vector<std::u16string> Texts(GameEventType type) const { return events.Texts(type); }

    // Declared before the scenario, so it is constructed first and destroyed last: the galaxy
    // lives wholly within the scope of these constants. Moving it below the scenario would reverse
    // that.
    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
    TestKit::RecordedGameEvents events;
    // Set in SetUp. The test that loads a save looks its ship up again by id instead of going on
    // with this pointer.
    Entity* ship = nullptr;
};

TEST_F(CapitalShipLevels, ABuiltShipStartsFullWithOnePoint)
{
    EXPECT_EQ(ship->GetIPlayerOwned()->GetPlayerIndex(), 0);
    EXPECT_EQ(Levels().GetExperienceLevel(), 0);
    EXPECT_EQ(Levels().GetUnspentAbilityPoints(false), 1);
    // The base maximum is the value of the ship's own table. The checks below use the effective
    // maximum, which research can raise above it.
    EXPECT_EQ(Damage().GetBaseMaxHullPoints(), 4000.0f);
    EXPECT_EQ(Damage().hullPoints, Damage().GetMaxHullPoints());
    EXPECT_EQ(Damage().shieldPoints, Damage().GetMaxShieldPoints());
    EXPECT_EQ(ship->GetIAntiMatterPool()->CurrentAntiMatter(), ship->GetIAntiMatterPool()->GetMaxAntiMatter());
    // The shield ability is made, not yet learnt.
    Entity* ability = ship->GetIAbilityContainer()->GetAbility(0);
    // An ASSERT, not an EXPECT, because the next check dereferences the ability.
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(ability->GetIAbility()->level, -1);
}

TEST_F(CapitalShipLevels, ExperiencePastTwoThresholdsGivesTwoLevelsAndTwoPoints)
{
    // 260 lies past 100 and 250 but short of 450, so a single call raises two levels. The points
    // are the one of a new ship plus one a level: 1 + 2 = 3.
    Levels().AddExperience(260.0f);
    EXPECT_EQ(Levels().GetExperienceLevel(), 2);
    EXPECT_EQ(Levels().GetUnspentAbilityPoints(false), 3);
    EXPECT_EQ(MiscStat(PlayerMiscStat::CapitalShipExperience), 260.0f);
    // One message a level, counted from 1; experience levels buy nothing.
    EXPECT_EQ(Texts(GameEventType::CapitalShipLevelUp),
              (std::vector<std::u16string>{u"Pioneer has reached level 2.", u"Pioneer has reached level 3."}));
    EXPECT_EQ(events.events.back().focusEntity, ship);
    EXPECT_EQ(MiscStat(PlayerMiscStat::CapitalShipLevelsPurchased), 0.0f);
}

TEST_F(CapitalShipLevels, ATopLevelShipGainsNoMore)
{
    // 5000 is past even the last threshold, 4000, but level 9 is the highest. The experience is
    // kept as given and not cut to a threshold; only later gains are dropped, from the ship and
    // from the player's statistic alike.
    Levels().AddExperience(5000.0f);
    EXPECT_EQ(Levels().GetExperienceLevel(), 9);
    EXPECT_EQ(Levels().GetUnspentAbilityPoints(false), 10);
    Levels().AddExperience(100.0f);
    EXPECT_EQ(Levels().GetExperiencePoints(), 5000.0f);
    EXPECT_EQ(MiscStat(PlayerMiscStat::CapitalShipExperience), 5000.0f);
    // One message for each of the levels 1 to 9; the second, ignored gain adds none.
    EXPECT_EQ(Texts(GameEventType::CapitalShipLevelUp).size(), 9u);
}

TEST_F(CapitalShipLevels, LevelValuesAreTheStartPlusTheStepPerLevel)
{
    // Lambdas without captures convert to the plain function pointer, so one table can be read
    // before and after the level changes.
    struct Row {
        const char* value;
        float (*read)(Entity&);
        float atLevel0;
        float atLevel9;
    };
    // StartValue + 9 x ValueIncreasePerLevel of the cruiser's tables.
    const Row rows[] = {
        {"hull", [](Entity& e) { return e.GetIDamage()->GetBaseMaxHullPoints(); }, 4000.0f, 4000.0f + 9 * 350.0f},
        {"shields", [](Entity& e) { return e.GetIDamage()->GetBaseMaxShieldPoints(); }, 2200.0f, 2200.0f + 9 * 200.0f},
        {"hull rate", [](Entity& e) { return e.GetIDamage()->GetBaseHullRestoreRate(); }, 1.5f, 1.5f + 9 * 0.25f},
        {"shield rate", [](Entity& e) { return e.GetIDamage()->GetBaseShieldRestoreRate(); }, 6.0f, 6.0f + 9 * 0.5f},
        {"armour", [](Entity& e) { return e.GetIDamage()->GetBaseArmorPoints(); }, 5.0f, 5.0f + 9 * 0.5f},
        {"mitigation", [](Entity& e) { return e.GetIDamage()->GetMaxShieldMitigation(); }, 0.4f, 0.4f + 9 * 0.02f},
        {"antimatter", [](Entity& e) { return e.GetIAntiMatterPool()->GetBaseMaxAntiMatter(); }, 300.0f,
         300.0f + 9 * 30.0f},
        {"antimatter rate", [](Entity& e) { return e.GetIAntiMatterPool()->GetBaseRestoreRate(); }, 1.0f,
         1.0f + 9 * 0.125f},
    };
    // The start values must match exactly. After nine steps the comparison allows for rounding, as
    // in 0.4 + 9 x 0.02 = 0.58.
    for (const Row& row : rows)
        EXPECT_EQ(row.read(*ship), row.atLevel0) << row.value;
    // Raises the level directly, without earning experience. Hull, for one, then reads 4000 + 9 x
    // 350 = 7150.
    Levels().RaiseLevelTo(9, false);
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(row.read(*ship), row.atLevel9) << row.value;
}

TEST_F(CapitalShipLevels, TheLevelSharpensTheWeapons)
{
    // No change at level 0; at level 5 cooldowns 1 / 1.1 and damage 1.15.
    const IWeaponOwner& weapons = *ship->GetIWeaponOwner();
    // A multiplier of 1 at level 0 means a bonus of 0 there. The damage bonus of 0.15 at level 5
    // is thus five steps of 0.03. The cooldown is divided by 1 + bonus, so a higher level fires
    // faster.
    EXPECT_EQ(weapons.GetCooldownMultiplier(), 1.0f);
    EXPECT_EQ(weapons.GetDamageMultiplier(), 1.0f);
    Levels().RaiseLevelTo(5, false);
    EXPECT_FLOAT_EQ(weapons.GetCooldownMultiplier(), 1.0f / 1.1f);
    EXPECT_FLOAT_EQ(weapons.GetDamageMultiplier(), 1.15f);
    // A negative increase of -1 halves the damage.
    auto& tables = static_cast<CapitalShipDef&>(*ship->definition);
    // A negative bonus divides instead of adding: 1 / (1 + 1) = 0.5, where 1 + (-1) would leave no
    // damage at all.
    tables.weaponDamageIncreasePerc.startValue = -1.0f;
    // The ship is still at level 5, so without a step of 0 the bonus would be -1 plus five steps
    // and no longer -1.
    tables.weaponDamageIncreasePerc.valueIncreasePerLevel = 0.0f;
    EXPECT_EQ(weapons.GetDamageMultiplier(), 0.5f);
}

TEST_F(CapitalShipLevels, ALevelKeepsTheSharesOfHullShieldsAndAntimatter)
{
    IAntiMatterPool& pool = *ship->GetIAntiMatterPool();
    // Three different shares, so that a mix-up between hull, shields and antimatter would show.
    Damage().hullPoints = 0.3f * Damage().GetMaxHullPoints();
    Damage().shieldPoints = 0.5f * Damage().GetMaxShieldPoints();
    pool.SetAntiMatter(0.25f * pool.GetMaxAntiMatter());
    const float hull = Damage().GetMaxHullPoints();
    // Exactly the threshold is enough: level 1 starts at 100, not above it.
    Levels().AddExperience(100.0f);
    // 30 % of the hull of level 1 (4350 before research), half its shields,
    // a quarter of its antimatter.
    EXPECT_GT(Damage().GetMaxHullPoints(), hull);
    // The maximum is read anew here, after the level. By the base values, 1200 of 4000 hull points
    // become 1305 of 4350.
    EXPECT_FLOAT_EQ(Damage().hullPoints, 0.3f * Damage().GetMaxHullPoints());
    EXPECT_FLOAT_EQ(Damage().shieldPoints, 0.5f * Damage().GetMaxShieldPoints());
    EXPECT_FLOAT_EQ(pool.CurrentAntiMatter(), 0.25f * pool.GetMaxAntiMatter());
}

TEST_F(CapitalShipLevels, APurchaseIsPricedLessTheShareEarnedAndCappedByResearch)
{
    Levels().AddExperience(40.0f);
    // 40 of the 100 of level 0 earned: 60 % of 100.
    EXPECT_FLOAT_EQ(Levels().GetLevelPurchasePrice(0), 60.0f);
    // Only the level being earned is discounted; the 40 experience take nothing off the next one,
    // which costs its full 200.
    EXPECT_EQ(Levels().GetLevelPurchasePrice(1), 200.0f);
    // The research total is rounded up to a whole level and held to the top level: 5.2 gives 6,
    // and 12 gives 9.
    const std::pair<float, int32_t> caps[] = {{0.0f, 0}, {5.2f, 6}, {12.0f, 9}};
    for (const auto& [modifier, cap] : caps) {
        Research(ResearchFloatModifier::CapitalShipMaxTrainableLevel) = modifier;
        EXPECT_EQ(Levels().GetPurchaseLevelCap(), cap) << modifier;
    }
    // Level 0 with a cap of 0: nothing to buy, and the owner hears why.
    Research(ResearchFloatModifier::CapitalShipMaxTrainableLevel) = 0.0f;
    EXPECT_FALSE(Levels().GetCanPurchaseLevelStatus(true, false));
    EXPECT_EQ(Texts(GameEventType::ShipUpgradeAlreadyMaxLevel),
              (std::vector<std::u16string>{u"Pioneer cannot be trained further."}));
    Research(ResearchFloatModifier::CapitalShipMaxTrainableLevel) = 1.0f;
    EXPECT_TRUE(Levels().GetCanPurchaseLevelStatus(true, false));
    // The queued level counts towards the cap: level 0 plus one queued reaches the cap of 1. The
    // refusal therefore has its own event, apart from the one for a ship already at its cap.
    Levels().ChangeQueuedPurchasedLevel(true);
    EXPECT_FALSE(Levels().GetCanPurchaseLevelStatus(true, false));
    EXPECT_EQ(Texts(GameEventType::ShipUpgradeAlreadyQueuedMaxLevel).size(), 1u);
}

TEST_F(CapitalShipLevels, CancellingTheSecondOfTwoBoughtLevelsRefundsItWhole)
{
    // Each purchase is priced for the level it will reach, counting those already queued: 100 for
    // the first and 200 for the second, both paid at once.
    Levels().ChangeQueuedPurchasedLevel(true);
    Levels().ChangeQueuedPurchasedLevel(true);
    EXPECT_EQ(Levels().GetQueuedPurchasedLevels(false), 2);
    EXPECT_EQ(Credits(), 5000.0f - 100.0f - 200.0f);
    // The refund quoted is that of the last purchase queued. It has not started, so it is the full
    // price.
    EXPECT_EQ(Levels().GetCancelRefundPrice(false), 200.0f);
    // 500 ticks are 5 s, half of the running purchase's 10 s.
    scenario.RunTicks(500);
    // Cancelling takes from the end of the queue, so the running purchase and its progress stay:
    // 4700 + 200 = 4900.
    Levels().ChangeQueuedPurchasedLevel(false);
    EXPECT_EQ(Credits(), 4900.0f);
    // The running one gives back the unused half whole and the used half at
    // the salvage rate of 50 %: 50 + 25.
    Levels().ChangeQueuedPurchasedLevel(false);
    EXPECT_FLOAT_EQ(Credits(), 4975.0f);
    EXPECT_EQ(Levels().GetQueuedPurchasedLevels(false), 0);
    // Nothing is left to cancel; nothing changes.
    Levels().ChangeQueuedPurchasedLevel(false);
    EXPECT_FLOAT_EQ(Credits(), 4975.0f);
}

TEST_F(CapitalShipLevels, BoughtLevelsArriveAtTheCapitalShipPassOneAtATime)
{
    // 500 lies between 450 and 700, so the ship is at level 3 and the two purchases are for levels
    // 4 and 5.
    Levels().AddExperience(500.0f);
    ASSERT_EQ(Levels().GetExperienceLevel(), 3);
    Levels().ChangeQueuedPurchasedLevel(true);
    Levels().ChangeQueuedPurchasedLevel(true);
    // 10 s run about tick 1000; the first pass after raises the level.
    scenario.RunTicks(900);
    EXPECT_EQ(Levels().GetExperienceLevel(), 3);
    scenario.RunTicks(200);
    EXPECT_EQ(Levels().GetExperienceLevel(), 4);
    // The experience starts the bought level, whatever was earned of level
    // 3; the second purchase starts then.
    EXPECT_EQ(Levels().GetExperiencePoints(), 700.0f);
    EXPECT_EQ(Levels().GetQueuedPurchasedLevels(false), 1);
    // The second purchase's 10 s began no earlier than tick 1000, and it is now tick 1100, so at
    // most about a tenth of them has passed.
    EXPECT_LT(Levels().GetLevelPurchaseProgress(), 0.11f);
    EXPECT_EQ(MiscStat(PlayerMiscStat::CapitalShipLevelsPurchased), 1.0f);
    scenario.RunTicks(1100);
    EXPECT_EQ(Levels().GetExperienceLevel(), 5);
    EXPECT_EQ(Levels().GetExperiencePoints(), 1000.0f);
    EXPECT_EQ(Levels().GetQueuedPurchasedLevels(false), 0);
    // Bought levels give ability points just as earned ones do.
    EXPECT_EQ(Levels().GetUnspentAbilityPoints(false), 1 + 5);
}

TEST_F(CapitalShipLevels, ALevelReachedMeanwhileSettlesTheRunningPurchase)
{
    Levels().AddExperience(40.0f);
    Levels().ChangeQueuedPurchasedLevel(true);
    EXPECT_FLOAT_EQ(Credits(), 4940.0f);
    scenario.RunTicks(500);
    // Half of the level's price of 60 comes back whole, the other half at
    // the salvage rate.
    Levels().RaiseLevelTo(1, false);
    EXPECT_FLOAT_EQ(Credits(), 4940.0f + 30.0f + 15.0f);
    EXPECT_EQ(Levels().GetQueuedPurchasedLevels(false), 0);
}

TEST_F(CapitalShipLevels, AbilityPointsBuyLevelsTheShipsLevelAllows)
{
    // The shield: learnt at level 0, its level 1 needs ship level 2, level 2
    // needs 4.
    EXPECT_EQ(Levels().GetCanUpgradeAbilityStatus(0, true, false), CanUpgradeAbilityStatus::Ok);
    Levels().UpgradeAbility(0);
    // Upgrades change this ability in place, so the reference shows each new level below.
    IAbility& shield = *ship->GetIAbilityContainer()->GetAbility(0)->GetIAbility();
    EXPECT_EQ(shield.level, 0);
    EXPECT_EQ(Levels().GetUnspentAbilityPoints(false), 0);
    // The only point is spent by now, yet with these arguments the answer is the ship's level, not
    // the missing point. The message says level 3 for the ship level 2 that is needed.
    EXPECT_EQ(Levels().GetCanUpgradeAbilityStatus(0, true, false), CanUpgradeAbilityStatus::NeedsHigherLevel);
    EXPECT_EQ(Texts(GameEventType::AbilityUpgradeRequiresHigherLevel),
              (std::vector<std::u16string>{u"Pioneer must reach level 3 to improve Shield Wall."}));
    // Exactly the start of level 4. The four levels bring four points, and the two upgrades below
    // leave two.
    Levels().AddExperience(700.0f);
    EXPECT_EQ(Levels().GetExperienceLevel(), 4);
    Levels().UpgradeAbility(0);
    Levels().UpgradeAbility(0);
    EXPECT_EQ(shield.level, 2);
    // Three levels in all: the last is reached with points to spare.
    const_cast<IAbilityDefinition&>(*shield.Definition()).maxNumLevels = 3;
    EXPECT_EQ(Levels().GetUnspentAbilityPoints(false), 2);
    EXPECT_EQ(Levels().GetCanUpgradeAbilityStatus(0, true, false), CanUpgradeAbilityStatus::AlreadyMaxLevel);
    EXPECT_EQ(Texts(GameEventType::AbilityUpgradeAlreadyMaxLevel),
              (std::vector<std::u16string>{u"Shield Wall is at its highest level."}));
    // Points spent: the command that asked is refused.
    Levels().unspentAbilityPoints.value = 0;
    // With the maximum raised again, the highest-level answer no longer applies and the missing
    // points decide.
    const_cast<IAbilityDefinition&>(*shield.Definition()).maxNumLevels = 5;
    EXPECT_EQ(Levels().GetCanUpgradeAbilityStatus(0, false, false), CanUpgradeAbilityStatus::NoUnspentPoints);
    Levels().UpgradeAbility(0);
    EXPECT_EQ(shield.level, 2);
    // An empty slot has nothing to upgrade.
    EXPECT_EQ(Levels().GetCanUpgradeAbilityStatus(3, false, false), CanUpgradeAbilityStatus::AlreadyMaxLevel);
}

TEST_F(CapitalShipLevels, TheHighestLevelOfAListSkipsTheShipItself)
{
    Entity* other = scenario.PlaceShip(u"CapitalShipCruiser", *ship->GetIChild()->GetParent(), {0.0f, 0.0f, -2500.0f});
    scenario.Flush();
    EntityList ships;
    ships.PushBack(ship);
    ships.PushBack(other);
    // Equal levels do not count as highest: both ships are at level 0, and a ship must be above
    // every other one.
    EXPECT_FALSE(Levels().HasHighestLevelInList(ships));
    Levels().RaiseLevelTo(1, false);
    EXPECT_TRUE(Levels().HasHighestLevelInList(ships));
    EXPECT_FALSE(other->GetICapitalShip()->HasHighestLevelInList(ships));
}

TEST_F(CapitalShipLevels, TheStateAndItsPrintedSumsList)
{
    Levels().AddExperience(100.0f);
    const std::vector<std::string> labels = TestKit::SavedLabels(*ship);
    // Gives the index of the first match, or the size of the list when the label is missing. In
    // that case the ASSERT_LE below stops the test before a range past the end is copied.
    const auto at = [&](const std::string& label) {
        return std::find(labels.begin(), labels.end(), label) - labels.begin();
    };
    // The capital-ship facet's record follows the buff container's and
    // comes before the mesh index; the scuttle facet's follows the rigid
    // body's.
    const std::vector<std::string> record = {
        "ExperiencePoints", "ExperienceLevel", "UnspentAbilityPoints", "QueuedPurchasedLevels",
        "PurchaseNextLevelTimer", "IsValid", "StartTime", "}", "m_isKing", "m_IsAutoSpendAbilityPointsEnabled",
        "oldMeshNameIndex"};
    const auto first = at(record.front());
    const auto count = static_cast<std::ptrdiff_t>(record.size());
    ASSERT_LE(first + count, static_cast<std::ptrdiff_t>(labels.size()));
    EXPECT_EQ(std::vector<std::string>(labels.begin() + first, labels.begin() + first + count), record);
    EXPECT_LT(at("CurrentAntiMatter"), first);
    EXPECT_EQ(labels[static_cast<size_t>(at("IsScuttled")) + 1], "ScuttleTimer");
    EXPECT_LT(at("OrbitVelocity"), at("IsScuttled"));

    TestKit::ScratchFolder folder;
    OpenedFile* file = OpenFile(folder.WideFile("sums"), FileAccess::Write, FileMode::Text);
    ship->GetICheckSum()->PrintSums(file);
    // Closed before it is read back, so that all the text written is in the file.
    CloseFile(file);
    const std::string printed = TestKit::ReadFileBytes(folder.File("sums"));
    // Level 1 with two points, at game time 0.
    const std::string last = "ExP:" + std::to_string(FloatCheckSum(100.0f)) + " ExL:1 UAP:2 QPL:0 PNLT:" +
                             std::to_string(FloatCheckSum(0.0f)) + " IK:0 IASAP:0\r\n";
    // Without this check a shorter text would make the unsigned subtraction below wrap round.
    ASSERT_GE(printed.size(), last.size());
    EXPECT_EQ(printed.substr(printed.size() - last.size()), last);
}

// The first field of the saved text changed to the new value.
void EditSavedField(std::string& saved, const std::string& from, const std::string& to)
{
    // A plain text search, so the old value must be given in full: "UnspentAbilityPoints 1" would
    // also match the start of "UnspentAbilityPoints 10" and leave a stray 0 behind.
    const size_t at = saved.find(from);
    if (at == std::string::npos) {
        // Marks the test as failed but lets it run on with the text unchanged.
        ADD_FAILURE() << "no " << from;
        return;
    }
    saved.replace(at, from.size(), to);
}

// Saved state is outside data: a level past 9, more points than the levels
// give and more bought levels than are left are held to their limits.
TEST_F(CapitalShipLevels, SavedCountsAreHeldToTheirLimits)
{
    // Kept so that the ship can be found again in the galaxy after each load.
    const int32_t id = ship->id;
    std::string saved = scenario.Save(false);
    EditSavedField(saved, "ExperienceLevel 0", "ExperienceLevel 14");
    EditSavedField(saved, "UnspentAbilityPoints 1", "UnspentAbilityPoints 50");
    EditSavedField(saved, "QueuedPurchasedLevels 0", "QueuedPurchasedLevels 12");
    // The checksum saved no longer matches what was read.
    EXPECT_FALSE(scenario.Load(saved));
    // The load reports failure, yet the galaxy is filled and the corrected ship can be read. Its
    // 10 points are the most a ship of level 9 can have: 1 + 9.
    const ICapitalShip& loaded = *scenario.World().FindEntityByID(id)->GetICapitalShip();
    EXPECT_EQ(loaded.GetExperienceLevel(), 9);
    EXPECT_EQ(loaded.GetUnspentAbilityPoints(false), 10);
    EXPECT_EQ(loaded.GetQueuedPurchasedLevels(false), 1);
    // Negative counts become none.
    saved = scenario.Save(false);
    // The new save holds the corrected values, so the text to look for is now 10 and 1, not the 50
    // and 12 written before.
    EditSavedField(saved, "UnspentAbilityPoints 10", "UnspentAbilityPoints -4");
    EditSavedField(saved, "QueuedPurchasedLevels 1", "QueuedPurchasedLevels -2");
    scenario.Load(saved);
    const ICapitalShip& reloaded = *scenario.World().FindEntityByID(id)->GetICapitalShip();
    EXPECT_EQ(reloaded.GetUnspentAbilityPoints(false), 0);
    EXPECT_EQ(reloaded.GetQueuedPurchasedLevels(false), 0);
}

} // namespace
} // namespace Tarv
