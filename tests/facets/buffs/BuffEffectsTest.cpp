// What buff actions show, on fake entities seen by one view: the effect
// step on the owner, the lasting effect a buff holds until it stops it,
// and a beam from the owner to its target.
#include "facets/buffs/BuffEffects.h"

#include "facets/buffs/BuffActions.h"
#include "facets/buffs/BuffInstantAction.h"
#include "facets/buffs/BuffInstantActionContext.h"
#include "particles/effects/AttachedEffect.h"
#include "particles/effects/BeamEffect.h"
#include "particles/effects/EffectSystem.h"
#include "support/EffectTesting.h"
#include "support/ParticleTesting.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

class BuffEffectsTest : public ::testing::Test {
protected:
    BuffEffectsTest()
    {
        sounds.Load({{}, {TestKit::EffectRecord(u"Boom")}, {}});
        TestKit::AddEffectParticleFile(sounds.root, "Spark", 0.5f);
        context.owner = &ship;
        context.target = &target;
        context.level = 0;
    }

    // The action shows "Spark" on small holders; large ones show nothing.
    BuffInstantAction Action(BuffInstantActionType type)
    {
        BuffInstantAction action;
        action.actionType = type;
        action.effectInfo.smallEffectName = ParticleSimulationDefinitionRef(u"Spark");
        return action;
    }

    TestKit::SoundBench sounds;
    TestKit::ParticleBench particles;
    TestKit::EffectBench effects;
    TestKit::EffectThing& ship = effects.Make(100.0f);
    TestKit::EffectThing& target = effects.Make(100.0f);
    EffectSystem& system = GetEffectSystem();
    BuffInstantActionContext context;
};

TEST_F(BuffEffectsTest, TheEffectStepShowsOnTheOwnerWhetherOrNotTheActionDidAnything)
{
    // A buff to self on an owner without buffs does nothing but show.
    PerformInstantAction(Action(BuffInstantActionType::ApplyBuffToSelf), context);
    PerformInstantAction(Action(BuffInstantActionType::PlayAttachedEffect), context);
    EXPECT_EQ(system.attachedBuff.LiveCount(), 2);
    // The types without the step show nothing.
    PerformInstantAction(Action(BuffInstantActionType::ApplyBuffToLastSpawnerNoFilterNoRange), context);
    EXPECT_EQ(system.attachedBuff.LiveCount(), 2);
    // An effect that names no particle definition shows nothing.
    BuffInstantAction large = Action(BuffInstantActionType::PlayAttachedEffect);
    large.effectInfo.largeEffectName = large.effectInfo.smallEffectName;
    large.effectInfo.smallEffectName = ParticleSimulationDefinitionRef();
    PerformInstantAction(large, context);
    EXPECT_EQ(system.attachedBuff.LiveCount(), 2);
}

TEST_F(BuffEffectsTest, ALastingEffectIsHeldUntilItIsStopped)
{
    BuffReferenceToEffect held;
    context.effects = &held;
    PerformInstantAction(Action(BuffInstantActionType::PlayPersistantAttachedEffect), context);
    AttachedEffect* first = held.Held();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->spawn.owner, &ship);
    // A second lasting effect stops the first.
    PerformInstantAction(Action(BuffInstantActionType::PlayPersistantAttachedEffect), context);
    EXPECT_TRUE(first->stopped);
    AttachedEffect* second = held.Held();
    ASSERT_NE(second, first);
    held.StopEffects();
    EXPECT_TRUE(second->stopped);
    EXPECT_EQ(held.Held(), nullptr);
    // An effect destroyed under its holder is forgotten.
    PerformInstantAction(Action(BuffInstantActionType::PlayPersistantAttachedEffect), context);
    ASSERT_NE(held.Held(), nullptr);
    system.DestroyAll();
    EXPECT_EQ(held.Held(), nullptr);
}

TEST_F(BuffEffectsTest, ABeamGoesFromTheOwnerToItsTarget)
{
    BuffInstantAction action = Action(BuffInstantActionType::PlayPersistantBeamEffect);
    PerformInstantAction(action, context);
    EXPECT_EQ(system.beams.LiveCount(), 0) << "no weapon effects";
    action.hasWeaponEffects = true;
    action.weaponEffectImpactOffsetType = WeaponEffectImpactOffsetType::Center;
    action.weaponEffectsDef.weaponType = WeaponType::Beam;
    action.weaponEffectsDef.burstCount = 1;
    PerformInstantAction(action, context);
    ASSERT_EQ(system.beams.LiveCount(), 1);
    system.beams.ForEachLive([&](auto& effect) {
        const auto& beam = dynamic_cast<const BeamEffect&>(effect);
        EXPECT_EQ(beam.spawn.shooter, &ship);
        EXPECT_EQ(beam.spawn.target, &target);
        // An ability's beam lasts no time; aimed at the centre it ends
        // there.
        EXPECT_EQ(beam.spawn.duration, 0.0f);
        EXPECT_EQ(Vector3Length(beam.spawn.targetOffset.offset), 0.0f);
        return true;
    });
}

} // namespace
} // namespace Tarv
