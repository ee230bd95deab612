#pragma once
// The lasting marks of hull damage on one entity (fires, sparks): for each
// of the gameplay constants' persistent hull-damage effects, the effects
// shown now. More show as the hull drops (a critical hit adds one where
// fewer show than the hull's loss calls for) and the oldest goes as the
// hull is repaired, one per definition per update. Only shown: the choice
// draws from the presentation stream, and nothing is saved.

#include "facets/constants/DamageData.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/math/Vector3.h"
#include "particles/effects/EffectBases.h"

#include <cstdint>

namespace Tarv {

class AttachedEffect;
class Entity;

class PersistentDamageEffects final : public ReferenceToEffect {
public:
    // Each facet keeps at most this many of one definition.
    static constexpr int32_t kMaxPerDefinition = 9;

    explicit PersistentDamageEffects(Entity& owner) : owner_(owner) {}
    PersistentDamageEffects(const PersistentDamageEffects&) = delete;
    PersistentDamageEffects& operator=(const PersistentDamageEffects&) = delete;
    ~PersistentDamageEffects() override { Stop(true); }

    // How many of the definition the hull fraction (hull over maximum,
    // unclamped) calls for.
    static int32_t GetWantedCount(const PersistentDamageEffectDefinition& definition, float hullFraction);

    // One more effect of a definition showing fewer than wanted, at the hit.
    void Spawn(float hullFraction, float delay, EffectParent* parent, const Vector3& hitOffset);
    // The oldest of each definition showing more than wanted stops.
    void Trim(float hullFraction);
    // Every effect stops; with detach they are forgotten.
    void Stop(bool detach);
    // As the owner is drawn again: each effect that has started runs again
    // where its simulation has gone.
    void Restart();
    int32_t Count(int32_t definition) const { return lists_[definition].Count(); }
    // The index-th oldest of the definition shown now.
    AttachedEffect* Effect(int32_t definition, int32_t index) const { return lists_[definition][index]; }

    void OnEffectDestroyed(EffectWithReference* part) override;

private:
    using EffectList = FixedVector<AttachedEffect*, kMaxPerDefinition>;

    Entity& owner_;
    FixedArray<EffectList, DamageData::kMaxPersistentHullDamageEffects> lists_;
};

} // namespace Tarv
