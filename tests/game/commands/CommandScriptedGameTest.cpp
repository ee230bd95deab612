// A two-player game driven only by commands for 10,000 ticks: around one
// yellow star player 0 and player 1 each own a terran home with two
// cruisers, player 0 also a colony frigate beside a free terran planet.
// On their ticks the players colonise, research, build modules and ships,
// offer each other trade, give metal, buy at the market, form fleets,
// set their units and attack each other's cruisers; every command runs as
// a tick runs it, from the sender the server stamped. The checksum trace
// (every 100 ticks) is pinned, and a save and load half-way, in either
// encoding, gives the same trace.
#include "entity/model/Entity.h"
#include "facets/AllianceType.h"
#include "facets/IPlayerOwned.h"
#include "facets/combat/IAttacker.h"
#include "facets/orders/IFleet.h"
#include "facets/production/IShipBuilder.h"
#include "galaxy/Galaxy.h"
#include "game/commands/CommandIdList.h"
#include "game/commands/DiplomacyCommands.h"
#include "game/commands/ProductionCommands.h"
#include "game/commands/UnitOrderCommands.h"
#include "game/commands/UnitSettingCommands.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

// The last step of the script is due at tick 8000, so the game runs on for 2000 ticks after it and
// late effects still reach the trace. Another length would alter the number of trace points and
// with it the pinned fold.
constexpr int32_t kGameTicks = 10000;
// Falls between the steps at 3500 and 5200: the fleet, the ranges and the first attack are in the
// saved state, while the rally point, the bounty, the second attack and the retreat are played
// after the load.
constexpr int32_t kScriptedSaveTick = 5000;

// The ids of what the script names; saved games keep them.
struct ScriptedWorld {
    // The first index is the player, the second the ship. The ids stay -1 until the fixture's
    // constructor has placed the entities, which it does before the first tick is run.
    int32_t homes[2] = {-1, -1};
    int32_t cruisers[2][2] = {{-1, -1}, {-1, -1}};
    int32_t colonyShip = -1;
    int32_t freePlanet = -1;
};

// Keeps the order given. For the fleet step the leader comes first and is listed among the ships
// too.
CommandIdList ScriptIds(std::initializer_list<int32_t> ids)
{
    CommandIdList list;
    for (const int32_t id : ids)
        list.PushBack(id);
    return list;
}

// One command due at one tick. The command is built by make only when that tick comes, so it is a
// fresh object on each call and reads the ids from the world handed in then.
struct ScriptStep {
    int32_t tick;
    int32_t sender;
    std::function<std::unique_ptr<Command>(const ScriptedWorld&)> make;
};

// T cannot be deduced from a lambda passed as a std::function, so the caller names it, and the
// lambda's auto& then stands for T&. Fields that fill leaves alone keep the values T's constructor
// gives them. Since fill runs before this returns, the callers may capture their own parameters by
// reference.
template <class T>
std::unique_ptr<Command> Scripted(const std::function<void(T&)>& fill)
{
    auto command = std::make_unique<T>();
    fill(*command);
    return command;
}

// The steps stand in tick order for the reader; the fixture compares each step's tick, so position
// in the table would matter only between steps of the same tick. In each step the sender is the
// player whose things the command names as acting. A lambda that needs no entity leaves its
// parameter unnamed.
std::vector<ScriptStep> Script()
{
    using W = const ScriptedWorld&;
    return {
        {100, 0,
         [](W w) {
             // The frigate starts 3000 units from the planet, and its success shows at the end,
             // when the planet's owner must be player 0. The rally point at tick 5200 uses the
             // same planet.
             return Scripted<SetCapitalShipUseAbilityCommand>([&](auto& c) {
                 c.targetterID = w.colonyShip;
                 c.targetID = w.freePlanet;
                 c.abilityType = EntityDefName(u"AbilityColonize");
             });
         }},
        {200, 0,
         [](W) {
             return Scripted<AddResearchUpgradeCommand>([](auto& c) {
                 c.playerIndex = 0;
                 c.researchSubjectType = EntityDefName(u"ResearchArmorPlating");
             });
         }},
        {300, 1,
         [](W) {
             return Scripted<AddResearchUpgradeCommand>([](auto& c) {
                 c.playerIndex = 1;
                 c.researchSubjectType = EntityDefName(u"ResearchTradeRoutes");
             });
         }},
        {400, 0,
         [](W w) {
             return Scripted<AddRemovePlanetModuleCommand>([&](auto& c) {
                 c.planetID = w.homes[0];
                 c.moduleType = EntityDefName(u"ModuleFrigateYard");
                 c.count = 1;
                 c.assignPositions = true;
             });
         }},
        {500, 1,
         [](W w) {
             return Scripted<AddRemovePlanetModuleCommand>([&](auto& c) {
                 c.planetID = w.homes[1];
                 c.moduleType = EntityDefName(u"ModuleCivicLab");
                 c.count = 1;
                 c.assignPositions = true;
             });
         }},
        {600, 0,
         [](W) {
             // This is only one half of the trade. The step at tick 650 sends the same request
             // with requester and requestee swapped, and the test asks for a mutual alliance, so
             // both steps are needed.
             return Scripted<RequestAllianceChangeCommand>([](auto& c) {
                 c.action = 0;
                 c.requesterPlayerIndex = 0;
                 c.requesteePlayerIndex = 1;
                 c.allianceType = static_cast<int32_t>(AllianceType::Trade);
             });
         }},
        {650, 1,
         [](W) {
             return Scripted<RequestAllianceChangeCommand>([](auto& c) {
                 c.action = 0;
                 c.requesterPlayerIndex = 1;
                 c.requesteePlayerIndex = 0;
                 c.allianceType = static_cast<int32_t>(AllianceType::Trade);
             });
         }},
        {800, 0,
         [](W) {
             // The sender is the trader, so the gift leaves player 0 and arrives at player 1,
             // whose metal the test reads at the end.
             return Scripted<TradeResourceCommand>([](auto& c) {
                 c.traderPlayerIndex = 0;
                 c.tradeePlayerIndex = 1;
                 c.resource = 1;
                 c.delta = 300.0f;
             });
         }},
        {1000, 0,
         [](W w) {
             return Scripted<AddFrigateRequestCommand>([&](auto& c) {
                 c.shipBuilderID = w.homes[0];
                 c.requestingPlayerIndex = 0;
                 c.shipType = EntityDefName(u"FrigateLancer");
             });
         }},
        {1500, 1,
         [](W) {
             return Scripted<ChangeMarketCommand>([](auto& c) {
                 c.action = 3;
                 c.playerIndex = 1;
                 c.resource = 2;
                 c.value = 100.0f;
             });
         }},
        {1800, 1,
         [](W w) {
             // Has to come before the cohesion step at tick 2100, which changes the range of the
             // fleet formed here. Both cruisers join, and the test later finds the fleet through
             // the first of them.
             return Scripted<CreateFleetCommand>([&](auto& c) {
                 c.leaderID = w.cruisers[1][0];
                 c.shipIDs = ScriptIds({w.cruisers[1][0], w.cruisers[1][1]});
             });
         }},
        {2000, 0,
         [](W w) {
             return Scripted<SetCapitalShipsAttackTargetCommand>([&](auto& c) {
                 c.attackerIDs = ScriptIds({w.cruisers[0][0], w.cruisers[0][1]});
                 c.targetIDs = ScriptIds({w.cruisers[1][0], w.cruisers[1][1]});
             });
         }},
        {2100, 1,
         [](W w) {
             return Scripted<ChangeCohesionRangeCommand>(
                 [&](auto& c) { c.entityIDs = ScriptIds({w.cruisers[1][0], w.cruisers[1][1]}); });
         }},
        {3000, 1,
         [](W w) {
             return Scripted<SetCapitalShipsMoveToTargetCommand>([&](auto& c) {
                 c.moverIDs = ScriptIds({w.cruisers[1][0], w.cruisers[1][1]});
                 c.targetID = w.homes[0];
             });
         }},
        {3500, 0,
         [](W w) {
             // Only the ships are named, not a wanted range: the command moves the setting on from
             // where it stands. A second such step would therefore end on another value than the
             // None the test expects.
             return Scripted<ChangeAutoAttackRangeCommand>(
                 [&](auto& c) { c.entityIDs = ScriptIds({w.cruisers[0][0], w.cruisers[0][1]}); });
         }},
        {5200, 0,
         [](W w) {
             return Scripted<MoveToRallyPointCommand>([&](auto& c) {
                 c.shipBuilderID = w.homes[0];
                 c.rallySettingPlayerIndex = 0;
                 c.targetID = w.freePlanet;
             });
         }},
        {6000, 1,
         [](W) {
             return Scripted<ChangePlayerBountyCommand>([](auto& c) {
                 c.playerChangingBounty = 1;
                 c.bountyPlayerIndex = 0;
                 c.delta = 250.0f;
             });
         }},
        {7000, 0,
         [](W w) {
             // Repeats the order of tick 2000 after player 1's cruisers have been sent to player
             // 0's home at tick 3000. It also lies behind the save, so a loaded game has to carry
             // out an attack order of its own.
             return Scripted<SetCapitalShipsAttackTargetCommand>([&](auto& c) {
                 c.attackerIDs = ScriptIds({w.cruisers[0][0], w.cruisers[0][1]});
                 c.targetIDs = ScriptIds({w.cruisers[1][0], w.cruisers[1][1]});
             });
         }},
        {8000, 1,
         [](W w) {
             return Scripted<SetShipsRetreatCommand>(
                 [&](auto& c) { c.moverIDs = ScriptIds({w.cruisers[1][0], w.cruisers[1][1]}); });
         }},
    };
}

class CommandScriptedGame : public testing::Test {
protected:
    CommandScriptedGame()
    {
        scenario.LoadStrings();
        // The callback gives each home to its player as the homes are placed. The free planet
        // below gets no such call, which leaves it open to the colony frigate.
        const TestKit::RivalHomes rivals = scenario.PlaceRivalHomes(
            [](Entity& home, int32_t player) { home.GetIPlayerOwned()->SetPlayerIndex(player, false); });
        Entity* star = rivals.star;
        for (int32_t player = 0; player < 2; ++player) {
            world.homes[player] = rivals.homes[player]->id;
            for (int32_t ship = 0; ship < 2; ++ship)
                world.cruisers[player][ship] = rivals.cruisers[player][ship]->id;
        }
        Entity* free = scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, 0.0f, 30000.0f});
        // The planet is flushed into the galaxy before its id is taken and a ship is placed beside
        // it; the second flush does the same for the frigate before the game starts.
        scenario.Flush();
        world.freePlanet = free->id;
        world.colonyShip = scenario.PlaceBuiltShip(u"FrigateColony", *free, {-3000.0f, 0.0f, 0.0f}, 0)->id;
        scenario.Flush();
        scenario.World().Start();
        const std::vector<ScriptStep> steps = Script();
        // The steps are captured by value because the local vector ends with the constructor,
        // while the actions are called during the run. The ids are reached through this, as world
        // belongs to the fixture.
        scenario.actions = [steps, this](GalaxyScenario& s, int32_t tick) {
            for (const ScriptStep& step : steps) {
                // No note is kept of which steps were played; the tick number alone decides. A
                // game loaded at tick 5000 thus goes on with the step at 5200 and repeats none of
                // the earlier ones.
                if (step.tick != tick)
                    continue;
                const std::unique_ptr<Command> command = step.make(world);
                // Stamped after make, so the sender comes from the step and not from anything the
                // fill function wrote.
                command->senderPlayerIndex = step.sender;
                // The galaxy is asked from the scenario at each step instead of being kept from
                // the constructor. The flush afterwards settles queued changes before another step
                // or the rest of the tick sees them.
                command->Execute(&s.World());
                s.Flush();
            }
        };
    }

    PlayerFacet& Player(int32_t index) { return scenario.PlayerAt(index); }

    // Declared before the scenario, so it is constructed first and destroyed last and covers the
    // scenario's whole life, its setup included.
    TestKit::ReportCapture reports;
    GalaxyScenario scenario;
    ScriptedWorld world;
};

// Pinned from the run: the whole trace folded, and every 2000th tick.
constexpr int32_t kFoldedTrace = 792126827;
// The fold tells that something differs, the samples roughly where: if the value at 4000 matches
// and the one at 6000 does not, look for the first difference between those ticks. The first point
// is at tick 0, so the last lies before tick 10000 and no sample stands for the end.
const std::vector<TracePoint> kSampledTrace = {
    {0, 761070806}, {2000, 1153142928}, {4000, -660258017}, {6000, -841330873}, {8000, 121540329}};

TEST_F(CommandScriptedGame, TheCommandsPlayTheGameToItsPinnedTrace)
{
    scenario.RunTicks(kGameTicks);
    const std::vector<TracePoint>& trace = scenario.Trace();
    // With a point each 100 ticks this is 10000 / 100 = 100. A trace of another length stops the
    // test here, before its contents are compared.
    ASSERT_EQ(trace.size(), static_cast<size_t>(kGameTicks / GalaxyScenario::kChecksumPeriod));
    // The colony frigate took the free planet; the players offered each
    // other trade and player 1 has the gift; player 1's cruisers formed a
    // fleet whose cohesion moved from near to far; player 0's cruisers
    // cycled their range from the gravity well to none, and its new ships
    // gather at the colony.
    Galaxy& galaxy = scenario.World();
    // Looked up by id after the run. The same pointer serves below to show that the rally point's
    // target is this very entity.
    Entity* colony = galaxy.FindEntityByID(world.freePlanet);
    EXPECT_EQ(colony->GetIPlayerOwned()->GetPlayerIndex(), 0);
    EXPECT_TRUE(Player(0).alliance.HasMutualAlliance(1, AllianceType::Trade, false));
    EXPECT_GT(Player(1).economy.metal.value, 20000.0f);
    const IFleet* fleet = GetMemberFleet(*galaxy.FindEntityByID(world.cruisers[1][0]));
    // A ship outside any fleet would give null here, so the test must stop before the cohesion
    // range is read.
    ASSERT_NE(fleet, nullptr);
    EXPECT_EQ(fleet->cohesionRange, CohesionRangeType::Far);
    // Reads the second cruiser of the list, which shows that the command went past its first id.
    EXPECT_EQ(galaxy.FindEntityByID(world.cruisers[0][1])->GetIAttacker()->autoAttackRange, AutoAttackRangeType::None);
    EXPECT_EQ(galaxy.FindEntityByID(world.homes[0])->GetIShipBuilder()->GetRallyPoint(0).target, colony);
    EXPECT_EQ(TestKit::SampleTrace(trace, 2000), kSampledTrace);
    EXPECT_EQ(TestKit::FoldTrace(trace), kFoldedTrace);
}

class CommandScriptedGameSave : public CommandScriptedGame, public testing::WithParamInterface<bool> {};

// Saved half-way, as the second cruiser attack waits its tick.
TEST_P(CommandScriptedGameSave, ASaveAndLoadHalfWayGivesTheSameTrace)
{
    // One save at tick 5000, with the parameter choosing the encoding. The pins are those of the
    // unbroken run, so the trace must hold the points from both sides of the save.
    scenario.RunThroughSaves(kGameTicks, {{kScriptedSaveTick, GetParam()}});
    EXPECT_EQ(TestKit::SampleTrace(scenario.Trace(), 2000), kSampledTrace);
    EXPECT_EQ(TestKit::FoldTrace(scenario.Trace()), kFoldedTrace);
}

// Bool() yields false and true, so the test runs once for each encoding.
INSTANTIATE_TEST_SUITE_P(Encodings, CommandScriptedGameSave, testing::Bool());

} // namespace
} // namespace Tarv
