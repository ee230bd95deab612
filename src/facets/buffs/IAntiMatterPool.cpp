#include "facets/buffs/IAntiMatterPool.h"

#include "entity/model/Entity.h"
#include "facets/DebugAbilitySwitches.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/movement/IOrbitBody.h"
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
    if (GetDebugAbilitySwitches().infiniteAntiMatter) {
        AddAntiMatter(GetMaxAntiMatter());
        return;
    }
    AddAntiMatter(GetRestoreRate() * seconds);
    // Once per update, whatever its length.
    AddAntiMatter(GetCultureRestoreAmount());
}

float IAntiMatterPool::GetCultureRestoreAmount() const
{
    return GetOwnerCultureBonus(owner_, OwnerResearchFloat(owner_, ResearchFloatModifier::CultureAntimatterRegenAmount));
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
