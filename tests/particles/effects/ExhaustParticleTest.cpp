/*
 * Puts ten exhaust effects on a ship and checks how they are made, throttled, stopped and made
 * again. Init finds the mesh points or takes them from a cache that counts its users; Update then
 * fills empty slots with delayed effects and sets the emission limit of the running ones. The
 * effect system from GetEffectSystem counts down, starts and frees the effects, so the tests take
 * turns between it and the exhaust.
 */
#include "particles/effects/ExhaustParticleEffect.h"

#include "foundation/Core.h"
#include "media/mesh/Mesh.h"
#include "particles/effects/AttachedEffect.h"
#include "particles/effects/EffectSystem.h"
#include "particles/simulation/ParticleSimulation.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"
#include "particles/simulation/ParticleSystem.h"
#include "support/EffectTesting.h"
#include "support/MathPrinters.h"
#include "support/ParticleTesting.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarv {
namespace {

// A ship of radius 10, 100 from the view's camera, whose mesh has twelve
// "Exhaust" points (the k-th at x = k) among other points, and the endless
// particle file "Flame".
class ExhaustParticleTest : public ::testing::Test {
protected:
    ExhaustParticleTest()
    {
        TestKit::AddEffectParticleFile(sounds.root, "Flame", 0.25f, true);
        mesh.data.loaded = true;
        for (int32_t k = 0; k < 12; ++k) {
            // The other point comes first each time, so exhaust k sits at index 2k + 1; the tenth,
            // k = 9, is at 19.
            mesh.data.points.PushBack().dataString = u"Weapon";
            Mesh::Point& point = mesh.data.points.PushBack();
            point.dataString = u"Exhaust";
            point.position = Vector3{static_cast<float>(k), 0.0f, 0.0f};
        }
        ship.mesh = &mesh;
        ship.radius = 10.0f;
        ship.velocity = Vector3{0.0f, 0.0f, 20.0f};
        // Init looks for the points at once, so the mesh has to be loaded and set on the ship by
        // now.
        exhaust.Init(&cache, &flame);
    }

    // The effects made, started after a second of game time, and kept
    // running by two updates.
    void StartAll()
    {
        // This update makes the effects with random delays; one second is enough for all of them
        // to run out, and Process then starts them.
        exhaust.Update(0);
        system.Update(1.0f);
        system.Process();
        exhaust.Update(0);
        exhaust.Update(0);
    }

    ParticleSimulation* Simulation(int32_t slot) const
    {
        return exhaust.effects[slot] ? exhaust.effects[slot]->simulation.controller.simulation : nullptr;
    }

    TestKit::SoundBench sounds;
    TestKit::ParticleBench particles;
    TestKit::EffectBench effects;
    TestKit::EffectThing& ship = effects.Make(100.0f);
    EffectSystem& system = GetEffectSystem();
    ParticleSimulationDefinitionRef flame{u"Flame"};
    Mesh mesh{MeshLoadOptions{}};
    // Declared before the exhaust, so it is still there when the exhaust lets go of it.
    ExhaustPointCache cache;
    ExhaustParticleEffect exhaust{ship};
};

TEST_F(ExhaustParticleTest, TheFirstTenExhaustPointsGetKeptAliveEffectsWithPresentationDelays)
{
    ASSERT_EQ(cache.points.Count(), ExhaustPointCache::kMaxPoints);
    EXPECT_EQ(cache.points[9], 19);
    EXPECT_EQ(cache.useCount, 1);
    EXPECT_EQ(exhaust.count, 10);

    const RandomStream synchronised = GetCore().SynchronisedRandom();
    // A copy, so drawing from it below repeats the ten delays without touching the real stream.
    // That both are equal afterwards means Update drew one number for each slot and nothing more.
    RandomStream presentation = GetCore().PresentationRandom();
    exhaust.Update(0);
    ASSERT_EQ(system.attachedExhaust.LiveCount(), 10);
    for (int32_t slot = 0; slot < 10; ++slot) {
        const AttachedEffect* effect = exhaust.effects[slot];
        ASSERT_NE(effect, nullptr) << slot;
        EXPECT_EQ(effect->startDelay, presentation.NextFloat()) << slot;
        EXPECT_EQ(effect->holder, &exhaust);
        EXPECT_EQ(effect->spawn.mode, AttachedEffect::kKeptAlive);
        EXPECT_EQ(effect->spawn.offset.space, GalaxyPositionOffset::kLocalSpace);
        EXPECT_EQ(effect->spawn.offset.offset, (Vector3{static_cast<float>(slot), 0.0f, 0.0f}));
        EXPECT_TRUE(effect->simulation.overrideParticleColor);
        EXPECT_TRUE(effect->simulation.useShipPhysics);
        EXPECT_FALSE(effect->simulation.useDistanceToTarget);
    }
    EXPECT_TRUE(GetCore().PresentationRandom() == presentation);
    EXPECT_TRUE(GetCore().SynchronisedRandom() == synchronised) << "what is seen never draws from the simulation";
}

TEST_F(ExhaustParticleTest, TheMeshIsSearchedOncePerCache)
{
    // A second ship of the same mesh uses the points found for the first.
    TestKit::EffectThing& other = effects.Make();
    Mesh six{MeshLoadOptions{}};
    six.data.loaded = true;
    for (int32_t k = 0; k < 6; ++k)
        six.data.points.PushBack().dataString = u"Exhaust";
    other.mesh = &six;
    {
        ExhaustParticleEffect sharing(other);
        // The count is 10 and not 6 because the cache is already filled and this ship's own mesh
        // is not searched. Leaving the block gives the use back, 2 to 1, and the points stay for
        // the remaining user.
        sharing.Init(&cache, &flame);
        EXPECT_EQ(cache.useCount, 2);
        EXPECT_EQ(sharing.count, 10);
    }
    EXPECT_EQ(cache.useCount, 1);
    EXPECT_EQ(cache.points.Count(), 10);

    // With a cache of its own it finds its six.
    ExhaustPointCache ownCache;
    ExhaustParticleEffect own(other);
    own.Init(&ownCache, &flame);
    EXPECT_EQ(own.count, 6);

    // The last to let go empties the cache; without a loaded mesh there are
    // no slots.
    mesh.data.loaded = false;
    // A second Init lets go of the old cache first: the use count falls from 1 to 0 and the points
    // are dropped. With no mesh loaded no new use is taken, so the pointer is null.
    exhaust.Init(&cache, &flame);
    EXPECT_EQ(cache.useCount, 0);
    EXPECT_TRUE(cache.points.IsEmpty());
    EXPECT_EQ(exhaust.count, 0);
    EXPECT_EQ(exhaust.cache, nullptr);
}

TEST_F(ExhaustParticleTest, EmissionFollowsTheShipsSpeedAndItsDistanceFromTheCamera)
{
    StartAll();
    ASSERT_NE(Simulation(0), nullptr);
    struct Case {
        const char* what;
        Vector3 velocity;
        float cameraDistance;
        bool limited;
        int32_t limit;
    };
    // Rest goes before distance: at rest and far gives a limit of 0, not the 1 of a far ship. A
    // speed of 1 still counts as rest. Where nothing is limited the limit is -1.
    for (const Case c : {Case{"near", {0.0f, 0.0f, 20.0f}, 100.0f, false, -1},
                         Case{"far", {0.0f, 0.0f, 20.0f}, 501.0f, true, 1},
                         Case{"at rest", {0.0f, 0.0f, 1.0f}, 100.0f, true, 0},
                         Case{"at rest and far", {}, 501.0f, true, 0}}) {
        ship.velocity = c.velocity;
        ship.rows[0].cameraDistance = c.cameraDistance;
        exhaust.Update(0);
        for (int32_t slot = 0; slot < exhaust.count; ++slot) {
            ASSERT_NE(Simulation(slot), nullptr) << c.what;
            EXPECT_EQ(Simulation(slot)->limitEmission, c.limited) << c.what;
            EXPECT_EQ(Simulation(slot)->emissionLimit, c.limit) << c.what;
        }
    }
    // At rest the effects stay.
    system.Update(5.0f);
    system.Process();
    EXPECT_EQ(system.attachedExhaust.LiveCount(), 10);
}

TEST_F(ExhaustParticleTest, StoppedEffectsAreFreedAndMadeAgainByTheNextUpdate)
{
    StartAll();
    const Color red = Color::Named(NamedColor::Red);
    exhaust.SetColor(red);
    EXPECT_EQ(exhaust.effects[3]->simulation.overrideColor, red);

    const int32_t running = particles.system.ActiveCount();
    // The ten simulations end at once, but the effects stay in their slots, marked as stopped,
    // until Process frees them and the slots become null.
    exhaust.StopAll();
    EXPECT_EQ(particles.system.ActiveCount(), running - 10);
    EXPECT_TRUE(exhaust.effects[0]->stopped);
    system.Process();
    EXPECT_EQ(system.attachedExhaust.LiveCount(), 0);
    for (const AttachedEffect* effect : exhaust.effects)
        EXPECT_EQ(effect, nullptr);

    // Out of a galaxy none is made; back in, all are, in the colour.
    ship.inGalaxy = false;
    exhaust.Update(0);
    EXPECT_EQ(system.attachedExhaust.LiveCount(), 0);
    ship.inGalaxy = true;
    // The exhaust keeps the colour itself and gives it to new effects, so red outlives the effects
    // it was set on.
    exhaust.Update(0);
    EXPECT_EQ(system.attachedExhaust.LiveCount(), 10);
    EXPECT_EQ(exhaust.effects[9]->simulation.overrideColor, red);
}

} // namespace
} // namespace Tarv
