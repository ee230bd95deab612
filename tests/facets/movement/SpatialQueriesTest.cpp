// Distances, offsets and facing between bodies, and the rigid body's step.
#include "archive/CheckSumFields.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"
#include "facets/ResearchEnums.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IRigidBodyDefinition.h"
#include "facets/movement/SpaceFakes.h"
#include "facets/movement/SpatialQueries.h"
#include "foundation/CheckSum.h"
#include "foundation/math/FloatMath.h"
#include "support/PlayerTestDoubles.h"
#include "support/RecordingArchive.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

using TestKit::SpaceBody;

TEST(SpatialQueries, DistancesAcrossSectorsAndBetweenSurfaces)
{
    SpaceBody a(1, 2.0f);
    a.basis.position = GalaxyPosition(0, 0, 0, {99999.5f, 0.0f, 0.0f});
    SpaceBody b(2, 3.0f);
    b.basis.position = GalaxyPosition(1, 0, 0, {0.5f, 0.0f, 0.0f});
    // One unit apart across the sector boundary.
    EXPECT_NEAR(GetEntityDistance(a, b, false), 1.0f, 0.01f);
    EXPECT_NEAR(GetEntityDistance(a, b, true), 1.0f - 5.0f, 0.01f);
    EXPECT_EQ(GetEntityDistance(a, a, true), 0.0f);
    EXPECT_NEAR(GetEntityOffset(a, b).x, 1.0f, 0.01f);
    EXPECT_NEAR(GetEntityDistanceToPosition(a, b.basis.position, true), 1.0f - 2.0f, 0.01f);

    // Touching spheres: 0 between the surfaces.
    SpaceBody c(3, 1.0f);
    SpaceBody d(4, 1.0f);
    d.basis.position = GalaxyPosition(0, 0, 0, {2.0f, 0.0f, 0.0f});
    EXPECT_EQ(GetEntityDistance(c, d, true), 0.0f);
}

TEST(SpatialQueries, FacingAndTheClosestOfARange)
{
    SpaceBody a(1);
    SpaceBody b(2);
    b.basis.position = GalaxyPosition(0, 0, 0, {0.0f, 0.0f, -10.0f});
    // b looks along +z, towards a.
    EXPECT_TRUE(IsEntityFacingEntity(a, b, 0.01f));
    EXPECT_FALSE(IsEntityFacingEntity(b, a, 1.5f));
    EXPECT_TRUE(IsWithinForwardAngle({1.0f, 0.0f, 1.0f}, a, 0.7854f));
    EXPECT_FALSE(IsWithinForwardAngle({1.0f, 0.0f, 0.0f}, a, 1.5f));

    SpaceBody near(3);
    near.basis.position = GalaxyPosition(0, 0, 0, {5.0f, 0.0f, 0.0f});
    SpaceBody tie(4);
    tie.basis.position = GalaxyPosition(0, 0, 0, {-5.0f, 0.0f, 0.0f});
    Entity* range[] = {&b, &near, &tie};
    ClosestEntityProbe probe;
    probe.from = &a;
    FindClosestEntity(range, range + 3, probe);
    EXPECT_EQ(probe.best, &near);
    EXPECT_EQ(probe.bestDistance, 5.0f);
    ClosestEntityProbe none;
    none.from = &a;
    FindClosestEntity(range, range, none);
    EXPECT_EQ(none.best, nullptr);
}

TEST(SpatialQueries, BoundingSphereAndChecksum)
{
    SpaceBody a(1, 4.0f);
    a.basis.position = GalaxyPosition(2, 0, 0, {1.0f, 2.0f, 3.0f});
    const int32_t expected = CheckSumTotal()
                                 .Add(a.basis.ComputeCheckSum())
                                 .AddFloat(4.0f)
                                 .Add(a.basis.position.ComputeCheckSum())
                                 .AddFloat(4.0f)
                                 .Value();
    EXPECT_EQ(a.ISpatial::ComputeCheckSum(), expected);
    EXPECT_EQ(a.BoundingSphere().position, a.basis.position);
    EXPECT_EQ(a.BoundingSphere().radius, 4.0f);
}

class RigidSpaceBody final : public SpaceBody {
public:
    explicit RigidSpaceBody(float mass) : body(*this, Definition(mass)) {}
    IRigidBodyDefinition& Definition(float mass)
    {
        definition.mass = mass;
        return definition;
    }
    IRigidBody* GetIRigidBody() override { return &body; }
    const IRigidBody* GetIRigidBody() const override { return &body; }

    IRigidBodyDefinition definition;
    IRigidBody body;
};

TEST(RigidBody, IntegratesMomentaIntoItsOwnersBasis)
{
    RigidSpaceBody ship(2.0f);
    IRigidBody& body = ship.body;
    EXPECT_EQ(body.GetMass(), 2.0f);
    body.SetLinearVelocity({3.0f, 0.0f, 0.0f});
    body.AddForce({2.0f, 0.0f, 0.0f});
    body.Integrate(0.5f);
    // Momentum 6 + 2 x 0.5 = 7, velocity 3.5, moved by 1.75.
    EXPECT_EQ(body.LinearVelocity().x, 3.5f);
    EXPECT_EQ(ship.basis.position.local.x, 1.75f);
    // No turn: the orientation is left as it is.
    EXPECT_EQ(ship.basis.orientation, IdentityMatrix3());
    body.ClearForces();
    body.ApplyImpulse({0.0f, 4.0f, 0.0f});
    body.SetAngularVelocity({0.0f, 1.0f, 0.0f});
    body.Integrate(0.1f);
    EXPECT_EQ(body.LinearVelocity().y, 2.0f);
    EXPECT_NE(ship.basis.orientation, IdentityMatrix3());
    EXPECT_NEAR(Vector3Length(ship.basis.orientation.Row(0)), 1.0f, 1e-6f);

    TestKit::RecordingArchive archive;
    body.Write(archive);
    RigidSpaceBody copy(2.0f);
    archive.Rewind();
    copy.body.Read(archive);
    EXPECT_EQ(copy.body.ComputeCheckSum(), body.ComputeCheckSum());
    // A body without mass stands still.
    RigidSpaceBody massless(0.0f);
    massless.body.AddForce({1.0f, 0.0f, 0.0f});
    massless.body.Integrate(1.0f);
    EXPECT_EQ(massless.basis.position.local.x, 0.0f);
}

// A player whose research lowers masses, and a galaxy that has only it. A
// real player tells its galaxy of each research total written; SetResearch
// does the same.
class ResearchingPlayer final : public Entity, public TestKit::NeutralPlayer {
public:
    ResearchingPlayer() : Entity(definition_) {}
    TARV_ENTITY_ANSWERS(IPlayer, GetIPlayer)
    float GetResearchFloatModifier(ResearchFloatModifier modifier) const override
    {
        return modifier == ResearchFloatModifier::MassReduction ? massReduction : 0.0f;
    }
    void SetResearch(EntityGalaxyCallback& galaxy, float reduction)
    {
        massReduction = reduction;
        galaxy.OnPlayerFactsChanged();
    }
    float massReduction = 0.0f;

private:
    FleetDef definition_;
};

class OnePlayerGalaxy final : public TestKit::QuietGalaxy {
public:
    Entity* GetPlayerEntity(int32_t index) const override { return index == 2 ? player : nullptr; }
    Entity* player = nullptr;
};

class OwnedRigidBody final : public SpaceBody, public OwnedByPlayer {
public:
    explicit OwnedRigidBody(float mass) : OwnedByPlayer(static_cast<Entity&>(*this)), body(*this, Definition(mass)) {}
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    IRigidBodyDefinition& Definition(float mass)
    {
        definition.mass = mass;
        return definition;
    }
    IRigidBodyDefinition definition;
    IRigidBody body;
};

// A ship of 200 in the galaxy of the researching player, not yet owned.
struct ResearchingWorld {
    ResearchingWorld()
    {
        galaxy.player = &player;
        ship.galaxy = &galaxy;
    }
    ResearchingPlayer player;
    OnePlayerGalaxy galaxy;
    OwnedRigidBody ship{200.0f};
};

// The owner's MassReduction lowers the mass, to 1 % at the most; a negative
// one does not raise it.
TEST(RigidBody, MassFollowsTheOwnersResearch)
{
    ResearchingWorld world;
    EXPECT_EQ(world.ship.body.GetMass(), 200.0f);
    world.ship.SetPlayerIndex(2, false);
    const struct {
        float reduction;
        float mass;
    } cases[] = {{0.0f, 200.0f}, {0.25f, 150.0f}, {0.995f, 2.0f}, {1.5f, 2.0f}, {-0.5f, 200.0f}};
    for (const auto& c : cases) {
        world.player.SetResearch(world.galaxy, c.reduction);
        EXPECT_NEAR(world.ship.body.GetMass(), c.mass, 1e-3f) << c.reduction;
    }
}

// The mass is kept across steps until the galaxy's count of changes to what
// players answer moves on or the definition's mass changes: each change
// below is seen at the next question, equal to the mass worked out afresh
// in a body that has kept nothing; research written behind the count's
// back is not (no real write does that).
TEST(RigidBody, KeptMassFollowsEachChange)
{
    ResearchingWorld world;
    OwnedRigidBody& ship = world.ship;
    ship.SetPlayerIndex(2, false);
    world.player.SetResearch(world.galaxy, 0.25f);
    // Joined to the galaxy after its owner is set, so it moves no count.
    const auto afresh = [&] {
        OwnedRigidBody fresh(ship.definition.mass);
        fresh.SetPlayerIndex(ship.GetPlayerIndex(), false);
        fresh.galaxy = &world.galaxy;
        return fresh.body.GetMass();
    };
    const struct {
        const char* change;
        void (*apply)(ResearchingWorld&);
        float mass;
    } cases[] = {
        {"nothing", [](ResearchingWorld&) {}, 150.0f},
        {"research told", [](ResearchingWorld& w) { w.player.SetResearch(w.galaxy, 0.5f); }, 100.0f},
        {"owner without research", [](ResearchingWorld& w) { w.ship.SetPlayerIndex(3, false); }, 200.0f},
        {"owner back", [](ResearchingWorld& w) { w.ship.SetPlayerIndex(2, false); }, 100.0f},
        {"definition's mass", [](ResearchingWorld& w) { w.ship.definition.mass = 400.0f; }, 200.0f},
        {"player table",
         [](ResearchingWorld& w) {
             w.galaxy.player = nullptr;
             w.galaxy.OnPlayerFactsChanged();
         },
         400.0f},
    };
    for (const auto& c : cases) {
        c.apply(world);
        EXPECT_EQ(ship.body.GetMass(), c.mass) << c.change;
        EXPECT_EQ(ship.body.GetMass(), afresh()) << c.change;
    }
    // Written behind the count's back, research waits for the next count.
    world.galaxy.player = &world.player;
    world.galaxy.OnPlayerFactsChanged();
    EXPECT_EQ(ship.body.GetMass(), 200.0f);
    world.player.massReduction = 0.75f;
    EXPECT_EQ(ship.body.GetMass(), 200.0f);
    world.galaxy.OnPlayerFactsChanged();
    EXPECT_EQ(ship.body.GetMass(), 100.0f);
    // Outside a galaxy the mass is worked out at every call.
    ship.galaxy = nullptr;
    EXPECT_EQ(ship.body.GetMass(), 400.0f);
}

// A step takes the mass once: research gained within it counts from the
// next step, and after the step the mass follows the research again
// (200 x (1 - 0.25) = 150).
TEST(RigidBody, MassHeldForOneStep)
{
    ResearchingWorld world;
    world.ship.SetPlayerIndex(2, false);
    {
        const MassForStep step(world.ship.body);
        world.player.SetResearch(world.galaxy, 0.25f);
        EXPECT_EQ(world.ship.body.GetMass(), 200.0f);
    }
    EXPECT_EQ(world.ship.body.GetMass(), 150.0f);
}

} // namespace
} // namespace Tarv
