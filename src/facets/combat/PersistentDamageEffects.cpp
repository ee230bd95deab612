/*
 * Keeps one list of running effects per hull-damage effect definition and steers each list's
 * length towards a count worked out from the hull fraction. Spawn appends to a list that falls
 * short of it, Trim takes the front entry off a list that exceeds it, and OnEffectDestroyed drops
 * an effect that is gone. The order within a list is age, and an effect taken off by Trim or by a
 * detaching Stop also loses its holder pointer to this object.
 */
#include "facets/combat/PersistentDamageEffects.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/constants/GameplayConstants.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "foundation/space/GalaxyOrientation.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "particles/effects/AttachedEffect.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

namespace {

void RemoveFrom(FixedVector<AttachedEffect*, PersistentDamageEffects::kMaxPerDefinition>& list, int32_t index)
{
    // Shifts the later entries down instead of swapping in the last one, because Trim relies on
    // index 0 being the oldest.
    for (int32_t i = index + 1; i < list.Count(); ++i)
        list[i - 1] = list[i];
    list.SetCount(list.Count() - 1);
}

void StopEffect(AttachedEffect& effect)
{
    effect.stopped = true;
    effect.simulation.controller.Stop();
}

} // namespace

int32_t PersistentDamageEffects::GetWantedCount(const PersistentDamageEffectDefinition& definition, float hullFraction)
{
    if (definition.minHullDamagePercentage <= 0.0f)
        return 0;
    // With a threshold of 0.5 and a maximum of 4, a hull fraction of 0.3 gives (1 - 0.6) * 4 =
    // 1.6, so 2 effects. Above the threshold the product is negative and the clamp answers 0; a
    // fraction below 0 can ask for more than the maximum.
    const float wanted = std::ceil((1.0f - hullFraction / definition.minHullDamagePercentage) *
                                   static_cast<float>(definition.maxNumEffects));
    return std::max(0, static_cast<int32_t>(wanted));
}

void PersistentDamageEffects::Spawn(float hullFraction, float delay, EffectParent* parent, const Vector3& hitOffset)
{
    auto& definitions = GetGameplayConstants().damage.persistentHullDamageEffects;
    int32_t candidates[DamageData::kMaxPersistentHullDamageEffects];
    int32_t count = 0;
    for (int32_t i = 0; i < definitions.Count(); ++i) {
        const int32_t shown = lists_[i].Count();
        if (shown < GetWantedCount(definitions[i], hullFraction) && shown < kMaxPerDefinition)
            candidates[count++] = i;
    }
    if (count == 0)
        return;
    const float draw = GetCore().PresentationRandom().NextFloat();
    // With 3 candidates a draw of 0.7 gives 2.1, so index 2; the min keeps a draw of 1 inside the
    // array.
    const int32_t pick = candidates[std::min(count - 1, static_cast<int32_t>(draw * static_cast<float>(count)))];
    if (owner_.galaxy && owner_.galaxy->IsEntityPendingRemoval(&owner_))
        return;
    AttachedEffectSpawn spawn;
    GalaxyOrientation turn;
    turn.space = GalaxyOrientation::kRelativeSpace;
    InitAttachedEffectParams(spawn, GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, hitOffset),
                             AttachedEffect::kOneShot, &definitions[pick].effectName, &owner_, turn, {});
    AttachedEffect* effect = AttachedEffect::CreatePersistentDamageEffect(delay, parent, spawn);
    if (!effect)
        return;
    effect->holder = this;
    lists_[pick].PushBack(effect);
}

void PersistentDamageEffects::Trim(float hullFraction)
{
    const auto& definitions = GetGameplayConstants().damage.persistentHullDamageEffects;
    for (int32_t i = 0; i < definitions.Count(); ++i) {
        EffectList& list = lists_[i];
        if (list.Count() <= GetWantedCount(definitions[i], hullFraction))
            continue;
        AttachedEffect* oldest = list[0];
        RemoveFrom(list, 0);
        oldest->holder = nullptr;
        StopEffect(*oldest);
    }
}

void PersistentDamageEffects::Stop(bool detach)
{
    for (EffectList& list : lists_) {
        for (AttachedEffect* effect : list) {
            // Without detach the lists keep the stopped effects, which still count as shown for
            // Spawn and Trim.
            StopEffect(*effect);
            if (detach)
                effect->holder = nullptr;
        }
        if (detach)
            list.Clear();
    }
}

void PersistentDamageEffects::Restart()
{
    for (EffectList& list : lists_) {
        for (AttachedEffect* effect : list)
            effect->Refresh();
    }
}

void PersistentDamageEffects::OnEffectDestroyed(EffectWithReference* part)
{
    for (EffectList& list : lists_) {
        for (int32_t i = 0; i < list.Count(); ++i) {
            if (static_cast<EffectWithReference*>(list[i]) == part) {
                RemoveFrom(list, i);
                return;
            }
        }
    }
}

} // namespace Tarv
