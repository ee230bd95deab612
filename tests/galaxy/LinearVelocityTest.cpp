// The linear velocity each kind of entity answers, as the view's trails and
// the projectile lead read it: a ship, a fighter, an entry vehicle and a
// star base move by their rigid body, an orbital module by its orbit, a
// mine answers zero however its body is pushed, and scenery answers
// nothing. Each body is pushed sideways and the galaxy runs a tick, so the
// bodies have a velocity of their own.
#include "entity/model/Entity.h"
#include "facets/movement/ILinearVelocity.h"
#include "facets/movement/IOrbiter.h"
#include "facets/movement/IRigidBody.h"
#include "facets/squads/IFighter.h"
#include "galaxy/view/GalaxyView.h"
#include "particles/effects/EffectSceneCallback.h"
#include "support/GalaxyScenario.h"
#include "support/RenderTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kVelocityStar(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
const Vector3 kVelocityPlanet{150000.0f, 0.0f, 0.0f};
const Vector3 kSidewaysPush{0.0f, 0.0f, 5000.0f};
const Vector3 kModuleOrbit{3.0f, 0.0f, -4.0f};

// Where an entity's answer comes from.
enum class VelocitySource { RigidBody, Orbit, Zero, None };

struct VelocityWorld {
    GalaxyScenario* scenario = nullptr;
    Entity* star = nullptr;
    Entity* planet = nullptr;
    Entity* lancer = nullptr;
};

struct VelocityCase {
    const char* label;
    std::function<Entity*(VelocityWorld&)> make;
    VelocitySource source;
};

Entity* PlaceVelocityFighter(VelocityWorld& w)
{
    Entity* fighter = w.scenario->PlaceShip(u"FighterInterceptor", *w.planet, {2000.0f, 0.0f, 0.0f}, 0);
    fighter->GetIFighter()->ApplyMesh();
    return fighter;
}

const std::vector<VelocityCase>& VelocityCases()
{
    static const std::vector<VelocityCase> cases = {
        {"Fighter", PlaceVelocityFighter, VelocitySource::RigidBody},
        {"CapitalShip",
         [](VelocityWorld& w) { return w.scenario->PlaceShip(u"CapitalShipCruiser", *w.planet, {0.0f, 0.0f, 4000.0f}, 0); },
         VelocitySource::RigidBody},
        {"EntryVehicle",
         [](VelocityWorld& w) { return w.scenario->LaunchEntryVehicle(u"EntryVehiclePod", *w.lancer, *w.planet); },
         VelocitySource::RigidBody},
        {"Frigate", [](VelocityWorld& w) { return w.lancer; }, VelocitySource::RigidBody},
        {"SpaceMine",
         [](VelocityWorld& w) { return w.scenario->PlaceAt(u"SpaceMineSentry", *w.planet, {0.0f, 3000.0f, 0.0f}); },
         VelocitySource::Zero},
        {"StarBase", [](VelocityWorld& w) { return w.scenario->BuildStarBase(u"StarBaseBastion", *w.lancer); },
         VelocitySource::RigidBody},
        {"PlanetModuleOrbit",
         [](VelocityWorld& w) {
             return w.scenario->PlaceModule(u"PlanetModuleWeaponDefense", *w.planet, {0.0f, 0.0f, -4000.0f}, 0);
         },
         VelocitySource::Orbit},
        {"Planet", [](VelocityWorld& w) { return w.planet; }, VelocitySource::None},
        {"Star", [](VelocityWorld& w) { return w.star; }, VelocitySource::None},
        {"ResourceAsteroid",
         [](VelocityWorld& w) { return w.scenario->PlaceAt(u"ResourceAsteroidMetal", *w.star, {9000.0f, 0.0f, 0.0f}); },
         VelocitySource::None},
        {"Debris", [](VelocityWorld& w) { return w.scenario->SpawnDebris(*w.star, *w.star, u"DebrisChunk"); },
         VelocitySource::None},
    };
    return cases;
}

// The entity of the case in a running galaxy, pushed sideways (when it
// has a body) through one tick; its orbit velocity set for a module.
Entity* MakeMovedEntity(GalaxyScenario& scenario, const VelocityCase& entry)
{
    scenario.PlaceTravellingPlayers(2);
    VelocityWorld w{&scenario};
    w.star = scenario.PlaceStar(u"StarYellow", kVelocityStar);
    w.planet = scenario.PlacePlanet(u"PlanetTerran", *w.star, kVelocityPlanet);
    w.lancer = scenario.PlaceShip(u"FrigateLancer", *w.planet, {3000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    Entity* entity = entry.make(w);
    EXPECT_NE(entity, nullptr);
    if (!entity)
        return nullptr;
    scenario.Flush();
    scenario.World().Start();
    if (IRigidBody* body = entity->GetIRigidBody())
        body->ApplyImpulse(kSidewaysPush * body->GetMass());
    scenario.RunTicks(1);
    if (IOrbiter* orbiter = entity->GetIOrbiter(); orbiter && entry.source == VelocitySource::Orbit)
        orbiter->orbitVelocity = kModuleOrbit;
    return entity;
}

TEST(LinearVelocity, EachKindAnswersItsOwnMotion)
{
    TestKit::RenderBench render;
    for (const VelocityCase& entry : VelocityCases()) {
        SCOPED_TRACE(entry.label);
        GalaxyScenario scenario;
        Entity* entity = MakeMovedEntity(scenario, entry);
        ASSERT_NE(entity, nullptr);
        const ILinearVelocity* velocity = entity->GetILinearVelocity();
        GalaxyView view(scenario.World());
        const Vector3 seen = GetEffectScene().GetLinearVelocity(*entity);
        switch (entry.source) {
        case VelocitySource::RigidBody: {
            ASSERT_NE(velocity, nullptr);
            const Vector3 moving = entity->GetIRigidBody()->LinearVelocity();
            EXPECT_GT(Vector3Length(moving), 1.0f) << "the push moves the body";
            EXPECT_EQ(velocity->GetLinearVelocity(), moving);
            EXPECT_EQ(seen, moving);
            break;
        }
        case VelocitySource::Orbit:
            ASSERT_NE(velocity, nullptr);
            EXPECT_EQ(entity->GetIRigidBody(), nullptr);
            EXPECT_EQ(velocity->GetLinearVelocity(), kModuleOrbit);
            EXPECT_EQ(seen, kModuleOrbit);
            break;
        case VelocitySource::Zero:
            ASSERT_NE(velocity, nullptr);
            EXPECT_GT(Vector3Length(entity->GetIRigidBody()->LinearVelocity()), 1.0f) << "the push moves the body";
            EXPECT_EQ(velocity->GetLinearVelocity(), Vector3{});
            EXPECT_EQ(seen, Vector3{});
            break;
        case VelocitySource::None:
            EXPECT_EQ(velocity, nullptr);
            EXPECT_EQ(seen, Vector3{});
            break;
        }
    }
}

} // namespace
} // namespace Tarv
