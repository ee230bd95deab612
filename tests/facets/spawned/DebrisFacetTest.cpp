// A piece of debris: thrown out of its source from the simulation's
// stream, then aged and moved by game time alone.
#include "facets/movement/SpaceFakes.h"
#include "facets/spawned/IDebris.h"
#include "facets/spawned/IDebrisDef.h"
#include "foundation/Core.h"
#include "support/GameSimulationClock.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

class DebrisFacet : public testing::Test {
protected:
    void SetUp() override
    {
        definition.averageLifetime = 2.0f;
        definition.minLinearSpeed = 10.0f;
        definition.maxLinearSpeed = 10.0f;
        definition.dragRate = 1.0f;
        GetCore().SynchronisedRandom().Seed(3);
    }

    TestKit::GameSimulationClock clock;
    IDebrisDef definition;
    TestKit::SpaceBody source{1, 100.0f};
};

// No variance: exactly the average lifetime. Speed 10 in some direction,
// pushed 10 to 50 units off the source's surface along it.
TEST_F(DebrisFacet, SpawnDrawsItsMotionOnce)
{
    IDebris piece(definition);
    const RandomStream before = GetCore().SynchronisedRandom();
    piece.Spawn(u"", source);
    EXPECT_EQ(piece.Lifetime(), 2.0f);
    EXPECT_NEAR(Vector3Length(piece.LinearVelocity()), 10.0f, 1e-4f);
    const float pushed = Vector3Length(piece.Basis().position.GetOffsetTo(GalaxyPosition()));
    EXPECT_GE(pushed, 10.0f);
    EXPECT_LE(pushed, 50.0f);
    EXPECT_FALSE(GetCore().SynchronisedRandom() == before);
    EXPECT_EQ(piece.Mesh().Get(), nullptr);
}

// With a drag of 1, half a second halves the drift; past its lifetime the
// piece has expired.
TEST_F(DebrisFacet, UpdateAgesMovesAndSlows)
{
    IDebris piece(definition);
    piece.Spawn(u"", source);
    const Vector3 velocity = piece.LinearVelocity();
    const GalaxyPosition start = piece.Basis().position;
    clock.seconds = 0.5;
    EXPECT_FALSE(piece.Update());
    EXPECT_EQ(piece.Lifetime(), 1.5f);
    EXPECT_NEAR(piece.LinearVelocity().x, velocity.x * 0.5f, 1e-5f);
    EXPECT_NEAR(piece.Basis().position.local.x, start.local.x + velocity.x * 0.5f, 1e-3f);
    clock.seconds = 2.0;
    EXPECT_TRUE(piece.Update());
}

} // namespace
} // namespace Tarv
