// Pip clouds in a galaxy: which cloud each entity joins as the local
// player sees it, the clouds a container makes and lets go, and the
// refill of the orbit bodies' and the hyperspace node's clouds.
#include "facets/presentation/IPipCloud.h"
#include "facets/presentation/IPipCloudContainer.h"
#include "facets/display/PipCloudContainer.h"
#include "facets/display/PipCloudContainerSystem.h"
#include "facets/display/PipCloudKind.h"

#include "entity/model/EntityUIDMap.h"
#include "facets/IPlayerOwned.h"
#include "entitytypes/definitions/FrigateDef.h"
#include "facets/combat/IDamage.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IParent.h"
#include "facets/orders/IFleet.h"
#include "facets/units/FrigateRoles.h"
#include "galaxy/systems/PipCloudLinks.h"
#include "support/GalaxyScenario.h"
#include "support/RecordingArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kCloudStarPlace(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

// Player 0 (the local one) is at a cease-fire with player 2, and player 1
// an enemy; a star with one planet of player 0 and ships of each.
class PipCloudGalaxy : public testing::Test {
protected:
    PipCloudGalaxy()
    {
        scenario.PlaceTravellingPlayers(3);
        scenario.Ally(0, 2, AllianceType::CeaseFire);
        star = scenario.PlaceStar(u"StarYellow", kCloudStarPlace);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
        scenario.Flush();
        planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
    }

    Entity* Ship(std::u16string_view definition, int32_t owner)
    {
        Entity* ship = scenario.PlaceShip(definition, *planet, {3000.0f * static_cast<float>(++placed), 0.0f, 0.0f},
                                          owner);
        scenario.Flush();
        return ship;
    }

    GalaxyScenario scenario;
    Entity* star = nullptr;
    Entity* planet = nullptr;
    int32_t placed = 0;
};

// Kinds as the local player sees them: its own and its friends' ships are
// friendly, the rest enemy; owned orbit bodies are planets; the dead, the
// unowned, cargo frigates and (when asked) ships between orbit bodies
// have none.
TEST_F(PipCloudGalaxy, EachEntityJoinsTheCloudOfItsKind)
{
    Entity* own = Ship(u"CapitalShipCruiser", 0);
    Entity* friendly = Ship(u"CapitalShipCruiser", 2);
    Entity* enemy = Ship(u"FrigateLancer", 1);
    Entity* jumping = Ship(u"CapitalShipCruiser", 1);
    Entity* dead = Ship(u"CapitalShipCruiser", 0);
    Entity* unowned = Ship(u"CapitalShipCruiser", -1);
    jumping->GetIHyperspace()->state = IHyperspace::kHyperspace;
    dead->GetIDamage()->dead = true;

    EXPECT_EQ(GetPipCloudKind(own, true), PipCloudType::FriendlyShips);
    EXPECT_EQ(GetPipCloudKind(friendly, true), PipCloudType::FriendlyShips);
    EXPECT_EQ(GetPipCloudKind(enemy, true), PipCloudType::EnemyShips);
    EXPECT_EQ(GetPipCloudKind(jumping, true), PipCloudType::Invalid);
    EXPECT_EQ(GetPipCloudKind(jumping, false), PipCloudType::EnemyShips);
    EXPECT_EQ(GetPipCloudKind(dead, false), PipCloudType::Invalid);
    EXPECT_EQ(GetPipCloudKind(unowned, false), PipCloudType::Invalid);
    EXPECT_EQ(GetPipCloudKind(planet, true), PipCloudType::Planets);
    EXPECT_EQ(GetPipCloudKind(star, true), PipCloudType::Invalid);
    EXPECT_EQ(GetPipCloudKind(nullptr, true), PipCloudType::Invalid);

    planet->GetIPlayerOwned()->SetPlayerIndex(-1, false);
    EXPECT_EQ(GetPipCloudKind(planet, true), PipCloudType::Invalid);

    // A frigate listing the cargo or module-constructor role stands in no
    // cloud; the role test answers for frigates alone.
    auto& roles = static_cast<FrigateDef*>(enemy->definition)->frigateDefinition.roleTypes;
    EXPECT_TRUE(IsFrigateOfRoleType(enemy, FrigateRoleType::Support));
    EXPECT_FALSE(IsFrigateOfRoleType(enemy, FrigateRoleType::Cargo));
    EXPECT_FALSE(IsFrigateOfRoleType(own, FrigateRoleType::Support));
    roles.PushBack(FrigateRoleType::Cargo);
    EXPECT_EQ(GetPipCloudKind(enemy, true), PipCloudType::Invalid);
    roles.SetCount(roles.Count() - 1);
    roles.PushBack(FrigateRoleType::ModuleConstructor);
    EXPECT_EQ(GetPipCloudKind(enemy, true), PipCloudType::Invalid);
}

// A ship whose module constructor is at work stands with the modules, as
// the entity layer answers it.
TEST_F(PipCloudGalaxy, AnActiveModuleConstructorStandsWithTheModules)
{
    struct Constructors final : PipCloudKindCallback {
        bool IsSquadOfModuleOrStarBase(const Entity&) const override { return false; }
        bool IsActiveModuleConstructor(const Entity& ship) const override { return &ship == builder; }
        const Entity* builder = nullptr;
    } constructors;
    Entity* ship = Ship(u"CapitalShipCruiser", 1);
    constructors.builder = ship;
    PipCloudKindCallback* previous = SetPipCloudKindCallback(&constructors);
    EXPECT_EQ(GetPipCloudKind(ship, true), PipCloudType::Modules);
    SetPipCloudKindCallback(previous);
    EXPECT_EQ(GetPipCloudKind(ship, true), PipCloudType::EnemyShips);
}

// The container makes one cloud of each named definition in the galaxy,
// owned by its owner; entities join the cloud of their kind and leave all;
// the clouds are saved by id and queued for removal when let go.
TEST_F(PipCloudGalaxy, AContainerMakesItsCloudsAndLetsThemGo)
{
    PipCloudContainer container;
    container.CreateClouds(scenario.World(), scenario.Definitions().pipCloudDefNames, planet);
    scenario.Flush();
    std::vector<std::string> expected;
    for (int32_t kind = 0; kind < 4; ++kind) {
        Entity* cloud = container.GetCloud(static_cast<PipCloudType>(kind));
        ASSERT_NE(cloud, nullptr);
        EXPECT_EQ(scenario.World().FindEntityByID(cloud->id), cloud);
        EXPECT_EQ(cloud->GetIPipCloud()->GetPipCloudType(), static_cast<PipCloudType>(kind));
        EXPECT_EQ(cloud->GetIPipCloud()->orbitBody, planet);
        expected.push_back("pipCloud " + std::to_string(cloud->id));
    }
    EXPECT_EQ(container.GetCloud(PipCloudType::Invalid), nullptr);

    Entity* own = Ship(u"CapitalShipCruiser", 0);
    Entity* enemy = Ship(u"CapitalShipCruiser", 1);
    EXPECT_TRUE(container.AddEntity(own, true));
    EXPECT_TRUE(container.AddEntity(enemy, true));
    EXPECT_FALSE(container.AddEntity(star, true));
    EXPECT_EQ(container.GetPipCloud(PipCloudType::FriendlyShips)->entities.Front(), own);
    container.RemoveEntity(own);
    EXPECT_TRUE(container.GetPipCloud(PipCloudType::FriendlyShips)->entities.IsEmpty());
    EXPECT_EQ(container.GetPipCloud(PipCloudType::EnemyShips)->entities.Count(), 1);
    container.ClearClouds();
    EXPECT_TRUE(container.GetPipCloud(PipCloudType::EnemyShips)->entities.IsEmpty());

    TestKit::RecordingArchive archive;
    container.Write(archive);
    EXPECT_EQ(archive.Lines(), expected);
    PipCloudContainer read;
    EntityUIDMap& map = CreateEntityUIDMap();
    read.Read(archive);
    for (int32_t kind = 0; kind < 4; ++kind) {
        Entity* cloud = container.GetCloud(static_cast<PipCloudType>(kind));
        map.Register(cloud, cloud->id);
    }
    map.ResolveFixups();
    DestroyEntityUIDMap();
    EXPECT_EQ(read.GetCloud(PipCloudType::Modules), container.GetCloud(PipCloudType::Modules));

    Entity* modules = container.GetCloud(PipCloudType::Modules);
    container.DestroyClouds();
    EXPECT_TRUE(scenario.World().IsEntityPendingRemoval(modules));
    EXPECT_EQ(container.GetCloud(PipCloudType::Modules), nullptr);
    read.DestroyClouds();
    scenario.Flush();
}

// A missing definition name makes no cloud of that kind, and entities of
// the kind are then not added.
TEST_F(PipCloudGalaxy, AKindWithoutADefinitionHasNoCloud)
{
    PipCloudContainer::DefinitionNames names = scenario.Definitions().pipCloudDefNames;
    names[static_cast<size_t>(PipCloudType::EnemyShips)] = EntityDefName();
    PipCloudContainer container;
    container.CreateClouds(scenario.World(), names, nullptr);
    scenario.Flush();
    EXPECT_EQ(container.GetCloud(PipCloudType::EnemyShips), nullptr);
    EXPECT_EQ(container.GetPipCloud(PipCloudType::FriendlyShips)->orbitBody, nullptr);
    EXPECT_FALSE(container.AddEntity(Ship(u"CapitalShipCruiser", 1), true));
    container.DestroyClouds();
    scenario.Flush();
}

// The galaxy saves its pip-cloud system's block: the hyperspace node, none
// until a game makes it.
TEST_F(PipCloudGalaxy, TheGalaxySavesTheHyperspaceNode)
{
    EXPECT_EQ(scenario.World().PipClouds().GetHyperspaceNode(), nullptr);
    const std::string saved = scenario.Save(false);
    EXPECT_NE(saved.find("\tpipCloudContainerSystem\r\n\t\thyperspaceNode -1\r\n"), std::string::npos);
}

// Planets and stars make their four clouds as they are made, and a second
// making keeps them; after an update with a local player every owned planet of a star stands in the
// star's planet cloud, and without a local player the update leaves the
// orbit bodies' clouds empty.
TEST_F(PipCloudGalaxy, AStarListsItsPlanetsInItsPlanetCloud)
{
    Entity* second = scenario.PlacePlanet(u"PlanetTerran", *star, {-30000.0f, 0.0f, 0.0f});
    scenario.Flush();
    second->GetIPlayerOwned()->SetPlayerIndex(2, false);
    for (Entity* body : {star, planet, second}) {
        PipCloudContainer* container = GetEntityPipCloudContainer(body);
        ASSERT_NE(container, nullptr);
        for (int32_t kind = 0; kind < 4; ++kind) {
            Entity* cloud = container->GetCloud(static_cast<PipCloudType>(kind));
            ASSERT_NE(cloud, nullptr);
            EXPECT_EQ(cloud->GetIPipCloud()->orbitBody, body);
        }
    }
    PipCloudContainer& stars = *GetEntityPipCloudContainer(star);
    Entity* planetsCloud = stars.GetCloud(PipCloudType::Planets);
    CreateOwnedPipClouds(scenario.World(), *star);
    EXPECT_EQ(stars.GetCloud(PipCloudType::Planets), planetsCloud);
    scenario.World().PipClouds().Update();
    const EntityList& planets = stars.GetPipCloud(PipCloudType::Planets)->entities;
    EXPECT_EQ(planets.Count(), 2);
    EXPECT_TRUE(planets.Contains(planet));
    EXPECT_TRUE(planets.Contains(second));

    scenario.World().Players().localPlayerIndex = -1;
    scenario.World().PipClouds().Update();
    EXPECT_TRUE(stars.GetPipCloud(PipCloudType::Planets)->entities.IsEmpty());

    // A cloud that leaves on its own is no longer held.
    scenario.World().QueueEntityRemoval(stars.GetCloud(PipCloudType::Modules));
    scenario.Flush();
    EXPECT_EQ(stars.GetCloud(PipCloudType::Modules), nullptr);
    EXPECT_NE(stars.GetCloud(PipCloudType::Planets), nullptr);
}

// A fleet files its members by kind as they join and leave, keeps them
// through the orbit bodies' update and files them again after a load; its
// clouds go with it.
TEST_F(PipCloudGalaxy, AFleetKeepsItsMembersInItsClouds)
{
    Entity* first = Ship(u"CapitalShipCruiser", 0);
    Entity* second = Ship(u"FrigateLancer", 0);
    Entity* fleet = scenario.Create(u"Fleet");
    scenario.Flush();
    EntityList ships;
    ships.PushBack(first);
    ships.PushBack(second);
    fleet->GetIFleet()->SetUp(first, ships);
    PipCloudContainer& clouds = *GetEntityPipCloudContainer(fleet);
    const EntityList& friendly = clouds.GetPipCloud(PipCloudType::FriendlyShips)->entities;
    EXPECT_EQ(friendly.Count(), 2);
    scenario.World().PipClouds().Update();
    EXPECT_EQ(friendly.Count(), 2) << "the orbit bodies' update leaves fleets alone";

    const int32_t fleetId = fleet->id;
    const int32_t leavingId = second->id;
    // Saved as a game saves, between ticks: the fleet's formation made by
    // its set-up has joined.
    scenario.Flush();
    ASSERT_TRUE(scenario.Reload(false));
    Entity* loaded = scenario.World().FindEntityByID(fleetId);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(GetEntityPipCloudContainer(loaded)->GetPipCloud(PipCloudType::FriendlyShips)->entities.Count(), 2);

    fleet = loaded;
    Entity* leaving = scenario.World().FindEntityByID(leavingId);
    fleet->GetIFleet()->RemoveMember(leaving, true);
    EXPECT_EQ(GetEntityPipCloudContainer(fleet)->GetPipCloud(PipCloudType::FriendlyShips)->entities.Count(), 1);
    const int32_t cloudId = GetEntityPipCloudContainer(fleet)->GetCloud(PipCloudType::Modules)->id;
    ASSERT_NE(scenario.World().FindEntityByID(cloudId), nullptr);
    fleet->GetIFleet()->RemoveAllMembers(true);
    scenario.Flush();
    EXPECT_EQ(scenario.World().FindEntityByID(cloudId), nullptr) << "the clouds leave with the fleet";
}

// Saved references are outside data: after a load a slot keeps only a
// cloud of its kind that names the owner, and a cloud its owner does not
// hold names no owner, so that neither outlives the other.
TEST_F(PipCloudGalaxy, ALoadKeepsOnlyTheCloudsThatNameTheirOwner)
{
    Entity* ship = Ship(u"CapitalShipCruiser", 0);
    PipCloudContainer& clouds = *GetEntityPipCloudContainer(planet);
    const int32_t planetId = planet->id;
    const int32_t planetsCloud = clouds.GetCloud(PipCloudType::Planets)->id;
    const int32_t modulesCloud = clouds.GetCloud(PipCloudType::Modules)->id;
    std::string saved = scenario.Save(false);
    // The planets' slot names the ship, the modules' slot the planets'
    // cloud.
    const std::string first = "pipCloud " + std::to_string(planetsCloud) + "\r\n";
    const std::string second = "pipCloud " + std::to_string(modulesCloud) + "\r\n";
    const size_t at = saved.find(first);
    ASSERT_NE(at, std::string::npos);
    saved.replace(saved.find(second, at), second.size(), first);
    saved.replace(at, first.size(), "pipCloud " + std::to_string(ship->id) + "\r\n");
    scenario.Load(saved);

    Entity* loaded = scenario.World().FindEntityByID(planetId);
    ASSERT_NE(loaded, nullptr);
    PipCloudContainer& read = *GetEntityPipCloudContainer(loaded);
    EXPECT_EQ(read.GetCloud(PipCloudType::Planets), nullptr);
    EXPECT_EQ(read.GetCloud(PipCloudType::Modules), nullptr);
    EXPECT_NE(read.GetCloud(PipCloudType::FriendlyShips), nullptr);
    EXPECT_EQ(scenario.World().FindEntityByID(planetsCloud)->GetIPipCloud()->orbitBody, nullptr);
    EXPECT_EQ(scenario.World().FindEntityByID(modulesCloud)->GetIPipCloud()->orbitBody, nullptr);
    scenario.World().QueueEntityRemoval(loaded);
    scenario.Flush();
    EXPECT_NE(scenario.World().FindEntityByID(planetsCloud), nullptr) << "a cloud it did not hold stays";
}

} // namespace
} // namespace Tarv
