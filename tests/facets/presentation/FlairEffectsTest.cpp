// Flair effects at a mesh's "Flair-" points: the points a mesh choice
// keeps for every entity of its definition, the slots bound to the points,
// and the start delays drawn from the presentation stream.
#include "facets/presentation/FlairEffects.h"

#include "media/mesh/Mesh.h"
#include "support/EffectTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace Tarv {
namespace {

class FlairMesh : public ::testing::Test {
protected:
    FlairMesh() : owner(bench.Make())
    {
        owner.definitionName = u"Corvette";
        mesh.data.fileName = u"Mesh/Corvette.mesh";
        mesh.data.loaded = true;
        owner.mesh = &mesh;
        for (const char16_t* name : {u"Weapon-0", u"Flair-Lamp", u"HullFlair-Fin", u"Flair-Tip"}) {
            Mesh::Point& point = mesh.data.points.PushBack();
            point.dataString = name;
            point.position = {static_cast<float>(mesh.data.points.Count()), 2.0f, 3.0f};
        }
    }

    TestKit::EffectBench bench;
    TestKit::EffectThing& owner;
    Mesh mesh{MeshLoadOptions{}};
};

// Two slots: the first two flair points fill the choice's cache (a name
// with "Flair-" further in still loses its first six characters), the
// third is reported; each slot sits at its point, kept alive, without the
// colour, physics and distance flags.
TEST_F(FlairMesh, TheFirstPointsFillTheCacheAndBindTheSlots)
{
    FlairPointCache<2> cache;
    FlairEffects<2> flair(10.0f);
    TestKit::ReportCapture capture;
    flair.AttachToMesh(cache, owner, &mesh);

    ASSERT_EQ(cache.count, 2);
    EXPECT_EQ(cache.points[0].meshPointIndex, 1);
    EXPECT_EQ(cache.points[0].effect.name.View(), u"Lamp");
    EXPECT_EQ(cache.points[1].meshPointIndex, 2);
    EXPECT_EQ(cache.points[1].effect.name.View(), u"air-Fin");
    EXPECT_EQ(capture.Messages(),
              (std::vector<std::u16string>{u"*** No more room for 'Flair' effect.\n\nEntity: Corvette\nMesh: "
                                           u"Mesh/Corvette.mesh\nMesh Point: Flair-Tip\nEffect Name: Tip\nMax "
                                           u"Count: 2\n"}));

    ASSERT_EQ(flair.Count(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        const EffectParticleSimulation& simulation = flair.Slot(i).simulation;
        EXPECT_EQ(simulation.entity, &owner);
        EXPECT_EQ(simulation.entityOffset.offset.x, static_cast<float>(i + 2));
        EXPECT_EQ(simulation.entityOffset.space, GalaxyPositionOffset::kLocalSpace);
        EXPECT_TRUE(simulation.keptAlive);
        EXPECT_FALSE(simulation.overrideParticleColor || simulation.useShipPhysics || simulation.useDistanceToTarget);
        EXPECT_GE(flair.Slot(i).startDelay, 0.0f);
        EXPECT_LT(flair.Slot(i).startDelay, 10.0f);
    }

    // Another entity of the definition takes the kept points without a
    // search (and without a report); stopping lets every slot go.
    FlairEffects<2> other(10.0f);
    other.AttachToMesh(cache, owner, &mesh);
    EXPECT_EQ(other.Count(), 2);
    EXPECT_EQ(capture.Messages().size(), 1u);
    other.StartPending();
    EXPECT_TRUE(other.Slot(0).keptAlive);
    other.Stop();
    EXPECT_EQ(other.Count(), 0);
}

// Without a loaded mesh nothing binds; with no delay allowed (a cannon
// shell's) every effect may start at once.
TEST_F(FlairMesh, NoMeshBindsNothingAndNoDelayStartsAtOnce)
{
    FlairPointCache<1> cache;
    FlairEffects<1> shell(0.0f);
    shell.AttachToMesh(cache, owner, nullptr);
    EXPECT_EQ(shell.Count(), 0);
    mesh.data.loaded = false;
    shell.AttachToMesh(cache, owner, &mesh);
    EXPECT_EQ(shell.Count(), 0);
    EXPECT_EQ(cache.count, 0);
    EXPECT_FALSE(shell.IsAttached());

    mesh.data.loaded = true;
    TestKit::ReportCapture capture;
    shell.AttachToMesh(cache, owner, &mesh);
    EXPECT_TRUE(shell.IsAttached());
    ASSERT_EQ(shell.Count(), 1);
    EXPECT_EQ(shell.Slot(0).startDelay, 0.0f);
    EXPECT_EQ(capture.Messages().size(), 2u) << "two flair points beyond the one slot";
    shell.Stop();
    EXPECT_FALSE(shell.IsAttached());
}

} // namespace
} // namespace Tarv
