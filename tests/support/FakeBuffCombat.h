#pragma once
// Stands in for the damage facets and the target filter that the combat
// issue builds, as buffs and abilities reach them (BuffActionCallback):
// every hit is recorded and taken off a hull table kept here, every entity
// passes the filter, and the area gather takes the ships other than the
// centre at the centre's orbit body within the distance, in child order. Installed while it lives.

#include "entity/model/Entity.h"
#include "facets/buffs/BuffActionCallback.h"
#include "facets/buffs/BuffInstantAction.h"
#include "facets/combat/DamageInfo.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/SpatialQueries.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Tarv::TestKit {

class FakeBuffCombat final : public BuffActionCallback {
public:
    struct Hit {
        int32_t victim = -1;
        int32_t attacker = -1;
        DamageAffectType affect = DamageAffectType::Invalid;
        DamageType type = DamageType::Invalid;
        float amount = 0.0f;
        bool shared = false;
    };

    FakeBuffCombat() : previous_(SetBuffActionCallback(this)) {}
    ~FakeBuffCombat() override { SetBuffActionCallback(previous_); }
    FakeBuffCombat(const FakeBuffCombat&) = delete;
    FakeBuffCombat& operator=(const FakeBuffCombat&) = delete;

    void TakeDamage(Entity& target, const DamageInfo& damage, Entity* attacker, bool, bool shared) override
    {
        hits.push_back({target.id, attacker ? attacker->id : -1, damage.m_enums.damageAffectType,
                        damage.m_enums.damageType, damage.m_damageAmount, shared});
        hull[target.id] -= damage.m_damageAmount;
    }
    void AddHullPoints(Entity& entity, float amount) override { hull[entity.id] += amount; }
    float GetHullPoints(const Entity& entity) override { return hull[entity.id]; }
    void CollectTargets(const TargetFilter&, Entity*, Entity*, Entity& centre, float distance, int32_t maxCount,
                        EntityList& out) override
    {
        const IChild* child = centre.GetIChild();
        Entity* body = child ? child->GetOrbitBody() : nullptr;
        const IParent* parent = body ? body->GetIParent() : nullptr;
        if (!parent)
            return;
        int32_t taken = 0;
        for (Entity* entity : parent->Children()) {
            if (maxCount >= 0 && taken >= maxCount)
                break;
            // As a filter that leaves out the centre itself.
            if (entity == &centre || !entity->GetIBuffContainer() || !entity->GetISpatial())
                continue;
            if (distance >= 0.0f && GetEntityDistance(centre, *entity, true) > distance)
                continue;
            out.PushBack(entity);
            ++taken;
        }
    }
    int32_t PerformDelegatedAction(const BuffInstantAction& action, const BuffInstantActionContext&) override
    {
        delegated.push_back(action.actionType);
        return 0;
    }

    std::vector<Hit> hits;
    std::map<int32_t, float> hull;
    std::vector<BuffInstantActionType> delegated;

private:
    BuffActionCallback* previous_;
};

} // namespace Tarv::TestKit
