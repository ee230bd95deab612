/*
 * Fills the pools of an effect system with small test effects and follows them from creation to
 * destruction. An effect is made if a view can see its entity; Update then counts down its start
 * delay or advances it, and Process starts, draws or frees it, so the tests call the two in that
 * order. Effects also leave when a full pool gives their place away, when their entity leaves the
 * galaxy or when all are destroyed, and a holder's pointer must then be cleared. A child waits
 * until its parent is gone.
 */
#include "particles/effects/EffectSystem.h"
#include "particles/effects/AttachedEffect.h"
#include "particles/effects/BeamEffect.h"
#include "particles/effects/ExhaustTrailEffect.h"
#include "particles/effects/LinearPathEffect.h"
#include "particles/effects/MissileEffect.h"
#include "particles/effects/ShieldEffect.h"

#include "support/DebugTextCapture.h"
#include "support/EffectTesting.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::EffectBench;
using TestKit::EffectThing;
using TestKit::TestEffect;
using Holder = TestKit::TestEffectHolder;

class EffectSystemTest : public ::testing::Test {
protected:
    template <class Pool>
    TestEffect* Make(Pool& pool, float startDelay = 0.0f, const EffectVisibility& visibility = {},
                     EffectParent* parent = nullptr)
    {
        // Create gives null when no view lets the effect be made, hence the check. The delay has
        // to be written: an effect left with the one it was created with does not start by itself.
        TestEffect* effect = system.Create<TestEffect>(pool, visibility, parent);
        if (effect)
            effect->startDelay = startDelay;
        return effect;
    }

    EffectBench bench;
    // A system of the test's own, so its counts start at 0.
    EffectSystem system;
};

TEST_F(EffectSystemTest, WithoutALocalViewNothingIsCreated)
{
    EffectThing& thing = bench.Make();
    bench.scene.views.clear();
    // With the filter off no entity is judged, so the null results come from the empty list of
    // views alone.
    system.visibilityFilter = false;
    EXPECT_EQ(Make(system.beams), nullptr);
    EXPECT_EQ(Make(system.attachedBuff, 0.0f, EffectVisibility::Of(thing)), nullptr);
    EXPECT_EQ(Make(system.missiles, 0.0f, EffectVisibility::OfEither(&thing, &thing)), nullptr);
    EXPECT_EQ(system.beams.LiveCount() + system.attachedBuff.LiveCount() + system.missiles.LiveCount(), 0);
}

TEST_F(EffectSystemTest, AnEffectIsCreatedWhenAViewCanSeeItsEntity)
{
    EffectThing& seen = bench.Make();
    EffectThing& hidden = bench.Make();
    bench.Hide(hidden);
    struct Case {
        const char* what;
        EffectVisibility visibility;
        bool created;
    };
    // One visible entity of the two is enough, and a null entity counts as not seen: with none
    // first and a visible one second, the effect is made.
    const Case cases[] = {
        {"any view", EffectVisibility::AnyView(), true},
        {"its entity seen", EffectVisibility::Of(seen), true},
        {"its entity hidden", EffectVisibility::Of(hidden), false},
        {"the second seen", EffectVisibility::OfEither(&hidden, &seen), true},
        {"neither seen", EffectVisibility::OfEither(&hidden, &hidden), false},
        {"no first entity", EffectVisibility::OfEither(nullptr, &seen), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Make(system.attachedBuff, 0.0f, c.visibility) != nullptr, c.created) << c.what;

    // The filter off, any view lets it be made.
    system.visibilityFilter = false;
    EXPECT_NE(Make(system.attachedBuff, 0.0f, EffectVisibility::Of(hidden)), nullptr);
    system.visibilityFilter = true;

    // A second view, in whose row the entity is current.
    bench.scene.views = {EffectBench::kView, 5};
    // The row added for view 5 carries the same stamp, 9, so the entity counts as seen there while
    // its first row stays hidden. The viewer number in the calls below is a place in views: 1 is
    // view 5, 0 is kView.
    bench.scene.frameStamps[5] = 9;
    hidden.rows.push_back(RenderVisibility{5, 9, 9, 9, 0.0f});
    EXPECT_NE(Make(system.attachedBuff, 0.0f, EffectVisibility::Of(hidden)), nullptr);
    EXPECT_TRUE(IsEitherEntityVisibleToViewer(1, &hidden, nullptr));
    EXPECT_FALSE(IsEitherEntityVisibleToViewer(0, &hidden, nullptr));
    // The first record alone, against its own view.
    EXPECT_FALSE(IsEitherEntityVisible(&hidden, nullptr));
    EXPECT_TRUE(IsEitherEntityVisible(&hidden, &seen));
    EXPECT_FALSE(IsEitherEntityVisible(nullptr, nullptr));
}

TEST_F(EffectSystemTest, AFullPoolEvictsItsOldestAndTellsItsHolder)
{
    Holder holder;
    // The pool holds 1000, so the loop fills it exactly and the next effect made must push one
    // out. The list keeps the order of creation, which puts the oldest at the front.
    for (int32_t i = 0; i < 1000; ++i)
        ASSERT_NE(Make(system.beams, 1.0f), nullptr);
    holder.Hold(static_cast<TestEffect*>(system.beams.Live().Front()));
    const TestEffect* second = static_cast<TestEffect*>(*std::next(system.beams.Live().Begin()));
    EXPECT_EQ(system.beams.deleted, 0);

    // One out and one in: the live count stays 1000, max is not raised to 1001 and deleted goes to
    // 1. The holder is told once and no longer points at the destroyed effect.
    TestEffect* newest = Make(system.beams, 1.0f);
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(holder.effect, nullptr);
    EXPECT_EQ(holder.told, 1);
    EXPECT_EQ(system.beams.LiveCount(), 1000);
    EXPECT_EQ(system.beams.deleted, 1);
    EXPECT_EQ(system.beams.max, 1000);
    EXPECT_EQ(system.beams.Live().Front(), second);
    EXPECT_EQ(system.beams.Live().Back(), newest);
}

TEST_F(EffectSystemTest, AChildStartsInTheFirstProcessAfterItsParentIsGone)
{
    TestEffect* missile = Make(system.missiles, 0.0f);
    TestEffect* hit = Make(system.attachedWeaponsHit, 0.5f, EffectVisibility::AnyView(), missile);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->parent, missile);
    EXPECT_EQ(missile->childCount, 1);

    // A whole second passes, yet the hit's delay is still 0.5, because a child's countdown does
    // not run while it has a parent.
    system.Update(1.0f);
    system.Process();
    EXPECT_EQ(missile->starts, 1);
    EXPECT_EQ(hit->startDelay, 0.5f); // its delay waits with it
    EXPECT_EQ(hit->starts, 0);

    // The hit is passed over while its parent is still alive, and only later in the same pass is
    // the missile freed and the hit let go. Updating by 0.5 then takes the delay to 0, and the
    // next Process starts it.
    missile->finished = true;
    system.Process(); // the hit pool's turn comes before the missiles'
    EXPECT_EQ(system.missiles.LiveCount(), 0);
    EXPECT_EQ(hit->parent, nullptr);
    EXPECT_EQ(hit->starts, 0);
    system.Update(0.5f);
    system.Process();
    EXPECT_EQ(hit->starts, 1);
}

TEST_F(EffectSystemTest, DelaysCountDownOnGameTimeAndStartedEffectsAdvance)
{
    TestEffect* beam = Make(system.beams, 0.25f);
    TestEffect* never = Make(system.beams);
    // Marked finished as well, to show that the mark frees only an effect that has started.
    never->stopped = true;
    never->finished = true;
    TestEffect* unset = system.Create<TestEffect>(system.beams, EffectVisibility::AnyView());

    // 0.25 - 0.125 leaves 0.125, so nothing starts yet; the second update brings it to 0. The
    // start comes in Process, after that update, so advanced is still 0, though the effect is
    // drawn in the same pass. These steps are powers of two, which makes the exact float
    // comparisons hold.
    system.Update(0.125f);
    system.Process();
    EXPECT_EQ(beam->starts, 0);
    system.Update(0.125f);
    system.Process();
    EXPECT_EQ(beam->starts, 1);
    EXPECT_EQ(beam->advanced, 0.0f);
    EXPECT_EQ(beam->draws, 1);

    system.Update(0.5f);
    EXPECT_EQ(beam->advanced, 0.5f);
    EXPECT_EQ(beam->Age(), 0.5f);
    system.Update(0.0f); // the game paused
    EXPECT_EQ(beam->Age(), 0.5f);

    // Stopped before it started: never started, never finished, still there.
    system.Process();
    EXPECT_EQ(never->starts, 0);
    EXPECT_EQ(unset->starts, 0);
    EXPECT_EQ(system.beams.LiveCount(), 3);
    beam->finished = true;
    system.Process();
    EXPECT_EQ(system.beams.LiveCount(), 2);
    EXPECT_EQ(system.beams.deleted, 0);
}

TEST_F(EffectSystemTest, EffectsLeaveWithTheirEntityButOutliveItsDeath)
{
    EffectThing& ship = bench.Make();
    EffectThing& other = bench.Make();
    Holder holder;
    TestEffect* beam = Make(system.beams);
    beam->owner = &ship;
    holder.Hold(beam);
    Make(system.attachedExplosion, 0.0f, EffectVisibility::Of(ship))->owner = &ship;
    Make(system.trails)->owner = &other;

    // Death alone removes nothing, so an explosion can play on after its ship. Leaving the galaxy
    // destroys the ship's effects in both pools used here and keeps the other owner's trail.
    // Neither counts as deleted.
    system.OnEntityRemoved(ship, kEntityDied);
    EXPECT_EQ(system.beams.LiveCount() + system.attachedExplosion.LiveCount() + system.trails.LiveCount(), 3);
    system.OnEntityRemoved(ship, kEntityRemovedFromGalaxy);
    EXPECT_EQ(holder.effect, nullptr);
    EXPECT_EQ(system.beams.LiveCount(), 0);
    EXPECT_EQ(system.attachedExplosion.LiveCount(), 0);
    EXPECT_EQ(system.trails.LiveCount(), 1);
    EXPECT_EQ(system.beams.deleted, 0);
}

TEST_F(EffectSystemTest, WhatAPassCallsMayDestroyTheEffectsItWalks)
{
    EffectThing& target = bench.Make();
    Holder first;
    for (int32_t i = 0; i < 1000; ++i)
        Make(system.beams, 1.0f);
    // Places shift as effects leave, so the pointers are all taken before Process runs.
    auto beamAt = [this](int32_t index) {
        return static_cast<TestEffect*>(*std::next(system.beams.Live().Begin(), index));
    };
    // The oldest makes a beam as it starts, which takes its own place; the
    // next is taken with its entity.
    TestEffect* oldest = beamAt(0);
    first.Hold(oldest);
    oldest->startDelay = 0.0f;
    // One more beam in the full pool pushes out the front, which is the very effect being started,
    // and the removal then takes the next in the list. The walk must not go on through either of
    // them: 1000 - 1 + 1 - 1 = 999 are left, and the third, now at the front, still starts in this
    // pass. deleted is 1, since only the first was pushed out.
    oldest->onStart = [this, &target] {
        Make(system.beams, 1.0f);
        system.OnEntityRemoved(target, kEntityRemovedFromGalaxy);
    };
    beamAt(1)->owner = &target;
    TestEffect* third = beamAt(2);
    third->startDelay = 0.0f;

    system.Process();
    EXPECT_EQ(first.effect, nullptr);
    EXPECT_EQ(third->starts, 1);
    EXPECT_EQ(system.beams.LiveCount(), 999);
    EXPECT_EQ(system.beams.Live().Front(), third);
    EXPECT_EQ(system.beams.deleted, 1);
}

TEST_F(EffectSystemTest, DestroyingAllKeepsTheCounts)
{
    Holder holder;
    holder.Hold(Make(system.linearPaths));
    Make(system.trails);
    Make(system.trails);
    // Holders are told as for a single effect, but max keeps the highest counts reached, 2 and 1.
    system.DestroyAll();
    EXPECT_EQ(holder.effect, nullptr);
    system.ForEachPool([](const auto& pool) { EXPECT_EQ(pool.LiveCount(), 0); });
    EXPECT_EQ(system.trails.max, 2);
    EXPECT_EQ(system.linearPaths.max, 1);
}

TEST_F(EffectSystemTest, StatisticsLinePerPoolInTableOrder)
{
    for (int32_t i = 0; i < 3; ++i)
        Make(system.beams);
    // Lowers the live count from 3 to 2 and leaves max at 3. deleted stays 0, as it counts effects
    // pushed out of a full pool.
    system.beams.Destroy(system.beams.Live().Front());
    Make(system.trails);

    TestKit::DebugTextCapture text;
    system.PrintStats();
    ASSERT_EQ(text.blocks.size(), 1u);
    const TestKit::DebugTextCapture::Block& block = text.blocks[0];
    EXPECT_EQ(block.position, (Point{300, 10}));
    EXPECT_EQ(block.alignment, DebugTextRender::kAlignLeft);
    EXPECT_TRUE(block.split);
    EXPECT_EQ(block.separator, u':');

    // A pool's memory is its capacity of blocks, each its kind's size
    // aligned for any kind, whether or not it has made one, and its own
    // record.
    auto memory = [](auto& pool, size_t kindSize) {
        constexpr size_t kAlign = alignof(std::max_align_t);
        // Rounds up to a multiple of the alignment: a size of 100 with an alignment of 16 gives
        // 115 / 16 * 16 = 112. The shift by 20 below drops fractions, so less than 1048576 bytes
        // shows as 0(mb).
        const size_t block = (kindSize + kAlign - 1) / kAlign * kAlign;
        const uint32_t bytes = static_cast<uint32_t>(block * pool.kCapacity + sizeof(pool));
        return std::to_string(bytes) + " " + std::to_string(bytes >> 20) + "(mb)";
    };
    // The beams made here are test effects, yet the size counted is that of BeamEffect, the kind
    // the pool is laid out for.
    const std::vector<std::string> expected = {
        "# LinearPaths: 0 Max: 0 Deleted: 0 Mem: " + memory(system.linearPaths, sizeof(LinearPathEffect)),
        "# Beams: 2 Max: 3 Deleted: 0 Mem: " + memory(system.beams, sizeof(BeamEffect)),
        "# Attached_WeaponsFire: 0 Max: 0 Deleted: 0 Mem: " + memory(system.attachedWeaponsFire, sizeof(AttachedEffect)),
        "# Attached_WeaponsHit: 0 Max: 0 Deleted: 0 Mem: " + memory(system.attachedWeaponsHit, sizeof(AttachedEffect)),
        "# Attached_WeaponsCritical: 0 Max: 0 Deleted: 0 Mem: " +
            memory(system.attachedWeaponsCritical, sizeof(AttachedEffect)),
        "# Attached_PersistentDamage: 0 Max: 0 Deleted: 0 Mem: " +
            memory(system.attachedPersistentDamage, sizeof(AttachedEffect)),
        "# Attached_Buff: 0 Max: 0 Deleted: 0 Mem: " + memory(system.attachedBuff, sizeof(AttachedEffect)),
        "# Attached_Exhaust: 0 Max: 0 Deleted: 0 Mem: " + memory(system.attachedExhaust, sizeof(AttachedEffect)),
        "# Attached_Explosion: 0 Max: 0 Deleted: 0 Mem: " + memory(system.attachedExplosion, sizeof(AttachedEffect)),
        "# Shields: 0 Max: 0 Deleted: 0 Mem: " + memory(system.shields, sizeof(ShieldEffect)),
        "# Missiles: 0 Max: 0 Deleted: 0 Mem: " + memory(system.missiles, sizeof(MissileEffect)),
        "# Trails: 1 Max: 1 Deleted: 0 Mem: " + memory(system.trails, sizeof(ExhaustTrailEffect::TrailEffect)),
    };
    EXPECT_EQ(block.Texts(), expected);
}

TEST(EffectParts, ParentsHoldFourChildrenAndReleaseThemInOrder)
{
    struct Child final : EffectChild {};
    Child children[5];
    auto parent = std::make_unique<TestEffect>();
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(parent->AddChild(children[i]));
    EXPECT_FALSE(parent->AddChild(children[4]));
    EXPECT_EQ(children[4].parent, nullptr);
    EXPECT_EQ(parent->childCount, 4);

    {
        Child leaving;
        parent->RemoveChild(children[1]);
        // Cleared by hand, so that the child keeps no pointer to a parent that no longer lists it;
        // the child is destroyed after the parent.
        children[1].parent = nullptr;
        // Removing the second child made room for this one in the last place. When it goes, 0, 2
        // and 3 are left in their order.
        EXPECT_TRUE(parent->AddChild(leaving));
    } // the leaving child takes itself off the list
    ASSERT_EQ(parent->childCount, 3);
    EXPECT_EQ(parent->children[0], &children[0]);
    EXPECT_EQ(parent->children[1], &children[2]);
    EXPECT_EQ(parent->children[2], &children[3]);

    // The children are declared first and outlive the parent, so it has to clear their pointers as
    // it goes.
    parent.reset();
    for (const Child& child : children)
        EXPECT_EQ(child.parent, nullptr);
}

} // namespace
} // namespace Tarv
