// The linear velocity each kind of entity answers, as the view's trails and
// the projectile lead read it: a ship, a fighter, an entry vehicle and a
// star base move by their rigid body, an orbital module by its orbit, a
// mine answers zero however its body is pushed, and scenery answers
// nothing. Each body is pushed sideways and the galaxy runs a tick, so the
// bodies have a velocity of their own. A projectile fired at a moving
// target leads it by that velocity.
#include "entity/model/Entity.h"
#include "facets/combat/WeaponEffects.h"
#include "facets/combat/WeaponEffectsDef.h"
#include "facets/movement/ILinearVelocity.h"
#include "facets/movement/IOrbiter.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/ISpatial.h"
#include "facets/squads/IFighter.h"
#include "galaxy/view/GalaxyView.h"
#include "particles/effects/EffectSceneCallback.h"
#include "particles/effects/EffectSystem.h"
#include "particles/effects/LinearPathEffect.h"
#include "support/GalaxyScenario.h"
#include "support/ParticleTesting.h"
#include "support/RenderTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // The entity of the case.
    Entity* moved = nullptr;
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
         [](VelocityWorld& w) {
             return w.scenario->PlaceShip(u"CapitalShipCruiser", *w.planet, {0.0f, 0.0f, 4000.0f}, 0);
         },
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
VelocityWorld MakeMovedEntity(GalaxyScenario& scenario, const VelocityCase& entry)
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
        return w;
    scenario.Flush();
    scenario.World().Start();
    if (IRigidBody* body = entity->GetIRigidBody())
        body->ApplyImpulse(kSidewaysPush * body->GetMass());
    scenario.RunTicks(1);
    if (IOrbiter* orbiter = entity->GetIOrbiter(); orbiter && entry.source == VelocitySource::Orbit)
        orbiter->orbitVelocity = kModuleOrbit;
    w.moved = entity;
    return w;
}

TEST(LinearVelocity, EachKindAnswersItsOwnMotion)
{
    TestKit::RenderBench render;
    for (const VelocityCase& entry : VelocityCases()) {
        SCOPED_TRACE(entry.label);
        GalaxyScenario scenario;
        Entity* entity = MakeMovedEntity(scenario, entry).moved;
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

// Where the projectile fired from the lancer's centre at the entity's
// centre is sent, seen from the target: 1000 units a second, half a
// second late, its particles the given length.
Vector3 ProjectileLeadAt(GalaxyScenario& scenario, TestKit::RenderBench& render, Entity& lancer, Entity& target,
                         float& flight, float length = 0.0f)
{
    TestKit::PointParticles slug;
    slug.length = length;
    TestKit::AddPointParticleFile(render.root, "Slug", slug, u"SlugGlow");
    GalaxyView view(scenario.World());
    const GalaxyPosition& at = target.GetISpatial()->GetBasis().position;
    view.LookAt(at.Offset({0.0f, 3000.0f, -6000.0f}), at);
    view.sightDistance = 20000.0f;
    view.DrawFrame();
    WeaponEffectsDef effects;
    effects.weaponType = WeaponType::Projectile;
    effects.burstCount = 1;
    effects.projectileTravelEffectName = ParticleSimulationDefinitionRef(u"Slug");
    WeaponEffectRequest request;
    request.effects = &effects;
    request.owner = &lancer;
    request.target = &target;
    request.hullHit = true;
    request.aimedAtPoint = true;
    request.travelSpeed = 1000.0f;
    request.delay = 0.5f;
    SpawnWeaponEffects(request);
    GalaxyPosition destination;
    int32_t paths = 0;
    GetEffectSystem().linearPaths.ForEachLive([&](PooledEffect& effect) {
        destination = static_cast<LinearPathEffect&>(effect).spawn.destination;
        ++paths;
        return true;
    });
    EXPECT_EQ(paths, 1);
    flight = Vector3Length(at.GetOffsetTo(lancer.GetISpatial()->GetBasis().position)) / 1000.0f + 0.5f;
    return destination.GetOffsetTo(at);
}

TEST(LinearVelocity, AProjectileLeadsItsTargetByItsLinearVelocity)
{
    TestKit::RenderBench render;
    TestKit::ParticleBench particles;
    // A pushed fighter is led by its body's velocity; a pushed mine, whose
    // velocity is zero, is not led.
    for (const char* label : {"Fighter", "SpaceMine"}) {
        SCOPED_TRACE(label);
        const VelocityCase& entry =
            *std::find_if(VelocityCases().begin(), VelocityCases().end(),
                          [label](const VelocityCase& c) { return std::string(c.label) == label; });
        GalaxyScenario scenario;
        const VelocityWorld w = MakeMovedEntity(scenario, entry);
        ASSERT_NE(w.moved, nullptr);
        Entity* target = w.moved;
        float flight = 0.0f;
        const Vector3 lead = ProjectileLeadAt(scenario, render, *w.lancer, *target, flight);
        const Vector3 expected = target->GetILinearVelocity()->GetLinearVelocity() * flight;
        EXPECT_NEAR(lead.x, expected.x, 0.01f);
        EXPECT_NEAR(lead.y, expected.y, 0.01f);
        EXPECT_NEAR(lead.z, expected.z, 0.01f);
        if (entry.source == VelocitySource::RigidBody) {
            EXPECT_GT(Vector3Length(lead), 1.0f);
        }
    }
}

// The path stops one projectile length short of the led hit point, back
// towards the muzzle, so the projectile's head ends at the hit.
TEST(LinearVelocity, AProjectilePathStopsItsLengthShortOfTheLedHitPoint)
{
    const VelocityCase& entry = *std::find_if(VelocityCases().begin(), VelocityCases().end(), [](const VelocityCase& c) {
        return std::string(c.label) == "Fighter";
    });
    GalaxyScenario scenario;
    // After the scenario, so that their data roots join the scenario's.
    TestKit::RenderBench render;
    TestKit::ParticleBench particles;
    const VelocityWorld w = MakeMovedEntity(scenario, entry);
    ASSERT_NE(w.moved, nullptr);
    float flight = 0.0f;
    const Vector3 lead = ProjectileLeadAt(scenario, render, *w.lancer, *w.moved, flight, 40.0f);
    const GalaxyPosition& at = w.moved->GetISpatial()->GetBasis().position;
    const Vector3 ahead = w.moved->GetILinearVelocity()->GetLinearVelocity() * flight;
    const Vector3 back = NormalizedVector3(w.lancer->GetISpatial()->GetBasis().position.GetOffsetTo(at.Offset(ahead)));
    const Vector3 expected = ahead + back * 40.0f;
    EXPECT_NEAR(lead.x, expected.x, 0.01f);
    EXPECT_NEAR(lead.y, expected.y, 0.01f);
    EXPECT_NEAR(lead.z, expected.z, 0.01f);
    EXPECT_NEAR(Vector3Length(lead - ahead), 40.0f, 0.01f);
}

} // namespace
} // namespace Tarv
