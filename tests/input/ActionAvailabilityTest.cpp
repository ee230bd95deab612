// Which actions are available and enabled for a table of selections in the
// selection tests' world (input/SelectionWorld.h).
#include "entity/model/EntityDefName.h"
#include "entity/model/Entity.h"
#include "facets/AllianceType.h"
#include "facets/IScuttle.h"
#include "facets/PendingValue.h"
#include "facets/production/IStarBase.h"
#include "game/commands/ProductionCommands.h"
#include "input/ActionAvailability.h"
#include "input/SelectionWorld.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::SelectionWorld;

class Availability : public SelectionWorld {
protected:
    void SetUp() override
    {
        SelectionWorld::SetUp();
        // The race builds a cruiser in capital-ship slot 1 and the lancer in
        // slot 0 of the second frigate page.
        IPlayerDef& race = *scenario.PlayerAt(0).Race();
        race.entities.capitalShipInfo.pages[0].names.PushBack(EntityDefName(u""));
        race.entities.capitalShipInfo.pages[0].names.PushBack(EntityDefName(u"CapitalShipCruiser"));
        race.entities.frigateInfo.pages[1].names.PushBack(EntityDefName(u"FrigateLancer"));
    }
    void Select(std::initializer_list<Entity*> entities)
    {
        selection.SelectOnly(nullptr);
        for (Entity* entity : entities)
            selection.Add(entity);
    }
};

// One row: the selection, the page shown, whether the page is tested, the
// action and whether it is available.
struct AvailabilityCase {
    const char* name;
    std::function<std::vector<Entity*>(SelectionWorld&)> select;
    int32_t page;
    bool pageTest;
    int32_t id;
    bool available;
};

TEST_F(Availability, ActionsAvailableForATableOfSelections)
{
    const auto none = [](SelectionWorld&) { return std::vector<Entity*>{}; };
    const auto cruiserOnly = [](SelectionWorld& w) { return std::vector<Entity*>{w.cruiser}; };
    const auto planetOnly = [](SelectionWorld& w) { return std::vector<Entity*>{w.planet}; };
    const auto enemyOnly = [](SelectionWorld& w) { return std::vector<Entity*>{w.enemy}; };
    const auto planetAndCruiser = [](SelectionWorld& w) { return std::vector<Entity*>{w.planet, w.cruiser}; };
    const auto starBaseOnly = [](SelectionWorld& w) { return std::vector<Entity*>{w.starBase}; };
    const AvailabilityCase cases[] = {
        // Always available, whatever the selection.
        {"pause", none, 0, true, 17, true},
        {"game speed off a server", none, 0, true, 18, true},
        {"focus needs a selection", none, 0, true, 59, false},
        {"focus on the cruiser", cruiserOnly, 0, true, 59, true},
        // A page's close action depends on the page alone.
        {"close squadrons on page 1", none, 1, false, 62, true},
        {"close squadrons on page 0", none, 0, false, 62, false},
        {"close upgrades on page 9", none, 9, true, 207, true},
        // The capital ship's internals: on page 0 only with the page test.
        {"internals, page 0", cruiserOnly, 0, true, 63, true},
        {"internals, page 2, tested", cruiserOnly, 2, true, 63, false},
        {"internals, page 2, untested", cruiserOnly, 2, false, 63, true},
        {"attack", cruiserOnly, 0, true, 68, true},
        {"move", cruiserOnly, 0, true, 72, true},
        {"stop", cruiserOnly, 0, true, 78, true},
        {"scuttle, no page", cruiserOnly, 5, true, 112, true},
        {"upgrade ability 0 on page 2", cruiserOnly, 2, true, 89, true},
        {"no planet to upgrade", cruiserOnly, 0, true, 206, false},
        {"no rally point from a ship", cruiserOnly, 0, true, 240, false},
        {"no squads to dock", cruiserOnly, 0, true, 110, false},
        // The planet: its ship builder, modules and upgrades.
        {"planet upgrades", planetOnly, 0, true, 206, true},
        {"planet upgrade population on page 9", planetOnly, 9, true, 208, true},
        {"planet upgrade population on page 0", planetOnly, 0, true, 208, false},
        {"capital-ship management", planetOnly, 0, true, 116, true},
        {"frigate management", planetOnly, 0, true, 118, true},
        {"orbit management", planetOnly, 0, true, 122, true},
        {"rally point from the planet", planetOnly, 0, true, 240, true},
        // With a mobile unit selected no rally point is set.
        {"rally point beside a cruiser", planetAndCruiser, 0, true, 240, false},
        {"the planet cannot move", planetOnly, 0, true, 72, false},
        // The rival's ship: nothing to command, no ally to ping.
        {"attack with the rival's ship", enemyOnly, 0, true, 68, false},
        {"ping a rival", enemyOnly, 0, true, 237, false},
        // Build slots of the race's lists.
        {"capital-ship slot 1 on page 4", none, 4, true, 127, true},
        {"capital-ship slot 1 on page 0, tested", none, 0, true, 127, false},
        {"capital-ship slot 1 on page 0, untested", none, 0, false, 127, true},
        {"capital-ship slot 0 is empty", none, 4, true, 126, false},
        {"capital-ship slot 2 beyond the list", none, 4, true, 128, false},
        {"frigate slot 0 on the second page", none, 6, false, 146, true},
        {"frigate slot 0 on the first page", none, 5, false, 146, false},
        {"frigate slot 0 off the frigate pages", none, 0, false, 146, false},
        {"module slot 0 of an empty list", none, 7, true, 166, false},
        // The star base's upgrade lines.
        {"star-base upgrades", starBaseOnly, 0, true, 291, true},
        {"star-base upgrade slot 9", starBaseOnly, 10, true, 302, false},
    };
    ActionAvailability availability(selection, scenario.World());
    for (const AvailabilityCase& c : cases) {
        SCOPED_TRACE(c.name);
        selection.SelectOnly(nullptr);
        for (Entity* entity : c.select(*this))
            selection.Add(entity);
        availability.page = c.page;
        EXPECT_EQ(availability.IsUserInputActionAvailable(c.id, c.pageTest), c.available);
    }
}

TEST_F(Availability, OutOfRangeActionsAreNeitherAvailableNorEnabled)
{
    ActionAvailability availability(selection, scenario.World());
    for (int32_t id : {-1, 0, 16, 313}) {
        EXPECT_FALSE(availability.IsUserInputActionAvailable(id, false));
        EXPECT_FALSE(availability.IsUserInputActionEnabled(id, false));
    }
}

TEST_F(Availability, AnAllyCanBePinged)
{
    scenario.Ally(0, 1, AllianceType::PeaceTreaty);
    Select({enemy});
    ActionAvailability availability(selection, scenario.World());
    EXPECT_TRUE(availability.IsUserInputActionAvailable(237, true));
    availability.page = 3;
    EXPECT_FALSE(availability.IsUserInputActionAvailable(237, true));
}

TEST_F(Availability, GameSpeedIsTheHostsWhileConnected)
{
    ActionAvailability availability(selection, scenario.World());
    availability.connectedToServer = true;
    EXPECT_FALSE(availability.IsUserInputActionAvailable(18, false));
    EXPECT_FALSE(availability.IsUserInputActionAvailable(19, false));
}

TEST_F(Availability, PagesValidForTheSelection)
{
    ActionAvailability availability(selection, scenario.World());
    const auto valid = [&] {
        std::string pages;
        for (int32_t page = 0; page < ActionAvailability::kPageCount; ++page)
            pages += availability.IsActionGridPageValid(page) ? '1' : '0';
        return pages;
    };
    EXPECT_EQ(valid(), "10000000000");
    // The cruiser: its hangar (1), internals (2) and tactics (3).
    Select({cruiser});
    EXPECT_EQ(valid(), "11110000000");
    // The planet builds (4 to 8) and upgrades (9).
    Select({planet});
    EXPECT_EQ(valid(), "10001111110");
    Select({starBase});
    EXPECT_EQ(valid().back(), '1');
}

TEST_F(Availability, AChangedSelectionLeavesAPageItCannotShow)
{
    Select({cruiser});
    ActionAvailability availability(selection, scenario.World());
    availability.page = 2;
    EXPECT_EQ(availability.PageAfterSelectionChange(), 2);
    Select({planet});
    EXPECT_EQ(availability.PageAfterSelectionChange(), 0);
    availability.page = 9;
    EXPECT_EQ(availability.PageAfterSelectionChange(), 9);
    availability.page = 11;
    EXPECT_EQ(availability.PageAfterSelectionChange(), 0);
}

// The planet has no finished factory and nothing is queued: neither the
// management pages nor the cruiser of slot 1 can be built or cancelled;
// the cruiser has no level bought to cancel.
TEST_F(Availability, NothingToBuildWithoutAFactory)
{
    ActionAvailability availability(selection, scenario.World());
    Select({planet});
    for (int32_t id : {116, 118, 120, 127, 137, 146}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(availability.IsUserInputActionEnabled(id, false));
    }
    Select({cruiser});
    EXPECT_FALSE(availability.IsUserInputActionEnabled(115, false));
    // The cruiser's hangar has no squad type to build.
    EXPECT_FALSE(availability.IsUserInputActionEnabled(94, false));
}

// The local player's commands sent but not carried out have reserved their
// stages already: a raise reserved makes the matching cancel enabled, and
// forcing the simulation's values shows the stored queue alone.
TEST_F(Availability, UpgradeCancelsCountTheLocalPlayersPendingCommands)
{
    ActionAvailability availability(selection, scenario.World());
    Galaxy* galaxy = &scenario.World();
    LocalReservationSwitches& switches = GetLocalReservationSwitches();
    const auto enabled = [&](int32_t id, bool simulationValues) {
        switches.forceShowSimulationValues = simulationValues;
        const bool result = availability.IsUserInputActionEnabled(id, false);
        switches.forceShowSimulationValues = false;
        return result;
    };

    // The star base's first upgrade (slot 0: raise 293, cancel 303).
    Select({starBase});
    ASSERT_FALSE(starBase->GetIStarBase()->GetUpgrades().IsEmpty());
    ChangeStarBaseUpgradeQueueCommand raiseBase;
    raiseBase.upgradeEntityID = starBase->GetIStarBase()->GetUpgrades().Front()->id;
    raiseBase.isIncrease = true;
    EXPECT_TRUE(enabled(293, false));
    EXPECT_FALSE(enabled(303, false));
    raiseBase.ApplyLocalReservation(galaxy);
    EXPECT_TRUE(enabled(303, false));
    EXPECT_FALSE(enabled(303, true));
    raiseBase.UndoLocalReservation(galaxy);
    EXPECT_FALSE(enabled(303, false));
    // No upgrade stands in the star base's last slot.
    EXPECT_FALSE(enabled(302, false));
    EXPECT_FALSE(enabled(312, false));

    // The home world's population path (raise 208, cancel 214).
    Select({planet});
    ChangePlanetUpgradeQueuedLevelCommand raisePopulation;
    raisePopulation.planetID = planet->id;
    raisePopulation.pathType = static_cast<int32_t>(PlanetUpgradePathType::Population);
    EXPECT_TRUE(enabled(208, false));
    EXPECT_FALSE(enabled(214, false));
    raisePopulation.ApplyLocalReservation(galaxy);
    EXPECT_TRUE(enabled(214, false));
    EXPECT_FALSE(enabled(214, true));
    // Another path's cancel stays disabled.
    EXPECT_FALSE(enabled(215, false));
    raisePopulation.UndoLocalReservation(galaxy);
    EXPECT_FALSE(enabled(214, false));
}

// A module under construction can be cancelled until it is scuttled.
TEST_F(Availability, AnUnfinishedModuleCanBeCancelled)
{
    ActionAvailability availability(selection, scenario.World());
    IPlayerDef& race = *scenario.PlayerAt(0).Race();
    race.entities.planetModuleInfo.pages[0].names.PushBack(EntityDefName(u"ModuleCivicHub"));
    race.entities.planetModuleInfo.pages[1].names.PushBack(EntityDefName(u"ModuleRefinery"));
    Select({planet});
    // Slot 0 of the civilian page (186) holds the unfinished civic hub;
    // slot 0 of the tactical page (196) names a module not placed here.
    EXPECT_TRUE(availability.IsUserInputActionEnabled(186, false));
    EXPECT_FALSE(availability.IsUserInputActionEnabled(196, false));
    EXPECT_FALSE(availability.IsUserInputActionEnabled(187, false));
    civicHub->GetIScuttle()->isScuttling = true;
    EXPECT_FALSE(availability.IsUserInputActionEnabled(186, false));
}

TEST_F(Availability, ACarriersSquadTypesOnTheSquadronPage)
{
    Entity* carrier = Ship(u"CapitalShipCarrier", 13000.0f, 0);
    scenario.Flush();
    Select({carrier});
    ActionAvailability availability(selection, scenario.World());
    availability.page = 1;
    // Slot 0 holds the interceptors; slot 1 is empty.
    EXPECT_TRUE(availability.IsUserInputActionAvailable(94, true));
    EXPECT_TRUE(availability.IsUserInputActionAvailable(98, true));
    EXPECT_FALSE(availability.IsUserInputActionAvailable(95, true));
    // No squad of the type yet: neither launched nor docked all.
    EXPECT_FALSE(availability.IsUserInputActionAvailable(102, true));
    EXPECT_FALSE(availability.IsUserInputActionAvailable(106, true));
    availability.page = 0;
    EXPECT_FALSE(availability.IsUserInputActionAvailable(94, true));
    EXPECT_TRUE(availability.IsUserInputActionAvailable(61, true));
}

TEST_F(Availability, EnabledDuringPlaybackOnlyTheCameraScreensAndOverlays)
{
    Select({cruiser});
    ActionAvailability availability(selection, scenario.World());
    availability.playback = true;
    EXPECT_TRUE(availability.IsUserInputActionEnabled(17, false));
    EXPECT_TRUE(availability.IsUserInputActionEnabled(58, false));
    EXPECT_FALSE(availability.IsUserInputActionEnabled(59, false));
    EXPECT_TRUE(availability.IsUserInputActionEnabled(60, false));
    EXPECT_FALSE(availability.IsUserInputActionEnabled(68, false));
    EXPECT_FALSE(availability.IsUserInputActionEnabled(35, false));
    availability.playback = false;
    EXPECT_TRUE(availability.IsUserInputActionEnabled(59, false));
    EXPECT_TRUE(availability.IsUserInputActionEnabled(68, false));
}

TEST_F(Availability, ADefeatedLocalPlayerCannotTrade)
{
    ActionAvailability availability(selection, scenario.World());
    EXPECT_TRUE(availability.IsUserInputActionEnabled(35, false));
    EXPECT_TRUE(availability.IsUserInputActionEnabled(47, false));
    scenario.PlayerAt(0).victoryStatus = 2;
    for (int32_t id = 35; id <= 47; ++id)
        EXPECT_FALSE(availability.IsUserInputActionEnabled(id, false)) << id;
    // Pinning needs a selection.
    EXPECT_FALSE(availability.IsUserInputActionEnabled(228, false));
    Select({cruiser});
    EXPECT_TRUE(availability.IsUserInputActionEnabled(228, false));
}

} // namespace
} // namespace Tarv
