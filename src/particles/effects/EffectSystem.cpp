/*
 * Decides whether an effect may be created and carries the live ones from their start delay to
 * their destruction. Update counts delays down and advances started effects; Process then starts
 * those that are due, lets started ones draw and has the pools destroy the finished ones. Both
 * walk the pools through ForEachPool and ForEachLive, where a visit answering false destroys its
 * effect. Visibility is judged by comparing an entity's frame stamps with those of a view.
 */
#include "particles/effects/EffectSystem.h"

#include "media/sound/SoundSystem.h"
#include "particles/effects/AttachedEffect.h"
#include "particles/effects/BeamEffect.h"
#include "particles/effects/EffectSceneCallback.h"
#include "particles/effects/ExhaustTrailEffect.h"
#include "particles/effects/LinearPathEffect.h"
#include "particles/effects/MissileEffect.h"
#include "particles/effects/ShieldEffect.h"
#include "particles/simulation/ParticleSystem.h"

namespace Tarv {

namespace {

// The entity's record of the row is current for the view.
bool IsVisibleToView(const Entity* entity, int32_t row, int32_t viewIndex)
{
    if (!entity)
        return false;
    const EffectSceneCallback& scene = GetEffectScene();
    RenderVisibility record;
    return scene.GetRenderVisibility(*entity, row, record) &&
           record.potentialStamp == scene.GetViewFrameStamp(viewIndex);
}

bool PassesForView(const EffectVisibility& visibility, int32_t row)
{
    switch (visibility.test) {
    case EffectVisibility::Test::AnyView:
        return true;
    case EffectVisibility::Test::Entity:
        return IsEitherEntityVisibleToViewer(row, visibility.first, nullptr);
    case EffectVisibility::Test::EitherEntity:
        return IsEitherEntityVisibleToViewer(row, visibility.first, visibility.second);
    }
    // Reached only when the test holds a value outside its enumerators; such an effect is not
    // created.
    return false;
}

} // namespace

bool IsEitherEntityVisibleToViewer(int32_t viewRow, const Entity* first, const Entity* second)
{
    const int32_t viewIndex = GetEffectScene().GetViewIndex(viewRow);
    return IsVisibleToView(first, viewRow, viewIndex) || IsVisibleToView(second, viewRow, viewIndex);
}

bool IsEitherEntityVisible(const Entity* first, const Entity* second)
{
    const EffectSceneCallback& scene = GetEffectScene();
    for (const Entity* entity : {first, second}) {
        RenderVisibility record;
        // Only row 0 is read, and the view index comes from the record itself, so no view row is
        // needed from the caller. A missing record leaves the entity unseen and the second one is
        // still tried.
        if (entity && scene.GetRenderVisibility(*entity, 0, record) &&
            record.potentialStamp == scene.GetViewFrameStamp(record.viewIndex))
            return true;
    }
    return false;
}

// Each pool's blocks are the size of the kind it holds.
EffectSystem::EffectSystem()
    : linearPaths(u"LinearPaths", sizeof(LinearPathEffect)), beams(u"Beams", sizeof(BeamEffect)),
      attachedWeaponsFire(u"Attached_WeaponsFire", sizeof(AttachedEffect)),
      attachedWeaponsHit(u"Attached_WeaponsHit", sizeof(AttachedEffect)),
      attachedWeaponsCritical(u"Attached_WeaponsCritical", sizeof(AttachedEffect)),
      attachedPersistentDamage(u"Attached_PersistentDamage", sizeof(AttachedEffect)),
      attachedBuff(u"Attached_Buff", sizeof(AttachedEffect)), attachedExhaust(u"Attached_Exhaust", sizeof(AttachedEffect)),
      attachedExplosion(u"Attached_Explosion", sizeof(AttachedEffect)), shields(u"Shields", sizeof(ShieldEffect)),
      missiles(u"Missiles", sizeof(MissileEffect)), trails(u"Trails", sizeof(ExhaustTrailEffect::TrailEffect))
{
    // Effects run particle simulations and play sounds until they go, so
    // both systems must outlive this one.
    GetParticleSystem();
    GetSoundSystem();
}

bool EffectSystem::PassesVisibilityGate(const EffectVisibility& visibility) const
{
    // With no views the loop never runs, so nothing is created even while the filter is off.
    const int32_t viewCount = GetEffectScene().GetViewCount();
    for (int32_t row = 0; row < viewCount; ++row) {
        if (!visibilityFilter || PassesForView(visibility, row))
            return true;
    }
    return false;
}

void EffectSystem::Update(float elapsedSeconds)
{
    ForEachPool([elapsedSeconds](auto& pool) {
        pool.ForEachLive([elapsedSeconds](PooledEffect& effect) {
            // A child waits for its parent.
            if (effect.ChildPart().parent)
                return true;
            // A delay of 0.05 with steps of 0.03 goes to 0.02 and then to -0.01; the next Process
            // starts the effect, and the Update after that is the first to advance it. The delay
            // goes on falling after the start, which Process ignores because it checks the started
            // flag.
            EffectWithStartDelay& delay = effect.StartDelayPart();
            delay.startDelay -= elapsedSeconds;
            if (delay.started)
                effect.Advance(elapsedSeconds);
            return true;
        });
    });
}

void EffectSystem::Process()
{
    ForEachPool([](auto& pool) {
        pool.ForEachLive([&pool](PooledEffect& effect) {
            EffectWithStartDelay& delay = effect.StartDelayPart();
            if (!effect.ChildPart().parent && !delay.started && !delay.stopped && delay.startDelay <= 0.0f) {
                // Set before the call because Start may destroy this effect, after which the delay
                // reference must not be touched.
                delay.started = true;
                delay.Start();
                // A start that made room in its own pool may have taken
                // this very effect.
                if (pool.VisitedGone())
                    return true;
            }
            // An effect that has not started is kept without being asked. For a started one,
            // ProcessStarted answering true means it is finished, and the negation turns that into
            // the false that makes the pool destroy it. Children are started by their parent, not
            // above, but once started they are processed here as well.
            return !delay.started || !effect.ProcessStarted();
        });
    });
}

void EffectSystem::OnEntityRemoved(const Entity& entity, int32_t removal)
{
    if (removal != kEntityRemovedFromGalaxy)
        return;
    ForEachPool([&entity](auto& pool) {
        pool.ForEachLive([&entity](const PooledEffect& effect) { return !effect.IsTiedTo(entity); });
    });
}

void EffectSystem::DestroyAll()
{
    ForEachPool([](auto& pool) { pool.DestroyAll(); });
}

void EffectSystem::CollectStats(DebugTextRender::StringList& lines) const
{
    ForEachPool([&lines](const auto& pool) {
        // Counts all N blocks of the pool, whether or not its first effect has caused them to be
        // allocated.
        const uint32_t memory = pool.MemoryBytes();
        // The shift divides by 1048576 and drops the remainder, so 3000000 bytes show as 2.
        DebugTextRender::Print(lines, u"# %s: %d Max: %d Deleted: %d Mem: %u %u(mb)", pool.Name(), pool.LiveCount(),
                               pool.max, pool.deleted, memory, memory >> 20);
    });
}

void EffectSystem::PrintStats() const
{
    DebugTextRender::StringList lines;
    CollectStats(lines);
    DebugTextRender::DrawStrings(Point{300, 10}, lines, DebugTextRender::kAlignLeft, true, u':');
}

EffectSystem& GetEffectSystem()
{
    // Built on the first call. Statics are destroyed in the reverse order in which their
    // construction finished, so those the constructor's getters build on first use are finished
    // earlier and go later than this one.
    static EffectSystem system;
    return system;
}

} // namespace Tarv
