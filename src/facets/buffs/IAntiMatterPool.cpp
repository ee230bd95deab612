#include "facets/buffs/IAntiMatterPool.h"

#include "entity/model/Entity.h"
#include "facets/PlayerQueries.h"
#include "foundation/math/FloatMath.h"

#include <algorithm>

namespace Tarv {

float IAntiMatterPool::GetMaxAntiMatter() const
{
    return GetBaseMaxAntiMatter() *
           ModifierFactor(OwnerResearchFloat(owner_, ResearchFloatModifier::AntimatterCapacityAdjustment));
}

float IAntiMatterPool::GetRestoreRate() const
{
    return GetBaseRestoreRate() *
           ModifierFactor(OwnerResearchFloat(owner_, ResearchFloatModifier::AntimatterRegenAdjustment));
}

float IAntiMatterPool::GetAntiMatterFraction() const
{
    const float maximum = GetMaxAntiMatter();
    return maximum > 0.0f ? current_ / maximum : 0.0f;
}

void IAntiMatterPool::AddAntiMatter(float amount)
{
    current_ = std::min(current_ + amount, GetMaxAntiMatter());
}

void IAntiMatterPool::SpendAntiMatter(float amount)
{
    current_ = std::max(current_ - amount, 0.0f);
}

void IAntiMatterPool::Update(float seconds)
{
    if (!CanRestore() || current_ >= GetMaxAntiMatter())
        return;
    AddAntiMatter(GetRestoreRate() * seconds);
    // The culture bonus of the owner's well is added once per update when
    // the culture system is built.
}

bool HasAntiMatterPool(const Entity* entity)
{
    const IAntiMatterPool* pool = entity ? entity->GetIAntiMatterPool() : nullptr;
    return pool && pool->UsesAntiMatter();
}

IAntiMatterPool* AntiMatterPoolOf(Entity* entity)
{
    IAntiMatterPool* pool = entity ? entity->GetIAntiMatterPool() : nullptr;
    return pool && pool->UsesAntiMatter() ? pool : nullptr;
}

} // namespace Tarv
