// The planets automatic casts aim at when their ability picks a planet to
// explore or is a cannon's, and the non-combat ships the candidate search
// passes over. Player 0 has two cruisers at planet A; planets B and C are
// joined to A by phase lanes, D (owned by player 1) to C.
#include "entity/model/Entity.h"
#include "entitytypes/definitions/FrigateDef.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/BuffActionCallback.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/combat/TargetFilter.h"
#include "facets/IPlayerOwned.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/units/IModuleConstructor.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kAutoCastPlanetsStar(0, 0, 0, {20000.0f, 20000.0f, 20000.0f});

class AutoCastPlanets : public ::testing::Test {
protected:
    void SetUp() override
    {
        scenario.PlaceTravellingPlayers(2);
        Entity* star = scenario.PlaceStar(u"StarYellow", kAutoCastPlanetsStar);
        a = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        b = scenario.PlacePlanet(u"PlanetTerran", *star, {-150000.0f, 0.0f, 0.0f});
        c = scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, 0.0f, 150000.0f});
        d = scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, 0.0f, -150000.0f});
        scenario.Connect(*a, *b);
        scenario.Connect(*a, *c);
        scenario.Connect(*c, *d);
        cruiser = scenario.PlaceShip(u"CapitalShipCruiser", *a, {4000.0f, 0.0f, 0.0f}, 0);
        other = scenario.PlaceShip(u"CapitalShipCruiser", *a, {-4000.0f, 0.0f, 0.0f}, 0);
        scenario.Flush();
        d->GetIPlayerOwned()->SetPlayerIndex(1, false);
        scenario.World().Start();
        Explore(*a);
        cruiser->GetIAbilityContainer()->CreateAbilities(true);
        scenario.Flush();
        ability = cruiser->GetIAbilityContainer()->GetAbility(0)->GetIAbility();
        IAbilityDefinition& definition = Definition();
        // A buff for a planet anywhere, no range.
        definition.actionType = BuffInstantActionType::ApplyBuffToTargetNoRange;
        definition.pickRandomPlanetToExploreForAutoCastTarget = true;
        definition.aiUseTime = AIUseTime::Anytime;
        definition.targetFilter = TargetFilter();
        definition.targetFilter.isLoaded = true;
        definition.targetFilter.ownerships.PushBack(TargetOwnershipType::NoOwner);
        definition.targetFilter.ownerships.PushBack(TargetOwnershipType::Enemy);
        definition.targetFilter.objects.PushBack(TargetObjectType::Planet);
        definition.targetFilter.spaces.PushBack(TargetSpaceType::Normal);
    }

    IAbilityDefinition& Definition() { return const_cast<IAbilityDefinition&>(*ability->Definition()); }
    static void Explore(Entity& planet) { planet.GetIOrbitBody()->Knowledge().GetPlayerInfo(0)->MarkExplored(); }

    AutoCastResult Find(Entity*& target)
    {
        Vector3 offset;
        return ability->FindAutoCastTarget(target, offset, true);
    }
    // The planets drawn over many searches.
    std::set<Entity*> Drawn(int32_t searches)
    {
        std::set<Entity*> drawn;
        for (int32_t i = 0; i < searches; ++i) {
            Entity* target = nullptr;
            EXPECT_EQ(Find(target), AutoCastResult::PlanetFound);
            drawn.insert(target);
        }
        return drawn;
    }

    GalaxyScenario scenario;
    Entity* a = nullptr;
    Entity* b = nullptr;
    Entity* c = nullptr;
    Entity* d = nullptr;
    Entity* cruiser = nullptr;
    Entity* other = nullptr;
    IAbility* ability = nullptr;
};

TEST_F(AutoCastPlanets, AnExplorerPicksAnUnexploredPlanetItCanReach)
{
    // D lies beyond C, which no route may cross while it is unexplored.
    EXPECT_EQ(Drawn(40), (std::set<Entity*>{b, c}));
    // One another ship of the player makes for is left to it while others
    // remain.
    other->GetIMove()->QueueGoTo(b, true, other->GetIMove()->GetArrivalDistance(*b), true, true);
    EXPECT_EQ(Drawn(20), (std::set<Entity*>{c}));
    Explore(*c);
    EXPECT_EQ(Drawn(20), (std::set<Entity*>{d}));
    Explore(*d);
    EXPECT_EQ(Drawn(10), (std::set<Entity*>{b})) << "a claimed planet is better than none";
    Explore(*b);
    Entity* target = a;
    EXPECT_EQ(Find(target), AutoCastResult::Nothing);
    EXPECT_EQ(target, nullptr);
}

TEST_F(AutoCastPlanets, ADrawnPlanetThatFailsTheFilterIsNoTarget)
{
    // Only planets with no owner pass; D is player 1's.
    Definition().targetFilter.ownerships.Clear();
    Definition().targetFilter.ownerships.PushBack(TargetOwnershipType::NoOwner);
    Explore(*b);
    Explore(*c);
    Entity* target = nullptr;
    EXPECT_EQ(Find(target), AutoCastResult::Nothing);
    EXPECT_EQ(target, nullptr);
}

TEST_F(AutoCastPlanets, CannonsAimAtExploredHostilePlanets)
{
    EntityList planets;
    Entity& player = *GetEntityPlayer(*cruiser);
    GetBuffActions().CollectCannonTargetPlanets(planets, player);
    EXPECT_TRUE(planets.IsEmpty()) << "D is not explored yet";
    Explore(*d);
    Explore(*b);
    GetBuffActions().CollectCannonTargetPlanets(planets, player);
    EXPECT_EQ(TestKit::IdsOf(planets), std::vector<int32_t>{d->id}) << "B has no owner";
}

// An enemy cargo ship next to the cruiser is passed over for a combat
// frigate farther off, unless the ability says otherwise.
TEST_F(AutoCastPlanets, NonCombatShipsArePassedOver)
{
    Entity* freighter = scenario.PlaceShip(u"FrigateLancer", *a, {5000.0f, 0.0f, 0.0f}, 1);
    Entity* picket = scenario.PlaceShip(u"FrigatePicket", *a, {-6000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    static_cast<FrigateDef&>(*freighter->definition).cargoShipDefinition.cargoType = CargoType::TradeCredits;
    IAbilityDefinition& definition = Definition();
    definition.pickRandomPlanetToExploreForAutoCastTarget = false;
    definition.actionType = BuffInstantActionType::ApplyBuffToTarget;
    for (float& level : definition.range.values)
        level = 50000.0f;
    definition.targetFilter.objects.Clear();
    definition.targetFilter.objects.PushBack(TargetObjectType::Frigate);
    Entity* target = nullptr;
    EXPECT_EQ(Find(target), AutoCastResult::EntityFound);
    EXPECT_EQ(target, picket);
    definition.ignoreNonCombatShipsForAutoCastTarget = false;
    EXPECT_EQ(Find(target), AutoCastResult::EntityFound);
    EXPECT_EQ(target, freighter);
}

// A cannon's ability asks the module's role and its player's planets; the
// module stands in as a fake answer here.
class CannonAnswers final : public BuffActionCallback {
public:
    PlanetModuleRoleType GetPlanetModuleRole(const Entity& entity) override
    {
        return &entity == cannon ? PlanetModuleRoleType::CANNON : PlanetModuleRoleType::Invalid;
    }
    void CollectCannonTargetPlanets(EntityList& out, const Entity&) override
    {
        for (Entity* planet : planets)
            out.PushBack(planet);
    }
    const Entity* cannon = nullptr;
    std::vector<Entity*> planets;
};

TEST_F(AutoCastPlanets, ACannonFiresAtOneOfItsPlayersPlanets)
{
    Definition().pickRandomPlanetToExploreForAutoCastTarget = false;
    CannonAnswers answers;
    answers.cannon = cruiser;
    answers.planets = {d};
    BuffActionCallback* galaxyAnswers = SetBuffActionCallback(&answers);
    Entity* target = nullptr;
    EXPECT_EQ(Find(target), AutoCastResult::EnoughTargets);
    EXPECT_EQ(target, d);
    answers.planets.clear();
    EXPECT_EQ(Find(target), AutoCastResult::Nothing);
    answers.cannon = nullptr;
    answers.planets = {d};
    EXPECT_EQ(Find(target), AutoCastResult::Nothing) << "no cannon";
    SetBuffActionCallback(galaxyAnswers);
}

} // namespace
} // namespace Tarv
