// Distances, offsets and facing between bodies, and the rigid body's step.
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

// A player whose research lowers masses, and a galaxy that has only it.
class ResearchingPlayer final : public Entity, public TestKit::NeutralPlayer {
public:
    ResearchingPlayer() : Entity(definition_) {}
    TARV_ENTITY_ANSWERS(IPlayer, GetIPlayer)
    float GetResearchFloatModifier(ResearchFloatModifier modifier) const override
    {
        return modifier == ResearchFloatModifier::MassReduction ? massReduction : 0.0f;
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

// The owner's MassReduction lowers the mass, to 1 % at the most; a negative
// one does not raise it.
TEST(RigidBody, MassFollowsTheOwnersResearch)
{
    ResearchingPlayer player;
    OnePlayerGalaxy galaxy;
    galaxy.player = &player;
    OwnedRigidBody ship(200.0f);
    ship.galaxy = &galaxy;
    EXPECT_EQ(ship.body.GetMass(), 200.0f);
    ship.SetPlayerIndex(2, false);
    const struct {
        float reduction;
        float mass;
    } cases[] = {{0.0f, 200.0f}, {0.25f, 150.0f}, {0.995f, 2.0f}, {1.5f, 2.0f}, {-0.5f, 200.0f}};
    for (const auto& c : cases) {
        player.massReduction = c.reduction;
        EXPECT_NEAR(ship.body.GetMass(), c.mass, 1e-3f) << c.reduction;
    }
}

// A step takes the mass once: research gained within it counts from the
// next step, and after the step the mass follows the research again
// (200 x (1 - 0.25) = 150).
TEST(RigidBody, MassHeldForOneStep)
{
    ResearchingPlayer player;
    OnePlayerGalaxy galaxy;
    galaxy.player = &player;
    OwnedRigidBody ship(200.0f);
    ship.galaxy = &galaxy;
    ship.SetPlayerIndex(2, false);
    {
        const MassForStep step(ship.body);
        player.massReduction = 0.25f;
        EXPECT_EQ(ship.body.GetMass(), 200.0f);
    }
    EXPECT_EQ(ship.body.GetMass(), 150.0f);
}

} // namespace
} // namespace Tarv
