// The research commands in a real galaxy: the local player 0 with 1000
// credits and 200 metal. Armor plating costs 100 credits for its first
// level and 150 credits and 10 metal for its second.
#include "entity/model/Entity.h"
#include "facets/production/IResearchSubject.h"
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

class ResearchCommands : public testing::Test {
protected:
    ResearchCommands()
    {
        scenario.LoadStrings();
        scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human, 1, -1, Price(1000.0f, 200.0f, 0.0f)},
                               {1, u"PlayerSurveyor", PlayerSlotStatus::AI, 1, -1, Price(1000.0f, 200.0f, 0.0f)}});
        scenario.World().Start();
    }

    PlayerFacet& Player() { return scenario.PlayerAt(0); }
    IResearchSubject& Armor()
    {
        EntityDefName definition(u"ResearchArmorPlating");
        return *Player().research.FindResearchSubject(definition)->GetIResearchSubject();
    }
    AddResearchUpgradeCommand ArmorCommand() { return AddResearchUpgradeCommand(0, EntityDefName(u"ResearchArmorPlating")); }

    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
};

TEST_F(ResearchCommands, OnlyThePlayerItselfQueuesItsResearch)
{
    ASSERT_EQ(scenario.World().Players().localPlayerIndex, 0);
    for (const int32_t sender : {1, -1, 0}) {
        AddResearchUpgradeCommand add = ArmorCommand();
        add.senderPlayerIndex = sender;
        add.Execute(&scenario.World());
    }
    EXPECT_EQ(Armor().GetQueuedLevels(), 1);
    EXPECT_EQ(Player().economy.credits.value, 900.0f);

    RemoveResearchUpgradeCommand remove(0, EntityDefName(u"ResearchArmorPlating"));
    remove.senderPlayerIndex = 1;
    remove.Execute(&scenario.World());
    EXPECT_EQ(Armor().GetQueuedLevels(), 1);
    remove.senderPlayerIndex = 0;
    remove.Execute(&scenario.World());
    EXPECT_EQ(Armor().GetQueuedLevels(), 0);
    EXPECT_EQ(Player().economy.credits.value, 1000.0f);
}

// Two sent before either executes: the second's price counts the first's
// pending level. Each is undone just before it executes, so the lists end
// empty and the executed values hold both levels.
TEST_F(ResearchCommands, ReservationsShowTheQueueUntilTheCommandsExecute)
{
    AddResearchUpgradeCommand first = ArmorCommand();
    AddResearchUpgradeCommand second = ArmorCommand();
    for (AddResearchUpgradeCommand* command : {&first, &second}) {
        command->senderPlayerIndex = 0;
        command->ApplyLocalReservation(&scenario.World());
    }
    EXPECT_EQ(Entries(Armor().pendingQueueChanges), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(Entries(Player().economy.credits.changes), (std::vector<float>{-100.0f, -150.0f}));
    EXPECT_EQ(Entries(Player().economy.metal.changes), (std::vector<float>{0.0f, -10.0f}));
    EXPECT_EQ(Player().economy.GetResource(0, true), 750.0f);

    for (AddResearchUpgradeCommand* command : {&first, &second}) {
        command->UndoLocalReservation(&scenario.World());
        command->Execute(&scenario.World());
    }
    EXPECT_EQ(Armor().pendingQueueChanges.Count(), 0);
    EXPECT_EQ(Player().economy.credits.changes.Count(), 0);
    EXPECT_EQ(Player().economy.metal.changes.Count(), 0);
    EXPECT_EQ(Player().economy.crystal.changes.Count(), 0);
    EXPECT_EQ(Armor().GetQueuedLevels(), 2);
    EXPECT_EQ(Player().economy.credits.value, 750.0f);
    EXPECT_EQ(Player().economy.metal.value, 190.0f);
}

// A refused test still appends one neutral entry to every list, so that
// the undo takes back the right ones.
TEST_F(ResearchCommands, AReservationThatFailsAppendsNeutralEntries)
{
    Player().economy.credits.value = 50.0f;
    AddResearchUpgradeCommand add = ArmorCommand();
    add.ApplyLocalReservation(&scenario.World());
    EXPECT_EQ(Entries(Armor().pendingQueueChanges), (std::vector<int32_t>{0}));
    EXPECT_EQ(Entries(Player().economy.credits.changes), (std::vector<float>{0.0f}));
    add.UndoLocalReservation(&scenario.World());
    EXPECT_EQ(Armor().pendingQueueChanges.Count(), 0);
    EXPECT_EQ(Player().economy.credits.changes.Count(), 0);
}

} // namespace
} // namespace Tarv
