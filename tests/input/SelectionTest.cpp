// The selection, the group selection's classes, the capability kinds and
// the hot-key groups in a real galaxy: player 0 (the local player) and its
// rival player 1, a terran world and their ships and modules about it.
#include "entity/model/Entity.h"
#include "entity/model/EntityUIDMap.h"
#include "facets/AllianceType.h"
#include "facets/IPlayerOwned.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IDamage.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/presentation/IEmpireWindow.h"
#include "foundation/GameClock.h"
#include "input/CapabilityKinds.h"
#include "input/GroupSelection.h"
#include "input/HotKeyGroups.h"
#include "input/Selection.h"
#include "input/SelectionObserver.h"
#include "input/SelectionWorld.h"
#include "media/display/InputDevices.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/GalaxyScenario.h"
#include "support/RecordingArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::SelectionWorld;
using TestKit::kWorld;

TEST_F(SelectionWorld, SelectionClassesOfShipsPlanetsAndModules)
{
    ASSERT_NE(starBase, nullptr);
    const struct {
        const char* name;
        Entity* entity;
        int32_t selectionClass;
    } cases[] = {
        {"warship", cruiser, 11},
        {"lancer frigate", lancer, 11},
        {"colony frigate", colony, 6},
        {"star-base constructor", starBaseBuilder, 7},
        {"module constructor", constructor, 4},
        {"the rival's frigate", enemy, 2},
        {"planet", planet, 3},
        {"civilian module", civicHub, 5},
        {"tactical module", gunTower, 8},
        {"star base", starBase, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GroupSelection::GetSelectionClass(*c.entity), c.selectionClass);
    }
    // An ally's entities are friendly (1).
    scenario.Ally(0, 1, AllianceType::PeaceTreaty);
    EXPECT_EQ(GroupSelection::GetSelectionClass(*enemy), 1);
    EXPECT_EQ(GroupSelection::GetLowestClass(ListOf({cruiser, colony, planet})), 3);
    EXPECT_EQ(GroupSelection::GetLowestClass(EntityList()), -1);
}

TEST_F(SelectionWorld, ADragBoxKeepsTheHighestClassOffered)
{
    // A planet and two warships: the warships (11 displaces 3).
    GroupSelection box;
    for (Entity* entity : {planet, cruiser, lancer, cruiser})
        box.AddFiltered(entity, -1);
    EXPECT_EQ(Listed(box.entities), (std::vector<Entity*>{cruiser, lancer}));
    // The rival's frigates (2); a colony ship (6) displaces them, and a
    // warship (11) the colony ship.
    GroupSelection enemies;
    enemies.AddFiltered(enemy, -1);
    enemies.AddFiltered(enemyCruiser, -1);
    EXPECT_EQ(Listed(enemies.entities), (std::vector<Entity*>{enemy, enemyCruiser}));
    enemies.AddFiltered(colony, -1);
    EXPECT_EQ(Listed(enemies.entities), (std::vector<Entity*>{colony}));
    enemies.AddFiltered(cruiser, -1);
    EXPECT_EQ(Listed(enemies.entities), (std::vector<Entity*>{cruiser}));
    // With a limit of 5: the colony frigate (6), the warship (11) and the
    // civilian module (5) are skipped; the module constructor (4) taken.
    GroupSelection limited;
    for (Entity* entity : {colony, cruiser, civicHub, constructor})
        limited.AddFiltered(entity, 5);
    EXPECT_EQ(Listed(limited.entities), (std::vector<Entity*>{constructor}));
}

TEST_F(SelectionWorld, SelectingShipsPlanetsAndAMix)
{
    // Ships and a planet through a box: the ships alone.
    EXPECT_TRUE(SelectEntities(selection, ListOf({planet, colony, lancer}), true));
    EXPECT_EQ(Listed(selection.Entities()), (std::vector<Entity*>{lancer}));
    // Added one by one the mix stands, the higher class first.
    log.firstSelected.clear();
    selection.SelectOnly(planet);
    EXPECT_EQ(log.firstSelected, (std::vector<int32_t>{planet->id}));
    selection.Add(colony);
    selection.Add(cruiser);
    selection.Add(cruiser);
    EXPECT_EQ(Listed(selection.Entities()), (std::vector<Entity*>{cruiser, colony, planet}));
    EXPECT_EQ(selection.Primary(), planet);
    // The sound of the first selection only.
    EXPECT_EQ(log.firstSelected.size(), 1u);
    // Removing the primary makes the first in display order the primary.
    selection.Remove(planet);
    EXPECT_EQ(selection.Primary(), cruiser);
    EXPECT_EQ(selection.PreviousPrimary(), planet);
    const int32_t changes = log.changes;
    selection.Remove(planet);
    EXPECT_EQ(log.changes, changes);
    selection.SelectOnly(nullptr);
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_FALSE(selection.Contains(cruiser));
}

TEST_F(SelectionWorld, PlanetsOfOneClassGoByTheirNews)
{
    // Three more worlds, their ids above the home world's and ascending.
    std::vector<Entity*> worlds;
    for (float x : {1.0e6f, 2.0e6f, 3.0e6f})
        worlds.push_back(scenario.PlaceTerranWorld(GalaxyPosition(0, 0, 0, {x, 0.0f, 0.0f}), {150000.0f, 0.0f, 0.0f}));
    scenario.Flush();
    scenario.RunTicks(200);
    // The local player's: the world taken first is listed first, so the
    // home world, lost and retaken at tick 300, follows the one taken at
    // tick 200 whatever their ids.
    worlds[0]->GetIPlayerOwned()->SetPlayerIndex(0, false);
    scenario.RunTicks(100);
    planet->GetIPlayerOwned()->SetPlayerIndex(1, false);
    planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
    selection.Add(planet);
    selection.Add(worlds[0]);
    EXPECT_EQ(Listed(selection.Entities()), (std::vector<Entity*>{worlds[0], planet}));

    // The rival's: seen now (0 s), then seen a second ago (100 ticks),
    // then never explored (the largest float), against the ids' order.
    for (Entity* world : {worlds[1], worlds[2]})
        world->GetIPlayerOwned()->SetPlayerIndex(1, false);
    PlayerOrbitBodyInfo* stale = worlds[1]->GetIOrbitBody()->Knowledge().GetPlayerInfo(0);
    PlayerOrbitBodyInfo* fresh = worlds[2]->GetIOrbitBody()->Knowledge().GetPlayerInfo(0);
    ASSERT_TRUE(stale && fresh);
    worlds[2]->GetIOrbitBody()->Knowledge().RecordDetectionNow(0);
    stale->isExplored = true;
    stale->sensorSystemLastDetectedFrame = GetGameTick() - 100;
    EXPECT_FLOAT_EQ(stale->GetSecondsSinceDetection(), 1.0f);
    EXPECT_FLOAT_EQ(fresh->GetSecondsSinceDetection(), 0.0f);
    worlds[0]->GetIPlayerOwned()->SetPlayerIndex(1, false);
    PlayerOrbitBodyInfo* unexplored = worlds[0]->GetIOrbitBody()->Knowledge().GetPlayerInfo(0);
    unexplored->isExplored = false;
    unexplored->sensorSystemLastDetectedFrame = -1;
    selection.SelectOnly(nullptr);
    for (Entity* world : {worlds[0], worlds[1], worlds[2]})
        selection.Add(world);
    EXPECT_EQ(Listed(selection.Entities()), (std::vector<Entity*>{worlds[2], worlds[1], worlds[0]}));
}

TEST_F(SelectionWorld, CyclingThePrimaryPrefersTheLocalPlayersEntities)
{
    for (Entity* entity : {cruiser, enemy, lancer})
        selection.Add(entity);
    // Display order: the two warships of class 11, then the rival's (2).
    ASSERT_EQ(selection.Entities().Back(), enemy);
    Entity* first = selection.Primary();
    selection.CycleSubSelected(true, selection.Entities());
    Entity* second = selection.Primary();
    EXPECT_NE(second, first);
    EXPECT_NE(second, enemy);
    selection.CycleSubSelected(true, selection.Entities());
    EXPECT_EQ(selection.Primary(), first);
    selection.CycleSubSelected(false, selection.Entities());
    EXPECT_EQ(selection.Primary(), second);
    // The only one of the local player's stays the primary.
    selection.SelectOnly(cruiser);
    selection.Add(enemy);
    selection.CycleSubSelected(true, selection.Entities());
    EXPECT_EQ(selection.Primary(), cruiser);
    // With none of the local player's, the others are cycled.
    selection.SelectOnly(enemy);
    selection.Add(enemyCruiser);
    selection.CycleSubSelected(true, selection.Entities());
    EXPECT_NE(selection.Primary(), nullptr);
    selection.CycleSubSelected(true, EntityList());
    EXPECT_EQ(selection.Primary(), nullptr);
}

// The selected entities of each kind that player 0 may command. Every ship
// here is built and armed; the modules were just placed and are not.
TEST_F(SelectionWorld, CyclingThePrimaryPassesOverStackedRows)
{
    for (Entity* entity : {cruiser, lancer, colony})
        selection.Add(entity);
    ASSERT_EQ(Listed(selection.Entities()), (std::vector<Entity*>{cruiser, lancer, colony}));
    ASSERT_EQ(selection.Primary(), cruiser);
    IEmpireWindow* row = lancer->GetIEmpireWindow();
    ASSERT_TRUE(row);
    // The lancer's fleet row is folded into a stack in rebuild 4.
    row->infos[1].stamp = 4;
    row->infos[1].isStacked = true;
    log.empireWindowRebuild = 4;
    selection.CycleSubSelected(true, selection.Entities());
    EXPECT_EQ(selection.Primary(), colony);
    selection.CycleSubSelected(false, selection.Entities());
    EXPECT_EQ(selection.Primary(), cruiser);
    // Once the window has rebuilt, the stale row no longer hides it.
    log.empireWindowRebuild = 5;
    selection.CycleSubSelected(true, selection.Entities());
    EXPECT_EQ(selection.Primary(), lancer);
    // Without an empire window nothing is stacked.
    row->infos[0].stamp = -1;
    row->infos[0].isStacked = true;
    log.empireWindowRebuild = -1;
    selection.CycleSubSelected(false, selection.Entities());
    EXPECT_EQ(selection.Primary(), cruiser);
    selection.CycleSubSelected(true, selection.Entities());
    EXPECT_EQ(selection.Primary(), lancer);
}

TEST_F(SelectionWorld, CapabilityKindsOfAMixedSelection)
{
    for (Entity* entity : {cruiser, lancer, colony, constructor, enemy, planet, civicHub})
        selection.Add(entity);
    const struct {
        int32_t kind;
        std::vector<Entity*> entities;
    } cases[] = {
        {kCapabilityCapitalShip, {cruiser}},
        {kCapabilityFrigate, {lancer, colony, constructor}},
        {kCapabilityPlanet, {planet}},
        // The colony frigate of this data carries a gun.
        {kCapabilityAttack, {cruiser, lancer, colony}},
        // Cargo and constructor frigates do not move as units.
        {kCapabilityMove, {cruiser, lancer, colony}},
        // The unfinished module only for scuttling.
        {kCapabilityScuttle, {cruiser, lancer, colony, constructor, planet, civicHub}},
        {kCapabilityNever, {}},
        {kCapabilitySquad, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<Entity*> expected;
        // In selection order.
        for (Entity* entity : selection.Entities()) {
            if (std::find(c.entities.begin(), c.entities.end(), entity) != c.entities.end())
                expected.push_back(entity);
        }
        EXPECT_EQ(Collected(c.kind), Names(expected));
    }
    // Kind 0 needs control too: the rival's frigate and the unfinished
    // module are left out.
    EXPECT_EQ(Collected(kCapabilityAny).size(), selection.Entities().Count() - 2u);
    EXPECT_EQ(ResolveEntityForCapabilityKind(selection, enemy, kCapabilityAny), nullptr);
    EXPECT_EQ(ResolveEntityForCapabilityKind(selection, cruiser, kCapabilityAttack), cruiser);
    EXPECT_EQ(ResolveEntityForCapabilityKind(selection, civicHub, kCapabilityAttack), nullptr);
}

// The toggles the HUD shows for the cruiser and the lancer.
TEST_F(SelectionWorld, CommonSettingsOfTheSelectedShips)
{
    EXPECT_EQ(selection.GetCommonAutoAttackRange(), -1);
    EXPECT_EQ(selection.GetAutoAttackToggleState(), 0);
    for (Entity* ship : {cruiser, lancer}) {
        selection.Add(ship);
        ship->GetIAttacker()->autoAttackEnabled = false;
        ship->GetIAttacker()->autoAttackRange = AutoAttackRangeType::LocalArea;
    }
    // Local area (1) as 2, shared.
    EXPECT_EQ(selection.GetCommonAutoAttackRange(), 2);
    lancer->GetIAttacker()->autoAttackRange = AutoAttackRangeType::GravityWell;
    EXPECT_EQ(selection.GetCommonAutoAttackRange(), 0);
    EXPECT_EQ(selection.GetAutoAttackToggleState(), 0);
    cruiser->GetIAttacker()->autoAttackEnabled = true;
    EXPECT_EQ(selection.GetAutoAttackToggleState(), 1);
    lancer->GetIAttacker()->autoAttackEnabled = true;
    EXPECT_EQ(selection.GetAutoAttackToggleState(), 2);
    EXPECT_TRUE(selection.IsPrimaryAutoAttackOn());
    // No move orders given.
    EXPECT_EQ(selection.GetMoveOrderState(), 0);
}

TEST_F(SelectionWorld, ADefeatedLocalPlayerCommandsNothing)
{
    selection.Add(cruiser);
    EXPECT_EQ(selection.ResolvePrimary(kCapabilityMove), cruiser);
    scenario.PlayerAt(0).victoryStatus = 2;
    EXPECT_EQ(selection.ResolvePrimary(kCapabilityMove), nullptr);
    EXPECT_EQ(selection.GetEntityForCapabilityKind(kCapabilityCapitalShip), nullptr);
}

TEST_F(SelectionWorld, HotKeyGroupsAreSetRecalledAndLoseEntitiesThatDie)
{
    SelectionObserver observer(selection, groups);
    scenario.World().SetObserver(&observer);
    for (Entity* entity : {cruiser, lancer, enemy})
        selection.Add(entity);
    // The rival's frigate is not the local player's and stays out.
    groups.MapHotKeyGroup(4, selection);
    EXPECT_EQ(Listed(groups.Group(4)), (std::vector<Entity*>{cruiser, lancer}));
    groups.MapHotKeyGroup(3, selection);
    groups.AddToHotKeyGroup(enemy, 3);
    groups.AddToHotKeyGroup(colony, 3);
    groups.AddToHotKeyGroup(colony, 3);
    EXPECT_EQ(Listed(groups.Group(3)), (std::vector<Entity*>{cruiser, lancer, colony}));

    selection.SelectOnly(planet);
    EXPECT_TRUE(groups.SelectHotKeyGroup(4, selection));
    EXPECT_EQ(selection.Entities().Count(), 2);
    EXPECT_FALSE(selection.Contains(planet));
    // Recalling the group that is the selection changes nothing.
    EXPECT_FALSE(groups.SelectHotKeyGroup(4, selection));
    // A group of two classes gives the warships (11) first; asked again
    // with them selected, the class below them (the colony frigate, 6).
    selection.SelectOnly(planet);
    EXPECT_TRUE(groups.SelectHotKeyGroup(3, selection));
    EXPECT_EQ(selection.Entities().Count(), 2);
    EXPECT_TRUE(groups.SelectHotKeyGroup(3, selection));
    EXPECT_EQ(Listed(selection.Entities()), (std::vector<Entity*>{colony}));

    groups.SelectHotKeyGroup(4, selection);
    const int32_t lancerId = lancer->id;
    lancer->GetIDamage()->Destroy();
    for (int32_t tick = 0; tick < 600 && scenario.World().FindEntityByID(lancerId); tick += 50)
        scenario.RunTicks(50);
    scenario.Flush();
    ASSERT_EQ(scenario.World().FindEntityByID(lancerId), nullptr);
    EXPECT_EQ(Listed(groups.Group(3)), (std::vector<Entity*>{cruiser, colony}));
    EXPECT_EQ(Listed(groups.Group(4)), (std::vector<Entity*>{cruiser}));
    EXPECT_EQ(Listed(selection.Entities()), (std::vector<Entity*>{cruiser}));
    EXPECT_EQ(selection.Primary(), cruiser);
    scenario.World().SetObserver(nullptr);
}

TEST_F(SelectionWorld, TheSelectionAndTheGroupsAreSavedByEntityIds)
{
    selection.Add(planet);
    selection.Add(cruiser);
    groups.MapHotKeyGroup(2, selection);
    TestKit::RecordingArchive archive;
    selection.Write(archive);
    groups.Write(archive);
    const std::vector<std::string> lines = archive.Lines();
    ASSERT_GE(lines.size(), 4u);
    // The cruiser first in display order, the planet the primary.
    EXPECT_EQ(lines[0], "SelectedEntities 2");
    EXPECT_EQ(lines[1], "id " + std::to_string(cruiser->id));
    EXPECT_EQ(lines[2], "id " + std::to_string(planet->id));
    EXPECT_EQ(lines[3], "SubSelectedEntity " + std::to_string(planet->id));

    Selection copy;
    HotKeyGroups copiedGroups;
    EntityUIDMap& map = CreateEntityUIDMap();
    for (Entity* entity : {cruiser, planet})
        map.Register(entity, entity->id);
    archive.Rewind();
    copy.Read(archive);
    copiedGroups.Read(archive);
    map.ResolveFixups();
    DestroyEntityUIDMap();
    EXPECT_TRUE(archive.AtEnd());
    EXPECT_EQ(Listed(copy.Entities()), Listed(selection.Entities()));
    EXPECT_EQ(copy.Primary(), planet);
    EXPECT_EQ(Listed(copiedGroups.Group(2)), (std::vector<Entity*>{cruiser, planet}));
    EXPECT_TRUE(copiedGroups.Group(0).IsEmpty());

    // The sync-error snapshot holds no local state.
    selection.includeLocalState = false;
    TestKit::RecordingArchive snapshot;
    selection.Write(snapshot);
    EXPECT_EQ(snapshot.Lines(), (std::vector<std::string>{"SelectedEntities 0", "SubSelectedEntity -1"}));
}

// A damaged "userInterface" section: group 2 claims two billion entities
// but holds the two written, and one id names nothing. The read takes what
// is there and fills no group beyond its items; recalling the group
// selects only what exists.
TEST_F(SelectionWorld, ADamagedInterfaceSectionReadsOnlyWhatItHolds)
{
    selection.Add(planet);
    selection.Add(cruiser);
    groups.MapHotKeyGroup(2, selection);
    TestKit::RecordingArchive archive;
    groups.Write(archive);
    int32_t counts = 0;
    for (TestKit::RecordingArchive::Entry& entry : archive.Entries()) {
        if (entry.label == u"numEntities" && counts++ == 2)
            entry.numbers = {2000000000.0};
        if (entry.label == u"id" && !entry.numbers.empty() && entry.numbers[0] == cruiser->id)
            entry.numbers = {999999.0};
    }
    ASSERT_EQ(counts, HotKeyGroups::kGroupCount);
    HotKeyGroups read;
    EntityUIDMap& map = CreateEntityUIDMap();
    for (Entity* entity : {cruiser, planet})
        map.Register(entity, entity->id);
    archive.Rewind();
    read.Read(archive);
    map.ResolveFixups();
    DestroyEntityUIDMap();
    // The id that names nothing stays an empty place, which recalling the
    // group passes over.
    EXPECT_EQ(Listed(read.Group(2)), (std::vector<Entity*>{nullptr, planet}));
    for (int32_t i = 3; i < HotKeyGroups::kGroupCount; ++i)
        EXPECT_TRUE(read.Group(i).IsEmpty()) << i;
    selection.SelectOnly(nullptr);
    EXPECT_TRUE(read.SelectHotKeyGroup(2, selection));
    EXPECT_EQ(Listed(selection.Entities()), (std::vector<Entity*>{planet}));
}

TEST_F(SelectionWorld, WithTheModifierAGroupTogglesInTheSelection)
{
    selection.Add(cruiser);
    SetModifierHeld(true);
    EXPECT_TRUE(SelectEntities(selection, ListOf({cruiser, lancer}), false));
    EXPECT_EQ(Listed(selection.Entities()), (std::vector<Entity*>{lancer}));
}

// The same world run twice for 300 ticks, once with the selection, the
// hot-key groups and the capability queries busy every tick: the checksum
// trace is the same.
TEST(SelectionAndTheSimulation, InputNeverChangesTheChecksumTrace)
{
    std::vector<std::vector<TestKit::TracePoint>> traces;
    for (const bool busy : {false, true}) {
        GalaxyScenario scenario;
        scenario.PlaceRivals(Price(5000.0f, 5000.0f, 5000.0f));
        Entity* planet = scenario.PlaceTerranWorld(kWorld, {150000.0f, 0.0f, 0.0f});
        scenario.Flush();
        planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
        const int32_t cruiserId = scenario.PlaceBuiltShip(u"CapitalShipCruiser", *planet, {3000.0f, 0.0f, 0.0f}, 0)->id;
        const int32_t enemyId = scenario.PlaceBuiltShip(u"FrigateLancer", *planet, {-3000.0f, 0.0f, 0.0f}, 1)->id;
        scenario.Flush();
        scenario.World().Start();
        Selection selection;
        HotKeyGroups groups;
        SelectionObserver observer(selection, groups);
        scenario.World().SetObserver(&observer);
        if (busy) {
            scenario.actions = [&](GalaxyScenario& world, int32_t tick) {
                Entity* cruiser = world.World().FindEntityByID(cruiserId);
                Entity* enemy = world.World().FindEntityByID(enemyId);
                selection.SelectOnly(tick % 2 ? cruiser : enemy);
                selection.Add(world.World().FindEntityByID(planet->id));
                groups.MapHotKeyGroup(tick % 10, selection);
                groups.SelectHotKeyGroup((tick + 3) % 10, selection);
                EntityList out;
                for (int32_t kind = 0; kind < kCapabilityKindCount; ++kind) {
                    selection.CollectEntitiesWithCapabilityKind(out, kind);
                    selection.GetEntityForCapabilityKind(kind);
                }
                selection.CycleSubSelected(true, selection.Entities());
            };
        }
        scenario.RunTicks(300);
        traces.push_back(scenario.Trace());
        scenario.World().SetObserver(nullptr);
        selection.SelectOnly(nullptr);
    }
    ASSERT_EQ(traces[0].size(), 3u);
    EXPECT_EQ(traces[1], traces[0]);
}

} // namespace
} // namespace Tarv
