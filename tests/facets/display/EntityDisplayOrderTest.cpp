// The order of the selection panel and the empire window, and the search
// for the entity the camera falls back on, over entities of a galaxy.
#include "facets/display/EntityDisplayOrder.h"

#include "entity/model/Entity.h"
#include "entitytypes/definitions/FrigateDef.h"
#include "facets/OwnedByPlayer.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/presentation/IEmpireWindowNode.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/ICapitalShipDefinition.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

class Interface final : public EntityDisplayOrderCallback {
public:
    int32_t GetSelectionCategory(const Entity& entity) const override
    {
        const auto found = categories.find(&entity);
        return found == categories.end() ? 0 : found->second;
    }
    bool CanViewFocusOn(const Entity& entity) const override { return unfocusable.count(&entity) == 0; }
    float GetOwnerChangeTime(const Entity& planet) const override { return Lookup(ownerChangeTimes, planet); }
    float GetSecondsSinceLocalDetection(const Entity& planet) const override
    {
        const auto found = sinceDetection.find(&planet);
        return found == sinceDetection.end() ? std::numeric_limits<float>::max() : found->second;
    }

    std::map<const Entity*, int32_t> categories;
    std::set<const Entity*> unfocusable;
    std::map<const Entity*, float> ownerChangeTimes;
    std::map<const Entity*, float> sinceDetection;

private:
    static float Lookup(const std::map<const Entity*, float>& table, const Entity& entity)
    {
        const auto found = table.find(&entity);
        return found == table.end() ? 0.0f : found->second;
    }
};

// A capital ship at a level, in the galaxy but outside its lists; or,
// with the node flag, an empire-window node of no kind of its own.
class LevelledShip final : public Entity, public OwnedByPlayer, public ICapitalShip, public IEmpireWindowNode {
public:
    LevelledShip(Entity& model, int32_t entityId, int32_t owner, int32_t level, bool node = false)
        : Entity(*model.definition), OwnedByPlayer(static_cast<Entity&>(*this)),
          ICapitalShip(static_cast<Entity&>(*this), capitalShipDefinition_), level_(level), node_(node)
    {
        galaxy = model.galaxy;
        id = entityId;
        SetPlayerIndex(owner, false);
    }
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    ICapitalShip* GetICapitalShip() override { return node_ ? nullptr : this; }
    const ICapitalShip* GetICapitalShip() const override { return node_ ? nullptr : this; }
    IEmpireWindowNode* GetIEmpireWindowNode() override { return node_ ? this : nullptr; }
    const IEmpireWindowNode* GetIEmpireWindowNode() const override { return node_ ? this : nullptr; }
    std::span<ResearchPrerequisite> GetResearchPrerequisites() override { return {}; }
    CapitalShipRoleType GetRoleType() const override { return CapitalShipRoleType::Invalid; }
    int32_t GetExperienceLevel() const override { return level_; }
    void ClearChildren() override {}

private:
    ICapitalShipDefinition capitalShipDefinition_;
    int32_t level_;
    bool node_;
};

// Player 0 is the local player, at a cease-fire with player 2; player 1
// is an enemy.
class DisplayOrder : public testing::Test {
protected:
    DisplayOrder()
    {
        scenario.PlaceTravellingPlayers(3);
        scenario.Ally(0, 2, AllianceType::CeaseFire);
        star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
        scenario.Flush();
    }

    Entity* Planet(int32_t owner)
    {
        Entity* made = scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, 30000.0f * static_cast<float>(++placed), 0.0f});
        scenario.Flush();
        made->GetIPlayerOwned()->SetPlayerIndex(owner, false);
        return made;
    }
    Entity* Ship(std::u16string_view definition, int32_t owner, float x = 0.0f)
    {
        Entity* made = scenario.PlaceShip(definition, *planet, {x, 3000.0f * static_cast<float>(++placed), 0.0f}, owner);
        scenario.Flush();
        return made;
    }
    bool Before(const Entity& x, const Entity& y, bool planetFlag = false) const
    {
        return IsListedBefore(x, y, planetFlag, ui);
    }
    // Each listed before the next, and never the other way round.
    void ExpectOrder(const std::vector<Entity*>& order, bool planetFlag = false) const
    {
        for (size_t i = 0; i + 1 < order.size(); ++i) {
            EXPECT_TRUE(Before(*order[i], *order[i + 1], planetFlag)) << i;
            EXPECT_FALSE(Before(*order[i + 1], *order[i], planetFlag)) << i;
        }
    }

    GalaxyScenario scenario;
    Interface ui;
    Entity* star = nullptr;
    Entity* planet = nullptr;
    int32_t placed = 0;
};

// Fleets first whatever the categories; then empire-window nodes; then
// the higher category.
TEST_F(DisplayOrder, FleetsThenNodesThenTheHigherCategory)
{
    Entity* fleet = scenario.Create(u"Fleet");
    scenario.Flush();
    Entity* ship = Ship(u"CapitalShipCruiser", 0);
    LevelledShip node(*ship, 900, 0, 0, true);
    Entity* frigate = Ship(u"FrigateLancer", 0);
    ui.categories = {{fleet, 1}, {ship, 9}, {&node, 2}, {frigate, 5}};
    ExpectOrder({fleet, &node, ship, frigate});
    EXPECT_FALSE(Before(*fleet, *fleet));
}

// Planets by owner index with the planet flag; without it the local
// player's first, in the order they changed owner, then the others by how
// lately the local player saw them: one in sight before an unexplored one.
TEST_F(DisplayOrder, PlanetsListTheLocalPlayersFirstThenTheFreshestNews)
{
    Entity* ownLate = Planet(0);
    Entity* ownEarly = Planet(0);
    Entity* enemyUnexplored = Planet(1);
    Entity* enemySeen = Planet(1);
    Entity* neutralSeenLately = Planet(-1);
    ui.ownerChangeTimes = {{ownLate, 30.0f}, {ownEarly, 10.0f}};
    ui.sinceDetection = {{enemySeen, 0.0f}, {neutralSeenLately, 12.5f}};
    ExpectOrder({ownEarly, ownLate, enemySeen, neutralSeenLately, enemyUnexplored});

    ui.ownerChangeTimes[ownLate] = 10.0f;
    EXPECT_EQ(Before(*ownLate, *ownEarly), ownLate->id < ownEarly->id);
    ExpectOrder({neutralSeenLately, ownLate, ownEarly, enemyUnexplored, enemySeen}, true);
}

// Among owned entities of different owners: the local player's, then its
// friends', then by owner index; a capital ship of higher level first,
// at equal level the smaller id.
TEST_F(DisplayOrder, OwnersThenCapitalShipLevels)
{
    Entity* ship = Ship(u"CapitalShipCruiser", 0);
    LevelledShip enemy(*ship, 901, 1, 9);
    LevelledShip friendly(*ship, 902, 2, 0);
    LevelledShip levelFive(*ship, 903, 0, 5);
    LevelledShip levelThree(*ship, 904, 0, 3);
    LevelledShip alsoThree(*ship, 905, 0, 3);
    ExpectOrder({&levelFive, &levelThree, &alsoThree, &friendly, &enemy});
}

// Frigates of one owner: those that can move, then the dearer, then by
// definition, then by id.
TEST_F(DisplayOrder, FrigatesByMobilityPriceDefinitionAndId)
{
    Entity* lancer = Ship(u"FrigateLancer", 1);
    Entity* laterLancer = Ship(u"FrigateLancer", 1);
    Entity* battery = Ship(u"FrigateBattery", 1);
    Entity* twin = Ship(u"FrigateTwin", 1);
    auto& twinDef = static_cast<FrigateDef&>(*twin->definition);
    auto& batteryDef = static_cast<FrigateDef&>(*battery->definition);
    twinDef.frigateDefinition.basePrice.credits = 900.0f;
    batteryDef.shipPhysicsDefinition.maxAccelerationLinear = 0.0f;
    batteryDef.shipPhysicsDefinition.maxAccelerationStrafe = 0.0f;
    const bool lancerNamedFirst = lancer->definition->name.View() < u"FrigatePicket";
    Entity* picket = Ship(u"FrigatePicket", 1);
    static_cast<FrigateDef&>(*picket->definition).frigateDefinition.basePrice.credits =
        static_cast<FrigateDef&>(*lancer->definition).frigateDefinition.basePrice.credits;
    ASSERT_TRUE(lancerNamedFirst);
    ExpectOrder({twin, lancer, laterLancer, picket, battery});
}

// A stable sort keeps entities that compare equal in their list order.
TEST_F(DisplayOrder, AStableSortListsTheSelection)
{
    Entity* fleet = scenario.Create(u"Fleet");
    scenario.Flush();
    Entity* enemy = Ship(u"FrigateLancer", 1);
    Entity* own = Ship(u"FrigateLancer", 0);
    std::vector<Entity*> list{enemy, own, fleet, star};
    std::stable_sort(list.begin(), list.end(), [&](const Entity* x, const Entity* y) { return Before(*x, *y); });
    // The star, of no owner, is listed by id against the owned ships.
    EXPECT_EQ(list.front(), fleet);
    EXPECT_LT(std::find(list.begin(), list.end(), own), std::find(list.begin(), list.end(), enemy));
}

// The nearest entity the view can focus on; nothing for an empty or
// unfocusable selection; ties keep the earlier.
TEST_F(DisplayOrder, TheFocusSearchFindsTheNearestFocusableEntity)
{
    FocusCandidateSearch empty;
    EXPECT_EQ(empty.best, nullptr);
    EXPECT_EQ(empty.bestDistance, 3.4028235e38f);

    Entity* near = Ship(u"FrigateLancer", 0, 100.0f);
    Entity* far = Ship(u"FrigateLancer", 0, 5000.0f);
    FocusCandidateSearch search;
    search.position = planet->GetISpatial()->GetBasis().position;
    ui.unfocusable.insert(near);
    for (Entity* entity : {static_cast<Entity*>(nullptr), near, far})
        search.Consider(entity, ui);
    EXPECT_EQ(search.best, far);
    ui.unfocusable.clear();
    search.Consider(near, ui);
    EXPECT_EQ(search.best, near);

    Entity* east = scenario.PlaceShip(u"FrigateLancer", *planet, {3000.0f, 0.0f, 0.0f}, 0);
    Entity* west = scenario.PlaceShip(u"FrigateLancer", *planet, {-3000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    FocusCandidateSearch tie;
    tie.position = search.position;
    tie.Consider(west, ui);
    tie.Consider(east, ui);
    EXPECT_EQ(tie.best, west);
    EXPECT_FLOAT_EQ(tie.bestDistance, 3000.0f);
}

class Module final : public Entity, public IPlanetModule {
public:
    Module(EntityDef& definition, PlanetModuleRoleType type, bool operational)
        : Entity(definition), type_(type), operational_(operational)
    {
    }
    TARV_ENTITY_ANSWERS(IPlanetModule, GetIPlanetModule)
    std::span<ResearchPrerequisite> GetResearchPrerequisites() override { return {}; }
    PlanetModuleRoleType GetPlanetModuleType() const override { return type_; }
    bool IsOperational() const override { return operational_; }

private:
    PlanetModuleRoleType type_;
    bool operational_;
};

class ModuleHolder final : public Entity, public IParent {
public:
    explicit ModuleHolder(EntityDef& definition) : Entity(definition), IParent(static_cast<Entity&>(*this)) {}
    TARV_ENTITY_ANSWERS(IParent, GetIParent)
};

// A planet has a module of a type when one of its children is one; asked
// for finished ones, only a module that works counts.
TEST_F(DisplayOrder, APlanetHasAModuleOfATypeAmongItsChildren)
{
    EntityDef& definition = *planet->definition;
    ModuleHolder holder(definition);
    Module building(definition, PlanetModuleRoleType::TRADEPORT, false);
    Module working(definition, PlanetModuleRoleType::REFINERY, true);
    holder.AddChild(&building);
    holder.AddChild(&working);
    EXPECT_TRUE(PlanetHasModuleOfType(holder, PlanetModuleRoleType::TRADEPORT, false));
    EXPECT_FALSE(PlanetHasModuleOfType(holder, PlanetModuleRoleType::TRADEPORT, true));
    EXPECT_TRUE(PlanetHasModuleOfType(holder, PlanetModuleRoleType::REFINERY, true));
    EXPECT_FALSE(PlanetHasModuleOfType(holder, PlanetModuleRoleType::CANNON, false));
    EXPECT_FALSE(PlanetHasModuleOfType(*star, PlanetModuleRoleType::REFINERY, false));
    holder.RemoveChild(&building);
    holder.RemoveChild(&working);
}

} // namespace
} // namespace Tarv
