// For each action, a selection and a key press through the recording input
// device: exactly the commands the action sends, with their fields, or
// nothing where the action is not enabled for the selection.
#include "facets/AllianceType.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/IPlayer.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/orders/IFormation.h"
#include "facets/planets/IResourceAsteroid.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/units/ICapitalShip.h"
#include "facets/production/IStarBase.h"
#include "files/Settings.h"
#include "input/actions/ActionTesting.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"
#include "support/PlayerTesting.h"
#include "support/ScopedSetting.h"
#include "support/ScopedSwitch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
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

namespace Tarv {
namespace {

// The world grown by what production and capital-ship actions need: the
// planet's finished capital-ship and frigate yards with the ship slots
// to use them, a carrier, the cruiser raised to level 9 with its nine
// ability points, and a metal asteroid at the planet, the local player's.
class ProductionAndAbilityCommands : public ActionCommands {
public:
    void SetUp() override
    {
        for (auto& record : constants->fleetSupply.records)
            record.fleetSupplyScalar = 1.0f;
        ActionCommands::SetUp();
        IPlayerDef& race = *scenario.PlayerAt(0).Race();
        SetPage(race.entities.capitalShipInfo.pages[0], {u"CapitalShipCruiser"});
        SetPage(race.entities.frigateInfo.pages[0], {u"FrigateLancer"});
        SetPage(race.entities.frigateInfo.pages[1], {u"FrigateColony"});
        race.entities.planetModuleInfo.pages[0].names.PushBack(EntityDefName(u"ModuleMetalRig"));
        for (const char16_t* yardName : {u"ModuleCapitalYard", u"ModuleFrigateYard"}) {
            Entity* yard = scenario.PlaceModule(yardName, *planet, {4000.0f, 0.0f, 0.0f}, 0);
            yard->GetIBuildOverTime()->FinishConstruction(GetEntityPlayer(yard));
        }
        carrier = Ship(u"CapitalShipCarrier", 13000.0f, 0);
        asteroid = scenario.PlaceAt(u"ResourceAsteroidMetal", *planet, {20000.0f, 0.0f, 0.0f});
        scenario.Flush();
        asteroid->GetIPlayerOwned()->SetPlayerIndex(0, false);
        scenario.PlayerAt(0).economy.UpdateShipSlots();
        cruiser->GetICapitalShip()->AddExperience(ExperienceNeededForNextLevel(0) + 1.0f);
        cruiser->GetIAntiMatterPool()->SetAntiMatter(300.0f);
        // Levels may be bought up to 2.
        scenario.PlayerAt(0).research.SetCurrentTotal(ResearchFloatModifier::CapitalShipMaxTrainableLevel, 2.0f);
    }
    static void SetPage(GroupedEntityDefNames& page, std::initializer_list<const char16_t*> names)
    {
        page.names.Clear();
        for (const char16_t* name : names)
            page.names.PushBack(EntityDefName(name));
    }
    std::string Named(std::string text) const
    {
        const std::pair<const char*, Entity*> names[] = {{"{carrier}", carrier}, {"{asteroid}", asteroid}};
        for (const auto& [name, entity] : names) {
            for (size_t at = text.find(name); at != std::string::npos; at = text.find(name))
                text.replace(at, std::string(name).size(), std::to_string(entity->id));
        }
        return WithIds(text);
    }

    TestKit::ScopedGameplayConstants constants;
    // The selection world's fleet already fills the player's supply.
    TestKit::ScopedSwitch noSlotLimits{GetDebugBuildSwitches().noSlotRestrictions};
    Entity* carrier = nullptr;
    Entity* asteroid = nullptr;
};

struct ProductionCase {
    const char* name;
    std::function<std::vector<Entity*>(ProductionAndAbilityCommands&)> select;
    // The grid page action pressed first; 0 for none.
    int32_t page;
    int32_t id;
    bool modifier;
    std::vector<std::string> sent;
};

TEST_F(ProductionAndAbilityCommands, EachActionSendsItsCommandsForItsSelection)
{
    const auto planetOnly = [](ProductionAndAbilityCommands& w) { return std::vector<Entity*>{w.planet}; };
    const auto cruiserOnly = [](ProductionAndAbilityCommands& w) { return std::vector<Entity*>{w.cruiser}; };
    const auto carriers = [](ProductionAndAbilityCommands& w) { return std::vector<Entity*>{w.carrier, w.cruiser}; };
    const auto carrierOnly = [](ProductionAndAbilityCommands& w) { return std::vector<Entity*>{w.carrier}; };
    const auto asteroidOnly = [](ProductionAndAbilityCommands& w) { return std::vector<Entity*>{w.asteroid}; };
    const ProductionCase cases[] = {
        // Capital-ship slot 0 at the planet, one request a press, five
        // with the modifier (the small and large build counts).
        {"request a cruiser", planetOnly, 116, 126, false,
         {"ADDCAPITALSHIPREQUEST: shipBuilderID {planet}, requestingPlayerIndex 0, "
          "capitalShipType CapitalShipCruiser"}},
        {"request five cruisers", planetOnly, 116, 126, true,
         std::vector<std::string>(5, "ADDCAPITALSHIPREQUEST: shipBuilderID {planet}, requestingPlayerIndex 0, "
                                     "capitalShipType CapitalShipCruiser")},
        // The race's page holds one capital ship: slot 1 has no type.
        {"request from an empty slot", planetOnly, 116, 127, false, {}},
        {"cancel a cruiser with none requested", planetOnly, 116, 136, false, {}},
        // Frigate slot 0 is the first entry of the page shown: frigate
        // page 0 on grid page 5, frigate page 1 on grid page 6.
        {"request a lancer", planetOnly, 118, 146, false,
         {"ADDFRIGATEREQUEST: shipBuilderID {planet}, requestingPlayerIndex 0, frigateType FrigateLancer"}},
        {"request a colony frigate", planetOnly, 120, 146, false,
         {"ADDFRIGATEREQUEST: shipBuilderID {planet}, requestingPlayerIndex 0, frigateType FrigateColony"}},
        {"cancel a colony frigate with none requested", planetOnly, 120, 156, false, {}},
        // Every squad holder of the selection in one command, in the
        // selection's order; the carrier has squad type 0.
        {"request a squad", carriers, 0, 94, false,
         {"ChangeSquadRequest: squadOwnerIDCount 2, squadOwnerID {cruiser}, squadOwnerID {carrier}, squadTypeIndex 0, "
          "delta 1"}},
        {"request five squads", carriers, 0, 94, true,
         std::vector<std::string>(5, "ChangeSquadRequest: squadOwnerIDCount 2, squadOwnerID {cruiser}, squadOwnerID "
                                     "{carrier}, squadTypeIndex 0, delta 1")},
        {"cancel a squad", carriers, 0, 98, false,
         {"ChangeSquadRequest: squadOwnerIDCount 2, squadOwnerID {cruiser}, squadOwnerID {carrier}, squadTypeIndex 0, "
          "delta -1"}},
        {"request a squad of a type no holder has", carriers, 0, 95, false, {}},
        // The shield acts on its caster: used at once, no target, stopping
        // all orders without the modifier.
        {"use the shield", cruiserOnly, 0, 79, false,
         {"SETCAPITALSHIPUSEABILITY: TargetterID {cruiser}, TargetID -1, abilityType AbilityShield, m_stopAllOrders 1, "
          "m_offset 0 0 0"}},
        {"use an empty ability slot", cruiserOnly, 0, 80, false, {}},
        // Level 9 brings nine ability points; the shield needs level 0.
        {"raise the shield's level", cruiserOnly, 63, 89, false,
         {"INCREASECAPITALABILITYLEVEL: CapitalShipID {cruiser}, AbilityIndex 0"}},
        {"raise an empty slot's level", cruiserOnly, 63, 90, false, {}},
        // The carrier at level 0 may buy one; the cruiser is past the cap.
        {"buy a level", carrierOnly, 63, 114, false,
         {"ChangeCapitalShipQueuedPurchasedLevel: capitalShipID {carrier}, doIncrease 1"}},
        {"buy a level past the cap", cruiserOnly, 63, 114, false, {}},
        {"take back a level with none bought", carrierOnly, 63, 115, false, {}},
        // The metal rig is the race's metal extractor; the asteroid's orbit
        // body is the planet.
        {"build an extractor", asteroidOnly, 0, 220, false,
         {"ADDREMOVEPLANETMODULE: planetID {planet}, pos {, SectorIndexX 0, SectorIndexY 0, SectorIndexZ 0, "
          "SectorPosition 0 0 0, }, moduleType ModuleMetalRig, resourceAsteroidID {asteroid}, count 1, "
          "assignPositions 0, removeEntityIdCount 0"}},
        {"cancel an extractor with none built", asteroidOnly, 0, 221, false, {}},
    };
    for (const ProductionCase& row : cases) {
        SCOPED_TRACE(row.name);
        Select(row.select(*this));
        if (row.page != 0)
            Press(row.page);
        std::vector<std::string> expected;
        for (const std::string& line : row.sent)
            expected.push_back(Named(line));
        EXPECT_EQ(Press(row.id, row.modifier), expected);
    }
}

// Once a level is bought, taking it back is the same command lowering.
TEST_F(ProductionAndAbilityCommands, ABoughtLevelIsTakenBack)
{
    carrier->GetICapitalShip()->ChangeQueuedPurchasedLevel(true);
    Select({carrier});
    EXPECT_EQ(Press(115), (std::vector<std::string>{
                              Named("ChangeCapitalShipQueuedPurchasedLevel: capitalShipID {carrier}, doIncrease 0")}));
}

// Cancelling scuttles the extractor; the second press toggles it back.
TEST_F(ProductionAndAbilityCommands, CancellingAnExtractorTogglesItsScuttle)
{
    Entity* rig = scenario.PlaceModule(u"ModuleMetalRig", *planet, {20000.0f, 0.0f, 0.0f}, 0);
    asteroid->GetIResourceAsteroid()->extractor = rig;
    Select({asteroid});
    const std::vector<std::string> scuttle{"TOGGLESCUTTLECAPITALSHIP: EntityID " + std::to_string(rig->id)};
    EXPECT_EQ(Press(221), scuttle);
    EXPECT_EQ(Press(221), scuttle);
}

} // namespace
} // namespace Tarv
