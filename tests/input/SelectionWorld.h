/*
 * Supplies the fixture on which selection tests run: before a test body starts, one fixed galaxy
 * is built and left reachable through plain pointers. SetUp goes in dependent steps, planet first,
 * then its owner, then ships and modules placed around it, then the star base, which needs the
 * constructor ship to exist already, with a flush between stages. Ships and modules go through the
 * scenario, while Selection is a separate member whose callback is the log, so a test acts on the
 * selection and then reads the log or compares definition names.
 */
#pragma once
// The world of the selection tests: player 0 (the local player) and its
// rival player 1 at a terran world that player 0 owns; player 0's built
// and armed cruiser, lancer, colony frigate, star-base constructor and
// module constructor, the rival's lancer and cruiser, player 0's civic hub
// and gun tower just placed (unfinished), and a star base built by the
// star-base constructor.

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "input/HotKeyGroups.h"
#include "input/Selection.h"
#include "media/display/InputDevices.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace Tarv::TestKit {

inline const GalaxyPosition kWorld(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

// What the selection told.
class SelectionLog final : public SelectionCallback {
public:
    void OnSelectionChanged() override { ++changes; }
    void OnFirstEntitySelected(Entity& entity) override { firstSelected.push_back(entity.id); }
    int32_t GetEmpireWindowRebuildCount() const override { return empireWindowRebuild; }

    // Handed back unchanged by GetEmpireWindowRebuildCount; a test sets it to play another rebuild
    // count to the selection.
    int32_t empireWindowRebuild = -1;
    int32_t changes = 0;
    std::vector<int32_t> firstSelected;
};

class SelectionWorld : public ::testing::Test {
public:
    void SetUp() override
    {
        scenario.PlaceRivals(Price(5000.0f, 5000.0f, 5000.0f));
        planet = scenario.PlaceTerranWorld(kWorld, {150000.0f, 0.0f, 0.0f});
        scenario.Flush();
        planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
        // Ships differ in x: player 0's stand from 3000 to 11000 in steps of 2000, the rival's at
        // -3000 and -5000, so no two share a spot.
        cruiser = Ship(u"CapitalShipCruiser", 3000.0f, 0);
        lancer = Ship(u"FrigateLancer", 5000.0f, 0);
        colony = Ship(u"FrigateColony", 7000.0f, 0);
        starBaseBuilder = Ship(u"FrigateStarBaseBuilder", 9000.0f, 0);
        constructor = Ship(u"FrigateBuilder", 11000.0f, 0);
        enemy = Ship(u"FrigateLancer", -3000.0f, 1);
        enemyCruiser = Ship(u"CapitalShipCruiser", -5000.0f, 1);
        civicHub = scenario.PlaceModule(u"ModuleCivicHub", *planet, {0.0f, 4000.0f, 0.0f}, 0);
        gunTower = scenario.PlaceModule(u"ModuleGunTower", *planet, {0.0f, -4000.0f, 0.0f}, 0);
        scenario.Flush();
        starBase = scenario.BuildStarBase(u"StarBaseOutpost", *starBaseBuilder);
        scenario.Flush();
        scenario.World().Start();
        selection.callback = &log;
    }
    // The modifier state lives outside the fixture, so a test that leaves it held would change the
    // next one.
    void TearDown() override { SetModifierHeld(false); }

    Entity* Ship(std::u16string_view name, float x, int32_t owner)
    {
        return scenario.PlaceBuiltShip(name, *planet, {x, 0.0f, 2000.0f}, owner);
    }
    static std::vector<Entity*> Listed(const EntityList& list) { return {list.begin(), list.end()}; }
    EntityList ListOf(std::initializer_list<Entity*> entities)
    {
        EntityList list;
        for (Entity* entity : entities)
            list.PushBack(entity);
        return list;
    }
    // Definition names, the rival's marked.
    static std::vector<std::string> Names(const std::vector<Entity*>& entities)
    {
        std::vector<std::string> names;
        for (const Entity* entity : entities)
            names.push_back(TestKit::Narrow(entity->definition->name.View()) +
                            (GetEntityPlayerIndex(entity) == 1 ? "(1)" : ""));
        return names;
    }
    std::vector<std::string> Collected(int32_t kind)
    {
        // The names come from the list the call returns, in that list's order; out is just the
        // storage passed in.
        EntityList out;
        return Names(Listed(selection.CollectEntitiesWithCapabilityKind(out, kind)));
    }

    GalaxyScenario scenario;
    Selection selection;
    HotKeyGroups groups;
    SelectionLog log;
    // Null until SetUp has run. The fixture never deletes these.
    Entity* planet = nullptr;
    Entity* cruiser = nullptr;
    Entity* lancer = nullptr;
    Entity* colony = nullptr;
    Entity* starBaseBuilder = nullptr;
    Entity* constructor = nullptr;
    Entity* enemy = nullptr;
    Entity* enemyCruiser = nullptr;
    Entity* civicHub = nullptr;
    Entity* gunTower = nullptr;
    Entity* starBase = nullptr;
};

} // namespace Tarv::TestKit
