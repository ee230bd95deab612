#pragma once
// Reads the deliveries queued on entities' damage facets as hits: who is
// hit, by whom, with what record. A delivery stays queued until the damage
// pass lands it, so a test reads the hits before the next tick, or from a
// scenario's per-tick actions.

#include "entity/model/Entity.h"
#include "facets/combat/IDamage.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

namespace Tarv::TestKit {

struct QueuedHit {
    int32_t victim = -1;
    int32_t attacker = -1;
    DamageAffectType affect = DamageAffectType::Invalid;
    DamageType type = DamageType::Invalid;
    float amount = 0.0f;
    // The game time the delivery was queued at.
    float queuedAt = 0.0f;
};

inline QueuedHit HitOf(const Entity& victim, const IDamage::DamageApplier& applier)
{
    return {victim.id,
            applier.dealer ? applier.dealer->id : -1,
            applier.damageInfo.m_enums.damageAffectType,
            applier.damageInfo.m_enums.damageType,
            applier.damageInfo.m_damageAmount,
            applier.timeToDamageTimer.GetStartTime()};
}

// The hits queued on the entities after those they held at the mark, entity
// by entity in the order given.
class QueuedDamageLog {
public:
    void Mark(std::initializer_list<const Entity*> entities)
    {
        marks_.clear();
        for (const Entity* entity : entities)
            marks_.push_back({entity, entity->GetIDamage()->Appliers().Count()});
    }

    std::vector<QueuedHit> Hits() const
    {
        std::vector<QueuedHit> hits;
        for (const auto& [entity, mark] : marks_) {
            const auto& appliers = entity->GetIDamage()->Appliers();
            for (int32_t i = mark; i < appliers.Count(); ++i)
                hits.push_back(HitOf(*entity, appliers.Data()[i]));
        }
        return hits;
    }

private:
    std::vector<std::pair<const Entity*, int32_t>> marks_;
};

// Every hit seen queued on one entity, each once, by the time it was queued.
inline void CollectQueuedHits(const Entity& victim, std::map<float, QueuedHit>& seen)
{
    for (const IDamage::DamageApplier& applier : victim.GetIDamage()->Appliers())
        seen.try_emplace(applier.timeToDamageTimer.GetStartTime(), HitOf(victim, applier));
}

} // namespace Tarv::TestKit
