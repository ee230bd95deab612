#pragma once
// A ship's engines as particles: one kept-alive attached effect at every
// mesh point named "Exhaust" (at most 10), restarted every frame by the
// ship's presentation, emitting only while the ship moves, and only a
// single particle while the ship is far from the view's camera.
//
// The "Exhaust" points are found once per mesh: the ship definition keeps
// a point cache per mesh, filled when its first exhaust attaches and
// emptied when its last one lets go.

#include "foundation/math/Color.h"
#include "particles/effects/EffectBases.h"
#include "particles/effects/ExhaustPointCache.h"

#include <cstdint>

namespace Tarv {

class AttachedEffect;
class Entity;
class ParticleSimulationDefinitionRef;

class ExhaustParticleEffect final : public ReferenceToEffect {
public:
    static constexpr int32_t kMaxEffects = ExhaustPointCache::kMaxPoints;

    explicit ExhaustParticleEffect(Entity& ship) : owner(&ship) {}
    // Switches its effects off and lets go of them and of the cache.
    ~ExhaustParticleEffect() override;
    ExhaustParticleEffect(const ExhaustParticleEffect&) = delete;
    ExhaustParticleEffect& operator=(const ExhaustParticleEffect&) = delete;

    // When the ship is built and when its mesh changes: the old effects
    // are switched off, and a slot is made for each "Exhaust" point of the
    // current mesh (none without a loaded mesh).
    void Init(ExhaustPointCache* pointCache, ParticleSimulationDefinitionRef* particles);
    // Every frame, for the view row: makes the missing effects, caps their
    // emission by the ship's speed and distance, and keeps them running.
    void Update(int32_t viewRow);
    // Stops every simulation and switches every effect off; the effect
    // system frees them.
    void StopAll();
    // The override colour of every exhaust effect.
    void SetColor(const Color& colour);
    void OnEffectDestroyed(EffectWithReference* part) override;

    Entity* owner;
    ParticleSimulationDefinitionRef* definition = nullptr;
    ExhaustPointCache* cache = nullptr;
    int32_t count = 0;
    AttachedEffect* effects[kMaxEffects] = {};
    Color colour;

private:
    void Detach();
    void MakeEffect(int32_t slot);
    // Emission capped to at most `limit` particles; no cap for -1.
    void KeepRunning(int32_t limit);
};

} // namespace Tarv
