// For each action, a selection and a key press through the recording input
// device: exactly the commands the action sends, with their fields, or
// nothing where the action is not enabled for the selection.
#include "facets/AllianceType.h"
#include "facets/orders/IFormation.h"
#include "facets/production/IStarBase.h"
#include "files/Settings.h"
#include "input/actions/ActionTesting.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"
#include "support/ScopedSetting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ActionWorld;

class ActionCommands : public ActionWorld {
protected:
    void SetUp() override
    {
        ActionWorld::SetUp();
        // The race builds the gun tower from module slot 0, the refinery
        // from slot 1.
        IPlayerDef& race = *scenario.PlayerAt(0).Race();
        race.entities.planetModuleInfo.pages[0].names.Clear();
        race.entities.planetModuleInfo.pages[0].names.PushBack(EntityDefName(u"ModuleGunTower"));
        race.entities.planetModuleInfo.pages[0].names.PushBack(EntityDefName(u"ModuleRefinery"));
    }
};

struct CommandCase {
    const char* name;
    std::function<std::vector<Entity*>(ActionWorld&)> select;
    int32_t id;
    bool modifier;
    // Entities as "{name}".
    std::vector<std::string> sent;
};

TEST_F(ActionCommands, EachActionSendsItsCommandsForItsSelection)
{
    const auto none = [](ActionWorld&) { return std::vector<Entity*>{}; };
    const auto cruiserOnly = [](ActionWorld& w) { return std::vector<Entity*>{w.cruiser}; };
    const auto ships = [](ActionWorld& w) { return std::vector<Entity*>{w.cruiser, w.lancer}; };
    const auto planetOnly = [](ActionWorld& w) { return std::vector<Entity*>{w.planet}; };
    const auto starBaseOnly = [](ActionWorld& w) { return std::vector<Entity*>{w.starBase}; };
    const auto someInFormation = [](ActionWorld& w) {
        w.lancer->GetIFormationMember()->moveWithFormation = false;
        return std::vector<Entity*>{w.cruiser, w.lancer};
    };
    const CommandCase cases[] = {
        // Stop: the movable units (kind 20) in selection order, the
        // capital ship before the frigate.
        {"stop", ships, 78, false, {"SETCAPITALSHIPSSTOP: MoverIDCount 2, MoverID {cruiser}, MoverID {lancer}"}},
        {"stop with nothing selected is not available", none, 78, false, {}},
        {"retreat", ships, 77, false, {"SetShipsRetreat: MoverIDCount 2, MoverID {cruiser}, MoverID {lancer}"}},
        {"auto-attack", cruiserOnly, 71, false, {"ToggleAutoAttack: entityIDCount 1, entityID {cruiser}"}},
        {"auto-attack range", ships, 69, false,
         {"ChangeAutoAttackRange: entityIDCount 2, entityID {cruiser}, entityID {lancer}"}},
        {"auto-join fleet", ships, 73, false,
         {"ToggleAutoJoinFleet: entityIDCount 2, entityID {cruiser}, entityID {lancer}"}},
        // Members move with their formation from the start: with all on,
        // the toggle turns it off; with some off, on for all.
        {"group hyperspace all on", ships, 74, false,
         {"SetGroupHyperspaceState: entityCount 2, entity {cruiser}, entity {lancer}, isEnabled 0"}},
        {"group hyperspace some on", someInFormation, 74, false,
         {"SetGroupHyperspaceState: entityCount 2, entity {cruiser}, entity {lancer}, isEnabled 1"}},
        // The primary leads and is also a member.
        {"create fleet", ships, 75, false,
         {"CreateFleet: leaderID {cruiser}, ShipIDCount 2, ShipID {cruiser}, ShipID {lancer}"}},
        {"disband without a fleet is not available", ships, 76, false, {}},
        {"scuttle", cruiserOnly, 112, false, {"TOGGLESCUTTLECAPITALSHIP: EntityID {cruiser}"}},
        // The planet's upgrade paths: 208 Population (0), 209
        // Infrastructure (5); lowering a path with nothing queued is not
        // enabled.
        {"raise population", planetOnly, 208, false,
         {"ChangePlanetUpgradeQueuedLevel: planetID {planet}, pathType 0, doIncrease 1"}},
        {"raise infrastructure", planetOnly, 209, false,
         {"ChangePlanetUpgradeQueuedLevel: planetID {planet}, pathType 5, doIncrease 1"}},
        {"lower population with nothing queued", planetOnly, 214, false, {}},
        // Market: buy is action 3 at the buy amount (100, or 500 with the
        // modifier); lowering the crystal bucket price is action 1 at the
        // negated price amount (103).
        {"buy metal", none, 35, false, {"ChangeMarket: action 3, playerIndex 0, resource 1, value 100"}},
        {"buy metal with the modifier", none, 35, true, {"ChangeMarket: action 3, playerIndex 0, resource 1, value 500"}},
        {"sell crystal", none, 42, false, {"ChangeMarket: action 2, playerIndex 0, resource 2, value 101"}},
        {"raise the metal bucket amount", none, 37, false, {"ChangeMarket: action 0, playerIndex 0, resource 1, value 102"}},
        {"lower the crystal bucket price", none, 46, false,
         {"ChangeMarket: action 1, playerIndex 0, resource 2, value -103"}},
        // Cancelling the gun tower: the one unfinished module of its type.
        {"cancel a gun tower", planetOnly, 186, false,
         {"ADDREMOVEPLANETMODULE: planetID -1, pos {, SectorIndexX 0, SectorIndexY 0, SectorIndexZ 0, SectorPosition 0 0 0, }, moduleType , resourceAsteroidID -1, "
          "count -1, assignPositions 0, removeEntityIdCount 1, removeEntityId {gunTower}"}},
        // The planet's one tactical slot holds the unfinished gun tower.
        {"build a gun tower with no tactical slot free", planetOnly, 166, false, {}},
        // The star base's upgrade of slot 0; nothing queued to lower.
        {"raise the star base's first upgrade", starBaseOnly, 293, false,
         {"ChangeStarBaseUpgradeQueue: upgradeEntityID {upgrade0}, isIncrease 1"}},
        {"lower it with nothing queued", starBaseOnly, 303, false, {}},
        // The planet builds ships: clearing its rally point names no target.
        {"clear the rally point", planetOnly, 241, false,
         {"MoveToRallyPoint: shipBuilderID {planet}, rallySettingPlayerIndex 0, targetID -1, useTargetOffset 0, "
          "targetOffset 0 0 0"}},
        {"scuttle the planet", planetOnly, 112, false, {"TOGGLESCUTTLECAPITALSHIP: EntityID {planet}"}},
        // The cruiser's shield (slot 0) offers no auto-cast.
        {"auto-cast of the shield", cruiserOnly, 84, false, {}},
        // Move and attack begin their targeting modes and send nothing yet.
        {"move", ships, 72, false, {}},
        {"attack", ships, 68, false, {}},
        // Pausing alone is the game's local pause.
        {"pause alone", none, 17, false, {}},
        // The rival is the only enemy: with no bounty on anyone, it is
        // chosen; the step is the bounty amount (104).
        {"bounty on the highest enemy", none, 47, false,
         {"ChangePlayerBounty: playerChangingBounty 0, bountyPlayerIndex 1, delta 104"}},
        // Only a window's button toggles automatic ability points.
        {"auto-spend from a key", cruiserOnly, 113, false, {}},
    };
    for (const CommandCase& row : cases) {
        SCOPED_TRACE(row.name);
        Select(row.select(*this));
        std::vector<std::string> expected;
        for (std::string line : row.sent) {
            const size_t at = line.find("{upgrade0}");
            if (at != std::string::npos)
                line.replace(at, 10, std::to_string(starBase->GetIStarBase()->GetUpgrades().Front()->id));
            expected.push_back(WithIds(line));
        }
        EXPECT_EQ(Press(row.id, row.modifier), expected);
    }
}

TEST_F(ActionCommands, AutoSpendFromTheInternalsWindow)
{
    Select({cruiser});
    EXPECT_TRUE(dispatcher.DispatchUserInputAction(113, false));
    EXPECT_EQ(commands.sent, (std::vector<std::string>{WithIds("TOGGLECAPITALSHIPITEM: ShipID {cruiser}, Item 0")}));
}

TEST_F(ActionCommands, AllyStopPingNamesNoTarget)
{
    scenario.Ally(0, 1, AllianceType::PeaceTreaty);
    scenario.Ally(1, 0, AllianceType::PeaceTreaty);
    Select({enemy});
    EXPECT_EQ(Press(239),
              (std::vector<std::string>{
                  "PingAllyRequest: requesteePlayerID 1, requesterPlayerID 0, requestType 2, targetEntityID -1"}));
}

TEST_F(ActionCommands, ModulesAreBuiltAtOnceWithAutomaticPlacementElseTheCursorStarts)
{
    Select({planet});
    // The refinery extracts nothing: the execution places it.
    const std::string oneRefinery = WithIds(
        "ADDREMOVEPLANETMODULE: planetID {planet}, pos {, SectorIndexX 0, SectorIndexY 0, SectorIndexZ 0, "
        "SectorPosition 0 0 0, }, moduleType ModuleRefinery, resourceAsteroidID -1, count 1, assignPositions 1, "
        "removeEntityIdCount 0");
    {
        TestKit::ScopedSetting automatic(kSettingIsAutoPlaceModuleActive, true);
        EXPECT_EQ(Press(167), (std::vector<std::string>{oneRefinery}));
        // The large count with the modifier, in one command.
        std::string fiveRefineries = oneRefinery;
        fiveRefineries.replace(fiveRefineries.find("count 1"), 7, "count 5");
        EXPECT_EQ(Press(167, true), (std::vector<std::string>{fiveRefineries}));
    }
    TestKit::ScopedSetting manual(kSettingIsAutoPlaceModuleActive, false);
    host.log.clear();
    EXPECT_TRUE(Press(167).empty());
    EXPECT_EQ(host.log.front(), "placement ModuleRefinery");
}

} // namespace
} // namespace Tarv

namespace Tarv {
namespace {

// Launching and docking: one command per key press, however often the
// action is dispatched for it.
TEST_F(ActionCommands, LaunchingTakesEffectOncePerKeyPress)
{
    Select({cruiser});
    dispatcher.UnitSettings().LaunchOrDockAllSquads(0, true);
    dispatcher.UnitSettings().LaunchOrDockSelectedSquads(false);
    // The cruiser holds squads (kind 16).
    EXPECT_EQ(commands.sent, (std::vector<std::string>{WithIds("LaunchOrDockSquad: entityIDCount 1, entityID {cruiser}, "
                                                               "squadTypeIndex 0, isLaunch 1, m_stopAllOrders 1")}));
    Platform::RecordingInputSource source;
    source.TapKey(kKey);
    input.Update(source);
    commands.sent.clear();
    // The next press: no squad is selected (kind 18), type -1.
    dispatcher.UnitSettings().LaunchOrDockSelectedSquads(false);
    EXPECT_EQ(commands.sent, (std::vector<std::string>{"LaunchOrDockSquad: entityIDCount 0, squadTypeIndex -1, "
                                                       "isLaunch 0, m_stopAllOrders 1"}));
}

} // namespace
} // namespace Tarv
