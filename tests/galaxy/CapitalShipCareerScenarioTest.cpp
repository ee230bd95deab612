// A capital ship's career in one battle at a planet, 800 ticks. Player 0 (the
// local player) has a cruiser set up as a builder hands it over and two
// lancers; player 1 has four lancers; the two lines face each other 5000
// apart and fight on their own, every attack dealing 10 times its damage.
// Each lancer killed is worth 6 experience to the cruiser of the killer's
// side, and this table's levels start at 5, 100, 200, ... experience.
// On its way the cruiser spends its first
// ability point on its shield at tick 150, buys a level at tick 250 (4 s,
// 100 credits less the share of level 1 earned), and player 1 scuttles its
// right-most lancer at tick 250 (a scuttle takes a twentieth of the 30 s
// build time). The galaxy is saved and loaded at tick 300, with the bought
// level and the scuttle still running; the trace is pinned and the same
// through the save in both encodings.
#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/IScuttle.h"
#include "facets/PlayerMiscStat.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/combat/IDamage.h"
#include "facets/units/ICapitalShip.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"
#include "support/CombatTesting.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

const GalaxyPosition kCareerStar(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
constexpr int32_t kCareerTicks = 800;
constexpr int32_t kCareerSaveTick = 300;

// The damage bonus and the experience and purchase tables of the career.
void SetCareerConstants()
{
    GameplayConstants& constants = GetGameplayConstants();
    for (auto& row : constants.damage.damageBonus) {
        for (float& bonus : row)
            bonus = 10.0f;
    }
    constants.damage.SortArmorTypes();
    const float needed[] = {5, 100, 200, 300, 400, 500, 600, 700, 800, 900};
    for (int32_t level = 0; level < CapitalShipData::kExperienceLevelCount; ++level) {
        constants.capitalShip.experienceLevels[level].experienceNeededForNextLevel = needed[level];
        constants.capitalShip.experienceLevels[level].upgradePriceForNextLevel = 100.0f;
    }
    constants.capitalShip.purchaseNextLevelTime = 4.0f;
    constants.economy.percOfBuildTimeForScuttleTime = 0.05f;
    constants.economy.defaultSalvageRefundPercent = 0.5f;
}

struct Career {
    int32_t cruiser = -1;
    // The scuttled lancer of player 1.
    int32_t scuttled = -1;
    std::vector<int32_t> ships;
};

Career BuildCareer(GalaxyScenario& scenario)
{
    scenario.PlaceTravellingPlayers(2);
    for (int32_t index = 0; index < 2; ++index)
        scenario.PlayerAt(index).Race()->shieldData = PlayerShieldData();
    PlayerFacet& owner = scenario.PlayerAt(0);
    owner.economy.credits.value = 1000.0f;
    Entity* star = scenario.PlaceStar(u"StarYellow", kCareerStar);
    Entity* planet = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
    std::vector<Entity*> placed{scenario.PlaceShip(u"CapitalShipCruiser", *planet, {0.0f, 0.0f, -2500.0f})};
    for (const float x : {-1500.0f, 1500.0f})
        placed.push_back(scenario.PlaceShip(u"FrigateLancer", *planet, {x, 0.0f, -2500.0f}, 0));
    for (const float x : {-3000.0f, -1500.0f, 1500.0f, 3000.0f})
        placed.push_back(scenario.PlaceShip(u"FrigateLancer", *planet, {x, 0.0f, 2500.0f}, 1));
    scenario.Flush();
    Career career;
    for (Entity* ship : placed) {
        if (ICapitalShip* capital = ship->GetICapitalShip())
            capital->Initialize(0);
        else
            scenario.ArmShip(*ship);
        TestKit::FaceAlongZ(*ship, ship->GetIPlayerOwned()->GetPlayerIndex() == 0 ? 1.0f : -1.0f);
        career.ships.push_back(ship->id);
    }
    career.cruiser = placed.front()->id;
    career.scuttled = placed.back()->id;
    scenario.Flush();
    scenario.World().Start();
    scenario.actions = [career](GalaxyScenario& world, int32_t tick) {
        Entity* cruiser = world.World().FindEntityByID(career.cruiser);
        if (tick == 250)
            cruiser->GetICapitalShip()->ChangeQueuedPurchasedLevel(true);
        if (tick == 150)
            cruiser->GetICapitalShip()->UpgradeAbility(0);
        if (tick == 250)
            world.World().FindEntityByID(career.scuttled)->GetIScuttle()->ToggleScuttle();
    };
    return career;
}

// The cruiser's level, experience, points, queued levels and shield level,
// what is left of each ship, and the players' credits.
std::string CareerOutcome(GalaxyScenario& scenario, const Career& career)
{
    std::ostringstream out;
    Entity* cruiser = scenario.World().FindEntityByID(career.cruiser);
    const ICapitalShip& levels = *cruiser->GetICapitalShip();
    out << "level " << levels.GetExperienceLevel() << " experience " << levels.GetExperiencePoints() << " points "
        << levels.GetUnspentAbilityPoints(false) << " queued " << levels.GetQueuedPurchasedLevels(false)
        << " shield " << cruiser->GetIAbilityContainer()->GetAbility(0)->GetIAbility()->level << '\n';
    for (const int32_t id : career.ships) {
        const Entity* ship = scenario.World().FindEntityByID(id);
        out << id << ':';
        if (ship)
            out << ship->GetIDamage()->hullPoints << '\n';
        else
            out << "gone\n";
    }
    for (int32_t index = 0; index < 2; ++index) {
        const PlayerFacet& player = scenario.PlayerAt(index);
        out << "player " << index << " credits " << player.economy.GetResource(kResourceCredits, false) << " metal "
            << player.economy.GetResource(kResourceMetal, false) << " experience "
            << player.stats.playerMiscStats[PlayerMiscStat::CapitalShipExperience] << " bought "
            << player.stats.playerMiscStats[PlayerMiscStat::CapitalShipLevelsPurchased] << '\n';
    }
    return out.str();
}

struct CareerResult {
    std::vector<TracePoint> trace;
    std::string outcome;
};

// Run straight through, or through the saves given.
CareerResult RunCareer(const std::vector<TestKit::SavePoint>& saves = {})
{
    TestKit::ScopedCombatConstants combat;
    TestKit::ScopedGameplayConstants constants;
    SetCareerConstants();
    GalaxyScenario scenario;
    const Career career = BuildCareer(scenario);
    scenario.RunThroughSaves(kCareerTicks, saves);
    return {scenario.Trace(), CareerOutcome(scenario, career)};
}

TEST(CapitalShipCareer, OutcomeAndTraceArePinned)
{
    const CareerResult result = RunCareer();
    // The first kill (by tick 200) makes the cruiser level 1; the bought
    // level arrives at the pass of tick 700 and its experience starts
    // level 2 at 100, after the two kills' 12. Of its three points one
    // went to the shield. Two of player 1's lancers fall, one (53) holds
    // on (the debris the fallen break into draws from the synchronised
    // stream), and the scuttled one's half price comes back to player 1
    // (75 credits, 60 metal).
    const std::string pinnedOutcome =
        "level 2 experience 100 points 2 queued 0 shield 0\n"
        "50:4935\n"
        "51:735\n"
        "52:735\n"
        "53:644.391\n"
        "54:gone\n"
        "55:gone\n"
        "56:gone\n"
        "player 0 credits 901.053 metal 1000 experience 12 bought 1\n"
        "player 1 credits 1075 metal 1060 experience 0 bought 0\n";
    EXPECT_EQ(result.outcome, pinnedOutcome);
    const std::vector<TracePoint> pinned = {
        {0, 834420994}, {100, 1984731149},   {200, 114322471}, {300, 1750171174},
        {400, -2103963553}, {500, 208966796}, {600, 229792552},  {700, 460552335}};
    EXPECT_EQ(result.trace, pinned) << testing::PrintToString(result.trace);
}

TEST(CapitalShipCareer, ASaveAndLoadMidCareerChangesNothing)
{
    const CareerResult whole = RunCareer();
    // Reloaded in each encoding in turn, in one run.
    const CareerResult split = RunCareer(TestKit::SavePointsAt({kCareerSaveTick}));
    EXPECT_EQ(split.trace, whole.trace);
    EXPECT_EQ(split.outcome, whole.outcome);
}

} // namespace
} // namespace Tarv
