// What one shot that hit shows, on fake entities seen by one view: the
// muzzle flash on the shooter, the hit effect and shield impact on the
// target, each on the shots its burst schedules, and under a missile the
// impact waits for it to arrive.
#include "facets/combat/WeaponEffects.h"

#include "facets/combat/WeaponEffectsDef.h"
#include "particles/effects/AttachedEffect.h"
#include "particles/effects/EffectSystem.h"
#include "particles/effects/ShieldEffect.h"
#include "support/EffectTesting.h"
#include "support/ParticleTesting.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarv {
namespace {

class ShotEffectsTest : public ::testing::Test {
protected:
    ShotEffectsTest()
    {
        sounds.Load({{}, {TestKit::EffectRecord(u"Boom")}, {}});
        // The hit effect lives half a second.
        TestKit::AddEffectParticleFile(sounds.root, "Spark", 0.5f);
        effects.weaponType = WeaponType::Beam;
        effects.burstCount = 4;
        effects.burstDelay = 0.2f;
        effects.muzzleEffectName = ParticleSimulationDefinitionRef(u"Spark");
        effects.hitEffectName = ParticleSimulationDefinitionRef(u"Spark");
        request.effects = &effects;
        request.owner = &shooter;
        request.target = &target;
        request.shieldHit = true;
        request.delay = 1.0f;
    }

    // The start delays of the live effects of a pool, in pool order.
    template <class Pool>
    static std::vector<float> Delays(Pool& pool)
    {
        std::vector<float> delays;
        pool.ForEachLive([&](PooledEffect& effect) {
            delays.push_back(effect.StartDelayPart().startDelay);
            return true;
        });
        return delays;
    }

    TestKit::SoundBench sounds;
    TestKit::ParticleBench particles;
    TestKit::EffectBench bench;
    TestKit::EffectThing& shooter = bench.Make(100.0f);
    TestKit::EffectThing& target = bench.Make(100.0f);
    EffectSystem& system = GetEffectSystem();
    WeaponEffectsDef effects;
    WeaponEffectRequest request;
};

TEST_F(ShotEffectsTest, EachShotFlashesAtTheMuzzleAndTheHitShowsWhenItsEffectHasRunOut)
{
    SpawnWeaponEffects(request);
    // Four shots 0.2 s apart after 1 s; the half-second hit effect shows
    // again on the fourth (0.6 s on); the shield flashes on the first only.
    EXPECT_EQ(Delays(system.attachedWeaponsFire), (std::vector<float>{1.0f, 1.2f, 1.4f, 1.6f}));
    EXPECT_EQ(Delays(system.attachedWeaponsHit), (std::vector<float>{1.0f, 1.6f}));
    EXPECT_EQ(Delays(system.shields), (std::vector<float>{1.0f}));
    EXPECT_EQ(system.beams.LiveCount(), 4);
}

TEST_F(ShotEffectsTest, UnderAMissileTheImpactWaitsForItsArrival)
{
    effects.weaponType = WeaponType::Missile;
    effects.burstCount = 1;
    request.travelSpeed = 1000.0f;
    SpawnWeaponEffects(request);
    ASSERT_EQ(system.missiles.LiveCount(), 1);
    std::vector<EffectParent*> parents;
    system.attachedWeaponsHit.ForEachLive([&](PooledEffect& effect) {
        parents.push_back(effect.ChildPart().parent);
        EXPECT_EQ(effect.StartDelayPart().startDelay, 0.0f);
        return true;
    });
    ASSERT_EQ(parents.size(), 1u);
    EXPECT_NE(parents[0], nullptr);
    EXPECT_EQ(Delays(system.attachedWeaponsFire), (std::vector<float>{1.0f})) << "the muzzle flashes at once";
}

TEST_F(ShotEffectsTest, AMissWithNothingHitShowsNothing)
{
    request.shieldHit = false;
    SpawnWeaponEffects(request);
    EXPECT_EQ(system.attachedWeaponsFire.LiveCount() + system.attachedWeaponsHit.LiveCount() +
                  system.beams.LiveCount(),
              0);
}

} // namespace
} // namespace Tarv
