// A rich game saved and loaded back: two players at one star, their
// cruisers fighting, a module being built by each and research queued,
// crystal bought at the market, the computer player's attack mission under
// way and its quest and ally-request mission held. Saving, loading and
// saving again gives the same bytes in both encodings, and the loaded game
// runs on with the trace of the game that never stopped.
#include "ai/diplomacy/AllyRequestManager.h"
#include "ai/diplomacy/QuestManager.h"
#include "ai/missions/MissionManagement.h"
#include "ai/player/ComputerPlayers.h"
#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/orders/IMission.h"
#include "facets/planets/state/IPlanet.h"
#include "galaxy/Galaxy.h"
#include "game/commands/CommandIdList.h"
#include "game/commands/DiplomacyCommands.h"
#include "game/commands/ProductionCommands.h"
#include "game/commands/UnitOrderCommands.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

// Saved while the modules ordered at the start are being built.
constexpr int32_t kRichSaveTick = 300;
constexpr int32_t kRichRunTicks = 700;

class RichGame {
public:
    RichGame()
    {
        scenario.LoadStrings();
        const TestKit::RivalHomes rivals = scenario.PlaceRivalHomes([this](Entity& home, int32_t player) {
            scenario.SetPlacementAxes(home);
            home.GetIPlanet()->BeginColonizing(player, 0.0f);
            home.GetIPlanet()->Colonize(false);
            scenario.Flush();
        });
        for (int32_t player = 0; player < 2; ++player) {
            homes[player] = rivals.homes[player];
            for (int32_t ship = 0; ship < 2; ++ship)
                cruisers[player][ship] = rivals.cruisers[player][ship]->id;
        }
        scenario.World().Start();
        ai = std::make_unique<ComputerPlayers>(scenario.World());
        scenario.beforeLoad = [this] { ai.reset(); };
        scenario.afterLoad = [this] { ai = std::make_unique<ComputerPlayers>(scenario.World()); };
        Order();
    }

    // The players' orders, through their commands, and the computer
    // player's missions, quest and ally request, made at once.
    void Order()
    {
        Run(MakeAttack(0, 1));
        Run(MakeAttack(1, 0));
        for (int32_t player = 0; player < 2; ++player) {
            auto module = std::make_unique<AddRemovePlanetModuleCommand>();
            module->planetID = homes[player]->id;
            module->moduleType = EntityDefName(player == 0 ? u"ModuleFrigateYard" : u"ModuleCivicLab");
            module->count = 1;
            module->assignPositions = true;
            Run(std::move(module), player);
        }
        auto research = std::make_unique<AddResearchUpgradeCommand>();
        research->playerIndex = 0;
        research->researchSubjectType = EntityDefName(u"ResearchArmorPlating");
        Run(std::move(research), 0);
        auto market = std::make_unique<ChangeMarketCommand>();
        market->action = 3;
        market->playerIndex = 1;
        market->resource = 2;
        market->value = 100.0f;
        Run(std::move(market), 1);
        PlayerFacet& computer = scenario.PlayerAt(1);
        MissionManagement(computer.Self())
            .CreateAttackPlanetMission(homes[0], AttackObjective::kAttackPlanet, 1);
        QuestManager(computer).ForceQuest(0);
        computer.ai.diplomacy.SetHappiness(0, 1.0f);
        AllyRequestManager(computer).HandleRequest(0, 1, homes[1]);
        scenario.Flush();
    }

    std::unique_ptr<Command> MakeAttack(int32_t attacker, int32_t target)
    {
        auto attack = std::make_unique<SetCapitalShipsAttackTargetCommand>();
        for (int32_t ship = 0; ship < 2; ++ship) {
            attack->attackerIDs.PushBack(cruisers[attacker][ship]);
            attack->targetIDs.PushBack(cruisers[target][ship]);
        }
        attack->senderPlayerIndex = attacker;
        return attack;
    }

    void Run(std::unique_ptr<Command> command, int32_t sender = -1)
    {
        if (sender >= 0)
            command->senderPlayerIndex = sender;
        command->Execute(&scenario.World());
    }

    TestKit::ReportCapture reports;
    GalaxyScenario scenario;
    std::unique_ptr<ComputerPlayers> ai;
    Entity* homes[2] = {nullptr, nullptr};
    int32_t cruisers[2][2] = {{-1, -1}, {-1, -1}};
};

TEST(RichSave, TheWholeGameSavesLoadsAndSavesAlikeAndRunsOnTheSameTrace)
{
    RichGame straight;
    straight.scenario.RunTicks(kRichRunTicks);

    RichGame saved;
    // The Reload of each save point compares the second save's bytes with
    // the first's.
    saved.scenario.RunThroughSaves(
        kRichRunTicks, {{kRichSaveTick, false}, {kRichSaveTick, true}},
        {[&saved](const TestKit::SavePoint&) {
             PlayerFacet& computer = saved.scenario.PlayerAt(1);
             EXPECT_EQ(saved.scenario.PlayerAt(0).entities.ownedPlanetModules.Count(), 1);
             EXPECT_EQ(computer.entities.ownedPlanetModules.Count(), 1);
             EXPECT_FALSE(computer.ai.missionList.missions.IsEmpty());
             EXPECT_NE(computer.ai.diplomacy.allyRequestMission, nullptr);
         },
         {}});
    EXPECT_EQ(saved.scenario.Trace(), straight.scenario.Trace());
    EXPECT_EQ(saved.scenario.Trace().size(), static_cast<size_t>(kRichRunTicks / GalaxyScenario::kChecksumPeriod));
}

} // namespace
} // namespace Tarv
