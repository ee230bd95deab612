#pragma once
// The one owner of the visual effects entities spawn in the galaxy view:
// muzzle flashes, hits, beams, missiles, projectiles, shield impacts, buff,
// damage, exhaust and explosion effects, exhaust trails. Each kind lives in
// its own pool of fixed capacity (EffectPool.h); a full pool destroys its
// oldest effect to make room.
//
// An effect is created only when some local view can see the entity it
// belongs to, so effects far outside every view cost nothing. Each drawn
// frame the game's visual update tells the system how much game time
// passed (so effects freeze while the game is paused), and the draw step
// starts the effects whose delay has run out, lets them draw and frees the
// finished ones. Nothing in the game state depends on pooled effects: they
// are never saved and are destroyed wholesale between games and when the
// particle data is reloaded.
//
// Every pass visits the pools in one fixed order and each pool's effects
// oldest first.

#include "foundation/DebugTextRender.h"
#include "foundation/containers/ListKinds.h"
#include "particles/effects/EffectBases.h"
#include "particles/effects/EffectPool.h"

#include <cstdint>

namespace Tarv {

class Entity;

// How a kind decides, when one is created, whether a local view can see it.
struct EffectVisibility {
    enum class Test : int32_t {
        // A local view is enough (beams, trails, kept-alive attached
        // effects).
        AnyView,
        // The entity is visible to the view.
        Entity,
        // The first entity or, failing that, the second is.
        EitherEntity,
    };

    static EffectVisibility AnyView() { return {}; }
    static EffectVisibility Of(const Tarv::Entity& entity) { return {Test::Entity, &entity, nullptr}; }
    static EffectVisibility OfEither(const Tarv::Entity* first, const Tarv::Entity* second)
    {
        return {Test::EitherEntity, first, second};
    }

    Test test = Test::AnyView;
    const Tarv::Entity* first = nullptr;
    const Tarv::Entity* second = nullptr;
};

// Why an entity leaves: it died (its effects, explosions above all, go on)
// or the galaxy took it out of its lists (they go with it).
enum EffectEntityRemoval : int32_t { kEntityDied = 0, kEntityRemovedFromGalaxy = 1 };

class EffectSystem {
public:
    // One node kind per pool.
    struct MaxNumLinearPathEffects {};
    struct MaxNumBeamEffects {};
    struct MaxNumAttachedWeaponFireEffects {};
    struct MaxNumAttachedWeaponHitEffects {};
    struct MaxNumAttachedWeaponCriticalEffects {};
    struct MaxNumAttachedPersistentDamageEffects {};
    struct MaxNumAttachedBuffEffects {};
    struct MaxNumAttachedExhaustEffects {};
    struct MaxNumAttachedExplosionEffects {};
    struct MaxNumShieldEffects {};
    struct MaxNumMissileEffects {};
    struct MaxNumTrailEffects {};

    EffectSystem();
    EffectSystem(const EffectSystem&) = delete;
    EffectSystem& operator=(const EffectSystem&) = delete;

    // A new effect of kind T in the pool when the visibility gate lets it
    // be made, registered as the next child of the parent when one is
    // given; null otherwise. The caller initialises it (its start delay
    // above all).
    template <class T, class Pool>
    T* Create(Pool& pool, const EffectVisibility& visibility, EffectParent* parent = nullptr)
    {
        if (!PassesVisibilityGate(visibility))
            return nullptr;
        T* effect = pool.template Create<T>();
        if (effect && parent)
            parent->AddChild(static_cast<EffectChild&>(*effect));
        return effect;
    }
    // Create, then the start delay set and the creator's record copied into
    // the effect's `spawn`.
    template <class T, class Pool, class Spawn>
    T* CreateSpawned(Pool& pool, const EffectVisibility& visibility, EffectParent* parent, float startDelay,
                     const Spawn& spawn)
    {
        T* effect = Create<T>(pool, visibility, parent);
        if (effect) {
            effect->startDelay = startDelay;
            effect->spawn = spawn;
        }
        return effect;
    }
    // No local view, nothing; else the first view that passes the test (any
    // view while the filter is off).
    bool PassesVisibilityGate(const EffectVisibility& visibility) const;

    // Counts the start delays of effects without a parent down by the game
    // time that passed, and moves started effects on.
    void Update(float elapsedSeconds);
    // Starts the effects whose delay has run out, lets started ones draw,
    // and destroys the finished ones.
    void Process();
    void OnEntityRemoved(const Entity& entity, int32_t removal);
    // Deleted and max keep their counts.
    void DestroyAll();
    // One line per pool, drawn as two columns split at ':'.
    void PrintStats() const;
    void CollectStats(DebugTextRender::StringList& lines) const;

    template <class Visit>
    void ForEachPool(Visit visit)
    {
        VisitPools(*this, visit);
    }
    template <class Visit>
    void ForEachPool(Visit visit) const
    {
        VisitPools(*this, visit);
    }

    // Nothing in the system clears it.
    bool visibilityFilter = true;

    EffectPool<ListCapacity::kLinearPathEffects, MaxNumLinearPathEffects> linearPaths;
    EffectPool<ListCapacity::kBeamEffects, MaxNumBeamEffects> beams;
    EffectPool<ListCapacity::kAttachedWeaponFireEffects, MaxNumAttachedWeaponFireEffects> attachedWeaponsFire;
    EffectPool<ListCapacity::kAttachedWeaponHitEffects, MaxNumAttachedWeaponHitEffects> attachedWeaponsHit;
    EffectPool<ListCapacity::kAttachedWeaponCriticalEffects, MaxNumAttachedWeaponCriticalEffects>
        attachedWeaponsCritical;
    EffectPool<ListCapacity::kAttachedPersistentDamageEffects, MaxNumAttachedPersistentDamageEffects>
        attachedPersistentDamage;
    EffectPool<ListCapacity::kAttachedBuffEffects, MaxNumAttachedBuffEffects> attachedBuff;
    EffectPool<ListCapacity::kAttachedExhaustEffects, MaxNumAttachedExhaustEffects> attachedExhaust;
    EffectPool<ListCapacity::kAttachedExplosionEffects, MaxNumAttachedExplosionEffects> attachedExplosion;
    EffectPool<ListCapacity::kShieldEffects, MaxNumShieldEffects> shields;
    EffectPool<ListCapacity::kMissileEffects, MaxNumMissileEffects> missiles;
    EffectPool<ListCapacity::kTrailEffects, MaxNumTrailEffects> trails;

private:
    template <class Self, class Visit>
    static void VisitPools(Self& self, Visit& visit)
    {
        visit(self.linearPaths);
        visit(self.beams);
        visit(self.attachedWeaponsFire);
        visit(self.attachedWeaponsHit);
        visit(self.attachedWeaponsCritical);
        visit(self.attachedPersistentDamage);
        visit(self.attachedBuff);
        visit(self.attachedExhaust);
        visit(self.attachedExplosion);
        visit(self.shields);
        visit(self.missiles);
        visit(self.trails);
    }
};

EffectSystem& GetEffectSystem();

// Entity A or, failing that, B is visible to the view of that row of the
// local views. Null entities are not.
bool IsEitherEntityVisibleToViewer(int32_t viewRow, const Entity* first, const Entity* second);
// The same on each entity's first visibility record, against that record's
// own view.
bool IsEitherEntityVisible(const Entity* first, const Entity* second);

} // namespace Tarv
