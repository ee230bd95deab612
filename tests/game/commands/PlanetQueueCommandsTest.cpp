// The planet upgrade queue command in a real galaxy: the local player 0
// owns a terran planet whose Population stages cost 400, 50, 25 (the
// first) and 800, 100, 50 (the second) in credits, metal and crystal.
#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/planets/PlanetUpgrade.h"
#include "facets/planets/state/IPlanet.h"
#include "game/commands/ProductionCommands.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"

#include "game/commands/CommandTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

using TestKit::Entries;

// Queues and cancels upgrade stages on one planet's Population path, and checks the path's queue
// together with the owner's economy. Make builds the commands and the fixture keeps them alive; a
// test then reserves, undoes and executes them, or executes them directly. A reservation adds an
// entry to the path's pending list and to the resource lists, and the undo removes it before the
// execution changes the queue and the balances.
class PlanetQueueCommands : public testing::Test {
protected:
    PlanetQueueCommands()
    {
        // Fixed at zero so that the exact credit sums below do not depend on the configured
        // refund.
        constants->economy.defaultSalvageRefundPercent = 0.0f;
        scenario.LoadStrings();
        scenario.PlaceRivals(Price(10000.0f, 2000.0f, 2000.0f));
        Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
        scenario.Flush();
        // Ownership is set before the world starts; a queue command from a player who does not own
        // the planet changes nothing.
        planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
        scenario.World().Start();
    }

    PlanetUpgradePath& Population()
    {
        return planet->GetIPlanet()->GetPlanetUpgrade()->GetPath(PlanetUpgradePathType::Population);
    }
    // Builds a command sent by player 0; a test may overwrite the sender afterwards. The returned
    // pointer stays valid when the vector grows, since growth moves the unique_ptr and not the
    // command it owns.
    ChangePlanetUpgradeQueuedLevelCommand* Make(bool increase)
    {
        auto& command = made.emplace_back(std::make_unique<ChangePlanetUpgradeQueuedLevelCommand>());
        command->planetID = planet->id;
        command->pathType = static_cast<int32_t>(PlanetUpgradePathType::Population);
        command->doIncrease = increase;
        command->senderPlayerIndex = 0;
        return command.get();
    }
    PlayerEconomy& Economy() { return scenario.PlayerAt(0).economy; }

    // Declared before the scenario: members are built in this order and destroyed in reverse, so
    // the constants are in place before the galaxy and outlive it.
    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
    Entity* planet = nullptr;
    std::vector<std::unique_ptr<ChangePlanetUpgradeQueuedLevelCommand>> made;
};

// The second reservation prices the stage after the first one's pending
// stage; undone and executed in turn, both stages are bought and every
// pending list is empty again.
TEST_F(PlanetQueueCommands, ReservationsPriceEachQueuedStageInTurn)
{
    ASSERT_EQ(scenario.World().Players().localPlayerIndex, 0);
    const std::vector<ChangePlanetUpgradeQueuedLevelCommand*> sent{Make(true), Make(true)};
    // Both reserve before either executes, so the second sees one stage pending and is priced at
    // 800, 100 and 50.
    for (ChangePlanetUpgradeQueuedLevelCommand* command : sent)
        command->ApplyLocalReservation(&scenario.World());
    EXPECT_EQ(Entries(Population().pendingQueueChanges), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(Entries(Economy().credits.changes), (std::vector<float>{-400.0f, -800.0f}));
    EXPECT_EQ(Entries(Economy().metal.changes), (std::vector<float>{-50.0f, -100.0f}));
    EXPECT_EQ(Entries(Economy().crystal.changes), (std::vector<float>{-25.0f, -50.0f}));

    // Each command's entries come off just before its own execution, while those of the later
    // command stay listed.
    for (ChangePlanetUpgradeQueuedLevelCommand* command : sent) {
        command->UndoLocalReservation(&scenario.World());
        command->Execute(&scenario.World());
    }
    EXPECT_EQ(Population().pendingQueueChanges.Count(), 0);
    EXPECT_EQ(Economy().credits.changes.Count(), 0);
    EXPECT_EQ(Economy().crystal.changes.Count(), 0);
    EXPECT_EQ(Population().GetQueuedStageCount(false), 2);
    // The two stages cost 400 + 800 = 1200 credits, which leaves 8800.
    EXPECT_EQ(Economy().credits.value, 10000.0f - 1200.0f);
}

// Nothing queued: a decrease reserves neutral entries and refunds nothing.
TEST_F(PlanetQueueCommands, ADecreaseWithNothingQueuedReservesNeutralEntries)
{
    ChangePlanetUpgradeQueuedLevelCommand* decrease = Make(false);
    decrease->ApplyLocalReservation(&scenario.World());
    // The zero keeps the lists in step: the undo takes one entry from each, and without it would
    // take one belonging to another command.
    EXPECT_EQ(Entries(Population().pendingQueueChanges), (std::vector<int32_t>{0}));
    EXPECT_EQ(Entries(Economy().credits.changes), (std::vector<float>{0.0f}));
    decrease->UndoLocalReservation(&scenario.World());
    decrease->Execute(&scenario.World());
    EXPECT_EQ(Economy().credits.changes.Count(), 0);
    EXPECT_EQ(Economy().credits.value, 10000.0f);
}

TEST_F(PlanetQueueCommands, AnotherPlayerCannotQueueOnThePlanet)
{
    ChangePlanetUpgradeQueuedLevelCommand* increase = Make(true);
    increase->senderPlayerIndex = 1;
    increase->Execute(&scenario.World());
    EXPECT_EQ(Population().GetQueuedStageCount(false), 0);
    EXPECT_EQ(scenario.PlayerAt(1).economy.credits.value, 10000.0f);
    // The same object is sent again with only the sender changed, so the sender alone decides
    // between 0 and 1 queued stages.
    increase->senderPlayerIndex = 0;
    increase->Execute(&scenario.World());
    EXPECT_EQ(Population().GetQueuedStageCount(false), 1);
    // A cancel from the other player gives nothing back either.
    ChangePlanetUpgradeQueuedLevelCommand* decrease = Make(false);
    decrease->senderPlayerIndex = 1;
    decrease->Execute(&scenario.World());
    EXPECT_EQ(Population().GetQueuedStageCount(false), 1);
}

} // namespace
} // namespace Tarv
